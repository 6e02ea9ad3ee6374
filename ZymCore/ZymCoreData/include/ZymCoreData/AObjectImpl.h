// AObjectImpl: the source-file halves of the persistent class forms declared in AObject.h.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/RegisterObjectCreator.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>

#include <type_traits>

#define ZYM_OBJECT_CONCAT_(a, b) a##b
#define ZYM_OBJECT_CONCAT(a, b) ZYM_OBJECT_CONCAT_(a, b)

// Defines GetClassId and GetRuntimeClassId of a class declared with ZYM_OBJECT or
// ZYM_OBJECT_IDENTITY; Name is the class-id string, e.g. L"AThing".
#define ZYM_OBJECT_IDENTITY_IMPL(Class, Name)                                                                \
    static_assert(std::is_base_of<Class::ZymSuper, Class>::value, "ZymSuper must be a base class");          \
    const ::ZymCore::AClassId& Class::GetClassId()                                                           \
    {                                                                                                        \
        static const ::ZymCore::AClassId s_ClassId(Name);                                                    \
        return s_ClassId;                                                                                    \
    }                                                                                                        \
    const ::ZymCore::AClassId& Class::GetRuntimeClassId() const                                              \
    {                                                                                                        \
        static const ::ZymCore::AClassId s_ClassId(Name);                                                    \
        return s_ClassId;                                                                                    \
    }

// Files the class in the class factory while its library loads (the class must be concrete and
// default-constructible). The class may be a template instance whose arguments hold commas.
#define ZYM_OBJECT_REGISTER(...)                                                                             \
    static const ::ZymCore::RegisterObjectCreator<__VA_ARGS__> ZYM_OBJECT_CONCAT(s_ZymRegister, __COUNTER__);

// Both directions of the XML form of a ZYM_OBJECT class: the super-class's part, then the class's
// own element holding the members its SerializeMembers lists. The reader seeks the element by a
// name made once.
#define ZYM_OBJECT_SERIALIZE_IMPL(Class)                                                                     \
    void Class::Serialize(::ZymCore::AIStreamXML& stream)                                                    \
    {                                                                                                        \
        ZymSuper::Serialize(stream);                                                                         \
        static const ::ZymCore::AXmlName s_ZymElement(GetClassId().GetName());                               \
        if (stream.Push(s_ZymElement))                                                                       \
            SerializeMembers(stream);                                                                        \
        stream.Pop();                                                                                        \
    }                                                                                                        \
    void Class::Serialize(::ZymCore::AOStreamXML& stream)                                                    \
    {                                                                                                        \
        ZymSuper::Serialize(stream);                                                                         \
        if (stream.Push(GetClassId().GetName()))                                                             \
            SerializeMembers(stream);                                                                        \
        stream.Pop();                                                                                        \
    }

// The whole source half of a concrete ZYM_OBJECT class: identity, XML form and registration.
// The source then defines `template <class ZymStream> void Class::SerializeMembers(ZymStream&)`.
#define ZYM_OBJECT_IMPL(Class, Name)                                                                         \
    ZYM_OBJECT_IDENTITY_IMPL(Class, Name)                                                                    \
    ZYM_OBJECT_SERIALIZE_IMPL(Class)                                                                         \
    ZYM_OBJECT_REGISTER(Class)
