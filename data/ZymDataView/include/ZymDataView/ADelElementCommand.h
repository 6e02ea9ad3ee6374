// ADelElementCommand: the Delete command: removes the selected elements in one undo step.
#pragma once

#include <ZymDataView/TElementCommand.h>

namespace ZymCore
{

// Removes the element of every selected node, with what depends on it, in one undo step "Delete";
// then both selected layers are empty and the view is drawn.
class ADelElementCommand : public TElementCommand<5>
{
public:
    bool Execute() override;
};

} // namespace ZymCore
