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
    // The verdict is the script's last call: Failed() as a default, then Succeed() once all went well.
    if (API_HELD(context, "ScriptContext::Succeed"))
        context->m_bResult = true;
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
