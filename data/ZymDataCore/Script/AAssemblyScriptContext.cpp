// AAssemblyScriptContext: lookups of the instances and elements an assembly script works on.
#include <ZymDataCore/AAssemblyScriptContext.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>

namespace ZymCore
{

AAssemblyScriptContext::AAssemblyScriptContext() : m_pDocument(nullptr) {}

AAssemblyScriptContext::AAssemblyScriptContext(const AAssemblyScriptContext& other)
    : AScriptContext(other), m_pParameterSet(other.m_pParameterSet), m_pDocument(other.m_pDocument),
      m_Instances(other.m_Instances)
{
}

AAssemblyScriptContext& AAssemblyScriptContext::operator=(const AAssemblyScriptContext& other)
{
    AScriptContext::operator=(other);
    m_pParameterSet = other.m_pParameterSet;
    m_pDocument = other.m_pDocument;
    m_Instances = other.m_Instances;
    return *this;
}

AAssemblyScriptContext::~AAssemblyScriptContext() {}

std::shared_ptr<AInstanceElement> AAssemblyScriptContext::FindInstance(const std::wstring& name) const
{
    for (const std::shared_ptr<AInstanceElement>& instance : m_Instances)
        if (instance && instance->GetName() == name)
            return instance;
    return std::shared_ptr<AInstanceElement>();
}

std::shared_ptr<AElement> AAssemblyScriptContext::FindElement(const AObjectId& id) const
{
    return m_pDocument ? m_pDocument->FindElement(id) : std::shared_ptr<AElement>();
}

} // namespace ZymCore
