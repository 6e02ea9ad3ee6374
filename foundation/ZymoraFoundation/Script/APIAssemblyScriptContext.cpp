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

// The context a wrapper may still use: none once its run or its document has ended.
ZymCore::AAssemblyScriptContext* Live(const std::shared_ptr<ZymCore::AAssemblyScriptContext>& context,
                                      const RunLease& lease)
{
    return context && !context->HasEnded() && !lease.HasEnded() ? context.get() : nullptr;
}
} // namespace

AssemblyScriptContext::AssemblyScriptContext() {}
AssemblyScriptContext::AssemblyScriptContext(const std::shared_ptr<ZymCore::AAssemblyScriptContext>& impl)
    : APIObject(impl)
{
}
AssemblyScriptContext::AssemblyScriptContext(const std::shared_ptr<ZymCore::AAssemblyScriptContext>& impl,
                                             const RunLease& lease)
    : APIObject(impl), m_Lease(lease)
{
}
AssemblyScriptContext::AssemblyScriptContext(const AssemblyScriptContext& other) = default;
AssemblyScriptContext& AssemblyScriptContext::operator=(const AssemblyScriptContext& other) = default;
AssemblyScriptContext::~AssemblyScriptContext() {}

void AssemblyScriptContext::Succeed()
{
    ZymCore::AAssemblyScriptContext* context = Live(m_pImpl, m_Lease);
    // The verdict is the script's last call: Failed() as a default, then Succeed() once all went well.
    if (API_HELD(context, "AssemblyScriptContext::Succeed"))
        context->m_bResult = true;
}

void AssemblyScriptContext::Failed()
{
    ZymCore::AAssemblyScriptContext* context = Live(m_pImpl, m_Lease);
    if (API_HELD(context, "AssemblyScriptContext::Failed"))
        context->m_bResult = false;
}

InstanceElement AssemblyScriptContext::FindInstance(const char* name) const
{
    ZymCore::AAssemblyScriptContext* context = Live(m_pImpl, m_Lease);
    if (!API_HELD(context, "AssemblyScriptContext::FindInstance") || !Detail::Fits(name))
        return InstanceElement();
    return InstanceElement(context->FindInstance(Detail::Wide(name)), m_Lease);
}

Element AssemblyScriptContext::FindElement(long id) const
{
    ZymCore::AAssemblyScriptContext* context = Live(m_pImpl, m_Lease);
    if (!API_HELD(context, "AssemblyScriptContext::FindElement"))
        return Element();
    return Element(context->FindElement(ZymCore::AObjectId(id)), m_Lease);
}

} // namespace API
} // namespace Zymora
