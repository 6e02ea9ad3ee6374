// AExtrudeMethod: the prism of each input shape along a direction.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// The prism is m_Height times the length of m_Dir long (the direction is not normalised). A height a
// parameter sets must be greater than 0, a direction not zero.
class AExtrudeMethod : public ABuildMethod
{
    ZYM_OBJECT(AExtrudeMethod, ABuildMethod)

public:
    AExtrudeMethod();
    AExtrudeMethod(const AExtrudeMethod& other);
    AExtrudeMethod& operator=(const AExtrudeMethod& other);
    ~AExtrudeMethod() override;

    // Sets both fields; the modified flag is left as it is.
    void Initialize(double height, const AMath::Vector3& direction);

    double m_Height;
    AMath::Vector3 m_Dir;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
