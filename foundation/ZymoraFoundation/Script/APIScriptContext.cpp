// ScriptContext: a script's verdict on its own run.
#include <ZymoraFoundation/ScriptContext.h>

#include "Core/APICheck.h"

#include <ZymCoreData/AScriptContext.h>

namespace Zymora
{
namespace API
{

template class APIObject<std::shared_ptr<ZymCore::AScriptContext>>;

namespace
{
const char* const kSource = "..\\Script\\APIScriptContext";
}

ScriptContext::ScriptContext() {}
ScriptContext::ScriptContext(const std::shared_ptr<ZymCore::AScriptContext>& impl) : APIObject(impl) {}
ScriptContext::ScriptContext(const std::shared_ptr<ZymCore::AScriptContext>& impl, const RunLease& lease)
    : APIObject(impl), m_Lease(lease)
{
}
ScriptContext::ScriptContext(const ScriptContext& other) = default;
ScriptContext& ScriptContext::operator=(const ScriptContext& other) = default;
ScriptContext::~ScriptContext() {}

void ScriptContext::Succeed()
{
    ZymCore::AScriptContext* context = Live();
    // A run starts succeeded: Succeed() affirms that, and never lifts a Failed().
    static_cast<void>(API_HELD(context, "ScriptContext::Succeed"));
}

void ScriptContext::Failed()
{
    ZymCore::AScriptContext* context = Live();
    if (API_HELD(context, "ScriptContext::Failed"))
        context->m_bResult = false;
}

ZymCore::AScriptContext* ScriptContext::Live() const
{
    return m_Lease.HasEnded() ? nullptr : m_pImpl.get();
}

} // namespace API
} // namespace Zymora
