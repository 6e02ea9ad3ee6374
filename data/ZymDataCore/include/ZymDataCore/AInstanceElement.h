// AInstanceElement: the abstract base of instance elements, each placing one type element.
#pragma once

#include <ZymDataCore/AElement.h>

namespace ZymCore
{

// The instance element table accepts every element of this class and its subclasses.
class AInstanceElement : public AElement
{
    ZYM_OBJECT_IDENTITY(AInstanceElement, AElement)

public:
    AInstanceElement();
    AInstanceElement(const AInstanceElement& other);
    AInstanceElement& operator=(const AInstanceElement& other);
    ~AInstanceElement() override;

    // The id of the type element the instance places.
    virtual AObjectId GetTypeElementId() const = 0;
};

} // namespace ZymCore
