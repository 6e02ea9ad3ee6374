// AArcSource: the source of a circular arc from a start to an end point about a centre.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// As constructed the three points lie on one line, which the kernel refuses: the source builds
// nothing until its points are set.
class AArcSource : public ABuildSource
{
    ZYM_OBJECT(AArcSource, ABuildSource)

public:
    AArcSource();
    AArcSource(const AArcSource& other);
    AArcSource& operator=(const AArcSource& other);
    ~AArcSource() override;

    AMath::Vector3 m_Start;
    AMath::Vector3 m_End;
    AMath::Vector3 m_Center;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
