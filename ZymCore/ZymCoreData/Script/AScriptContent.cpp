// AScriptContent: identity, validity and XML form.
#include <ZymCoreData/AScriptContent.h>

#include <ZymCoreData/RegisterObjectCreator.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>

namespace ZymCore
{
namespace
{
const RegisterObjectCreator<AScriptContent> s_Register;
}

AScriptContent::AScriptContent() {}
AScriptContent::AScriptContent(const AScriptContent& other) = default;
AScriptContent& AScriptContent::operator=(const AScriptContent& other) = default;
AScriptContent::~AScriptContent() {}

const AClassId& AScriptContent::GetClassId()
{
    static const AClassId s_ClassId(L"AScriptContent");
    return s_ClassId;
}

const AClassId& AScriptContent::GetRuntimeClassId() const
{
    static const AClassId s_ClassId(L"AScriptContent");
    return s_ClassId;
}

bool AScriptContent::IsValid() const
{
    return !m_Language.empty() && (!m_FileUrl.empty() || !m_Content.empty());
}

template <class Stream> void AScriptContent::SerializeMembers(Stream& stream)
{
    AObject::Serialize(stream);
    if (stream.Push(GetClassId().GetName()))
    {
        SerializeMember(stream, L"m_Language", &m_Language);
        SerializeMember(stream, L"m_FileUrl", &m_FileUrl);
        SerializeMember(stream, L"m_Content", &m_Content);
    }
    stream.Pop();
}

void AScriptContent::Serialize(AOStreamXML& stream)
{
    SerializeMembers(stream);
}

void AScriptContent::Serialize(AIStreamXML& stream)
{
    SerializeMembers(stream);
}

} // namespace ZymCore
