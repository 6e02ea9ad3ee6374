// ARegisterCommands: the camera and element command lists and their once-per-process steps.
#include "AViewCommands.h"

#include <ZymDataUI/ARegisterCommands.h>
#include <ZymDataUI/TRegisterCommand.h>

#include <ZymDataView/AAlignElementXCommand.h>
#include <ZymDataView/AAlignElementYCommand.h>
#include <ZymDataView/ACameraEditorConstraiedObit.h>
#include <ZymDataView/ACameraEditorPan.h>
#include <ZymDataView/ACameraEditorRotate.h>
#include <ZymDataView/ACameraEditorWalk.h>
#include <ZymDataView/ACameraEditorZoom.h>
#include <ZymDataView/ACameraEditorZoomRect.h>
#include <ZymDataView/AChangeCameraTypeCommand.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACopyEditor.h>
#include <ZymDataView/ADelElementCommand.h>
#include <ZymDataView/AFitCommand.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/ARedoCommand.h>
#include <ZymDataView/ARotateEditor.h>
#include <ZymDataView/ASelectByClickCommand.h>
#include <ZymDataView/ASelectByRectCommand.h>
#include <ZymDataView/ASelectCommand.h>
#include <ZymDataView/AUndoCommand.h>
#include <ZymUICore/ACommandIds.h>

