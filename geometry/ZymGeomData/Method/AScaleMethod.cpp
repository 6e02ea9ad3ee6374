// AScaleMethod: a scale that takes no part in building.
#include <ZymGeomData/AScaleMethod.h>

#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Holds a centre and a scale factor that are copied with the method but used by no build step
// here. ABuildMethod still keeps and builds its inputs.
ZYM_OBJECT_IMPL(AScaleMethod, L"AScaleMethod")
ZYM_BUILDER_REGISTER(AScaleMethod)

template <class ZymStream> void AScaleMethod::SerializeMembers(ZymStream&) {}

// A factor of 1 leaves sizes as they are, whatever the centre.
AScaleMethod::AScaleMethod() : m_Center(AMath::Vector3::ZERO), m_Factor(1.0) {}

AScaleMethod::AScaleMethod(const AScaleMethod& other)
    : ABuildMethod(other), m_Center(other.m_Center), m_Factor(other.m_Factor)
{
}

AScaleMethod& AScaleMethod::operator=(const AScaleMethod& other)
{
    ABuildMethod::operator=(other);
    m_Center = other.m_Center;
    m_Factor = other.m_Factor;
    return *this;
}

AScaleMethod::~AScaleMethod() {}

// Adds nothing to the result, not even the unscaled input shapes.
void AScaleMethod::doBuild(ABuildResult*) {}

} // namespace ZymCore
