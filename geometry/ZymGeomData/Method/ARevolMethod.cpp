// ARevolMethod: revolutions of each input shape about an axis.
#include <ZymGeomData/ARevolMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/AFeatureTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

#include <AMath/Math.h>

#include <list>

namespace ZymCore
{

// Revolves each input shape about one axis, given by a point and a direction, and adds one result
// per shape. The angle is kept in degrees everywhere in this class and turned into radians only
// when doBuild hands it to AFeatureTools::Revol. Initialize sets angle and axis together, while
// OnChangeParameter sets one value per call.
ZYM_OBJECT_IMPL(ARevolMethod, L"ARevolMethod")
ZYM_BUILDER_REGISTER(ARevolMethod)

template <class ZymStream> void ARevolMethod::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Position"), &m_Position);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Direction"), &m_Direction);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Angle"), &m_Angle);
}

// The default axis is the Z axis through the origin. The default angle of 0 gives no turn, so a
// real angle has to be set before a build.
ARevolMethod::ARevolMethod()
    : m_Position(AMath::Vector3::ZERO), m_Direction(AMath::Vector3::UNIT_Z), m_Angle(0.0)
{
}

ARevolMethod::ARevolMethod(const ARevolMethod& other)
    : ABuildMethod(other), m_Position(other.m_Position), m_Direction(other.m_Direction),
      m_Angle(other.m_Angle)
{
}

ARevolMethod& ARevolMethod::operator=(const ARevolMethod& other)
{
    ABuildMethod::operator=(other);
    m_Position = other.m_Position;
    m_Direction = other.m_Direction;
    m_Angle = other.m_Angle;
    return *this;
}

ARevolMethod::~ARevolMethod() {}

// Takes degrees, not radians, and stores the values as given; the angle should be above zero, as
// OnChangeParameter demands.
void ARevolMethod::Initialize(double degrees, const AMath::Vector3& position, const AMath::Vector3& direction)
{
    m_Angle = degrees;
    m_Position = position;
    m_Direction = direction;
}

void ARevolMethod::doBuild(ABuildResult* result)
{
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    // An empty list adds nothing, so the number of inputs is not tested first. The factor converts
    // to radians: 90 degrees become about 1.5708.
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(AFeatureTools::Revol(shape, m_Position, m_Direction, m_Angle * AMath::Math::fDeg2Rad));
}

bool ARevolMethod::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Revol::Angle)
    {
        // An angle of 270 is stored, while 0 or -90 is refused and the old angle stays. A turn the
        // other way is had by reversing the direction of the axis.
        const double angle = item->GetTypedValue<ADoubleBuildValue>();
        // Also refuses a value that is not a number.
        if (!(angle > 0.0))
            return false;
        m_Angle = angle;
        return true;
    }
    if (id == Revol::Direction)
    {
        m_Direction = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Revol::Position)
    {
        // Moves the axis without turning it, since m_Direction is held separately.
        m_Position = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
