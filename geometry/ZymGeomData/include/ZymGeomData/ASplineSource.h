// ASplineSource: the source of a spline curve interpolating a list of points.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>
#include <vector>

namespace ZymCore
{

// Fewer than 2 points build nothing; two points make a straight edge when they can. Points read from
// XML are appended to those held; a parameter replaces them.
class ASplineSource : public ABuildSource
{
    ZYM_OBJECT(ASplineSource, ABuildSource)

public:
    ASplineSource();
    ASplineSource(const ASplineSource& other);
    ASplineSource& operator=(const ASplineSource& other);
    ~ASplineSource() override;

    std::vector<AMath::Vector3> m_Arrary;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
