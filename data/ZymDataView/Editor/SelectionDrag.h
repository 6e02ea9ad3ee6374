// SelectionDrag: the pick stage, selection collection, arrow hover and constrained drag that the move
// and rotate editors share.
#pragma once

#include <AMath/Plane.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>

#include <list>
#include <memory>
#include <string>

namespace ZymCore
{

class AAxesWidget;
class AFaceStyle;
class AGroupSceneNode;
class AInstanceElement;
class ALineNode;
class ASceneManager;
class ASceneNode;
class AViewContext;

namespace SelectionDrag
{

typedef std::list<std::shared_ptr<AInstanceElement>> InstanceList;

// Pixel coordinates as the pick and scene conversions take them: truncated toward zero.
inline int Pixel(double coordinate)
{
    return static_cast<int>(coordinate);
}

// The translucent yellow face style every drag and placement preview is drawn with.
std::shared_ptr<AFaceStyle> PreviewStyle();

// The node under the pixel becomes the pre-selection. False when the context has no 3D view.
bool PreSelect(AViewContext& context, double x, double y);
// The pre-selection replaces the selection, whatever the modifier keys; no selection event.
bool CommitPreSelection(AViewContext& context);

// The guides of a held selection: the group shows the selected nodes a second time, the widget sits
// at the minimum corner of their world box.
struct Guides
{
    std::shared_ptr<AGroupSceneNode> group;
    std::shared_ptr<AAxesWidget> axes;
};

// Collects the instances of the selection into `instances` (emptied first), each once even when the
// selection lists it twice, and their nodes into the group (emptied first). A record whose element is
// not an instance asserts the message and is skipped. With a selected instance the widget is shown at
// the minimum corner of the union of their world boxes, which becomes `origin`. False only when
// nothing is selected.
bool CollectInstances(AViewContext& context, InstanceList& instances, const Guides& guides,
                      AMath::Vector3& origin, const std::string& message);

// Makes every arrow transparent, then picks the widget at the pixel: the arrow hit first is drawn
// opaque and returned, with its node id in `axis`; a miss gives an empty node and axis -1. A hidden
// widget is not picked.
std::shared_ptr<ASceneNode> HoverArrow(AViewContext& context, const std::shared_ptr<AAxesWidget>& widget,
                                       double x, double y, int& axis);

// The plane the drag runs in: z = origin.z, or x = origin.x for the Z arrow (axis 2).
AMath::Plane DragPlane(const AMath::Vector3& origin, int axis);
// The drag from the press point to the cursor on the drag plane, reduced to the arrow's axis (0 x,
// 1 y, 2 z; any other axis keeps it whole). `start` receives the press point on the plane.
AMath::Vector3 DragVector(AViewContext& context, const AMath::Vector3& origin, int axis,
                          const AMath::Vector2& press, double x, double y, AMath::Vector3& start);

// Offsets every instance by d in one undo step of the name, each regenerated through the document
// with the transform hint so that what is connected to it follows and the views hear of it.
void MoveInstances(AViewContext& context, const InstanceList& instances, const AMath::Vector3& d,
                   const std::wstring& stepName);

// The stages the move and rotate editors share: 0 picks, 1 holds the selection with the widget shown,
// 2 drags a translucent preview of the held nodes; the release moves them in one undo step "Move".
struct Session
{
    Session();

    // Adds the guides to node layer 1, hidden, and holds the selection (state 1 when there is one).
    // False without a scene manager.
    bool Start(AViewContext* context);
    // Holds the instances of the selection; false when nothing is selected.
    bool Collect(AViewContext* context);
    // States 0 and 1: the cursor becomes the press point and pre-selects (0) or hovers an arrow (1),
    // the arrow hit returned in `hovered`. State 2: shows the preview; false when the cursor is on the
    // press pixel and nothing changed.
    bool Track(AViewContext& context, AMath::Vector2& press, double x, double y,
               std::shared_ptr<ASceneNode>& hovered);
    // State 0 takes the pre-selection and holds it (true: redraw); state 1 starts the drag.
    bool Press(AViewContext* context);
    // Ends a drag begun by a press; true when the view needs a redraw.
    bool Release(AViewContext* context, const AMath::Vector2& press, double x, double y);
    // Hides the drag preview and puts the widget back at the origin.
    void HideDrag();
    // Keeps the held instances the document still holds (Delete or Undo may have taken some out
    // meanwhile). When one is gone, the selection that remains is held anew, or, with no instance in
    // it, the session goes back to picking with the widget hidden; the answer is then false.
    bool KeepHeld(AViewContext& context);
    // Takes the guides out of node layer 1.
    void RemoveGuides();

    int state;
    InstanceList instances;
    std::shared_ptr<AGroupSceneNode> group;
    std::shared_ptr<ALineNode> dragLine;
    ASceneManager* sceneManager;
    std::shared_ptr<AAxesWidget> axes;
    AMath::Vector3 origin;
    int axis;
};

} // namespace SelectionDrag
} // namespace ZymCore
