// The chunks of the Lua state's runs and of load, read a piece at a time.
#include "ALuaChunk.h"

#include "ALuaPattern.h"

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>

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
            return nullptr;
        }
        if (!lua_isstring(L, -1))
            luaL_error(L, "reader function must return a string");
        lua_replace(L, reader.slot);
        reader.text = lua_tolstring(L, reader.slot, &reader.left);
    }
    if (reader.left == 0)
        return nullptr;
    if (!reader.started)
    {
        reader.started = true;
        reader.binary = reader.text[0] == LUA_SIGNATURE[0];
    }
    if (reader.binary)
        return nullptr;
    const char* piece = reader.text;
    *size = std::min(reader.left, LoadPiece);
    reader.text += *size;
    reader.left -= *size;
    return piece;
}

} // namespace LuaSandbox

} // namespace ZymCore
