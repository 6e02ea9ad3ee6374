// AAlignElementYCommand: the Align Y command: the selected instances take the first one's x coordinate.
#pragma once

#include <ZymDataView/TElementCommand.h>

namespace ZymCore
{

// Every further selected instance takes the x coordinate of the first selected one, so they line up
// parallel to the y axis, in one undo step "Align Y". A first selected node that is no instance
// asserts "Invalid Element Instace!" and changes nothing; later ones that are none are skipped.
class AAlignElementYCommand : public TElementCommand<4>
{
public:
    bool Execute() override;
};

} // namespace ZymCore
