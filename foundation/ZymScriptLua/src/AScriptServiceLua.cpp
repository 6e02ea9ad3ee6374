// The Lua script service and engine: globals per context kind, the run, the shapes read back.
#include "AScriptServiceLua.h"

#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomData/AGeometryScriptContext.h>
#include <ZymoraFoundation/AssemblyScriptContext.h>
#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/RunLease.h>
#include <ZymoraFoundation/ScriptCallSite.h>
#include <ZymoraFoundation/ScriptContext.h>
#include <ZymoraFoundation/TopoShapeList.h>

#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <lua.hpp>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace ZymCore
{

namespace
{

// The globals each kind publishes, in the order they are set and cleared.
const char* const kParameterGlobals[] = {"theContext", "theParameterItem", "theParameterSet"};
const char* const kElementGlobals[] = {"theContext", "theReturn", "theParameterSet"};
const char* const kGeometryGlobals[] = {"theContext", "theShapes", "theParameterSet"};
const char* const kAssemblyGlobals[] = {"theContext", "theParameterSet"};

// Globals are set and read raw: whatever a script did to the global table runs no code here.
template <class T> void SetRaw(lua_State* L, const char* name, const T& value)
{
    lua_pushglobaltable(L);
    lua_pushstring(L, name);
    luabind::object(L, value).push(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

template <std::size_t N> void Clear(lua_State* L, const char* const (&names)[N])
{
    lua_pushglobaltable(L);
    for (const char* name : names)
    {
        lua_pushstring(L, name);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// A file beats the text. Script text and file names are UTF-8 to the runtime. False when the script
// failed to load or to run (the state has posted why).
bool RunContent(ALuaState& state, const std::shared_ptr<AScriptContent>& content)
{
    if (!content)
        return true;
    if (!content->m_FileUrl.empty())
        return state.RunFile(AStringUtil::W2Utf8(content->m_FileUrl));
    return state.RunString(AStringUtil::W2Utf8(content->m_Content));
}

// The script lines that lead to the native call running now: "<chunk>:<line>" of the innermost script
// line, then the lines that called the functions it is in, "script:6 (from script:11, script:14):";
// empty when no script runs. A deep recursion names its first few callers.
std::string CallPosition(lua_State* L)
{
    const int kCallers = 4;
    std::string position;
    int callers = 0;
    lua_Debug ar;
    for (int level = 0; L && lua_getstack(L, level, &ar); ++level)
    {
        if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0)
            continue;
        const std::string line = std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
        if (position.empty())
            position = line;
        else if (callers == kCallers)
        {
            position += ", ...";
            break;
        }
        else
            position += (callers++ == 0 ? " (from " : ", ") + line;
    }
    if (position.empty())
        return position;
    return position + (callers > 0 ? "):" : ":");
}

// Publishing runs protected; a failure there (the memory cap reached) is one of the run's.
void Publish(ALuaState& state, const std::function<void(lua_State*)>& publish)
{
    if (!state.Protected(publish))
        throw std::runtime_error("the script globals could not be set");
}

// The run's limits as the kernel's long operations meet them: they stop once the run has passed its
// clock or its memory cap, and a call whose input alone is beyond what the run has left is not begun.
// The kernel may ask from its worker threads; the state answers only on its own, and the others get
// its last answer.
class RunBudget : public AKernelBudget
{
public:
    explicit RunBudget(ALuaState& state) : m_State(state), m_Thread(std::this_thread::get_id()) {}

    bool IsSpent() override
    {
        if (std::this_thread::get_id() != m_Thread)
            return m_Spent.load(std::memory_order_relaxed);
        const bool spent = m_State.IsSpent();
        m_Spent.store(spent, std::memory_order_relaxed);
        return spent;
    }

    bool Afford(std::size_t bytes) override
    {
        if (std::this_thread::get_id() != m_Thread)
            return !m_Spent.load(std::memory_order_relaxed);
        return m_State.Afford(bytes);
    }

private:
    ALuaState& m_State;
    const std::thread::id m_Thread;
    std::atomic<bool> m_Spent{false};
};

// A run nested in another (a script that regenerates another component) starts from the system's
// globals, as an outermost run does, and the outer run finds its own globals again once it ends.
class OwnGlobals
{
public:
    explicit OwnGlobals(ALuaState& state) : m_State(state)
    {
        if (!state.SetAsideGlobals())
            throw std::runtime_error("the outer script's globals could not be set aside");
    }
    ~OwnGlobals() { m_State.PutBackGlobals(); }
    OwnGlobals(const OwnGlobals&) = delete;
    OwnGlobals& operator=(const OwnGlobals&) = delete;

private:
    ALuaState& m_State;
};

} // namespace

AScriptServiceLua::~AScriptServiceLua() {}

std::shared_ptr<AScriptEngine> AScriptServiceLua::CreateEngine()
{
    return std::make_shared<AScriptEngineLua>(&m_State);
}

AScriptEngineLua::~AScriptEngineLua() {}

bool AScriptEngineLua::Execute(const std::shared_ptr<AScriptContext>& context)
{
    if (!context || !m_pState)
        return false;
    const int kind = context->GetType();
    if (kind != AScriptContext::PARAMETER_CONTEXT && kind != AScriptContext::ELEMENT_CONTEXT &&
        kind != AScriptContext::GEOMETRY_CONTEXT && kind != AScriptContext::ASSEMBLY_CONTEXT)
        return true;
    namespace API = Zymora::API;
    // What the script keeps of this run answers empty once the run is over, however it ended.
    struct LeaseEnd
    {
        API::RunLease lease;
        ~LeaseEnd() { lease.End(); }
    } const run{API::RunLease::Begin()};
    const API::RunLease& lease = run.lease;
    // What earlier scripts kept does not decide this run's budget (nested runs leave it to the
    // outermost).
    m_pState->DropKeptGlobals();
    RunBudget budget(*m_pState);
    const AKernelBudget::Scope kernelLimits(budget);
    ALuaState& state = *m_pState;
    const API::ScriptCallSite callSite([&state] { return CallPosition(state.GetState()); });
    bool scriptRan = true;
    try
    {
        const OwnGlobals globals(*m_pState);
        switch (kind)
        {
        case AScriptContext::PARAMETER_CONTEXT:
        {
            const auto parameter = std::static_pointer_cast<AParameterScriptContext>(context);
            Publish(*m_pState,
                    [&](lua_State* L)
                    {
                        SetRaw(L, "theContext", API::ScriptContext(context, lease));
                        SetRaw(L, "theParameterItem", API::ParameterItem(parameter->m_pParameterItem, lease));
                        SetRaw(L, "theParameterSet",
                               API::ParameterItemSet(parameter->m_pParameterSet, lease));
                    });
            scriptRan = RunContent(*m_pState, context->m_pContent);
            Publish(*m_pState, [](lua_State* L) { Clear(L, kParameterGlobals); });
            break;
        }
        case AScriptContext::ELEMENT_CONTEXT:
        {
            const auto element = std::static_pointer_cast<AElementScriptContext>(context);
            Publish(*m_pState,
                    [&](lua_State* L)
                    {
                        SetRaw(L, "theContext", API::ScriptContext(context, lease));
                        SetRaw(L, "theReturn", API::ReturnShapes(element->m_pReturnShapes));
                        SetRaw(L, "theParameterSet", API::ParameterItemSet(element->m_pParameterSet, lease));
                    });
            scriptRan = RunContent(*m_pState, context->m_pContent);
            Publish(*m_pState, [](lua_State* L) { Clear(L, kElementGlobals); });
            break;
        }
        case AScriptContext::GEOMETRY_CONTEXT:
        {
            const auto geometry = std::static_pointer_cast<AGeometryScriptContext>(context);
            Publish(*m_pState,
                    [&](lua_State* L)
                    {
                        SetRaw(L, "theContext", API::ScriptContext(context, lease));
                        SetRaw(L, "theShapes", API::TopoShapeList());
                        SetRaw(L, "theParameterSet", API::ParameterItemSet(geometry->m_pParameterSet, lease));
                    });
            scriptRan = RunContent(*m_pState, context->m_pContent);
            Publish(*m_pState,
                    [&](lua_State* L)
                    {
                        lua_pushglobaltable(L);
                        lua_pushliteral(L, "theShapes");
                        lua_rawget(L, -2);
                        // Anything but a list (nil included) throws here, and the context keeps its shapes.
                        const API::TopoShapeList shapes = luabind::object_cast<API::TopoShapeList>(
                            luabind::object(luabind::from_stack(L, -1)));
                        lua_pop(L, 2);
                        geometry->m_Shapes.clear();
                        for (const auto& shape : shapes.GetImpl())
                            geometry->m_Shapes.push_back(shape);
                        Clear(L, kGeometryGlobals);
                    });
            break;
        }
        default:
        {
            const auto assembly = std::static_pointer_cast<AAssemblyScriptContext>(context);
            Publish(*m_pState,
                    [&](lua_State* L)
                    {
                        SetRaw(L, "theContext", API::AssemblyScriptContext(assembly, lease));
                        SetRaw(L, "theParameterSet", API::ParameterItemSet(assembly->m_pParameterSet, lease));
                    });
            scriptRan = RunContent(*m_pState, context->m_pContent);
            Publish(*m_pState, [](lua_State* L) { Clear(L, kAssemblyGlobals); });
            break;
        }
        }
        // The script's copies of the wrappers release the core objects now, not at some later run.
        m_pState->GarbageCollect();
        // The run's outcome is its own: its script's error or stop, or a failure it did not handle.
        if (!scriptRan || callSite.Unhandled())
            context->m_bRunFailed = true;
        if (scriptRan)
            context->m_RunFailure = AStringUtil::Utf82W(callSite.FailureLine());
        return true;
    }
    catch (...)
    {
        AMessageBoxService::Ask(L"Zymora Script Error", L"Catch exception when running lua Script");
        ALogEvent(LOG_ERROR, L"Catch exception when running Script").Raise();
        return false;
    }
}

} // namespace ZymCore
