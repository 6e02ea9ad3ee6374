// AObject: the root of every persistent object, with its class identity and XML hooks.
#pragma once

#include <ZymCoreData/AClassId.h>

#include <string>

namespace ZymCore
{

class AIStreamXML;
class AOStreamXML;

// Every class derived from AObject, in any library, declares its identity with ZYM_OBJECT (or
// ZYM_OBJECT_IDENTITY) in its body and defines it with a ZYM_OBJECT_IMPL form of
// <ZymCoreData/AObjectImpl.h> in its source: a static GetClassId() and GetRuntimeClassId() giving
// the class-id string, and an empty override of the private _internal_test_super(), which only
// compiles in a class that really derives from AObject. The class-id string is the class factory's
// key and the name of the XML element that holds the members the class declares.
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

private:
    virtual void _internal_test_super() {}
};

// The run-time class-id string of the object.
std::wstring DataTypeName(const AObject& object);

} // namespace ZymCore

// The identity of a persistent class whose XML form the house form writes: the members the class
// lists once in SerializeMembers(Stream&) are read and written inside its own element, after its
// super-class's part. Super must be the direct base class.
#define ZYM_OBJECT(Class, Super)                                                                             \
    ZYM_OBJECT_IDENTITY(Class, Super)                                                                        \
public:                                                                                                      \
    void Serialize(::ZymCore::AIStreamXML& stream) override;                                                 \
    void Serialize(::ZymCore::AOStreamXML& stream) override;                                                 \
                                                                                                             \
private:                                                                                                     \
    template <class ZymStream> void SerializeMembers(ZymStream& stream);                                     \
                                                                                                             \
public:

// The identity alone, for a class that writes its XML form by hand or is abstract.
#define ZYM_OBJECT_IDENTITY(Class, Super)                                                                    \
public:                                                                                                      \
    typedef Super ZymSuper;                                                                                  \
    static const ::ZymCore::AClassId& GetClassId();                                                          \
    const ::ZymCore::AClassId& GetRuntimeClassId() const override;                                           \
                                                                                                             \
private:                                                                                                     \
    void _internal_test_super() override {}                                                                  \
                                                                                                             \
public:
