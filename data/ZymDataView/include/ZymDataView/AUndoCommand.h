// AUndoCommand: the Undo command: takes back the last undo step of the view's document.
#pragma once

#include <ZymDataView/AViewCommand.h>

namespace ZymCore
{

// Enabled while the document has an undo step; draws what the undo requested.
class AUndoCommand : public AViewCommand
{
public:
    bool IsEnabled() override;
    bool Execute() override;
};

} // namespace ZymCore
