// ASelectCommand: the Select command: starts the select editor of the view's current select method.
#pragma once

#include <ZymDataView/AEditorCommand.h>

namespace ZymCore
{

// Loads the band editor while the select method is 1, else the click editor; the method stays.
// Checked while either select editor is on top.
class ASelectCommand : public AEditorCommand
{
public:
    bool IsChecked() override;
    std::shared_ptr<AEditor> LoadEditor() override;
};

} // namespace ZymCore
