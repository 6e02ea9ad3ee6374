// ASelectByClickCommand: the SelectByClick command: selection by pointing from now on.
#pragma once

#include <ZymDataView/AEditorCommand.h>

namespace ZymCore
{

// Sets the select method to 0 and loads the click editor; checked while it is on top.
class ASelectByClickCommand : public AEditorCommand
{
public:
    bool IsChecked() override;
    std::shared_ptr<AEditor> LoadEditor() override;
};

} // namespace ZymCore
