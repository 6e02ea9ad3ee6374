// AFanSource: the source of a circular sector (an arc about a centre and its two radii), as a wire or a face.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// As constructed the three points lie on one line, which the kernel refuses: the source builds
// nothing until its points are set.
class AFanSource : public ABuildSource
{
    ZYM_OBJECT(AFanSource, ABuildSource)

public:
    AFanSource();
    AFanSource(const AFanSource& other);
    AFanSource& operator=(const AFanSource& other);
    ~AFanSource() override;

    AMath::Vector3 m_Center;
    AMath::Vector3 m_End;
    AMath::Vector3 m_Start;
    bool m_Filled;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
