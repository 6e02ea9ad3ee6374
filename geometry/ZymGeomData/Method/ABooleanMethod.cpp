// ABooleanMethod: the fuse, common or cut of two input builders' shapes.
#include <ZymGeomData/ABooleanMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreService/AcAssert.h>

#include <list>

namespace ZymCore
{

ZYM_OBJECT_IMPL(ABooleanMethod, L"ABooleanMethod")
ZYM_BUILDER_REGISTER(ABooleanMethod)

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

// The one shape of an input, or the compound of its several shapes; empty when it yields none.
ShapePtr Operand(const std::shared_ptr<ABuildSource>& input)
{
    if (!input || !input->GetOutput() || input->GetOutput()->Size() == 0)
        return ShapePtr();
    const ABuildResult::ShapeList& shapes = input->GetOutput()->GetTopoShapes();
    if (shapes.size() == 1)
        return shapes.front();
    return ABrepTools::MakeCompound(shapes);
}

} // namespace

template <class ZymStream> void ABooleanMethod::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_nBooleanOp"), &m_nBooleanOp);
}

ABooleanMethod::ABooleanMethod() : m_nBooleanOp(BOOLEAN_FUSE) {}

ABooleanMethod::ABooleanMethod(const ABooleanMethod& other)
    : ABuildMethod(other), m_nBooleanOp(other.m_nBooleanOp)
{
}

ABooleanMethod& ABooleanMethod::operator=(const ABooleanMethod& other)
{
    ABuildMethod::operator=(other);
    m_nBooleanOp = other.m_nBooleanOp;
    return *this;
}

ABooleanMethod::~ABooleanMethod() {}

void ABooleanMethod::doBuild(ABuildResult* result)
{
    const std::shared_ptr<ABuildInput> input = GetInput();
    if (!AcAssert::Assert(input->Size() == 2, "Input Count is not 2", __FILE__, __LINE__))
        return;
    // Every shape of the second input takes part: a tool gathered from several builders (the holes of
    // a plate) is cut as a whole, not reduced to its first shape.
    const ShapePtr object = Operand(*input->begin());
    const ShapePtr tool = Operand(*std::next(input->begin()));
    if (!AcAssert::Assert(object && tool, "Output count is not 2", __FILE__, __LINE__))
        return;
    // The operation may come from a file: a number outside the enumeration is refused before it
    // becomes one.
    if (!AcAssert::Assert(m_nBooleanOp >= BOOLEAN_FUSE && m_nBooleanOp <= BOOLEAN_CUT,
                          "Invalid Boolean type!", __FILE__, __LINE__))
        return;
    result->Add(AFeatureTools::Boolean(object, tool, static_cast<ABooleanOp>(m_nBooleanOp)));
}

bool ABooleanMethod::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (item->GetId() == Boolean::Method)
    {
        m_nBooleanOp = item->GetTypedValue<AIntBuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
