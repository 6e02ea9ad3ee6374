// ASelectContext: the pick context that keeps only the nearest node under the pick ray.
#pragma once

#include <ZymVizCore/ASelectBBoxContext.h>

namespace ZymCore
{

class ASelectContext : public ASelectBBoxContext
{
public:
    ASelectContext(ARenderTarget* target, ASceneManager* manager);
    ASelectContext(const ASelectContext& other) = default;
    ASelectContext& operator=(const ASelectContext& other) = default;
    ~ASelectContext() override;

    // As the base; when the walk added records, the hit list is cut down to its nearest record (the
    // earliest in walk order among equally near ones). Returns 0 on a miss, else the list's size.
    int HitTest(int x, int y) override;
};

} // namespace ZymCore
