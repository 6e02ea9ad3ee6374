// AFilletMethod: rounds every edge of each input shape, or every corner of a planar face.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

// A radius a parameter sets must be greater than 0.
class AFilletMethod : public ABuildMethod
{
    ZYM_OBJECT(AFilletMethod, ABuildMethod)

public:
    AFilletMethod();
    AFilletMethod(const AFilletMethod& other);
    AFilletMethod& operator=(const AFilletMethod& other);
    ~AFilletMethod() override;

    // The fillet radius.
    double m_Angle;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
