// AElementScriptContext: what one run of a procedural element's geometry script sees and returns.
#pragma once

#include <ZymCoreData/AScriptContext.h>

#include <memory>

namespace ZymCore
{

class AParameterItemSet;
class AReturnShapes;

// Context kind ELEMENT_CONTEXT. Engines publish the set as "theParameterSet" and the returned shapes
// as "theReturn", beside "theContext"; the script adds its shapes, styles and annotation nodes to
// the returned shapes. A new context has no parameter set and new, empty returned shapes. Copies
// share both.
class AElementScriptContext : public AScriptContext
{
public:
    AElementScriptContext();
    AElementScriptContext(const AElementScriptContext& other);
    AElementScriptContext& operator=(const AElementScriptContext& other);
    ~AElementScriptContext() override;

    ContextType GetType() const override { return ELEMENT_CONTEXT; }

    std::shared_ptr<AParameterItemSet> m_pParameterSet;
    std::shared_ptr<AReturnShapes> m_pReturnShapes;
};

} // namespace ZymCore
