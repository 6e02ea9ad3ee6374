// ARevolMethod: the revolution of each input shape about an axis.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// The angle is kept in degrees and given to the kernel in radians; the kernel turns an angle of 0, or
// one beyond a full turn, into the full turn. An angle a parameter sets must be greater than 0.
class ARevolMethod : public ABuildMethod
{
    ZYM_OBJECT(ARevolMethod, ABuildMethod)

public:
    ARevolMethod();
    ARevolMethod(const ARevolMethod& other);
    ARevolMethod& operator=(const ARevolMethod& other);
    ~ARevolMethod() override;

    // Sets the three fields; the modified flag is left as it is.
    void Initialize(double degrees, const AMath::Vector3& position, const AMath::Vector3& direction);

    // A point of the axis.
    AMath::Vector3 m_Position;
    AMath::Vector3 m_Direction;
    // Degrees.
    double m_Angle;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
