// ARotationMethod: a rotation that takes no part in building.
#include <ZymGeomData/ARotationMethod.h>

#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Holds a rotation, the identity by default, that is copied with the method but used by no build
// step here. ABuildMethod still keeps and builds its inputs.
ZYM_OBJECT_IMPL(ARotationMethod, L"ARotationMethod")
ZYM_BUILDER_REGISTER(ARotationMethod)

template <class ZymStream> void ARotationMethod::SerializeMembers(ZymStream&) {}

ARotationMethod::ARotationMethod() : m_Rotation(AMath::Quaternion::IDENTITY) {}

ARotationMethod::ARotationMethod(const ARotationMethod& other)
    : ABuildMethod(other), m_Rotation(other.m_Rotation)
{
}

ARotationMethod& ARotationMethod::operator=(const ARotationMethod& other)
{
    ABuildMethod::operator=(other);
    m_Rotation = other.m_Rotation;
    return *this;
}

ARotationMethod::~ARotationMethod() {}

// Leaves the result untouched, so the shapes of the inputs are not passed on by this step.
void ARotationMethod::doBuild(ABuildResult*) {}

} // namespace ZymCore
