// ALoftMethod: a loft through all input shapes.
#include <ZymGeomData/ALoftMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymGeomCore/AFeatureTools.h>
#include <ZymCoreData/AObjectImpl.h>

#include <list>

namespace ZymCore
{

// Joins all shapes from the inputs into a single loft, so several inputs lead to one result. The
// step has no settings of its own.
ZYM_OBJECT_IMPL(ALoftMethod, L"ALoftMethod")
ZYM_BUILDER_REGISTER(ALoftMethod)

template <class ZymStream> void ALoftMethod::SerializeMembers(ZymStream&) {}

ALoftMethod::ALoftMethod() {}

ALoftMethod::ALoftMethod(const ALoftMethod& other) : ABuildMethod(other) {}

ALoftMethod& ALoftMethod::operator=(const ALoftMethod& other)
{
    ABuildMethod::operator=(other);
    return *this;
}

ALoftMethod::~ALoftMethod() {}

void ALoftMethod::doBuild(ABuildResult* result)
{
    // A loft runs from one section to another, so fewer than two inputs add nothing.
    if (GetInput()->Size() < 2)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    // The whole list goes over in one call, in the order GetOutput filled it.
    result->Add(AFeatureTools::MakeLoft(shapes, false));
}

} // namespace ZymCore
