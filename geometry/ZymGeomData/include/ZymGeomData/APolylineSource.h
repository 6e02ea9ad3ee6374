// APolylineSource: the source of an open polyline through a list of points.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>
#include <vector>

namespace ZymCore
{

// Fewer than 2 points build nothing; two points make a straight edge when they can. Points read from
// XML are appended to those held; a parameter replaces them.
class APolylineSource : public ABuildSource
{
    ZYM_OBJECT(APolylineSource, ABuildSource)

public:
    APolylineSource();
    APolylineSource(const APolylineSource& other);
    APolylineSource& operator=(const APolylineSource& other);
    ~APolylineSource() override;

    std::vector<AMath::Vector3> m_Arrary;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
