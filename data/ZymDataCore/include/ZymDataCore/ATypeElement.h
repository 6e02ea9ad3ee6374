// ATypeElement: the base of type elements, the definitions that instance elements place.
#pragma once

#include <ZymDataCore/AElement.h>

namespace ZymCore
{

// The type element table accepts every element of this class and its subclasses.
class ATypeElement : public AElement
{
    ZYM_OBJECT_IDENTITY(ATypeElement, AElement)

public:
    ATypeElement();
    ATypeElement(const ATypeElement& other);
    ATypeElement& operator=(const ATypeElement& other);
    ~ATypeElement() override;
};

} // namespace ZymCore
