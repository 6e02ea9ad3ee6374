// AScaleMethod: holds a scale about a centre; builds nothing.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// Its build always ends without shapes; the fields are neither stored in XML nor set by parameters.
class AScaleMethod : public ABuildMethod
{
    ZYM_OBJECT(AScaleMethod, ABuildMethod)

public:
    AScaleMethod();
    AScaleMethod(const AScaleMethod& other);
    AScaleMethod& operator=(const AScaleMethod& other);
    ~AScaleMethod() override;

    AMath::Vector3 m_Center;
    double m_Factor;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
