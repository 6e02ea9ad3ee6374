// AExtrudeMethod: prisms of each input shape.
#include <ZymGeomData/AExtrudeMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/AFeatureTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

#include <list>

namespace ZymCore
{

// Extrudes each input shape by a height along a direction and adds one result per shape. Both
// values can come from the constructor, Initialize, a stream or OnChangeParameter, and doBuild
// uses them as they stand when it runs. ABuildMethod::Build has the inputs built first.
ZYM_OBJECT_IMPL(AExtrudeMethod, L"AExtrudeMethod")
ZYM_BUILDER_REGISTER(AExtrudeMethod)

template <class ZymStream> void AExtrudeMethod::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Height"), &m_Height);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Dir"), &m_Dir);
}

AExtrudeMethod::AExtrudeMethod() : m_Height(100.0), m_Dir(AMath::Vector3::UNIT_Z) {}

AExtrudeMethod::AExtrudeMethod(const AExtrudeMethod& other)
    : ABuildMethod(other), m_Height(other.m_Height), m_Dir(other.m_Dir)
{
}

AExtrudeMethod& AExtrudeMethod::operator=(const AExtrudeMethod& other)
{
    ABuildMethod::operator=(other);
    m_Height = other.m_Height;
    m_Dir = other.m_Dir;
    return *this;
}

AExtrudeMethod::~AExtrudeMethod() {}

// Stores both values as given. The caller has to pass a height above zero and a direction other
// than zero, the ranges that OnChangeParameter enforces.
void AExtrudeMethod::Initialize(double height, const AMath::Vector3& direction)
{
    m_Height = height;
    m_Dir = direction;
}

void AExtrudeMethod::doBuild(ABuildResult* result)
{
    // With no inputs the result is left as it was.
    if (GetInput()->Size() < 1)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(AFeatureTools::Extrude(shape, m_Height, m_Dir));
}

bool AExtrudeMethod::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Extrude::Height)
    {
        // A height of 25 is stored, while 0 or -25 is refused and the old height stays. To extrude
        // the other way, reverse the direction instead of the sign of the height.
        const double height = item->GetTypedValue<ADoubleBuildValue>();
        // Also refuses a value that is not a number.
        if (!(height > 0.0))
            return false;
        m_Height = height;
        return true;
    }
    if (id == Extrude::Direction)
    {
        const AMath::Vector3 direction = item->GetTypedValue<AVector3BuildValue>();
        // A zero vector points nowhere, so it is refused. Other vectors are stored without being
        // normalised: (0, 0, 2) stays (0, 0, 2).
        if (direction == AMath::Vector3::ZERO)
            return false;
        m_Dir = direction;
        return true;
    }
    return false;
}

} // namespace ZymCore
