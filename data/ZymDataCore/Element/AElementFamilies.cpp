// The family base the style element table tests for: style elements.
#include <ZymDataCore/AStyleElement.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Abstract: not filed in the class factory.
ZYM_OBJECT_IDENTITY_IMPL(AStyleElement, L"AStyleElement")
ZYM_OBJECT_SERIALIZE_IMPL(AStyleElement)

template <class ZymStream> void AStyleElement::SerializeMembers(ZymStream& stream) {}

AStyleElement::AStyleElement() {}
AStyleElement::AStyleElement(const AStyleElement& other) : AElement(other) {}
AStyleElement& AStyleElement::operator=(const AStyleElement& other)
{
    AElement::operator=(other);
    return *this;
}
AStyleElement::~AStyleElement() {}

} // namespace ZymCore
