// ARenderStatus: whether a device capability is switched on or off.
#pragma once

namespace ZymCore
{

struct ARenderStatus
{
    // Every value other than On switches off.
    enum Value
    {
        Off = 0,
        On = 1
    };
};

} // namespace ZymCore