namespace ZymCore
{

namespace
{

// One entry of a list: its name, its number and how to file its command. Each of the two steps is
// marked done only once it has returned, so a step that throws runs again next time.
struct Entry
{
    // The entry keeps a reference and no copy, so the string it is bound to must live as long as
    // the static list that holds the entry.
    const std::wstring& name;
    int id;
    // A plain function pointer hides the command type: File<T> has the same signature for any T,
    // so entries for unrelated command classes fit in one array.
    void (*file)(const std::wstring& name);
    bool registered;
    bool mapped;
};

template <class T> void File(const std::wstring& name)
{
    // Constructing this local object with the name is the whole step; the object itself ends when
    // the call returns.
    TRegisterCommand<T> registration(name);
}

// Registers first, then maps the number to the name. If mapCommand throws after the first step,
// the entry holds registered true and mapped false, so the next run skips the file step and only
// maps. The flags are plain bools with no lock, so two threads must not run the same list at once.
void Run(Entry& entry)
{
    if (!entry.registered)
    {
        entry.file(entry.name);
        entry.registered = true;
    }
    if (!entry.mapped)
    {
        ACommandManager::Instance().mapCommand(static_cast<unsigned int>(entry.id), entry.name);
        entry.mapped = true;
    }
}

// E is the editor that LoadEditor creates; the enabled state stays the one AEditorCommand gives.
template <class E> using CameraEditor = TViewEditorCommand<E, AEditorCommand>;
// Differs from CameraEditor in its base: IsEnabled here asks IsElementEditorEnabled with
// AnySelection, so the state can depend on what is selected.
template <class E> using ElementEditor = TViewEditorCommand<E, TElementEditorCommand<AnySelection>>;

} // namespace

// A second object walks the same static lists, finds both flags set and does nothing. If the
// camera list throws, the element list is not reached, and the next construction resumes at the
// step that failed.
ARegisterCommands::ARegisterCommands()
{
    CameraCommands();
    ElementCommands();
}

ARegisterCommands::~ARegisterCommands() {}

void ARegisterCommands::CameraCommands()
{
    typedef ACommandIds C;
    // Static, so the flags outlive the call. The filter numbers are compared whole: with filter 15
    // set, SelectFace (1) is not checked although bit 1 is in 15. The display styles are single
    // bits toggled by XOR: style 5 becomes 21 after VizMaterial (16), and 5 again after a second
    // run.
    static Entry s_Entries[] = {
        {C::Pan, C::PanId, File<CameraEditor<ACameraEditorPan>>, false, false},
        {C::ContinuousOrbit, C::ContinuousOrbitId, File<CameraEditor<ACameraEditorRotate>>, false, false},
        {C::ConstrainedOrbit, C::ConstrainedOrbitId, File<CameraEditor<ACameraEditorConstraiedObit>>, false,
         false},
        {C::ZoomRealtime, C::ZoomRealtimeId, File<CameraEditor<ACameraEditorZoom>>, false, false},
        {C::ZoomWindow, C::ZoomWindowId, File<CameraEditor<ACameraEditorZoomRect>>, false, false},
        {C::Walk, C::WalkId, File<CameraEditor<ACameraEditorWalk>>, false, false},
        {C::Select, C::SelectId, File<ASelectCommand>, false, false},
        {C::SelectByClick, C::SelectByClickId, File<ASelectByClickCommand>, false, false},
        {C::SelectByRect, C::SelectByRectId, File<ASelectByRectCommand>, false, false},
        {C::Fit, C::FitId, File<AFitCommand>, false, false},
        {C::FrontView, C::FrontViewId, File<ASetStdViewCommand<1>>, false, false},
        {C::BackView, C::BackViewId, File<ASetStdViewCommand<2>>, false, false},
        {C::TopView, C::TopViewId, File<ASetStdViewCommand<3>>, false, false},
        {C::BottomView, C::BottomViewId, File<ASetStdViewCommand<4>>, false, false},
        {C::LeftView, C::LeftViewId, File<ASetStdViewCommand<5>>, false, false},
        {C::RightView, C::RightViewId, File<ASetStdViewCommand<6>>, false, false},
        {C::ISOView, C::ISOViewId, File<ASetStdViewCommand<7>>, false, false},
        {C::SelectFace, C::SelectFaceId, File<ASetSelectFilterCommand<1>>, false, false},
        {C::SelectEdge, C::SelectEdgeId, File<ASetSelectFilterCommand<2>>, false, false},
        {C::SelectVertex, C::SelectVertexId, File<ASetSelectFilterCommand<4>>, false, false},
        {C::SelectNode, C::SelectNodeId, File<ASetSelectFilterCommand<15>>, false, false},
        {C::OrthoView, C::OrthoViewId, File<AChangeCameraTypeCommand>, false, false},
        {C::VizEdge, C::VizEdgeId, File<ASetDisplayStyleCommand<4>>, false, false},
        {C::VizFace, C::VizFaceId, File<ASetDisplayStyleCommand<1>>, false, false},
        {C::VizMaterial, C::VizMaterialId, File<ASetDisplayStyleCommand<16>>, false, false},
        {C::VizAnnotation, C::VizAnnotationId, File<ASetDisplayStyleCommand<32>>, false, false},
        {C::ShowWorkplane, C::ShowWorkplaneId, File<AShowWorkplaneCommand>, false, false},
    };
    // Taken by reference, because Run sets the flags in the entry; with a copy they would be lost
    // and the steps repeated on the next call.
    for (Entry& entry : s_Entries)
        Run(entry);
}

void ARegisterCommands::ElementCommands()
{
    typedef ACommandIds C;
    // This list is separate from the camera one of the same name. Move, Rotate and Copy are
    // editors wrapped by ElementEditor; the other entries file a command class directly.
    static Entry s_Entries[] = {
        {C::Move, C::MoveId, File<ElementEditor<AMoveEditor>>, false, false},
        {C::Rotate, C::RotateId, File<ElementEditor<ARotateEditor>>, false, false},
        {C::Copy, C::CopyId, File<ElementEditor<ACopyEditor>>, false, false},
        {C::Delete, C::DeleteId, File<ADelElementCommand>, false, false},
        {C::AlignX, C::AlignXId, File<AAlignElementXCommand>, false, false},
        {C::AlignY, C::AlignYId, File<AAlignElementYCommand>, false, false},
        {C::Undo, C::UndoId, File<AUndoCommand>, false, false},
        {C::Redo, C::RedoId, File<ARedoCommand>, false, false},
    };
    // An exception leaves the loop at once, and the entries after it keep their false flags for
    // the next call.
    for (Entry& entry : s_Entries)
        Run(entry);
}

} // namespace ZymCore
