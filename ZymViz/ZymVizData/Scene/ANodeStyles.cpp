// The node, line and face styles: identities, registrations and scene stream forms.
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ANodeStyle.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/RegisterScenePtrCollector.h>

namespace ZymCore
{

// Not filed: a stream that names "ANodeStyle" cannot be read back.
ZYM_OBJECT_IDENTITY_IMPL(ANodeStyle, L"ANodeStyle")

static const RegisterScenePtrCollector<ANodeStyle> s_StyleCollector;

ANodeStyle::~ANodeStyle() {}

void ANodeStyle::Serialize(ASceneSerializeContext& context)
{
    context.Field(m_Color);
}

ZYM_OBJECT_IDENTITY_IMPL(ALineStyle, L"ALineStyle")
ZYM_OBJECT_REGISTER(ALineStyle)

ALineStyle::~ALineStyle() {}

void ALineStyle::Serialize(ASceneSerializeContext& context)
{
    ANodeStyle::Serialize(context);
    context.Field(m_LineWidth);
    context.Field(m_bModelLine);
}

ZYM_OBJECT_IDENTITY_IMPL(AFaceStyle, L"AFaceStyle")
ZYM_OBJECT_REGISTER(AFaceStyle)

AFaceStyle::~AFaceStyle() {}

// The flags come before the material, the reverse of the members' order. On reading, the material
// changes only when a material was read: a null reference, or one skipped for want of a collector,
// leaves it as it was.
void AFaceStyle::Serialize(ASceneSerializeContext& context)
{
    ANodeStyle::Serialize(context);
    context.Field(m_bTransparent);
    context.Field(m_bUseMaterial);
    if (context.IsStoring())
        context.Reference<AMaterial>(m_Material);
    else
        context.Collector().ReadBasePtr<AMaterial>(context, m_Material);
}

} // namespace ZymCore
