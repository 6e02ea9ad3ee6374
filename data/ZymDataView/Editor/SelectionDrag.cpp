// The pick stage, selection collection, arrow hover and constrained drag of the move and rotate editors.
#include "SelectionDrag.h"

#include "HeldElement.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizCore/ASelectContext.h>
#include <ZymVizCore/ASelectNodeContext.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizGeom/AAxesWidget.h>

#include <AMath/AxisAlignedBox.h>
#include <AMath/Matrix4.h>

#include <algorithm>

namespace ZymCore
{
namespace SelectionDrag
{

namespace
{

// The hint MoveInstances gives to RegenElement, where the translation is the only thing changed on
// an instance.
const unsigned int TransformHint = 8;

} // namespace

// False means that there is no scene or window. A cursor over empty space still gives true, so the
// result does not tell whether something was hit.
bool PreSelect(AViewContext& context, double x, double y)
{
    ASceneManager* scene = context.GetSceneManager();
    ARenderWindow* window = scene ? context.GetRenderWindow() : nullptr;
    if (!window)
        return false;
    ASelectContext pick(window, scene);
    // Both calls use the same object, because PreSelect works from what this hit test found.
    pick.HitTest(Pixel(x), Pixel(y));
    pick.PreSelect();
    return true;
}

// Runs no hit test of its own, so a PreSelect from an earlier mouse move has to come first. True
// means the selection was made, not that it holds anything.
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

// Rebuilds the instance list, the preview group and the widget's place from the selection layer.
// False means no scene or no selection record. True can still come with an empty list, when none
// of the records leads to an instance, so callers that need one must check.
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
        // A record without an instance behind it is reported and skipped; the others are still
        // collected.
        if (!AcAssert::Assert(instance != nullptr, message, __FILE__, __LINE__))
            continue;
        // A node selected twice (an added click on it again) is still one instance to move.
        if (std::find(instances.begin(), instances.end(), instance) != instances.end())
            continue;
        instances.push_back(instance);
        guides.group->AddChildNode(node);
        AMath::AxisAlignedBox placed = node->GetBBox();
        // The record's transform, not the node's, places the box before it joins the common one.
        placed.transform(record->GetTransform());
        box.merge(placed);
    }
    // The box is still null when nothing was collected. The origin then keeps its old value and
    // the widget is not shown.
    if (!box.isNull())
    {
        // The widget sits at the lowest corner of all the boxes together: boxes from (0, 0, 0) to
        // (2, 2, 2) and from (5, -1, 0) to (6, 1, 1) give (0, -1, 0).
        origin = box.getMinimum();
        guides.axes->SetVisible(true);
        guides.axes->SetTransform(origin, AMath::Vector3::ZERO);
    }
    return true;
}

std::shared_ptr<ASceneNode> HoverArrow(AViewContext& context, const std::shared_ptr<AAxesWidget>& widget,
                                       double x, double y, int& axis)
{
    // Resets the whole widget first, so the arrow made opaque by an earlier hover fades again when
    // the cursor has left it.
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
    // Negative ids are refused because -1 in axis stands for no arrow.
    if (!leaf || leaf->GetId() < 0)
        return nullptr;
    // The leaf's id is the axis number that DragPlane and DragVector switch on: 0 for x, 1 for y,
    // 2 for z.
    axis = leaf->GetId();
    if (const auto style = std::dynamic_pointer_cast<AFaceStyle>(leaf->GetStyle(FaceStyleIndex)))
        style->SetTransparent(false);
    return leaf;
}

// The plane must contain the drag axis, or the cursor could not move along it. A plane with normal
// z holds the x and y directions but not z, so axis 2 takes the plane with normal x.
AMath::Plane DragPlane(const AMath::Vector3& origin, int axis)
{
    return AMath::Plane(axis == 2 ? AMath::Vector3::UNIT_X : AMath::Vector3::UNIT_Z, origin);
}

// Projects the press pixel and the current pixel onto the same plane and keeps the part of their
// difference along the axis. With start (1, 1, 0) and end (4, 3, 0), axis 0 gives (3, 0, 0) and
// axis 1 gives (0, 2, 0); axis -1 keeps the whole (3, 2, 0). The start point is handed back for
// the drag line.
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
    // Tested before the transaction is opened, so an empty list leaves no undo step.
    if (!document || instances.empty())
        return;
    AUndoTransaction transaction(document, stepName);
    transaction.Start();
    // All instances move inside one transaction, so a single undo takes the whole move back.
    for (const std::shared_ptr<AInstanceElement>& instance : instances)
    {
        instance->SetRelativeTranslation(d);
        document->RegenElement(instance, TransformHint);
    }
    transaction.Commit();
}

namespace
{

const char* const NotAnInstance = "EntityElement is NULL!";

std::shared_ptr<AGroupSceneNode> MakePreviewGroup()
{
    auto group = std::make_shared<AGroupSceneNode>();
    group->SetStyle(FaceStyleIndex, PreviewStyle());
    return group;
}

} // namespace

// Yellow at half opacity. Each call makes a new style, so changing one does not affect another.
std::shared_ptr<AFaceStyle> PreviewStyle()
{
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(1.0f, 1.0f, 0.0f, 0.5f));
    style->SetTransparent(true);
    return style;
}

// State 0 is the pick stage, 1 means instances were collected and arrows can be hovered, 2 is a
// running drag. Press moves it forward, Release brings it back to 1, and KeepHeld returns it to 0
// when no instance is left. The scene manager stays null until Start.
Session::Session()
    : state(0), group(MakePreviewGroup()), dragLine(std::make_shared<ALineNode>()), sceneManager(nullptr),
      axes(std::make_shared<AAxesWidget>()), origin(AMath::Vector3::ZERO), axis(-1)
{
}

