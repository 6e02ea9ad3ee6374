// TreePaneMenu: the context menu of the shell's tree panes and its commands, which have no effect.
#pragma once

#include <ZymDataUI/AuTreeCtrlPanel.h>

class wxContextMenuEvent;

// Binds to the pane: the context menu (menu MenuId of the resource library current now, the one the
// pane is created under) and handlers with no effect for the menu's and toolbar's commands 135 to
// 138, Cut, Copy and Clear, so that they stop at the pane.
class TreePaneMenu
{
public:
    enum
    {
        MenuId = 174,
        FirstCommand = 135,
        LastCommand = 138,
        CutCommand = 57635,
        CopyCommand = 57634,
        ClearCommand = 57632
    };

    static void Bind(ZymCore::AuTreeCtrlPanel& pane);
};
