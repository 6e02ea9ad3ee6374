// AWireMethod: one wire of the edges and wires of all inputs, in input order.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

class AWireMethod : public ABuildMethod
{
    ZYM_OBJECT(AWireMethod, ABuildMethod)

public:
    AWireMethod();
    AWireMethod(const AWireMethod& other);
    AWireMethod& operator=(const AWireMethod& other);
    ~AWireMethod() override;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
