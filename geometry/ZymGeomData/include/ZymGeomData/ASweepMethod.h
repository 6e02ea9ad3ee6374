// ASweepMethod: the sweep of section profiles along a path.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

// The last input shape is the path; the others are the profiles, swept from the next-to-last back to
// the first. Needs at least two inputs.
class ASweepMethod : public ABuildMethod
{
    ZYM_OBJECT(ASweepMethod, ABuildMethod)

public:
    ASweepMethod();
    ASweepMethod(const ASweepMethod& other);
    ASweepMethod& operator=(const ASweepMethod& other);
    ~ASweepMethod() override;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
