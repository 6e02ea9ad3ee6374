// AGenericElement: an element with a parameter set of its own and a parameter script.
#pragma once

#include <ZymDataCore/AElement.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AParameterItem;
class AParameterItemSet;
class AScriptContent;

// The parameter set and the script content always exist: the constructor makes an empty set and an
// empty (not valid) content, and reading reads into them in place. Callers get copies of the items,
// never the live ones; changes go through SetParameter, which records the old value for undo. Copies
// of an element share its set and its content. The XML form is the element "AGenericElement" holding
// m_pParameters and m_ScriptContent.
class AGenericElement : public AElement
{
    ZYM_OBJECT(AGenericElement, AElement)

public:
    AGenericElement();
    AGenericElement(const AGenericElement& other);
    AGenericElement& operator=(const AGenericElement& other);
    ~AGenericElement() override;

    // The base's parameters, then a copy of each own item in id order.
    void ListParameters(std::shared_ptr<AParameterItemSet>& set) const override;
    // The base's parameters first. For an own item: a value of another type asserts "ParamterType
    // doesn't match!" and gives false; an equal value gives true and changes nothing; otherwise the
    // old item is recorded for undo with the hints of GetRegenHint, then the value is stored. The
    // element is not regenerated. A name the element does not know gives false.
    bool SetParameter(const std::shared_ptr<AParameterItem>& item) override;
    // A new copy of the own item of that id, else the base's answer.
    std::shared_ptr<AParameterItem> GetParameter(const std::wstring& id) const override;
    // 1 for an own parameter, else the base's rule.
    unsigned int GetRegenHint(const std::shared_ptr<AParameterItem>& item) const override;

    // A copy of each own item holding a connect point, in id order.
    virtual void ListConnectPoints(std::shared_ptr<AParameterItemSet>& set) const;
    // Lets the parameter script judge a change of `item` within `set`: true without a valid script;
    // otherwise the script's verdict. A run that fails asserts "Failed to Run Script!" and accepts.
    virtual bool OnParameterChange(const std::shared_ptr<AParameterItem>& item,
                                   std::shared_ptr<AParameterItemSet>& set);

    // The live set: a change made through it is a change of the element, unrecorded.
    const std::shared_ptr<AParameterItemSet>& GetParameters() const { return m_pParameters; }
    // The parameter script, changed in place.
    const std::shared_ptr<AScriptContent>& GetScriptContent() const { return m_ScriptContent; }

protected:
    std::shared_ptr<AParameterItemSet> m_pParameters;
    std::shared_ptr<AScriptContent> m_ScriptContent;
};

} // namespace ZymCore
