// ASelectByRectCommand: the SelectByRect command: selection by rubber band from now on.
#pragma once

#include <ZymDataView/AEditorCommand.h>

namespace ZymCore
{

// Sets the select method to 1 and loads the band editor; checked while it is on top.
class ASelectByRectCommand : public AEditorCommand
{
public:
    bool IsChecked() override;
    std::shared_ptr<AEditor> LoadEditor() override;
};

} // namespace ZymCore
