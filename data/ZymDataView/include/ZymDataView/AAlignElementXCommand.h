// AAlignElementXCommand: the Align X command: the selected instances take the first one's y coordinate.
#pragma once

#include <ZymDataView/TElementCommand.h>

namespace ZymCore
{

// Every further selected instance takes the y coordinate of the first selected one, so they line up
// parallel to the x axis, in one undo step "Align X". A first selected node that is no instance
// asserts "Invalid Element Instace!" and changes nothing; later ones that are none are skipped.
class AAlignElementXCommand : public TElementCommand<4>
{
public:
    bool Execute() override;
};

} // namespace ZymCore
