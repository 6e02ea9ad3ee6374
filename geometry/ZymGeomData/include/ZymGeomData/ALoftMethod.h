// ALoftMethod: a smooth shell lofted through the sections of all inputs, in input order.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

// Needs at least two inputs.
class ALoftMethod : public ABuildMethod
{
    ZYM_OBJECT(ALoftMethod, ABuildMethod)

public:
    ALoftMethod();
    ALoftMethod(const ALoftMethod& other);
    ALoftMethod& operator=(const ALoftMethod& other);
    ~ALoftMethod() override;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
