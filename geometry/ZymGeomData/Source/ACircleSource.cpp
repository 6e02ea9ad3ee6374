// ACircleSource: a full circle.
#include <ZymGeomData/ACircleSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"
#include "Source/SourceShapes.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Builds a full circle from a centre, a radius and a direction. doBuild makes the curve and leaves
// it to SourceShapes::AddFilled to add it according to m_Filled. The class has no inputs, so its
// four stored values alone decide the result, and OnChangeParameter changes one of them per call.
ZYM_OBJECT_IMPL(ACircleSource, L"ACircleSource")
ZYM_BUILDER_REGISTER(ACircleSource)

template <class ZymStream> void ACircleSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Radius"), &m_Radius);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Direction"), &m_Direction);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Center"), &m_Center);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Filled"), &m_Filled);
}

// By default the circle has a radius of 100, lies about the origin and faces along Z, so it is in
// the XY plane.
ACircleSource::ACircleSource()
    : m_Center(AMath::Vector3::ZERO), m_Direction(AMath::Vector3::UNIT_Z), m_Radius(100.0), m_Filled(false)
{
}

ACircleSource::ACircleSource(const ACircleSource& other)
    : ABuildSource(other), m_Center(other.m_Center), m_Direction(other.m_Direction), m_Radius(other.m_Radius),
      m_Filled(other.m_Filled)
{
}

ACircleSource& ACircleSource::operator=(const ACircleSource& other)
{
    ABuildSource::operator=(other);
    m_Center = other.m_Center;
    m_Direction = other.m_Direction;
    m_Radius = other.m_Radius;
    m_Filled = other.m_Filled;
    return *this;
}

ACircleSource::~ACircleSource() {}

void ACircleSource::doBuild(ABuildResult* result)
{
    // MakeCircle takes the radius between the two vectors, unlike the order in which the
    // constructor sets the members.
    SourceShapes::AddFilled(result, ABrepTools::MakeCircle(m_Center, m_Radius, m_Direction), m_Filled);
}

bool ACircleSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Circle::Radius)
    {
        // A radius of 25 is stored, while 0 or -25 returns false and the old radius stays.
        const double value = item->GetTypedValue<ADoubleBuildValue>();
        // Also refuses a value that is not a number.
        if (!(value > 0.0))
            return false;
        m_Radius = value;
        return true;
    }
    if (id == Circle::Center)
    {
        // Moves the circle without changing its size or tilt.
        m_Center = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Circle::Direction)
    {
        // The vector is stored as given and not normalised here.
        m_Direction = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Circle::Filled)
    {
        m_Filled = item->GetTypedValue<ABoolBuildValue>();
        return true;
    }
    // An id that matches none of the four parameters changes nothing.
    return false;
}

} // namespace ZymCore
