// APolygonSource: the source of a closed polygon through a list of points, as a wire or a face.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>
#include <vector>

namespace ZymCore
{

// Fewer than 3 points build nothing. Points read from XML are appended to those held; a parameter
// replaces them.
class APolygonSource : public ABuildSource
{
    ZYM_OBJECT(APolygonSource, ABuildSource)

public:
    APolygonSource();
    APolygonSource(const APolygonSource& other);
    APolygonSource& operator=(const APolygonSource& other);
    ~APolygonSource() override;

    std::vector<AMath::Vector3> m_Arrary;
    bool m_Filled;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
