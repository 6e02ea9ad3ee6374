// AFaceMethod: the face bounded by each input wire.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

class AFaceMethod : public ABuildMethod
{
    ZYM_OBJECT(AFaceMethod, ABuildMethod)

public:
    AFaceMethod();
    AFaceMethod(const AFaceMethod& other);
    AFaceMethod& operator=(const AFaceMethod& other);
    ~AFaceMethod() override;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
