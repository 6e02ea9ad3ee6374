// AGenericElement: its own parameters with copies handed out and changes recorded, and its
// parameter script.
#include <ZymDataCore/AGenericElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

// Lets an element carry a set of its own parameters beside the name, together with a script that
// judges changes. Listings and lookups hand out new items built from the stored ones. SetParameter
// compares the given value with the stored one, records the old state through PreModifyParameter
// and only then writes. OnParameterChange stands apart from this: it runs the script on the
// caller's set and item and reports the result.
ZYM_OBJECT_IDENTITY_IMPL(AGenericElement, L"AGenericElement")
ZYM_OBJECT_SERIALIZE_IMPL(AGenericElement)

template <class ZymStream> void AGenericElement::SerializeMembers(ZymStream& stream)
{
    SerializePointer(stream, ZYM_XML_NAME(L"m_pParameters"), &m_pParameters);
    SerializePointer(stream, ZYM_XML_NAME(L"m_ScriptContent"), &m_ScriptContent);
}

// Other methods dereference both pointers without a test, so they start as an empty set and an
// empty script rather than null.
AGenericElement::AGenericElement()
    : m_pParameters(std::make_shared<AParameterItemSet>()),
      m_ScriptContent(std::make_shared<AScriptContent>())
{
}

// The parameter set and the script are shared with the source, not cloned, so a value set through
// one element shows in the other.
AGenericElement::AGenericElement(const AGenericElement& other)
    : AElement(other), m_pParameters(other.m_pParameters), m_ScriptContent(other.m_ScriptContent)
{
}

AGenericElement& AGenericElement::operator=(const AGenericElement& other)
{
    AElement::operator=(other);
    m_pParameters = other.m_pParameters;
    m_ScriptContent = other.m_ScriptContent;
    return *this;
}

AGenericElement::~AGenericElement() {}

void AGenericElement::ListParameters(std::shared_ptr<AParameterItemSet>& set) const
{
    AElement::ListParameters(set);
    // The base has already asserted on a null set, so this leaves quietly.
    if (!set)
        return;
    for (const auto& entry : *m_pParameters)
        set->AddParameter(std::make_shared<AParameterItem>(*entry.second));
}

bool AGenericElement::SetParameter(const std::shared_ptr<AParameterItem>& item)
{
    // False from the base may only mean that the id is not the name, so the search goes on among
    // the own parameters.
    if (AElement::SetParameter(item))
        return true;
    if (!item)
        return false;
    // This is the stored item itself, not a copy as GetParameter would give, so SetValue below
    // changes the element.
    const std::shared_ptr<AParameterItem> own = m_pParameters->FindParameter(item->GetId());
    if (!own)
        return false;
    // An item without a value has no type to match; it is refused like a mismatch rather than read.
    if (!AcAssert::Assert(item->IsValid() && own->IsValid() && item->GetValueType() == own->GetValueType(),
                          "ParamterType doesn't match!", __FILE__, __LINE__))
        return false;
    // An equal value counts as success, but makes no undo record and writes nothing.
    if (own->GetValue()->IsEqual(*item->GetValue()))
        return true;
    PreModifyParameter(own->GetId(), GetRegenHint(own));
    own->SetValue(*item->GetValue());
    return true;
}

std::shared_ptr<AParameterItem> AGenericElement::GetParameter(const std::wstring& id) const
{
    const std::shared_ptr<AParameterItem> own = m_pParameters->FindParameter(id);
    // An own parameter is preferred to one the base would answer for under the same id.
    if (own)
        return std::make_shared<AParameterItem>(*own);
    return AElement::GetParameter(id);
}

unsigned int AGenericElement::GetRegenHint(const std::shared_ptr<AParameterItem>& item) const
{
    // An id found in the own set gives 1 whatever its value type.
    if (item && m_pParameters->FindParameter(item->GetId()))
        return 1u;
    return AElement::GetRegenHint(item);
}

// Selects by value type, not by id. Items without a value are passed over before their value is
// dereferenced.
void AGenericElement::ListConnectPoints(std::shared_ptr<AParameterItemSet>& set) const
{
    if (!AcAssert::Assert(set != nullptr, "Parameter set is NULL!", __FILE__, __LINE__))
        return;
    for (const auto& entry : *m_pParameters)
    {
        const AParameterItem& own = *entry.second;
        if (own.IsValid() && own.GetValue()->GetType() == AValue::VT_CONNECT_POINT)
            set->AddParameter(std::make_shared<AParameterItem>(own));
    }
}

// Returns the script's own result, or true if there is no valid script or it fails to run, so a
// script that cannot run answers the same as none.
bool AGenericElement::OnParameterChange(const std::shared_ptr<AParameterItem>& item,
                                        std::shared_ptr<AParameterItemSet>& set)
{
    if (!m_ScriptContent->IsValid())
        return true;
    auto context = std::make_shared<AParameterScriptContext>();
    context->m_pParameterSet = set;
    context->m_pParameterItem = item;
    context->m_pContent = m_ScriptContent;
    if (!AcAssert::Assert(AScriptEngine::Run(context), "Failed to Run Script!", __FILE__, __LINE__))
        return true;
    return context->m_bResult;
}

} // namespace ZymCore
