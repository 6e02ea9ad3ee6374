// The arrow widget: drawing its shaft and head, blended when its style is transparent, and picking them.
#include "WidgetPlacement.h"

#include <ZymVizGeom/AArrowWidget.h>
#include <ZymVizGeom/AStockShapeFactory.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/ARenderEntityVisitor.h>
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizCore/ASelectEntityVisitor.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ASelectedNode.h>

namespace ZymCore
{

namespace
{

// Used both when drawing and when picking, so the ray is tested against the same kind of geometry
// that is drawn.
const unsigned int FacesFilter = 1;
const unsigned int BlendingAndCullingFlags = 10;
const unsigned int SourceAlpha = 2;
const unsigned int OneMinusSourceAlpha = 3;
const unsigned int CullFrontFaces = 0;
const unsigned int CullBackFaces = 1;

// Where the head sits: on the end of the shaft.
const double ShaftLength = 40.0;

// Back faces first, so that the front faces blend over them.
void DrawBothSides(ARenderDevice& device, AEntity& entity, ARenderEntityVisitor& visitor)
{
    device.SetRenderFunction(ARenderFunction::CullFace, CullFrontFaces, 0);
    entity.Visit(visitor);
    // Sets its own cull function before each pass, so the shaft and the head can be drawn in turn
    // without relying on what the other left.
    device.SetRenderFunction(ARenderFunction::CullFace, CullBackFaces, 0);
    entity.Visit(visitor);
}

// The faces of the entity that the ray meets, or an empty pointer.
std::shared_ptr<AEntity> PickFaces(ASelectBBoxContext& context, const std::shared_ptr<AEntity>& entity)
{
    // The stock factory hands out a null shape when making one fails; that counts as a miss, so
    // the other part can still be picked.
    if (!entity)
        return nullptr;
    ASelectEntityVisitor visitor(context);
    visitor.SetFilter(FacesFilter);
    entity->Visit(visitor);
    return visitor.GetPickedEntity();
}

} // namespace

AArrowWidget::AArrowWidget()
    : m_Cone(AStockShapeFactory::Instance().GetCone()),
      m_Cylinder(AStockShapeFactory::Instance().GetCylinder()),
      m_ConeTransform(AMath::Matrix4::getTrans(ShaftLength, 0.0, 0.0)), m_Direction(1.0, 0.0, 0.0)
{
    // The shapes are shared between arrows, but each arrow makes its own style here, so
    // recolouring one leaves the others as they are.
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(1.0f, 0.0f, 0.0f, 0.3f));
    style->SetTransparent(true);
    SetStyle(FaceStyleIndex, style);
    if (m_Cylinder)
        m_BBox.merge(m_Cylinder->GetBBox());
    if (m_Cone)
    {
        // Works on a copy, because the cone and its box are shared. The move takes the head's x
        // range from 0 to 12 to 40 to 52, which gives the node box its far end.
        AMath::AxisAlignedBox head = m_Cone->GetBBox();
        head.transform(m_ConeTransform);
        m_BBox.merge(head);
    }
}

AArrowWidget::~AArrowWidget() {}

void AArrowWidget::SetTransform(const AMath::Vector3& position, const AMath::Vector3& angles)
{
    const AMath::Matrix3 rotation = WidgetPlacement::Rotation(angles);
    m_Transform = WidgetPlacement::Transform(position, rotation);
    // Angles of (0, 0, 90), for example, turn the direction from +x to +y.
    m_Direction = rotation * AMath::Vector3(1.0, 0.0, 0.0);
}

void AArrowWidget::Render(ARenderContext& context)
{
    AMath::Matrix4 saved;
    context.PushMatrix(saved);
    context.MultiMatrix(m_Transform);
    ARenderEntityVisitor visitor(&context);
    visitor.SetFilter(FacesFilter);
    const std::shared_ptr<AFaceStyle> style = std::dynamic_pointer_cast<AFaceStyle>(GetStyle(FaceStyleIndex));
    // A slot that is empty or holds another kind of style gives null: nothing is drawn, but
    // control still reaches PopMatrix below.
    if (AcAssert::Assert(style != nullptr, "FaceStyle is NULL!", __FILE__, __LINE__))
    {
        ARenderDevice& device = *context.GetDevice();
        device.SetColor(style->GetColor());
        if (style->IsTransparent())
        {
            device.SetRenderState(BlendingAndCullingFlags, ARenderStatus::On);
            device.SetRenderFunction(ARenderFunction::BlendFunction, SourceAlpha, OneMinusSourceAlpha);
            if (m_Cylinder)
                DrawBothSides(device, *m_Cylinder, visitor);
            // Multiplied onto the node transform already in place, so the shaft has to be drawn
            // before this. There is no inner push; the final PopMatrix undoes both.
            context.MultiMatrix(m_ConeTransform);
            if (m_Cone)
                DrawBothSides(device, *m_Cone, visitor);
            device.SetRenderState(BlendingAndCullingFlags, ARenderStatus::Off);
        }
        else
        {
            if (m_Cylinder)
                m_Cylinder->Visit(visitor);
            context.MultiMatrix(m_ConeTransform);
            if (m_Cone)
                m_Cone->Visit(visitor);
        }
    }
    context.PopMatrix(saved);
}

int AArrowWidget::Select(ASelectBBoxContext& context, ASelectedNode* record)
{
    // The shaft goes first and the head is tried only if the shaft is missed, so a ray through
    // both reports the shaft.
    std::shared_ptr<AEntity> picked = PickFaces(context, m_Cylinder);
    if (!picked)
    {
        AMath::Matrix4 saved;
        context.PushMatrix(saved);
        context.MultiMatrix(m_ConeTransform);
        picked = PickFaces(context, m_Cone);
        // Restored before either return, so the caller gets its own matrix back.
        context.PopMatrix(saved);
    }
    if (!picked)
        return 0;
    // A null record is allowed and turns the call into a plain hit test.
    if (record)
        record->SetEntity(picked);
    return 1;
}

} // namespace ZymCore
