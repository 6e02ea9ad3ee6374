// ASweepMethod: profiles swept along the last input shape.
#include <ZymGeomData/ASweepMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/APipeShellParam.h>
#include <ZymCoreData/AObjectImpl.h>

#include <list>

namespace ZymCore
{

// Sweeps profiles along a spine and adds one pipe shell for all inputs together. The role of a
// shape follows from its place in the list: the last is the spine and those before it are
// profiles, so the order of the inputs matters.
ZYM_OBJECT_IMPL(ASweepMethod, L"ASweepMethod")
ZYM_BUILDER_REGISTER(ASweepMethod)

template <class ZymStream> void ASweepMethod::SerializeMembers(ZymStream&) {}

ASweepMethod::ASweepMethod() {}

ASweepMethod::ASweepMethod(const ASweepMethod& other) : ABuildMethod(other) {}

ASweepMethod& ASweepMethod::operator=(const ASweepMethod& other)
{
    ABuildMethod::operator=(other);
    return *this;
}

ASweepMethod::~ASweepMethod() {}

void ASweepMethod::doBuild(ABuildResult* result)
{
    if (GetInput()->Size() < 2)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    // Enough inputs do not prove that they delivered shapes, and back() on an empty list is
    // undefined.
    if (shapes.empty())
        return;
    APipeShellParam param;
    param.m_Spine = shapes.back();
    // The spine has to leave the list, or the loop would add it as a profile too.
    shapes.pop_back();
    // Profiles are added from the back: a list of A, B, C, S gives the spine S and the profiles C,
    // B, A.
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape)
    {
        APipeShellParam::SectionProfile profile;
        profile.m_Profile = *shape;
        param.AddProfile(profile);
    }
    result->Add(AFeatureTools::MakePipeShell(param));
}

} // namespace ZymCore
