// AMaterial: defaults, making from a preset name, XML form, scene stream form and the "AMaterial"
// collector.
#include <ZymVizData/AMaterial.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/ASystemMaterialTable.h>
#include <ZymVizData/RegisterScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IMPL(AMaterial, L"AMaterial")

static const RegisterScenePtrCollector<AMaterial> s_MaterialCollector;

template <class ZymStream> void AMaterial::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Ambient"), &m_Ambient);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Diffuse"), &m_Diffuse);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Specular"), &m_Specular);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Emission"), &m_Emission);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Shininess"), &m_Shininess);
}

AMaterial::AMaterial()
    : m_Ambient(0.23125f, 0.23125f, 0.23125f, 1.0f), m_Diffuse(0.2775f, 0.2775f, 0.2775f, 1.0f),
      m_Specular(0.773911f, 0.773911f, 0.773911f, 1.0f), m_Emission(0.0f, 0.0f, 0.0f, 1.0f),
      m_Shininess(89.6f)
{
}

AMaterial::AMaterial(const std::wstring& name) : AMaterial()
{
    const std::shared_ptr<AMaterial> preset = TSingleton<ASystemMaterialTable>::Instance().FindMaterial(name);
    if (!preset)
        return;
    m_Ambient = preset->m_Ambient;
    m_Diffuse = preset->m_Diffuse;
    m_Specular = preset->m_Specular;
    m_Emission = preset->m_Emission;
    m_Shininess = preset->m_Shininess;
}

AMaterial::~AMaterial() {}

namespace
{

// On reading, the texture changes only when a texture was read: a null reference, or one skipped for
// want of a collector, leaves it as it was.
void SerializeTexture(ASceneSerializeContext& context, std::shared_ptr<ATexture>& texture)
{
    if (context.IsStoring())
        context.Reference<ATexture>(texture);
    else
        context.Collector().ReadBasePtr<ATexture>(context, texture);
}

} // namespace

void AMaterial::Serialize(ASceneSerializeContext& context)
{
    context.Field(m_Ambient);
    context.Field(m_Diffuse);
    context.Field(m_Specular);
    context.Field(m_Emission);
    context.Field(m_Shininess);
    SerializeTexture(context, m_DiffuseTexture);
    SerializeTexture(context, m_ReflectionTexture);
}

} // namespace ZymCore
