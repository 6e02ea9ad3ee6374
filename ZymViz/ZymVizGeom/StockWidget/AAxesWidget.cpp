// The axes widget: three arrows, drawn and picked at a constant size on screen.
#include "WidgetPlacement.h"

#include <ZymVizGeom/AAxesWidget.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ASelectedNode.h>

namespace ZymCore
{

namespace
{

struct ArrowSetup
{
    int id;
    AMath::ColourValue colour;
    AMath::Vector3 angles;
};

// The row order becomes the order of m_Arrows, and so of drawing and picking. Each row turns an
// arrow built along +x: 90 about z takes it to +y, and -90 about y takes it to +z, where +90 would
// give -z.
const ArrowSetup Arrows[] = {
    {0, AMath::ColourValue(1.0f, 0.0f, 0.0f, 0.3f), AMath::Vector3(0, 0, 0)},
    {1, AMath::ColourValue(0.0f, 1.0f, 0.0f, 0.3f), AMath::Vector3(0, 0, 90)},
    {2, AMath::ColourValue(0.0f, 0.0f, 1.0f, 0.3f), AMath::Vector3(0, -90, 0)},
};

} // namespace

AAxesWidget::AAxesWidget()
{
    for (const ArrowSetup& setup : Arrows)
    {
        auto arrow = std::make_shared<AArrowWidget>();
        arrow->SetId(setup.id);
        // Recolours the style the arrow made for itself; its transparent flag stays set.
        if (const auto style = std::dynamic_pointer_cast<AFaceStyle>(arrow->GetStyle(FaceStyleIndex)))
            style->SetColor(setup.colour);
        if (setup.id != 0)
            arrow->SetTransform(AMath::Vector3(0, 0, 0), setup.angles);
        m_Arrows.push_back(arrow);
    }
    // The shafts reach below zero across their axes: a box from the origin would turn away rays that
    // meet the drawn half of an arrow on that side.
    m_BBox.setExtents(AMath::Vector3(0, 0, 0), AMath::Vector3(52, 52, 52));
    // The Y arrow's box, x 0 to 52 and y and z -4 to 4, turns into x -4 to 4 and y 0 to 52. With
    // all three merged, the box runs from -4 to 52 on each axis.
    for (const std::shared_ptr<AArrowWidget>& arrow : m_Arrows)
    {
        AMath::AxisAlignedBox placed = arrow->GetBBox();
        placed.transform(arrow->GetTransform());
        m_BBox.merge(placed);
    }
}

AAxesWidget::~AAxesWidget() {}

void AAxesWidget::SetTransform(const AMath::Vector3& position, const AMath::Vector3& angles)
{
    m_Transform = WidgetPlacement::Transform(position, WidgetPlacement::Rotation(angles));
}

void AAxesWidget::SetTransparent(bool transparent)
{
    for (const std::shared_ptr<AArrowWidget>& arrow : m_Arrows)
        if (const auto style = std::dynamic_pointer_cast<AFaceStyle>(arrow->GetStyle(FaceStyleIndex)))
            style->SetTransparent(transparent);
}

void AAxesWidget::Render(ARenderContext& context)
{
    AMath::Matrix4 saved;
    context.PushMatrix(saved);
    // The scale is on the right, so it acts about the widget's own origin before placement. Select
    // must use the same product, or picking would drift from what is drawn.
    context.MultiMatrix(m_Transform * context.GetViewScale());
    for (const std::shared_ptr<AArrowWidget>& arrow : m_Arrows)
        arrow->Render(context);
    context.PopMatrix(saved);
}

int AAxesWidget::Select(ASelectBBoxContext& context, ASelectedNode* record)
{
    if (!AcAssert::Assert(record != nullptr, "SelectedNode is NULL!", __FILE__, __LINE__))
        return 0;
    AMath::Matrix4 saved;
    context.PushMatrix(saved);
    context.MultiMatrix(m_Transform * context.GetViewScale());
    // A cheap early test of the whole widget, made under the matrix just set.
    const std::pair<bool, double> widgetHit = context.TestPlacedBox(m_BBox);
    if (!widgetHit.first)
    {
        context.PopMatrix(saved);
        return 0;
    }
    record->SetHitPos(widgetHit.second);
    int count = 0;
    for (const std::shared_ptr<AArrowWidget>& arrow : m_Arrows)
    {
        AMath::Matrix4 outer;
        context.PushMatrix(outer);
        // Needed here because the arrow's Select, unlike its Render, does not apply its own
        // transform.
        context.MultiMatrix(arrow->GetTransform());
        const std::pair<bool, double> hit = context.TestPlacedBox(arrow->GetBBox());
        if (hit.first)
        {
            auto child = std::make_shared<ASelectedNode>(arrow);
            // Numbers the hits, not the arrows: if only the Z arrow is met, its child gets 1
            // although the arrow's id is 2.
            child->SetId(++count);
            child->SetHitPos(hit.second);
            // The result is not used: meeting the box is enough for a child record, and the call
            // only adds the picked faces when the ray meets them.
            arrow->Select(context, child.get());
            record->AddChildNode(child);
        }
        context.PopMatrix(outer);
    }
    context.PopMatrix(saved);
    return count;
}

} // namespace ZymCore
