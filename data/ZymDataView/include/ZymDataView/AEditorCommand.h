// AEditorCommand: the base of commands that start an interactive editor in their view.
#pragma once

#include <ZymDataView/ACommand.h>

namespace ZymCore
{

// The route pushes the editor of LoadEditor as the view's only editor and gives it the command's
// id, so the command shows as checked while its editor is on top.
class AEditorCommand : public ACommand
{
public:
    AEditorCommand() {}
    ~AEditorCommand() override;

    // Enabled exactly while a view context is set.
    bool IsEnabled() override;
    // Whether the top editor of the view carries this command's id. Without a view context asserts
    // "ViewContext is NULL!" and answers false.
    bool IsChecked() override;
    bool IsReturnEditor() override;
};

} // namespace ZymCore
