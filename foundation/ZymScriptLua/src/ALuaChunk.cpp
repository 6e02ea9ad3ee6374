// The chunks of the Lua state's runs and of load: parsed here when small, else compiled aside.
#include "ALuaChunk.h"

#include "ALuaBudget.h"
#include "ALuaChainStep.h"
#include "ALuaCompiler.h"
#include "ALuaPattern.h"

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace ZymCore
{

namespace LuaSandbox
{

namespace
{

// A chunk reaches the parser in pieces of at most this many bytes, with the run's limits asked between
// two.
constexpr std::size_t LoadPiece = 1024;
// The run's limits are asked before every this many calls of a reader function. A reader written in Lua
// meets the hook in each call anyway, and a native one bounds its own work or does little in a call:
// asked at every call, a reader of one-byte pieces paid a clock read and the budget's checks for every
// byte. The gathered text is asked of the cap whenever it grows (Grow).
constexpr unsigned AskEveryPieces = 16;

// What the parser's work on a chunk's constants may cost in this process, where nothing stops it: a
// run's clock may be passed by this much at a load. A compile aside costs some tens of microseconds
// beyond the parse, several times the parse of a chunk of a kilobyte, which scripts that make and load
// code (a test generator, a table of expressions) load by the thousand.
constexpr double InProcessNanos = 1e7;
// The shortest text compiled aside (CompileAside), where the run's clock stops it; shorter ones are
// parsed in this process. A chunk of n bytes holds at most n / 2 distinct constants (each a byte and a
// separator at least), and the parser's inserts and regrowths along one chain of them take at most
// their number squared steps: (n / 2)^2 steps of the slowest walk stay within InProcessNanos.
constexpr std::size_t InProcessBytes = 1825;
static_assert(double(InProcessBytes / 2) * double(InProcessBytes / 2) * ChainStepNanos <= InProcessNanos,
              "a chunk parsed in this process costs its parser at most InProcessNanos");

// A chunk read for the parser: a text, or the pieces a script's reader function returns, gathered first.
struct ChunkReader
{
    const char* text = nullptr; // what is left of the text
    std::size_t left = 0;
    int function = 0; // stack index of the reader function; 0 for a text
    const char* name = nullptr;
    bool textAllowed = true; // the mode allows a text chunk: a long one is compiled aside
    bool started = false;
    // The chunk began as a binary one: the parser saw it end there, and what it made is refused.
    bool binary = false;
    std::string gathered; // a reader function's pieces
    std::string compiled; // the chunk as compiled aside; the parser loads it whole
    bool aside = false;
    int refused = LUA_OK; // the status of a text the compiler aside refused
};

// Grows the gathered text to hold `more` bytes, within the run's cap; false when they do not fit.
bool Grow(lua_State* L, std::string& text, std::size_t more)
{
    if (text.capacity() - text.size() >= more)
        return true;
    ALuaBudget& budget = ALuaBudget::Of(L);
    std::size_t wanted = std::max(text.size() + more, text.capacity() * 2);
    if (!budget.Afford(wanted))
    {
        wanted = text.size() + more;
        if (!budget.Afford(wanted))
            return false;
    }
    try
    {
        text.reserve(wanted);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

// Stops the run at its cap. Does not return.
void StopAtCap(lua_State* L)
{
    ALuaBudget& budget = ALuaBudget::Of(L);
    if (!budget.IsStopped())
        budget.Trip(Stop::Memory);
    budget.RaiseStop();
}

// Gathers the pieces of the reader function, asking the run's limits before every AskEveryPieces-th
// piece and as the runtime's load calls it; stops at a piece that begins a binary chunk.
void Gather(lua_State* L, ChunkReader& reader)
{
    for (unsigned call = 0;; ++call)
    {
        if (call % AskEveryPieces == 0)
            ChargeScriptSteps(L, 0);
        luaL_checkstack(L, 2, "too many nested functions");
        lua_pushvalue(L, reader.function);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1))
            break;
        if (!lua_isstring(L, -1))
            luaL_error(L, "reader function must return a string");
        std::size_t size = 0;
        const char* piece = lua_tolstring(L, -1, &size);
        if (size == 0)
            break;
        if (reader.gathered.empty() && piece[0] == LUA_SIGNATURE[0])
        {
            reader.binary = true;
            break;
        }
        if (!Grow(L, reader.gathered, size))
            StopAtCap(L);
        reader.gathered.append(piece, size);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    reader.text = reader.gathered.data();
    reader.left = reader.gathered.size();
}

// Compiles the whole text aside and hands the parser the compiled chunk. A text the compiler refused, or
// that could not be compiled, ends here (the parser makes an empty chunk, which LoadChunk replaces by the
// message: raised here, the message would pass the running script's message handler, as the parser's
// own errors do not); a stop is raised.
const char* ReadCompiled(lua_State* L, ChunkReader& reader, std::size_t* size)
{
    reader.aside = true;
    int status = LUA_OK;
    const Compiled compiled = CompileAside(ALuaBudget::Of(L), reader.text, reader.left, reader.name,
                                           reader.gathered, reader.compiled, status);
    reader.text = nullptr;
    reader.left = 0;
    switch (compiled)
    {
    case Compiled::Done:
        *size = reader.compiled.size();
        return reader.compiled.data();
    case Compiled::Refused:
        reader.refused = status;
        return nullptr;
    case Compiled::Failed:
        reader.refused = LUA_ERRRUN;
        return nullptr;
    case Compiled::Stopped:
        break;
    }
    std::string().swap(reader.compiled);
    ALuaBudget::Of(L).RaiseStop();
    luaL_error(L, "not enough memory");
    return nullptr;
}

// Pushes the std::string at the light userdata of stack index 1.
int PushMessage(lua_State* L)
{
    const std::string& message = *static_cast<const std::string*>(lua_touserdata(L, 1));
    lua_pushlstring(L, message.data(), message.size());
    return 1;
}

// lua_Reader: asks the run's limits before every piece. A chunk that begins as a binary one ends before
// its first byte (ChunkReader::binary).
const char* ReadChunk(lua_State* L, void* data, std::size_t* size)
{
    ChunkReader& reader = *static_cast<ChunkReader*>(data);
    *size = 0;
    ChargeScriptSteps(L, 0);
    if (!reader.started)
    {
        reader.started = true;
        if (reader.function)
            Gather(L, reader);
        else
            reader.binary = reader.left > 0 && reader.text[0] == LUA_SIGNATURE[0];
        if (reader.binary)
            return nullptr;
        if (reader.textAllowed && reader.left >= InProcessBytes)
            return ReadCompiled(L, reader, size);
    }
    if (reader.aside || reader.left == 0)
    {
        if (reader.refused == LUA_OK)
            std::string().swap(reader.compiled);
        return nullptr;
    }
    const char* piece = reader.text;
    *size = std::min(reader.left, LoadPiece);
    reader.text += *size;
    reader.left -= *size;
    return piece;
}

} // namespace

int LoadChunk(lua_State* L, const char* text, std::size_t size, int function, int /*slot*/, const char* name,
              const char* mode)
{
    bool binary = false;
    int status;
    int refused;
    std::string message; // why a text compiled aside was refused
    {
        // Gone before anything here may raise: what it gathered and compiled is freed.
        ChunkReader reader;
        reader.text = text;
        reader.left = text ? size : 0;
        reader.function = function;
        reader.name = name;
        reader.textAllowed = mode == nullptr || std::strchr(mode, 't') != nullptr;
        // A chunk compiled aside reaches the parser in its binary form; a script's own binary chunk is
        // refused before (ChunkReader::binary).
        status = lua_load(L, &ReadChunk, &reader, name, reader.textAllowed ? "bt" : mode);
        binary = reader.binary;
        refused = reader.refused;
        if (refused != LUA_OK)
            message.swap(reader.compiled);
    }
    if (binary)
    {
        lua_pop(L, 1);
        lua_pushstring(L, BinaryRefused);
        status = LUA_ERRSYNTAX;
    }
    else if (refused != LUA_OK && status == LUA_OK)
    {
        lua_pop(L, 1);
        // Pushed under protection: a refusal at the cap leaves its own message, and the text is freed.
        lua_pushcfunction(L, &PushMessage);
        lua_pushlightuserdata(L, &message);
        lua_pcall(L, 1, 1, 0);
        status = refused;
    }
    return status;
}

} // namespace LuaSandbox

} // namespace ZymCore
