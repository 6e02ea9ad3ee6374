// AChamferMethod: chamfers of every edge of each input shape.
#include <ZymGeomData/AChamferMethod.h>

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

// Chamfers each shape that the inputs deliver, using two distances, and adds one result per shape.
// OnChangeParameter sets the distances one at a time, and doBuild passes both to
// AFeatureTools::Chamfer. The inputs are built beforehand by ABuildMethod::Build, so doBuild only
// collects their output.
ZYM_OBJECT_IMPL(AChamferMethod, L"AChamferMethod")
ZYM_BUILDER_REGISTER(AChamferMethod)

template <class ZymStream> void AChamferMethod::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Distance1"), &m_Distance1);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Distance2"), &m_Distance2);
}

AChamferMethod::AChamferMethod() : m_Distance1(0.3), m_Distance2(0.3) {}

AChamferMethod::AChamferMethod(const AChamferMethod& other)
    : ABuildMethod(other), m_Distance1(other.m_Distance1), m_Distance2(other.m_Distance2)
{
}

AChamferMethod& AChamferMethod::operator=(const AChamferMethod& other)
{
    ABuildMethod::operator=(other);
    m_Distance1 = other.m_Distance1;
    m_Distance2 = other.m_Distance2;
    return *this;
}

AChamferMethod::~AChamferMethod() {}

void AChamferMethod::doBuild(ABuildResult* result)
{
    // Without inputs nothing is added to the result and no error is raised.
    if (GetInput()->Size() < 1)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(AFeatureTools::Chamfer(shape, m_Distance1, m_Distance2));
}

bool AChamferMethod::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    // Choosing the field first lets one range check serve both distances.
    double* field = id == Chamfer::Dis1 ? &m_Distance1 : id == Chamfer::Dis2 ? &m_Distance2 : nullptr;
    // An unknown id ends here, before the value is read as a double.
    if (!field)
        return false;
    // A value of 0.5 replaces the chosen distance and returns true, while 0 or -1 returns false
    // and keeps the old distance.
    const double value = item->GetTypedValue<ADoubleBuildValue>();
    // Also refuses a value that is not a number.
    if (!(value > 0.0))
        return false;
    *field = value;
    return true;
}

} // namespace ZymCore
