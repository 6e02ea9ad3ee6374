// AVertexSource: the source of a single vertex at a point.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// The vertex's point starts at the origin; it is meant to come from a parameter or from XML.
class AVertexSource : public ABuildSource
{
    ZYM_OBJECT(AVertexSource, ABuildSource)

public:
    AVertexSource();
    AVertexSource(const AVertexSource& other);
    AVertexSource& operator=(const AVertexSource& other);
    ~AVertexSource() override;

    AMath::Vector3 m_Vertex;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
