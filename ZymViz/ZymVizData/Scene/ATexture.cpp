// ATexture: identity, XML form, scene stream form and the "ATexture" collector.
#include <ZymVizData/ATexture.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/RegisterScenePtrCollector.h>

namespace ZymCore
{

// Saves and restores a texture's name, file name and mask flag in two independent forms, one for
// XML and one for the scene stream. A new member has to be added to both SerializeMembers and
// Serialize to survive in each.
ZYM_OBJECT_IMPL(ATexture, L"ATexture")

static const RegisterScenePtrCollector<ATexture> s_TextureCollector;

template <class ZymStream> void ATexture::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_szName"), &m_szName);
    SerializeMember(stream, ZYM_XML_NAME(L"m_szFileName"), &m_szFileName);
    SerializeMember(stream, ZYM_XML_NAME(L"m_bEnableMask"), &m_bEnableMask);
}

ATexture::~ATexture() {}

void ATexture::Serialize(ASceneSerializeContext& context)
{
    // These fields carry no names, so a reader relies on their order alone.
    context.Field(m_szName);
    context.Field(m_szFileName);
    context.Field(m_bEnableMask);
}

} // namespace ZymCore
