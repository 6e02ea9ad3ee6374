// AAssemblyScriptContext: lookups of the instances and elements an assembly script works on.
#include <ZymDataCore/AAssemblyScriptContext.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>

namespace ZymCore
{

// Gives an assembly script its view of a document: instances searched by name and elements
// searched by id. The document is a raw pointer paired with a weak reference to its content
// lifetime, and both lookups test that state first, so a context that outlives the content finds
// nothing instead of following a dangling pointer.
AAssemblyScriptContext::AAssemblyScriptContext() : m_pDocument(nullptr), m_bEnded(false) {}

AAssemblyScriptContext::AAssemblyScriptContext(const AAssemblyScriptContext& other)
    : AScriptContext(other), m_pParameterSet(other.m_pParameterSet), m_pDocument(other.m_pDocument),
      m_DocumentAlive(other.m_DocumentAlive), m_Instances(other.m_Instances), m_bEnded(other.m_bEnded)
{
}

AAssemblyScriptContext& AAssemblyScriptContext::operator=(const AAssemblyScriptContext& other)
{
    AScriptContext::operator=(other);
    m_pParameterSet = other.m_pParameterSet;
    m_pDocument = other.m_pDocument;
    m_DocumentAlive = other.m_DocumentAlive;
    m_Instances = other.m_Instances;
    m_bEnded = other.m_bEnded;
    return *this;
}

AAssemblyScriptContext::~AAssemblyScriptContext() {}

// Names need not be unique: the first match in list order wins, and null entries are skipped.
std::shared_ptr<AInstanceElement> AAssemblyScriptContext::FindInstance(const std::wstring& name) const
{
    if (HasEnded())
        return std::shared_ptr<AInstanceElement>();
    for (const std::shared_ptr<AInstanceElement>& instance : m_Instances)
        if (instance && instance->GetName() == name)
            return instance;
    return std::shared_ptr<AInstanceElement>();
}

std::shared_ptr<AElement> AAssemblyScriptContext::FindElement(const AObjectId& id) const
{
    ADocument* document = GetDocument();
    return document ? document->FindElement(id) : std::shared_ptr<AElement>();
}

void AAssemblyScriptContext::SetDocument(ADocument* document)
{
    m_pDocument = document;
    m_DocumentAlive = document ? document->GetContentLifetime() : std::weak_ptr<const void>();
}

// A context that was never given a document holds an empty weak reference, which counts as
// expired, so the answer is null.
ADocument* AAssemblyScriptContext::GetDocument() const
{
    return m_DocumentAlive.expired() ? nullptr : m_pDocument;
}

void AAssemblyScriptContext::End()
{
    // The flag has to carry the end, since SetDocument(nullptr) below clears the pointer HasEnded
    // would otherwise test.
    m_bEnded = true;
    m_Instances.clear();
    m_pParameterSet.reset();
    SetDocument(nullptr);
}

// Having no document is not an end in itself: with a null pointer and the flag unset this is
// false, and FindInstance still searches.
bool AAssemblyScriptContext::HasEnded() const
{
    return m_bEnded || (m_pDocument != nullptr && m_DocumentAlive.expired());
}

} // namespace ZymCore
