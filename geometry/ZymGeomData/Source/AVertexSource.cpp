// AVertexSource: a vertex at one point.
#include <ZymGeomData/AVertexSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Makes a single vertex shape from one stored position. A parameter item or a stored file sets the
// position, and doBuild reads it when the shape is made.
ZYM_OBJECT_IMPL(AVertexSource, L"AVertexSource")
ZYM_BUILDER_REGISTER(AVertexSource)

template <class ZymStream> void AVertexSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Vertex"), &m_Vertex);
}

AVertexSource::AVertexSource() {}

AVertexSource::AVertexSource(const AVertexSource& other) : ABuildSource(other), m_Vertex(other.m_Vertex) {}

AVertexSource& AVertexSource::operator=(const AVertexSource& other)
{
    ABuildSource::operator=(other);
    m_Vertex = other.m_Vertex;
    return *this;
}

AVertexSource::~AVertexSource() {}

void AVertexSource::doBuild(ABuildResult* result)
{
    result->Add(ABrepTools::MakeVertex(m_Vertex));
}

// Stores a new position and returns true; with another id the position stays and the answer is
// false.
bool AVertexSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (item->GetId() == Vertex::Position)
    {
        m_Vertex = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
