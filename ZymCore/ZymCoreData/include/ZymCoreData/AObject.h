// AObject: the root of every persistent object, with its class identity and XML hooks.
#pragma once

#include <ZymCoreData/AClassId.h>

#include <string>
#include <type_traits>

namespace ZymCore
{

class AIStreamXML;
class AOStreamXML;

// Every class derived from AObject, in any library, declares its identity with one of the forms at
// the end of this header and defines it with the matching form of <ZymCoreData/AObjectImpl.h>: a
// static GetClassId() and a GetRuntimeClassId() that each keep a function-local static class id of
// their own, made from the same class-id string (equal, but two objects), and an empty override of
// the private _internal_test_super(), which only compiles in a class that really derives from
// AObject. The class-id string is the class factory's key and the name of the XML element that
// holds the members the class declares.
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

// The forms (class body -> source file):
// - members written by the house form, class filed in the class factory:
//       ZYM_OBJECT(C, Super) -> ZYM_OBJECT_IMPL(C, L"Name") and C::SerializeMembers;
// - the same, not filed (only ever read in place):
//       ZYM_OBJECT(C, Super) -> ZYM_OBJECT_IDENTITY_IMPL(C, L"Name"), ZYM_OBJECT_SERIALIZE_IMPL(C)
//       and C::SerializeMembers;
// - an abstract class, or one whose XML form is hand-written or inherited:
//       ZYM_OBJECT_IDENTITY(C, Super) -> ZYM_OBJECT_IDENTITY_IMPL(C, L"Name"), and
//       ZYM_OBJECT_REGISTER(C) when it is filed;
// - a class template, whose identity lives in its header and whose class-id string comes from its
//   template arguments:
//       ZYM_OBJECT_IDENTITY_INLINE(C, Super, nameExpression) -> ZYM_OBJECT_REGISTER(C<...>) for each
//       filed instance.
// Super is always the direct base class.

// The identity of a persistent class whose XML form the house form writes: the members the class
// lists once in SerializeMembers(Stream&) are read and written inside its own element, after its
// super-class's part.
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

// The identity defined in the class body, for a class template: NameExpression gives the class-id
// string (a std::wstring or a wide literal) and may use the template arguments.
#define ZYM_OBJECT_IDENTITY_INLINE(Class, Super, NameExpression)                                             \
public:                                                                                                      \
    typedef Super ZymSuper;                                                                                  \
    static const ::ZymCore::AClassId& GetClassId()                                                           \
    {                                                                                                        \
        static_assert(std::is_base_of<ZymSuper, Class>::value, "ZymSuper must be a base class");             \
        static const ::ZymCore::AClassId s_ClassId(NameExpression);                                          \
        return s_ClassId;                                                                                    \
    }                                                                                                        \
    const ::ZymCore::AClassId& GetRuntimeClassId() const override                                            \
    {                                                                                                        \
        static const ::ZymCore::AClassId s_ClassId(NameExpression);                                          \
        return s_ClassId;                                                                                    \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    void _internal_test_super() override {}                                                                  \
                                                                                                             \
public:
