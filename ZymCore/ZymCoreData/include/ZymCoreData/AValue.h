// AValue: the abstract typed value that a parameter holds, with its type ids and XML form.
#pragma once

#include <ZymCoreData/AObject.h>

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace ZymCore
{

// A value writes itself as the empty element "AObject" followed by
// <AValue etype="type id">text form</AValue>, whatever its class; the class is named only by the
// "type" attribute of the element that holds the value. Text forms are locale-independent: numbers
// are written and read under the classic "C" rules, whatever locale a stream or the process has.
class AValue : public AObject
{
public:
    enum AValueType : int32_t
    {
        VT_INT = 1,
        VT_BOOL = 2,
        VT_DOUBLE = 3,
        VT_STRING = 4,
        VT_OBJECT_ID = 5,
        VT_VECTOR2 = 7,
        VT_VECTOR3 = 8,
        VT_VECTOR4 = 9,
        VT_COLOUR = 10,
        VT_QUATERNION = 11,
        VT_MATRIX3 = 12,
        VT_MATRIX4 = 13,
        VT_VECTOR3_ARRAY = 16,
        VT_FILE_URL = 17,
        VT_DIRECTORY_URL = 18,
        VT_CONNECT_POINT = 19
    };

    AValue() {}
    AValue(const AValue&) : AObject() {}
    AValue& operator=(const AValue&) { return *this; }

    const AClassId& GetRuntimeClassId() const override;
    // Reads the element "AValue": the value's own class decides how the text is read (the attribute
    // "etype" is not used). String values take the whole text, spaces included; the others read it
    // with ReadFrom, so a text that does not read leaves the components after the failing one as
    // they were.
    void Serialize(AIStreamXML& stream) override;
    void Serialize(AOStreamXML& stream) override;
    ~AValue() override;

private:
    // Declared here so that the value operations below follow it in the virtual table.
    void _internal_test_super() override {}

public:
    // Reads the content with the stream's >>; a string value reads one whitespace-delimited word.
    virtual std::wistream& ReadFrom(std::wistream& stream) = 0;
    // Writes the text form of the content.
    virtual std::wostream& WriteTo(std::wostream& stream) = 0;
    // Copies the content of a value of the same type id; another type id asserts
    // "Different Value Type!" and changes nothing.
    virtual void Assign(const AValue& other) = 0;
    virtual std::shared_ptr<AValue> Clone() const = 0;
    // Same type id and exactly equal content (no tolerance on floating-point components).
    virtual bool IsEqual(const AValue& other) const = 0;
    virtual AValueType GetType() const = 0;

    static const AClassId& GetClassId();
};

} // namespace ZymCore