// True means that a scene was found and the guides were added, whether or not anything was
// selected.
bool Session::Start(AViewContext* context)
{
    sceneManager = context ? context->GetSceneManager() : nullptr;
    if (!sceneManager)
        return false;
    // The guides are hidden before Collect runs, because Collect shows the axes again when it
    // finds instances.
    group->SetVisible(false);
    axes->SetVisible(false);
    dragLine->SetVisible(false);
    sceneManager->AddNode(group, ASceneManager::OverlayLayer);
    sceneManager->AddNode(axes, ASceneManager::OverlayLayer);
    sceneManager->AddNode(dragLine, ASceneManager::OverlayLayer);
    // A selection made before the editor started skips the pick stage.
    if (Collect(context))
        state = 1;
    return true;
}

bool Session::Collect(AViewContext* context)
{
    if (!context)
        return false;
    return CollectInstances(*context, instances, {group, axes}, origin, NotAnInstance);
}

// True asks the caller to redraw. In states 0 and 1 the press point follows the cursor; in state 2
// it is only read, so it remains the fixed start of the drag.
bool Session::Track(AViewContext& context, AMath::Vector2& press, double x, double y,
                    std::shared_ptr<ASceneNode>& hovered)
{
    if (state == 0)
    {
        press = AMath::Vector2(x, y);
        PreSelect(context, x, y);
        return true;
    }
    if (state == 1)
    {
        press = AMath::Vector2(x, y);
        hovered = HoverArrow(context, axes, x, y, axis);
        return true;
    }
    if (x == press.x && y == press.y)
        return false;
    AMath::Vector3 start;
    // The offset is measured from the press point each time and not added up from move to move.
    // The origin stays unchanged until Release, so the preview cannot drift.
    const AMath::Vector3 d = DragVector(context, origin, axis, press, x, y, start);
    dragLine->Set(start, start + d);
    group->SetTransform(AMath::Matrix4::getTrans(d));
    axes->SetTransform(origin + d, AMath::Vector3::ZERO);
    group->SetVisible(true);
    dragLine->SetVisible(true);
    return true;
}

// True means that something on screen changed. Going from hover to drag gives false, since the
// preview appears only with the first move.
bool Session::Press(AViewContext* context)
{
    if (state == 0)
    {
        // The order matters: Collect reads the selection that CommitPreSelection has just made. If
        // either fails, the state stays 0 and the next click tries again.
        if (!context || !CommitPreSelection(*context) || !Collect(context))
            return false;
        state = 1;
        context->RequestDraw();
        return true;
    }
    // A drag starts only on instances that are still there.
    if (state == 1 && context && !KeepHeld(*context))
    {
        context->RequestDraw();
        return true;
    }
    if (state == 1)
        state = 2;
    return false;
}

// Puts the axes back at the origin. After a completed move Release has already shifted the origin,
// so they land at the new place; after a cancelled drag they return to the old one.
void Session::HideDrag()
{
    group->SetVisible(false);
    dragLine->SetVisible(false);
    axes->SetTransform(origin, AMath::Vector3::ZERO);
}

bool Session::Release(AViewContext* context, const AMath::Vector2& press, double x, double y)
{
    // Only a drag that began with a press on this editor moves anything.
    if (state != 2)
        return false;
    // Set before the checks below, so that each way out ends the drag. KeepHeld may still lower it
    // to 0.
    state = 1;
    if (!context)
        return false;
    // If an instance disappeared during the drag, the whole move is dropped, for the remaining
    // ones too.
    if (!KeepHeld(*context))
    {
        HideDrag();
        context->RequestDraw();
        return true;
    }
    // A drag that came back to the press pixel moves nothing and leaves no preview behind.
    if (x != press.x || y != press.y)
    {
        AMath::Vector3 start;
        // Computed again from the release pixel, which may differ from that of the last Track.
        const AMath::Vector3 d = DragVector(*context, origin, axis, press, x, y, start);
        MoveInstances(*context, instances, d, L"Move");
        // Moves the origin along with the instances, so the next drag starts from there without
        // collecting again.
        origin += d;
    }
    HideDrag();
    context->RequestDraw();
    return true;
}

// True when the document still has every held instance, which includes an empty list. Otherwise
// the list is rebuilt from the selection and the answer is false even if some instances remain, so
// the caller drops its current action.
bool Session::KeepHeld(AViewContext& context)
{
    const ADocument* document = context.GetDocument();
    // IsHeld compares the element itself and not just its id, so another element filed under the
    // same id does not count.
    const bool allHeld = std::all_of(instances.begin(), instances.end(),
                                     [document](const std::shared_ptr<AInstanceElement>& instance)
                                     { return IsHeld(document, instance); });
    if (allHeld)
        return true;
    // The view has dropped the selection records of what was removed.
    if (!Collect(&context) || instances.empty())
    {
        // Nothing is left to move: the preview lets go of its nodes, the widget is hidden and the
        // session returns to the pick stage.
        instances.clear();
        group->ClearChildren();
        axes->SetVisible(false);
        state = 0;
        axis = -1;
    }
    return false;
}

// Empties the whole overlay layer, including what an editor added beside the session's guides. The
// session keeps its own shares of the guide nodes, so a later Start can add them again.
void Session::RemoveGuides()
{
    if (sceneManager)
        sceneManager->ClearNodes(ASceneManager::OverlayLayer);
}

} // namespace SelectionDrag
} // namespace ZymCore
