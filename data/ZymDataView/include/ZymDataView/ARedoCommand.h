// ARedoCommand: the Redo command: makes the last undone step again.
#pragma once

#include <ZymDataView/AViewCommand.h>

namespace ZymCore
{

// Enabled while the document has a redo step; draws what the redo requested.
class ARedoCommand : public AViewCommand
{
public:
    bool IsEnabled() override;
    bool Execute() override;
};

} // namespace ZymCore
