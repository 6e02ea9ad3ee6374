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
ScriptContext::ScriptContext(const ScriptContext& other) = default;
ScriptContext& ScriptContext::operator=(const ScriptContext& other) = default;
ScriptContext::~ScriptContext() {}

void ScriptContext::Succeed()
{
    if (API_HELD(m_pImpl, "ScriptContext::Succeed"))
        m_pImpl->m_bResult = true;
}

void ScriptContext::Failed()
{
    if (API_HELD(m_pImpl, "ScriptContext::Failed"))
        m_pImpl->m_bResult = false;
}

} // namespace API
} // namespace Zymora
