// AScenePtrCollector: the base of the per-family collectors of one binary scene stream.
#pragma once

namespace ZymCore
{

class AScenePtrCollector
{
public:
    virtual ~AScenePtrCollector();
};

} // namespace ZymCore
