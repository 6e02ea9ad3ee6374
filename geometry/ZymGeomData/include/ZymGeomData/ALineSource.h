// ALineSource: the source of a straight edge between two points.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

class ALineSource : public ABuildSource
{
    ZYM_OBJECT(ALineSource, ABuildSource)

public:
    ALineSource();
    ALineSource(const ALineSource& other);
    ALineSource& operator=(const ALineSource& other);
    ~ALineSource() override;

    // Sets both ends; the modified flag is left as it is.
    void Initialize(const AMath::Vector3& start, const AMath::Vector3& end);

    AMath::Vector3 m_Start;
    AMath::Vector3 m_End;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
