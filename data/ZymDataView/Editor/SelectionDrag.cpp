// The pick stage, selection collection, arrow hover and constrained drag of the move and rotate editors.
#include "SelectionDrag.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizCore/ASelectContext.h>
#include <ZymVizCore/ASelectNodeContext.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizGeom/AAxesWidget.h>

#include <AMath/AxisAlignedBox.h>

#include <algorithm>

namespace ZymCore
{
namespace SelectionDrag
{

namespace
{

const unsigned int TransformHint = 8;

} // namespace

bool PreSelect(AViewContext& context, double x, double y)
{
    ASceneManager* scene = context.GetSceneManager();
    ARenderWindow* window = scene ? context.GetRenderWindow() : nullptr;
    if (!window)
        return false;
    ASelectContext pick(window, scene);
    pick.HitTest(Pixel(x), Pixel(y));
    pick.PreSelect();
    return true;
}

bool CommitPreSelection(AViewContext& context)
{
    ASceneManager* scene = context.GetSceneManager();
    ARenderWindow* window = scene ? context.GetRenderWindow() : nullptr;
    if (!window)
        return false;
    ASelectContext pick(window, scene);
    pick.Select(true);
    return true;
}

bool CollectInstances(AViewContext& context, InstanceList& instances, const Guides& guides,
                      AMath::Vector3& origin, const std::string& message)
{
    instances.clear();
    guides.group->ClearChildren();
    ASceneManager* scene = context.GetSceneManager();
    if (!scene || scene->GetSelectedNodes(ASceneManager::SelectionLayer).empty())
        return false;

    AMath::AxisAlignedBox box = AMath::AxisAlignedBox::BOX_NULL;
    for (const std::shared_ptr<ASelectedNode>& record :
         scene->GetSelectedNodes(ASceneManager::SelectionLayer))
    {
        const std::shared_ptr<ASceneNode> node = record ? record->GetSceneNode() : nullptr;
        const std::shared_ptr<AInstanceElement> instance = std::dynamic_pointer_cast<AInstanceElement>(
            node ? context.FindElement(AObjectId(long(node->GetId()))) : nullptr);
        if (!AcAssert::Assert(instance != nullptr, message, __FILE__, __LINE__))
            continue;
        // A node selected twice (an added click on it again) is still one instance to move.
        if (std::find(instances.begin(), instances.end(), instance) != instances.end())
            continue;
        instances.push_back(instance);
        guides.group->AddChildNode(node);
        AMath::AxisAlignedBox placed = node->GetBBox();
        placed.transform(record->GetTransform());
        box.merge(placed);
    }
    if (!box.isNull())
    {
        origin = box.getMinimum();
        guides.axes->SetVisible(true);
        guides.axes->SetTransform(origin, AMath::Vector3::ZERO);
    }
    return true;
}

std::shared_ptr<ASceneNode> HoverArrow(AViewContext& context, const std::shared_ptr<AAxesWidget>& widget,
                                       double x, double y, int& axis)
{
    widget->SetTransparent(true);
    axis = -1;
    ASceneManager* scene = context.GetSceneManager();
    ARenderWindow* window = scene ? context.GetRenderWindow() : nullptr;
    // A hidden widget (no instance held) offers no arrow to grab.
    if (!window || !widget->IsVisible())
        return nullptr;
    ASelectNodeContext pick(window, scene, widget);
    if (pick.HitTest(Pixel(x), Pixel(y)) <= 0 || pick.GetHitedNodes().empty())
        return nullptr;
    const std::shared_ptr<ASceneNode> leaf = pick.GetHitedNodes().front()->GetLeafSceneNode();
    if (!leaf || leaf->GetId() < 0)
        return nullptr;
    axis = leaf->GetId();
    if (const auto style = std::dynamic_pointer_cast<AFaceStyle>(leaf->GetStyle(FaceStyleIndex)))
        style->SetTransparent(false);
    return leaf;
}

AMath::Plane DragPlane(const AMath::Vector3& origin, int axis)
{
    return AMath::Plane(axis == 2 ? AMath::Vector3::UNIT_X : AMath::Vector3::UNIT_Z, origin);
}

AMath::Vector3 DragVector(AViewContext& context, const AMath::Vector3& origin, int axis,
                          const AMath::Vector2& press, double x, double y, AMath::Vector3& start)
{
    const AMath::Plane plane = DragPlane(origin, axis);
    start = context.ScreenToScene(Pixel(press.x), Pixel(press.y), plane);
    const AMath::Vector3 end = context.ScreenToScene(Pixel(x), Pixel(y), plane);
    AMath::Vector3 d = end - start;
    switch (axis)
    {
    case 0:
        d = AMath::Vector3(d.x, 0.0, 0.0);
        break;
    case 1:
        d = AMath::Vector3(0.0, d.y, 0.0);
        break;
    case 2:
        d = AMath::Vector3(0.0, 0.0, d.z);
        break;
    default:
        break;
    }
    return d;
}

void MoveInstances(AViewContext& context, const InstanceList& instances, const AMath::Vector3& d,
                   const std::wstring& stepName)
{
    ADocument* document = context.GetDocument();
    if (!document || instances.empty())
        return;
    AUndoTransaction transaction(document, stepName);
    transaction.Start();
    for (const std::shared_ptr<AInstanceElement>& instance : instances)
    {
        instance->SetRelativeTranslation(d);
        document->RegenElement(instance, TransformHint);
    }
    transaction.Commit();
}

} // namespace SelectionDrag
} // namespace ZymCore
