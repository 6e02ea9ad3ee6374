// The scene-node visitor of the frame drawer: styles, materials, masked and transparent faces, edges.
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/ARenderEntityVisitor.h>
#include <ZymVizCore/ARenderSceneNodeVisitor.h>
#include <ZymVizCore/AStockSceneNode.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/ATopoSceneNode.h>

namespace ZymCore
{

namespace
{

// Draws scene nodes by type, setting colours, materials and blending on the device before an
// entity visitor sends the geometry. The two style slots hold what a node inherits: groups replace
// them for their children and put them back afterwards. A node's transform is pushed before
// drawing and popped on each way out, which keeps context and device matrices balanced. Which of
// faces and edges appear comes from the context's render filter.
const unsigned int FacesBit = 0x1;
const unsigned int EdgesBit = 0x2;
const unsigned int MaterialsStyle = 0x10;

// Device capability flags and fixed functions used here.
const unsigned int BlendingFlag = 2;
const unsigned int BlendingAndCullingFlags = 10;
const unsigned int SourceAlpha = 2;
const unsigned int OneMinusSourceAlpha = 3;
const unsigned int CullFrontFaces = 0;
const unsigned int CullBackFaces = 1;

// The face style keeps its use-material flag only while the frame draws with it.
class UseMaterialScope
{
public:
    UseMaterialScope(AFaceStyle& style, bool use) : m_Style(style), m_Saved(style.IsUseMaterial())
    {
        // The flag can be turned off here but not on: a style that does not use its material stays
        // that way whatever the view asks for.
        style.SetUseMaterial(m_Saved && use);
    }
    // Restoring in the destructor covers each way out of the scope. The style may be shared by
    // other nodes, so the change must not outlast the drawing.
    ~UseMaterialScope() { m_Style.SetUseMaterial(m_Saved); }
    UseMaterialScope(const UseMaterialScope&) = delete;
    UseMaterialScope& operator=(const UseMaterialScope&) = delete;

private:
    AFaceStyle& m_Style;
    bool m_Saved;
};

// GetStyle returns a reference, so its failure case needs an empty pointer that outlives the call.
const std::shared_ptr<ANodeStyle>& NoStyle()
{
    static const std::shared_ptr<ANodeStyle> s_None;
    return s_None;
}

} // namespace

// Fills both slots with default styles, which serve nodes that have no style of their own and no
// styled group above them.
ARenderSceneNodeVisitor::ARenderSceneNodeVisitor(ARenderContext* context) : m_pContext(context)
{
    m_Styles[FaceStyleIndex] = std::make_shared<AFaceStyle>();
    m_Styles[LineStyleIndex] = std::make_shared<ALineStyle>();
}

ARenderSceneNodeVisitor::~ARenderSceneNodeVisitor() {}

// A null style is stored as it is. An entity node without a face style would then fail the
// assertion when its faces are due, and one without a line style would show no edges.
void ARenderSceneNodeVisitor::SetStyle(AStyleIndex index, const std::shared_ptr<ANodeStyle>& style)
{
    const int slot = static_cast<int>(index); // an enumeration read from outside may hold any value
    if (!AcAssert::Assert(slot >= 0 && slot < SlotCount, "Invalid style index!", __FILE__, __LINE__))
        return;
    m_Styles[index] = style;
}

const std::shared_ptr<ANodeStyle>& ARenderSceneNodeVisitor::GetStyle(AStyleIndex index) const
{
    const int slot = static_cast<int>(index); // an enumeration read from outside may hold any value
    if (!AcAssert::Assert(slot >= 0 && slot < SlotCount, "Invalid style index!", __FILE__, __LINE__))
        return NoStyle();
    return m_Styles[index];
}

// Draws the faces in one pass, or in two for a transparent style. Blending and culling are
// switched on just around the visits and off again after them.
void ARenderSceneNodeVisitor::DrawFaces(AEntity& entity, AFaceStyle& style)
{
    ARenderDevice* device = m_pContext->GetDevice();
    ARenderEntityVisitor visitor(m_pContext);
    visitor.SetFilter(FacesBit);
    {
        // Has to come before the material test below, which reads the flag this changes.
        const UseMaterialScope scope(style, (m_pContext->GetDisplayStyle() & MaterialsStyle) != 0);
        const std::shared_ptr<AMaterial>& material = style.GetMaterial();
        if (style.IsUseMaterial() && material)
            device->SetMaterial(*material);
        else
            device->SetColor(style.GetColor());

        // Looked up from the material even when the flag is off, so a masked texture still selects
        // the blended pass.
        const std::shared_ptr<ATexture> texture = material ? material->GetDiffuseTexture() : nullptr;
        // Checked before transparency: a style with both gets the single masked pass.
        if (texture && texture->IsEnableMask())
        {
            device->SetRenderState(BlendingFlag, ARenderStatus::On);
            device->SetRenderFunction(ARenderFunction::BlendFunction, SourceAlpha, OneMinusSourceAlpha);
            entity.Visit(visitor);
            device->SetRenderState(BlendingFlag, ARenderStatus::Off);
        }
        else if (style.IsTransparent())
        {
            // Back faces first, so that the front faces blend over them.
            device->SetRenderState(BlendingAndCullingFlags, ARenderStatus::On);
            device->SetRenderFunction(ARenderFunction::BlendFunction, SourceAlpha, OneMinusSourceAlpha);
            device->SetRenderFunction(ARenderFunction::CullFace, CullFrontFaces, 0);
            entity.Visit(visitor);
            // The second pass leaves out back faces, and this setting stays on the device after
            // culling is switched off.
            device->SetRenderFunction(ARenderFunction::CullFace, CullBackFaces, 0);
            entity.Visit(visitor);
            device->SetRenderState(BlendingAndCullingFlags, ARenderStatus::Off);
        }
        else
        {
            entity.Visit(visitor);
        }
        // Still inside the scope, so the device sees the style as it was drawn, before the flag is
        // restored.
        device->UnsetStyle(&style);
    }
}

void ARenderSceneNodeVisitor::DrawEdges(AEntity& entity, const ALineStyle& style)
{
    ARenderDevice* device = m_pContext->GetDevice();
    ARenderEntityVisitor visitor(m_pContext);
    visitor.SetFilter(EdgesBit);
    device->SetColor(style.GetColor());
    device->SetLineWidth(style.GetLineWidth());
    entity.Visit(visitor);
    // Back to the width of 1, so that a thick line style does not carry over to what is drawn
    // next.
    device->SetLineWidth(1.0f);
}

// Draws faces first, then edges. For each the node's own style comes before the inherited one.
void ARenderSceneNodeVisitor::OnVisit(AEntitySceneNode* node)
{
    const std::shared_ptr<AEntity> entity = node->GetEntity();
    if (!entity)
        return;
    AMath::Matrix4 saved;
    m_pContext->PushMatrix(saved);
    m_pContext->MultiMatrix(node->GetTransform());
    const uint32_t filter = m_pContext->GetRenderFilter();

    if (filter & FacesBit)
    {
        std::shared_ptr<AFaceStyle> style =
            std::dynamic_pointer_cast<AFaceStyle>(node->GetStyle(FaceStyleIndex));
        // Reached both when the node has no face style and when the slot holds some other kind of
        // style, as the cast gives null in either case.
        if (!style)
            style = std::dynamic_pointer_cast<AFaceStyle>(m_Styles[FaceStyleIndex]);
        if (!AcAssert::Assert(style != nullptr, "FaceStyle is NULL!", __FILE__, __LINE__))
        {
            // The matrix was pushed above, so this early return has to pop it as well.
            m_pContext->PopMatrix(saved);
            return;
        }
        DrawFaces(*entity, *style);
    }

    const std::shared_ptr<ALineStyle> ownLine =
        std::dynamic_pointer_cast<ALineStyle>(node->GetStyle(LineStyleIndex));
    if (filter & EdgesBit)
    {
        const std::shared_ptr<ALineStyle> line =
            ownLine ? ownLine : std::dynamic_pointer_cast<ALineStyle>(m_Styles[LineStyleIndex]);
        if (line)
            DrawEdges(*entity, *line);
    }
    else if (ownLine && ownLine->IsModelLine())
    {
        // Model lines show even when the view hides edges.
        DrawEdges(*entity, *ownLine);
    }
    m_pContext->PopMatrix(saved);
}

// An empty group returns before anything is saved or pushed, so there is nothing to undo.
void ARenderSceneNodeVisitor::OnVisit(AGroupSceneNode* node)
{
    if (node->GetChildCount() == 0)
        return;
    // A local copy on each level lets groups nest: an inner group restores what the outer one had
    // set.
    std::shared_ptr<ANodeStyle> outer[SlotCount];
    std::copy(m_Styles, m_Styles + SlotCount, outer);
    // Each slot is replaced by itself, so a group with just a face style still passes on the
    // inherited line style.
    if (node->GetStyle(FaceStyleIndex))
        m_Styles[FaceStyleIndex] = node->GetStyle(FaceStyleIndex);
    if (node->GetStyle(LineStyleIndex))
        m_Styles[LineStyleIndex] = node->GetStyle(LineStyleIndex);

    AMath::Matrix4 saved;
    m_pContext->PushMatrix(saved);
    m_pContext->MultiMatrix(node->GetTransform());
    for (const std::shared_ptr<ASceneNode>& child : node->GetChildNodes())
    {
        if (child && child->IsVisible())
            child->Visit(this);
    }
    // Needed before returning, or the group's styles would spill over to its siblings.
    std::copy(outer, outer + SlotCount, m_Styles);
    m_pContext->PopMatrix(saved);
}

// Sets no style: faces and edges appear in whatever colour the device has at that moment.
void ARenderSceneNodeVisitor::OnVisit(ATopoSceneNode* node)
{
    AMath::Matrix4 saved;
    m_pContext->PushMatrix(saved);
    m_pContext->MultiMatrix(node->GetTransform());
    ARenderEntityVisitor visitor(m_pContext);
    const uint32_t filter = m_pContext->GetRenderFilter();
    if ((filter & FacesBit) && node->GetFaces())
        node->GetFaces()->Visit(visitor);
    if ((filter & EdgesBit) && node->GetEdges())
        node->GetEdges()->Visit(visitor);
    m_pContext->PopMatrix(saved);
}

// Draws a selection record in the device's present colour, which the frame sets per selection
// layer, so no style is applied here.
void ARenderSceneNodeVisitor::OnVisit(ASelectedNode* record)
{
    AMath::Matrix4 saved;
    m_pContext->PushMatrix(saved);
    m_pContext->MultiMatrix(record->GetTransform());
    // A record with an entity draws that and does not go on to its children. Without one the
    // children are visited under this record's transform, so nested transforms multiply.
    if (const std::shared_ptr<AEntity>& entity = record->GetEntity())
    {
        ARenderEntityVisitor visitor(m_pContext);
        entity->Visit(visitor);
    }
    else
    {
        for (const std::shared_ptr<ASelectedNode>& child : record->GetChildNodes())
        {
            if (child)
                child->Visit(this);
        }
    }
    m_pContext->PopMatrix(saved);
}

// Stock nodes draw themselves with the context. A node of any other type is reported by the
// assertion and not drawn.
void ARenderSceneNodeVisitor::OnCustomVisit(ASceneNode* node)
{
    if (AStockSceneNode* stock = dynamic_cast<AStockSceneNode*>(node))
        stock->Render(*m_pContext);
    else
        AcAssert::Assert(false, "Unknown Scene Node Type!", __FILE__, __LINE__);
}

} // namespace ZymCore
