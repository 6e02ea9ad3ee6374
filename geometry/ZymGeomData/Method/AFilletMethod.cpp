// AFilletMethod: fillets of every edge of each input shape.
#include <ZymGeomData/AFilletMethod.h>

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

// Rounds the edges of each input shape with one radius and adds one result per shape. The radius
// is set through OnChangeParameter and read again at each doBuild, after ABuildMethod::Build has
// had the inputs built.
ZYM_OBJECT_IMPL(AFilletMethod, L"AFilletMethod")
ZYM_BUILDER_REGISTER(AFilletMethod)

template <class ZymStream> void AFilletMethod::SerializeMembers(ZymStream& stream)
{
    // Despite its name, m_Angle holds the fillet radius: it is set from Fillet::Radius and passed
    // to AFeatureTools::Fillet. The stored name matches the member.
    SerializeMember(stream, ZYM_XML_NAME(L"m_Angle"), &m_Angle);
}

AFilletMethod::AFilletMethod() : m_Angle(0.3) {}

AFilletMethod::AFilletMethod(const AFilletMethod& other) : ABuildMethod(other), m_Angle(other.m_Angle) {}

AFilletMethod& AFilletMethod::operator=(const AFilletMethod& other)
{
    ABuildMethod::operator=(other);
    m_Angle = other.m_Angle;
    return *this;
}

AFilletMethod::~AFilletMethod() {}

void AFilletMethod::doBuild(ABuildResult* result)
{
    // With no inputs there is nothing to round, and the result stays as it was.
    if (GetInput()->Size() < 1)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(AFeatureTools::Fillet(shape, m_Angle));
}

bool AFilletMethod::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (item->GetId() != Fillet::Radius)
        return false;
    // A radius of 2 is stored and returns true, while 0 or -2 returns false and keeps the old
    // radius.
    const double radius = item->GetTypedValue<ADoubleBuildValue>();
    // Also refuses a value that is not a number.
    if (!(radius > 0.0))
        return false;
    m_Angle = radius;
    return true;
}

} // namespace ZymCore
