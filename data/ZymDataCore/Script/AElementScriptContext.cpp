// AElementScriptContext: construction and copying.
#include <ZymDataCore/AElementScriptContext.h>

#include <ZymDataCore/AReturnShapes.h>

namespace ZymCore
{

// Starts each new context with an empty shape collection of its own, while the defaulted copies
// take over the pointer and so share one collection.
AElementScriptContext::AElementScriptContext() : m_pReturnShapes(std::make_shared<AReturnShapes>()) {}

AElementScriptContext::AElementScriptContext(const AElementScriptContext& other) = default;

AElementScriptContext& AElementScriptContext::operator=(const AElementScriptContext& other) = default;

AElementScriptContext::~AElementScriptContext() {}

} // namespace ZymCore
