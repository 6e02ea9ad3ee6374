// AScriptServiceLua and AScriptEngineLua: the script service "Lua" with its one state, and the engine
// that runs a script context in it.
#pragma once

#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptService.h>
#include <ZymScriptLua/ALuaState.h>

#include <memory>

namespace ZymCore
{

class AScriptContent;

// The state lives exactly as long as the service; every engine of the process runs in it.
class AScriptServiceLua : public AScriptService
{
public:
    AScriptServiceLua() {}
    ~AScriptServiceLua() override;

    std::shared_ptr<AScriptEngine> CreateEngine() override;
    ALuaState& GetState() { return m_State; }

private:
    ALuaState m_State;
};

// One engine per run; it owns nothing.
class AScriptEngineLua : public AScriptEngine
{
public:
    explicit AScriptEngineLua(ALuaState* state) : m_pState(state) {}
    ~AScriptEngineLua() override;

    // Publishes the context's objects as globals, runs the script and takes the globals away. True
    // unless an exception escaped the run; a script reports its own outcome through the context.
    bool Execute(const std::shared_ptr<AScriptContext>& context) override;

private:
    ALuaState* m_pState;
};

} // namespace ZymCore
