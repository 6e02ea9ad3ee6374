// AWireMethod: one wire of all input shapes.
#include <ZymGeomData/AWireMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>

#include <list>

namespace ZymCore
{

// Joins the shapes of all inputs into one wire, so many edges lead to a single result. The step
// has no settings, and its inputs are built first by ABuildMethod::Build.
ZYM_OBJECT_IMPL(AWireMethod, L"AWireMethod")
ZYM_BUILDER_REGISTER(AWireMethod)

template <class ZymStream> void AWireMethod::SerializeMembers(ZymStream&) {}

AWireMethod::AWireMethod() {}

AWireMethod::AWireMethod(const AWireMethod& other) : ABuildMethod(other) {}

AWireMethod& AWireMethod::operator=(const AWireMethod& other)
{
    ABuildMethod::operator=(other);
    return *this;
}

AWireMethod::~AWireMethod() {}

void AWireMethod::doBuild(ABuildResult* result)
{
    // Without inputs MakeWire is not called and nothing is added.
    if (GetInput()->Size() < 1)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    // The whole list is passed at once, since the pieces form a wire only together.
    result->Add(ABrepTools::MakeWire(shapes));
}

} // namespace ZymCore
