// AViewCommand: the base of commands that act on the view they were sent from.
#pragma once

#include <ZymDataView/ACommand.h>

namespace ZymCore
{

// Enabled exactly while a view context is set.
class AViewCommand : public ACommand
{
public:
    AViewCommand() {}
    ~AViewCommand() override;

    bool IsEnabled() override;
};

} // namespace ZymCore
