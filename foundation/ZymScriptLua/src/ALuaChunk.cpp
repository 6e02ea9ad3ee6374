// The chunks of the Lua state's runs and of load, read a piece at a time.
#include "ALuaChunk.h"

#include "ALuaBudget.h"
#include "ALuaConstants.h"
#include "ALuaPattern.h"

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <new>

namespace ZymCore
{

namespace
{

// A chunk reaches the parser in pieces of at most this many bytes, with the run's limits asked between
// two: constants that collide in the runtime's string hash make a parse grow with their number squared.
constexpr std::size_t LoadPiece = 1024;

} // namespace

namespace LuaSandbox
{

namespace
{

// A text chunk, or the pieces a script's reader function returns, handed to the parser a piece at a time.
struct ChunkReader
{
    const char* text = nullptr; // what is left of the current piece
    std::size_t left = 0;
    int function = 0; // stack index of the reader function; 0 for a text
    int slot = 0;     // stack index that keeps the function's last piece alive
    bool started = false;
    // The chunk began as a binary one: the parser saw it end there, and what it made is refused.
    bool binary = false;
    ConstantScan constants;
    bool scanEnded = false;
    std::uint64_t constantSteps = 0; // charged so far
};

// What the scan of the chunk's constants holds is counted against the run's cap before it grows.
bool AffordScan(void* L, std::size_t bytes)
{
    return ALuaBudget::Of(static_cast<lua_State*>(L)).Afford(bytes);
}

// Reads the piece into the scan of the chunk's constants, or its end (no piece), before the parser
// does: what its number constants add to the regrowths of the parser's table is charged before the
// parser can take one, and a scan that would pass the run's cap stops the run.
void Scan(lua_State* L, ChunkReader& reader, const char* piece, std::size_t size)
{
    if (reader.scanEnded)
        return;
    std::uint64_t steps = reader.constantSteps;
    bool scanned = true;
    try
    {
        if (piece)
            steps = reader.constants.Feed(piece, size);
        else
        {
            reader.scanEnded = true;
            steps = reader.constants.Finish();
        }
    }
    catch (const std::bad_alloc&)
    {
        scanned = false;
    }
    if (!scanned)
    {
        ALuaBudget::Of(L).RaiseStop();
        luaL_error(L, "not enough memory");
    }
    const std::uint64_t added = steps - reader.constantSteps;
    reader.constantSteps = steps;
    ALuaBudget::Of(L).ChargeAhead(added, reader.constants.Regrowths());
}

// lua_Reader: asks the run's limits before every piece. A chunk that begins as a binary one ends before
// its first byte (ChunkReader::binary).
const char* ReadChunk(lua_State* L, void* data, std::size_t* size)
{
    ChunkReader& reader = *static_cast<ChunkReader*>(data);
    *size = 0;
    ChargeScriptSteps(L, 0);
    if (reader.left == 0 && reader.function)
    {
        // As the runtime's load calls a reader function.
        luaL_checkstack(L, 2, "too many nested functions");
        lua_pushvalue(L, reader.function);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            Scan(L, reader, nullptr, 0);
            return nullptr;
        }
        if (!lua_isstring(L, -1))
            luaL_error(L, "reader function must return a string");
        lua_replace(L, reader.slot);
        reader.text = lua_tolstring(L, reader.slot, &reader.left);
    }
    if (reader.left == 0)
    {
        if (!reader.binary)
            Scan(L, reader, nullptr, 0);
        return nullptr;
    }
    if (!reader.started)
    {
        reader.started = true;
        reader.binary = reader.text[0] == LUA_SIGNATURE[0];
        reader.constants.SetAfford(&AffordScan, L);
    }
    if (reader.binary)
        return nullptr;
    const char* piece = reader.text;
    *size = std::min(reader.left, LoadPiece);
    reader.text += *size;
    reader.left -= *size;
    Scan(L, reader, piece, *size);
    return piece;
}

} // namespace

int LoadChunk(lua_State* L, const char* text, std::size_t size, int function, int slot, const char* name,
              const char* mode)
{
    bool binary = false;
    int status;
    {
        // Gone before anything here may raise: what its scan holds is freed.
        ChunkReader reader;
        reader.text = text;
        reader.left = text ? size : 0;
        // A short text costs the parser's table no regrowth that the scan charges.
        reader.scanEnded = text && size < ConstantScan::FewestBytesCharged;
        reader.function = function;
        reader.slot = slot;
        status = lua_load(L, &ReadChunk, &reader, name, mode);
        binary = reader.binary;
    }
    if (binary)
    {
        lua_pop(L, 1);
        lua_pushstring(L, BinaryRefused);
        status = LUA_ERRSYNTAX;
    }
    return status;
}

} // namespace LuaSandbox

} // namespace ZymCore
