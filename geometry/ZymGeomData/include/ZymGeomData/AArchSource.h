// AArchSource: the source of an arc through three points closed by its chord, as a wire or a face.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// As constructed the three points lie on one line, which the kernel refuses: the source builds
// nothing until its points are set.
class AArchSource : public ABuildSource
{
    ZYM_OBJECT(AArchSource, ABuildSource)

public:
    AArchSource();
    AArchSource(const AArchSource& other);
    AArchSource& operator=(const AArchSource& other);
    ~AArchSource() override;

    AMath::Vector3 m_Start;
    AMath::Vector3 m_End;
    AMath::Vector3 m_Middle;
    bool m_Filled;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
