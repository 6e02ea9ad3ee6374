// AArc3PtsSource: the source of a circular arc from a start point through a middle point to an end point.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// As constructed the three points lie on one line, which the kernel refuses: the source builds
// nothing until its points are set.
class AArc3PtsSource : public ABuildSource
{
    ZYM_OBJECT(AArc3PtsSource, ABuildSource)

public:
    AArc3PtsSource();
    AArc3PtsSource(const AArc3PtsSource& other);
    AArc3PtsSource& operator=(const AArc3PtsSource& other);
    ~AArc3PtsSource() override;

    AMath::Vector3 m_Start;
    AMath::Vector3 m_End;
    AMath::Vector3 m_Middle;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
