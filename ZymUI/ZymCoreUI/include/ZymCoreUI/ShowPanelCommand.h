// ShowPanelCommand: the commands that show a hidden docking pane and hide a shown one.
#pragma once

#include <ZymDataView/ACommand.h>

namespace ZymCore
{

// N is the pane's index in the main frame (CMainFrame::PaneIndex; LibraryPane is the library pane).
// Runs without a view, so it is never disabled for the lack of one. Without a main frame it does
// nothing and answers false.
template <int N> class ShowPanelCommand : public ACommand
{
public:
    ShowPanelCommand() {}
    ~ShowPanelCommand() override {}

    bool NeedViewContext() override { return false; }
    bool Execute() override;
};

// Files the panel commands under their names and binds their ids: script, properties, output,
// project, library. A name filed already keeps its command. Runs once when the library loads.
void RegisterShowPanelCommands();

extern template class ShowPanelCommand<0>;
extern template class ShowPanelCommand<1>;
extern template class ShowPanelCommand<2>;
extern template class ShowPanelCommand<4>;
extern template class ShowPanelCommand<5>;

} // namespace ZymCore
