// AChamferMethod: chamfers every edge of each input shape.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

// Distances a parameter sets must be greater than 0.
class AChamferMethod : public ABuildMethod
{
    ZYM_OBJECT(AChamferMethod, ABuildMethod)

public:
    AChamferMethod();
    AChamferMethod(const AChamferMethod& other);
    AChamferMethod& operator=(const AChamferMethod& other);
    ~AChamferMethod() override;

    // Measured on the first face the kernel finds for an edge.
    double m_Distance1;
    double m_Distance2;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
