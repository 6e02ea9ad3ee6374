// AssemblyScriptContext: an assembly script's verdict and its look-ups of instances and elements.
#include <ZymoraFoundation/AssemblyScriptContext.h>

#include "Core/APICheck.h"

#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AInstanceElement.h>

namespace Zymora
{
namespace API
{

template class APIObject<std::shared_ptr<ZymCore::AAssemblyScriptContext>>;

namespace
{
const char* const kSource = "..\\Script\\APIAssemblyScriptContext";
}

AssemblyScriptContext::AssemblyScriptContext() {}
AssemblyScriptContext::AssemblyScriptContext(const std::shared_ptr<ZymCore::AAssemblyScriptContext>& impl)
    : APIObject(impl)
{
}
AssemblyScriptContext::AssemblyScriptContext(const AssemblyScriptContext& other) = default;
AssemblyScriptContext& AssemblyScriptContext::operator=(const AssemblyScriptContext& other) = default;
AssemblyScriptContext::~AssemblyScriptContext() {}

void AssemblyScriptContext::Succeed()
{
    if (API_HELD(m_pImpl, "AssemblyScriptContext::Succeed"))
        m_pImpl->m_bResult = true;
}

void AssemblyScriptContext::Failed()
{
    if (API_HELD(m_pImpl, "AssemblyScriptContext::Failed"))
        m_pImpl->m_bResult = false;
}

InstanceElement AssemblyScriptContext::FindInstance(const char* name) const
{
    if (!API_HELD(m_pImpl, "AssemblyScriptContext::FindInstance"))
        return InstanceElement();
    return InstanceElement(m_pImpl->FindInstance(Detail::Wide(name)));
}

Element AssemblyScriptContext::FindElement(long id) const
{
    if (!API_HELD(m_pImpl, "AssemblyScriptContext::FindElement"))
        return Element();
    return Element(m_pImpl->FindElement(ZymCore::AObjectId(id)));
}

} // namespace API
} // namespace Zymora
