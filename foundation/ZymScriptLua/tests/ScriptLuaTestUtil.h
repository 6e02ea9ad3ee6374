// What the Lua plug-in's tests share: loading the plug-in, its state, a recording message box, a run.
#pragma once

#include "src/AScriptServiceLua.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptContext.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/LogCapture.h>

#include <luabind/luabind.hpp>

#include <lua.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <time.h>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ScriptLuaTest
{

// Loads the plug-in through the plug-in manager, as the application does.
inline bool LoadPlugin()
{
    ZymCore::ADllManager& manager = ZymCore::ADllManager::Instance();
    manager.RegisterDll(std::make_shared<ZymCore::ADllObject>(L"ZymScriptLua.dll", L"ZymScriptLua"));
    return manager.LoadDll(L"ZymScriptLua");
}

// The state of the filed "Lua" service; null when the plug-in's service is not the one filed.
inline ZymCore::ALuaState* LuaState()
{
    if (!LoadPlugin())
        return nullptr;
    // The class's type information lives in the plug-in, which the tests do not link: its name tells.
    const auto service = ZymCore::AScriptServiceManager::Instance().GetObject(L"Lua");
    if (!service)
        return nullptr;
    const ZymCore::AScriptService& filed = *service;
    if (std::string(typeid(filed).name()) != "N7ZymCore17AScriptServiceLuaE")
        return nullptr;
    return &std::static_pointer_cast<ZymCore::AScriptServiceLua>(service)->GetState();
}

// Runs the script text in the context as every caller does (AScriptEngine::Run); true when the run
// succeeded: the engine ran it, and its outcome holds (a run's failure or the script's verdict).
inline bool RunScript(const std::shared_ptr<ZymCore::AScriptContext>& context, const std::string& script,
                      const std::wstring& file = std::wstring())
{
    context->m_pContent = std::make_shared<ZymCore::AScriptContent>();
    context->m_pContent->m_Language = L"Lua";
    context->m_pContent->m_Content = ZymCore::AStringUtil::Utf82W(script);
    context->m_pContent->m_FileUrl = file;
    return ZymCore::AScriptEngine::Run(context) && context->m_bResult;
}

// Whether the run's line says the clock stopped it where it was to end otherwise (at its end, no
// reason, or at the limit the reason names) once the try's own wall time, `took` seconds, reached the
// clock's `limit`. A loaded machine can keep a run past its clock first; a test makes such a run
// again, a few times at most. A clock that stops a run before its time is a fault that no later try
// may pass.
inline bool StoppedByTheClockInstead(const std::string& line, double took, double limit,
                                     const char* reason = nullptr)
{
    // The run's budget reads the coarse clock, whose start may lag the test's by one of its ticks.
    timespec tick = {};
    ::clock_getres(CLOCK_MONOTONIC_COARSE, &tick);
    const double grain = double(tick.tv_sec) + double(tick.tv_nsec) * 1e-9;
    return took + grain >= limit && line.find("Script stopped: it ran longer than") != std::string::npos &&
           (!reason || line.find(reason) == std::string::npos);
}

class RecordingBox : public ZymCore::AMessageBoxService
{
public:
    int Show(const std::wstring& caption, const std::wstring& text) override
    {
        shown.emplace_back(caption, text);
        return OK;
    }
    std::vector<std::pair<std::wstring, std::wstring>> shown;
};

// The time and memory limits of the state for one test, restored afterwards.
class Limits
{
public:
    Limits(ZymCore::ALuaState& state, double seconds, std::size_t memory)
        : m_State(state), m_Time(state.GetTimeLimit()), m_Memory(state.GetMemoryLimit())
    {
        state.SetTimeLimit(seconds);
        state.SetMemoryLimit(memory);
    }
    ~Limits()
    {
        m_State.SetTimeLimit(m_Time);
        m_State.SetMemoryLimit(m_Memory);
    }
    Limits(const Limits&) = delete;
    Limits& operator=(const Limits&) = delete;

private:
    ZymCore::ALuaState& m_State;
    double m_Time;
    std::size_t m_Memory;
};

// `value`, a table of n distinct numbers on which the runtime's median-of-three quicksort makes the
// pivot of every partition the second smallest of its range: its sort takes about n²/4 comparisons.
inline std::string MedianOfThreeKiller(int n)
{
    return "local n = " + std::to_string(n) +
           "\n"
           "local pos, value, v = {}, {}, 0\n"
           "for k = 1, n do pos[k] = k end\n"
           "local l, u = 1, n\n"
           "while u - l >= 3 do\n"
           "  local m = math.floor((l + u) / 2)\n"
           "  v = v + 1 value[pos[l]] = v\n"
           "  v = v + 1 value[pos[m]] = v\n"
           "  pos[m], pos[u - 1] = pos[u - 1], pos[m]\n"
           "  pos[u - 1], pos[l + 1] = pos[l + 1], pos[u - 1]\n"
           "  l = l + 2\n"
           "end\n"
           "for k = l, u do v = v + 1 value[pos[k]] = v end\n";
}

// A script that loads `text`, a chunk long enough to be compiled aside that returns `value`, and asserts
// that it does.
inline std::string LongChunkReturning(int value)
{
    const std::string v = std::to_string(value);
    return "local text = ('local x = 1\\n'):rep(200) .. 'return " + v + "'\nassert(load(text)() == " + v +
           ")";
}

// `text`, a chunk of `count` string constants of 64 bytes that differ only in bytes the runtime's
// string hash skips (it reads every third of them): every constant falls in one hash chain of the
// parser's tables, and the parse grows with the square of their number.
inline std::string CollidingConstants(int count)
{
    return "local parts, hex = {'return {'}, '0123456789abcdef'\n"
           "for k = 0, " +
           std::to_string(count - 1) +
           " do\n"
           "  local d, v = {}, k\n"
           "  for j = 1, 4 do local r = v % 16 d[j] = hex:sub(r + 1, r + 1) v = (v - r) / 16 end\n"
           "  parts[#parts + 1] = '\"a' .. d[1] .. d[2] .. 'a' .. d[3] .. d[4] .. string.rep('a', 58) .. "
           "'\",'\n"
           "end\n"
           "parts[#parts + 1] = '}'\n"
           "local text = table.concat(parts)\n";
}

// Defines `key(n)`, a string of `kilobytes` KB for each n below 65536, all differing only in bytes the
// runtime's string hash skips (it reads one byte in 33 or more from the end): every key falls in one
// hash chain of a table, found by reading along it, about the key's length for each key passed.
inline std::string CollidingKeys(int kilobytes = 1)
{
    return "local head, tail = string.rep('a', " + std::to_string(kilobytes * 1024 - 48) +
           "), string.rep('a', 44)\n"
           "local function key(n) return head .. string.format('%04x', n % 65536) .. tail end\n";
}

} // namespace ScriptLuaTest
