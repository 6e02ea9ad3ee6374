// AObject: the root's class identity, creation by class-id string and its empty XML element.
#include <ZymCoreData/AObject.h>

#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>

namespace ZymCore
{

namespace
{

// Gives both Serialize overloads one element name, so that the input side looks for exactly what
// the output side writes. Each overload pushes and pops once, leaving an element without content,
// and CreateObject passes its class id to the process-wide class factory.
const std::wstring& ObjectElement()
{
    static const std::wstring s_Name(L"AObject");
    return s_Name;
}

} // namespace

AObject::~AObject() {}

const AClassId& AObject::GetClassId()
{
    // Built on the first call, so static initialisers in other files can already use it.
    static const AClassId s_ClassId(L"AObject");
    return s_ClassId;
}

const AClassId& AObject::GetRuntimeClassId() const
{
    static const AClassId s_ClassId(L"AObject");
    return s_ClassId;
}

void AObject::Serialize(AIStreamXML& stream)
{
    static const AXmlName s_Name(ObjectElement());
    stream.Push(s_Name);
    stream.Pop();
}

void AObject::Serialize(AOStreamXML& stream)
{
    stream.Push(ObjectElement());
    stream.Pop();
}

AObject* AObject::CreateObject(const std::wstring& classId)
{
    return TSingleton<AClassFactory>::Instance().CreateObject(classId);
}

std::wstring DataTypeName(const AObject& object)
{
    return object.GetRuntimeClassId().GetName();
}

} // namespace ZymCore
