// AFaceMethod: faces bounded by each input wire.
#include <ZymGeomData/AFaceMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>

#include <list>

namespace ZymCore
{

// Turns each wire that the inputs deliver into a face of its own. It has no settings, so its
// result depends on the inputs alone, which ABuildMethod::Build builds before this step.
ZYM_OBJECT_IMPL(AFaceMethod, L"AFaceMethod")
ZYM_BUILDER_REGISTER(AFaceMethod)

template <class ZymStream> void AFaceMethod::SerializeMembers(ZymStream&) {}

AFaceMethod::AFaceMethod() {}

AFaceMethod::AFaceMethod(const AFaceMethod& other) : ABuildMethod(other) {}

AFaceMethod& AFaceMethod::operator=(const AFaceMethod& other)
{
    ABuildMethod::operator=(other);
    return *this;
}

AFaceMethod::~AFaceMethod() {}

void AFaceMethod::doBuild(ABuildResult* result)
{
    // Without inputs no face is added.
    if (GetInput()->Size() < 1)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    // Each wire goes to MakeFace alone, so three wires lead to three separate calls and are not
    // combined into one face.
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(ABrepTools::MakeFace(shape));
}

} // namespace ZymCore
