// ACircleSource: the source of a full circle, as a wire or a disc face.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// The radius a parameter sets must be greater than 0.
class ACircleSource : public ABuildSource
{
    ZYM_OBJECT(ACircleSource, ABuildSource)

public:
    ACircleSource();
    ACircleSource(const ACircleSource& other);
    ACircleSource& operator=(const ACircleSource& other);
    ~ACircleSource() override;

    AMath::Vector3 m_Center;
    AMath::Vector3 m_Direction;
    double m_Radius;
    bool m_Filled;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
