// AParameterScriptContext: a script run about one parameter of a parameter set.
#pragma once

#include <ZymCoreData/AScriptContext.h>

#include <memory>

namespace ZymCore
{

class AParameterItem;
class AParameterItemSet;

// Engines publish the set as "theParameterSet", the item as "theParameterItem" and the context
// as "theContext".
class AParameterScriptContext : public AScriptContext
{
public:
    AParameterScriptContext();
    AParameterScriptContext(const AParameterScriptContext& other);
    AParameterScriptContext& operator=(const AParameterScriptContext& other);
    ~AParameterScriptContext() override;

    ContextType GetType() const override { return PARAMETER_CONTEXT; }

    std::shared_ptr<AParameterItemSet> m_pParameterSet;
    std::shared_ptr<AParameterItem> m_pParameterItem;
};

} // namespace ZymCore
