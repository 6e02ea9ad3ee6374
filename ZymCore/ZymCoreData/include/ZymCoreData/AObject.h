// AObject: the root of every persistent object, with its class identity and XML hooks.
#pragma once

#include <ZymCoreData/AClassId.h>

#include <string>

namespace ZymCore
{

class AIStreamXML;
class AOStreamXML;

// Every class derived from AObject, in any library, follows one pattern: a static GetClassId()
// returning a function-local static AClassId made from the class-id string, an override of
// GetRuntimeClassId() returning a second function-local static made from the same string, and,
// in a class derived directly from AObject, an empty private virtual _internal_test_super().
// The class-id string is the class factory's key and the name of the XML element that holds the
// members the class declares.
class AObject
{
public:
    AObject() {}
    AObject(const AObject&) {}
    AObject& operator=(const AObject&) { return *this; }

    virtual const AClassId& GetRuntimeClassId() const;
    // Enters and leaves the empty element "AObject"; derived classes call this first.
    virtual void Serialize(AIStreamXML& stream);
    // Writes the empty element "AObject"; derived classes call this first.
    virtual void Serialize(AOStreamXML& stream);
    virtual ~AObject() = 0;

    static const AClassId& GetClassId();
    // A new object of the class filed under the class-id string in the class factory, owned by
    // the caller; null when no class is filed under it.
    static AObject* CreateObject(const std::wstring& classId);
};

// The run-time class-id string of the object.
std::wstring DataTypeName(const AObject& object);

} // namespace ZymCore
