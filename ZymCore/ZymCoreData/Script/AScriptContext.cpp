// AScriptContext and the parameter script context.
#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContext.h>

namespace ZymCore
{

// Starts a context as succeeded, with a tag of zero. AScriptEngine::Run sets both flags back to
// these values before it executes the script, so one context can run repeatedly, but Run itself
// leaves the tag alone.
AScriptContext::AScriptContext() : m_bResult(true), m_bRunFailed(false), m_Tag(0) {}
AScriptContext::AScriptContext(const AScriptContext& other) = default;
AScriptContext& AScriptContext::operator=(const AScriptContext& other) = default;
AScriptContext::~AScriptContext() {}

AParameterScriptContext::AParameterScriptContext() {}
AParameterScriptContext::AParameterScriptContext(const AParameterScriptContext& other) = default;
AParameterScriptContext& AParameterScriptContext::operator=(const AParameterScriptContext& other) = default;
AParameterScriptContext::~AParameterScriptContext() {}

} // namespace ZymCore
