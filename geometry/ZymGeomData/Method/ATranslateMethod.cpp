// ATranslateMethod: a translation that takes no part in building.
#include <ZymGeomData/ATranslateMethod.h>

#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Holds an offset, zero by default, that is copied with the method but used by no build step here.
// ABuildMethod still keeps and builds its inputs.
ZYM_OBJECT_IMPL(ATranslateMethod, L"ATranslateMethod")
ZYM_BUILDER_REGISTER(ATranslateMethod)

template <class ZymStream> void ATranslateMethod::SerializeMembers(ZymStream&) {}

ATranslateMethod::ATranslateMethod() : m_Offset(AMath::Vector3::ZERO) {}

ATranslateMethod::ATranslateMethod(const ATranslateMethod& other)
    : ABuildMethod(other), m_Offset(other.m_Offset)
{
}

ATranslateMethod& ATranslateMethod::operator=(const ATranslateMethod& other)
{
    ABuildMethod::operator=(other);
    m_Offset = other.m_Offset;
    return *this;
}

ATranslateMethod::~ATranslateMethod() {}

// Adds nothing to the result, so the input shapes come out neither moved nor unmoved.
void ATranslateMethod::doBuild(ABuildResult*) {}

} // namespace ZymCore
