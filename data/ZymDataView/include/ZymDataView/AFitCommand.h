// AFitCommand: the Fit command: the camera looks at the whole scene.
#pragma once

#include <ZymDataView/AViewCommand.h>

namespace ZymCore
{

// Fits the camera to the scene box, then draws.
class AFitCommand : public AViewCommand
{
public:
    bool Execute() override;
};

} // namespace ZymCore
