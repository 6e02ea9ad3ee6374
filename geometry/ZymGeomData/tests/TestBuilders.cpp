// TestBuilders: the test programs' stand-in extrusion method and its filing in both factories.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include <ZymGeomCore/AFeatureTools.h>

#include <ZymCoreData/AObjectImpl.h>

namespace BuildTest
{

// The macro takes the C++ type and then the class id. The id differs from the type's name, so XML
// and factory lookups that say AExtrudeMethod reach this class.
ZYM_OBJECT_IMPL(TestExtrudeMethod, L"AExtrudeMethod")
ZYM_BUILDER_REGISTER(TestExtrudeMethod)

template <class ZymStream> void TestExtrudeMethod::SerializeMembers(ZymStream& stream)
{
    // These names become the XML element names and this order the written order, which the tests'
    // XML text repeats.
    SerializeMember(stream, L"m_Height", &m_Height);
    SerializeMember(stream, L"m_Dir", &m_Dir);
}

TestExtrudeMethod::TestExtrudeMethod() : m_Height(100.0), m_Dir(AMath::Vector3::UNIT_Z) {}

TestExtrudeMethod::TestExtrudeMethod(double height, const AMath::Vector3& direction)
    : m_Height(height), m_Dir(direction)
{
}

// Each input shape is extruded on its own and added separately, so four inputs give four results
// and none gives none.
void TestExtrudeMethod::doBuild(ZymCore::ABuildResult* result)
{
    std::list<ShapePtr> shapes;
    GetInput()->GetOutput(shapes);
    for (const ShapePtr& shape : shapes)
        result->Add(ZymCore::AFeatureTools::Extrude(shape, m_Height, m_Dir));
}

bool TestExtrudeMethod::OnChangeParameter(const std::shared_ptr<ZymCore::AParameterItem>& item)
{
    if (item->GetId() == ZymCore::Extrude::Height)
    {
        const double height = item->GetTypedValue<DoubleValue>();
        // Negating the comparison refuses NaN along with zero and negative heights, and the old
        // height stays.
        if (!(height > 0.0))
            return false;
        m_Height = height;
        return true;
    }
    if (item->GetId() == ZymCore::Extrude::Direction)
    {
        m_Dir = item->GetTypedValue<Vector3Value>();
        return true;
    }
    return false;
}

} // namespace BuildTest
