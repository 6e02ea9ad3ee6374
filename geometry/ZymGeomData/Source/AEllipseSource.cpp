// AEllipseSource: a full ellipse.
#include <ZymGeomData/AEllipseSource.h>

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

// Builds a full ellipse from a centre, two radii and a direction. doBuild makes the curve and
// hands it to SourceShapes::AddFilled with the m_Filled flag, the same path as for a circle. The
// class has no inputs, so the stored values alone decide the result. OnChangeParameter changes one
// value per call, and each change leaves the others as they are.
ZYM_OBJECT_IMPL(AEllipseSource, L"AEllipseSource")
ZYM_BUILDER_REGISTER(AEllipseSource)

template <class ZymStream> void AEllipseSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_MajorRadius"), &m_MajorRadius);
    SerializeMember(stream, ZYM_XML_NAME(L"m_MinorRadius"), &m_MinorRadius);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Direction"), &m_Direction);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Center"), &m_Center);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Filled"), &m_Filled);
}

// The radii are half lengths: the defaults of 100 and 50 give an ellipse 200 long and 100 wide,
// centred on the origin in the XY plane.
AEllipseSource::AEllipseSource()
    : m_Center(AMath::Vector3::ZERO), m_Direction(AMath::Vector3::UNIT_Z), m_MajorRadius(100.0),
      m_MinorRadius(50.0), m_Filled(false)
{
}

AEllipseSource::AEllipseSource(const AEllipseSource& other)
    : ABuildSource(other), m_Center(other.m_Center), m_Direction(other.m_Direction),
      m_MajorRadius(other.m_MajorRadius), m_MinorRadius(other.m_MinorRadius), m_Filled(other.m_Filled)
{
}

AEllipseSource& AEllipseSource::operator=(const AEllipseSource& other)
{
    ABuildSource::operator=(other);
    m_Center = other.m_Center;
    m_Direction = other.m_Direction;
    m_MajorRadius = other.m_MajorRadius;
    m_MinorRadius = other.m_MinorRadius;
    m_Filled = other.m_Filled;
    return *this;
}

AEllipseSource::~AEllipseSource() {}

void AEllipseSource::doBuild(ABuildResult* result)
{
    // The major radius goes before the minor one. Both are doubles, so a swap would compile
    // unnoticed.
    SourceShapes::AddFilled(
        result, ABrepTools::MakeEllipse(m_Center, m_MajorRadius, m_MinorRadius, m_Direction), m_Filled);
}

bool AEllipseSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Ellipse::MajorRadius)
    {
        // A value of 80 is stored, while 0 or -80 returns false and keeps the old radius.
        const double value = item->GetTypedValue<ADoubleBuildValue>();
        // Also refuses a value that is not a number.
        if (!(value > 0.0))
            return false;
        m_MajorRadius = value;
        return true;
    }
    if (id == Ellipse::MinorRadius)
    {
        // Each radius is tested against zero on its own, so a refused minor radius leaves an
        // earlier change of the major radius in force.
        const double value = item->GetTypedValue<ADoubleBuildValue>();
        // Also refuses a value that is not a number.
        if (!(value > 0.0))
            return false;
        m_MinorRadius = value;
        return true;
    }
    if (id == Ellipse::Center)
    {
        // Shifts the ellipse and leaves its radii and direction alone.
        m_Center = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Ellipse::Direction)
    {
        // Tilts the plane of the ellipse; the vector is stored without being normalised.
        m_Direction = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Ellipse::Filled)
    {
        // Only the flag changes here; the curve itself is made anew in doBuild.
        m_Filled = item->GetTypedValue<ABoolBuildValue>();
        return true;
    }
    // An id that matches none of the five parameters changes nothing.
    return false;
}

} // namespace ZymCore
