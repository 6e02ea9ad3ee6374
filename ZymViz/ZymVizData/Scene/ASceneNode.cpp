// ASceneNode: defaults, style slots, the base part of the scene stream form and the "ASceneNode"
// collector.
#include <ZymVizData/ASceneNode.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneNodeVisitor.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/RegisterScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(ASceneNode, L"ASceneNode")

static const RegisterScenePtrCollector<ASceneNode> s_SceneNodeCollector;

const int ASceneNode::StyleCount;

ASceneNodeVisitor::~ASceneNodeVisitor() {}

ASceneNode::ASceneNode()
    : m_Id(-1), m_BBox(AMath::AxisAlignedBox::BOX_NULL), m_Transform(AMath::Matrix4::IDENTITY),
      m_Styles(StyleCount), m_bVisible(true)
{
}

ASceneNode::~ASceneNode() {}

bool ASceneNode::IsSlot(AStyleIndex index) const
{
    return AcAssert::Assert(static_cast<int>(index) >= 0 && static_cast<size_t>(index) < m_Styles.size(),
                            "Style index out of range!", __FILE__, __LINE__);
}

const std::shared_ptr<ANodeStyle>& ASceneNode::GetStyle(AStyleIndex index) const
{
    static const std::shared_ptr<ANodeStyle> s_None;
    return IsSlot(index) ? m_Styles[index] : s_None;
}

void ASceneNode::SetStyle(AStyleIndex index, const std::shared_ptr<ANodeStyle>& style)
{
    if (IsSlot(index))
        m_Styles[index] = style;
}

void ASceneNode::SetStyles(const std::vector<std::shared_ptr<ANodeStyle>>& styles)
{
    if (AcAssert::Assert(styles.size() == StyleCount, "Size is incorrect!", __FILE__, __LINE__))
        m_Styles = styles;
}

void ASceneNode::Serialize(ASceneSerializeContext& context)
{
    context.Field(m_Id);
    context.Field(m_bVisible);
    context.Field(m_Transform);
    context.Field(m_BBox);
    SerializeStyles(context);
}

// An int32 slot count, the string "vector", then each slot as a reference through the "ANodeStyle"
// collector (an empty slot is the null reference). A stored count equal to the node's slot count
// reads slot by slot, empty slots included; any other count appends the styles read after the
// existing slots, leaving out empty ones.
void ASceneNode::SerializeStyles(ASceneSerializeContext& context)
{
    std::wstring kind = L"vector";
    if (context.IsStoring())
    {
        const int32_t count = context.WriteCount(m_Styles.size());
        context.Write(kind);
        for (int32_t i = 0; i < count; ++i)
            context.Reference<ANodeStyle>(m_Styles[i]);
        return;
    }
    const int32_t count = context.ReadCount(4);
    context.Read(kind);
    if (static_cast<size_t>(count) == m_Styles.size())
    {
        for (int32_t i = 0; i < count && !context.HasFailed(); ++i)
            context.Reference<ANodeStyle>(m_Styles[i]);
        return;
    }
    for (int32_t i = 0; i < count && !context.HasFailed(); ++i)
    {
        std::shared_ptr<ANodeStyle> style;
        context.Reference<ANodeStyle>(style);
        if (style)
            m_Styles.push_back(style);
        else if (!context.HasFailed())
            AcAssert::Assert(false, "Can't find Node", __FILE__, __LINE__);
    }
}

} // namespace ZymCore
