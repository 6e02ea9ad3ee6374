// AEvent: the root of every event class.
#pragma once

namespace ZymCore
{

class AEvent
{
public:
    virtual void Raise() = 0;
};

} // namespace ZymCore
