// ATypeElement: the base of type elements, the definitions that instance elements place.
#pragma once

#include <ZymDataCore/AGenericElement.h>

#include <string>

namespace ZymCore
{

// A type carries a stable flag and a type GUID, both reachable as the parameters "Stable" and
// "TypeGuid" although ListParameters does not list them. A change of the flag is recorded for undo;
// the GUID is not. The type element table accepts every element of this class and its subclasses.
// The XML form is the element "ATypeElement" holding m_Stable and m_TypeGuid.
class ATypeElement : public AGenericElement
{
    ZYM_OBJECT(ATypeElement, AGenericElement)

public:
    // Ids of the two parameters of a type.
    static const std::wstring Stable;
    static const std::wstring TypeGuid;

    ATypeElement();
    ATypeElement(const ATypeElement& other);
    ATypeElement& operator=(const ATypeElement& other);
    ~ATypeElement() override;

    // "TypeGuid" takes the item's string, "Stable" its bool (recorded for undo with hint 1 when it
    // changes); both give true, and an item of another type asserts "ParamterType doesn't match!"
    // and gives false. Other ids go to the generic element.
    bool SetParameter(const std::shared_ptr<AParameterItem>& item) override;
    // The generic element's answer, else a new "TypeGuid" or "Stable" item with the current value.
    std::shared_ptr<AParameterItem> GetParameter(const std::wstring& id) const override;

    bool IsStable() const { return m_Stable; }
    // A different value is recorded for undo with hint 1 before it is stored.
    void SetStable(bool stable);
    const std::wstring& GetTypeGuid() const { return m_TypeGuid; }
    void SetTypeGuid(const std::wstring& guid) { m_TypeGuid = guid; }

private:
    bool m_Stable;
    std::wstring m_TypeGuid;
};

} // namespace ZymCore
