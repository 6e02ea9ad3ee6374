// AChangeCameraTypeCommand: the OrthoView command: switches between perspective and orthographic projection.
#pragma once

#include <ZymDataView/AViewCommand.h>

namespace ZymCore
{

// A perspective viewport becomes orthographic, any other perspective; then draws. Checked while
// the projection is orthographic.
class AChangeCameraTypeCommand : public AViewCommand
{
public:
    bool IsChecked() override;
    bool Execute() override;
};

} // namespace ZymCore
