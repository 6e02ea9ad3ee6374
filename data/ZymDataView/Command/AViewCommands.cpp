// The built-in view commands: fit, the projection switch, undo and redo.
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataView/AChangeCameraTypeCommand.h>
#include <ZymDataView/AFitCommand.h>
#include <ZymDataView/ARedoCommand.h>
#include <ZymDataView/AUndoCommand.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>

namespace ZymCore
{

namespace
{

// Null at either step gives null, so a viewport that is not null also proves that the context is
// not null. The commands below rely on that when they use the context without a check.
AViewport* ViewportOf(AViewContext* context)
{
    ARenderWindow* window = context ? context->GetRenderWindow() : nullptr;
    return window ? window->GetViewport() : nullptr;
}

// Null when the context, the document or its undo manager is missing; the undo and redo commands
// then are disabled and do nothing.
AUndoManager* UndoOf(AViewContext* context)
{
    ADocument* document = context ? context->GetDocument() : nullptr;
    return document ? document->GetUndoManager() : nullptr;
}

// The context must not be null. With request set, a draw is requested before the view draws; undo
// and redo pass false and go straight to the view.
void Draw(AViewContext* context, bool request)
{
    if (request)
        context->RequestDraw();
    context->GetView()->Draw();
}

} // namespace

// Fits the camera to the bounding box of the whole scene. Without a viewport there is nothing to
// fit, and the command still answers true.
bool AFitCommand::Execute()
{
    AViewContext* context = GetViewContext();
    AViewport* viewport = ViewportOf(context);
    if (!viewport)
        return true;
    ASceneManager* scene = context->GetSceneManager();
    ACameraOperator(scene->GetCamera(), viewport).FitAll(scene->GetBBox());
    Draw(context, true);
    return true;
}

// The check mark stands for the orthographic projection; without a viewport it is off.
bool AChangeCameraTypeCommand::IsChecked()
{
    AViewport* viewport = ViewportOf(GetViewContext());
    return viewport && viewport->GetType() == AViewport::PT_ORTHOGRAPHIC;
}

bool AChangeCameraTypeCommand::Execute()
{
    AViewContext* context = GetViewContext();
    AViewport* viewport = ViewportOf(context);
    if (!viewport)
        return true;
    // Perspective becomes orthographic, and any other type becomes perspective, so two runs in a
    // row restore either of the two.
    viewport->SetType(viewport->GetType() == AViewport::PT_PERSPECTIVE ? AViewport::PT_ORTHOGRAPHIC
                                                                       : AViewport::PT_PERSPECTIVE);
    Draw(context, true);
    return true;
}

// Enabled only while the undo list has entries. Execute does not look at the list again; it tests
// only that there is a manager.
bool AUndoCommand::IsEnabled()
{
    AUndoManager* undo = UndoOf(GetViewContext());
    return undo && !undo->GetUndoList().empty();
}

bool AUndoCommand::Execute()
{
    if (AUndoManager* undo = UndoOf(GetViewContext()))
    {
        undo->Undo();
        // The draw comes after the undo, so that the view shows the restored state.
        Draw(GetViewContext(), false);
    }
    return true;
}

bool ARedoCommand::IsEnabled()
{
    AUndoManager* undo = UndoOf(GetViewContext());
    return undo && !undo->GetRedoList().empty();
}

// Mirrors AUndoCommand::Execute: one redo step, then a direct draw, and true even without an undo
// manager.
bool ARedoCommand::Execute()
{
    if (AUndoManager* undo = UndoOf(GetViewContext()))
    {
        undo->Redo();
        Draw(GetViewContext(), false);
    }
    return true;
}

} // namespace ZymCore
