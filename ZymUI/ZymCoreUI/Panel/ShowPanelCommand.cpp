// ShowPanelCommand: toggling the main frame's panes, and the commands' registration.
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/ShowPanelCommand.h>

#include <ZymDataView/ACommandManager.h>
#include <ZymUICore/ACommandIds.h>

namespace ZymCore
{

// Flips one pane of the main frame between shown and hidden, the pane index N being fixed at
// compile time. RegisterShowPanelCommands files one such command per pane under a name and maps a
// numeric id to that name. The frame is looked up on each run, so registration can come before any
// frame exists; until then Execute returns false.
template <int N> bool ShowPanelCommand<N>::Execute()
{
    CMainFrame* frame = CMainFrame::GetMainFrame();
    if (!frame)
        return false;
    wxWindow* pane = frame->GetPane(N);
    if (!pane)
        return false;
    frame->ShowPane(pane, !frame->IsPaneShown(pane));
    return true;
}

// Execute's body is visible only in this source file, so other units can link only to the panes
// instantiated here.
template class ShowPanelCommand<CMainFrame::ProjectPane>;
template class ShowPanelCommand<CMainFrame::PropertiesPane>;
template class ShowPanelCommand<CMainFrame::OutputPane>;
template class ShowPanelCommand<CMainFrame::ScriptPane>;
template class ShowPanelCommand<CMainFrame::LibraryPane>;

namespace
{

template <int N> void Register(const std::wstring& name, unsigned int id)
{
    ACommand* command = new ShowPanelCommand<N>();
    // On false the new object still belongs to this function and is freed here; the id is mapped
    // to the name either way.
    if (!ACommandManager::Instance().registerCommand(name, command))
        delete command;
    ACommandManager::Instance().mapCommand(id, name);
}

} // namespace

void RegisterShowPanelCommands()
{
    Register<CMainFrame::ScriptPane>(ACommandIds::ScriptWindow, ACommandIds::ScriptWindowId);
    Register<CMainFrame::PropertiesPane>(ACommandIds::PropertyWindow, ACommandIds::PropertyWindowId);
    Register<CMainFrame::OutputPane>(ACommandIds::OutputWindow, ACommandIds::OutputWindowId);
    Register<CMainFrame::ProjectPane>(ACommandIds::ProjectWindow, ACommandIds::ProjectWindowId);
    Register<CMainFrame::LibraryPane>(ACommandIds::LibraryWindow, ACommandIds::LibraryWindowId);
}

} // namespace ZymCore
