// AEllipseSource: the source of a full ellipse, as a wire or a face.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// The radii a parameter sets must be greater than 0; the two are not compared with each other.
class AEllipseSource : public ABuildSource
{
    ZYM_OBJECT(AEllipseSource, ABuildSource)

public:
    AEllipseSource();
    AEllipseSource(const AEllipseSource& other);
    AEllipseSource& operator=(const AEllipseSource& other);
    ~AEllipseSource() override;

    AMath::Vector3 m_Center;
    AMath::Vector3 m_Direction;
    double m_MajorRadius;
    double m_MinorRadius;
    bool m_Filled;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
