// AStyleElement: the abstract base of style elements, the members of the style element table.
#pragma once

#include <ZymDataCore/AElement.h>

namespace ZymCore
{

// No fields of its own; its XML form adds the empty element "AStyleElement".
class AStyleElement : public AElement
{
    ZYM_OBJECT(AStyleElement, AElement)

public:
    AStyleElement();
    AStyleElement(const AStyleElement& other);
    AStyleElement& operator=(const AStyleElement& other);
    ~AStyleElement() override;

    // The kind of style the element stands for; each concrete style element answers it.
    virtual int GetStyleKind() const = 0;
};

} // namespace ZymCore
