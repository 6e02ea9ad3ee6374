// The chunks of the Lua state's runs and of load: handed to the parser a piece at a time, with the run's
// limits asked between two, and never as a binary chunk.
#pragma once

#include <lua.hpp>

#include <cstddef>

namespace ZymCore
{

namespace LuaSandbox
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
};

// Why a chunk that begins as a binary one is refused, whatever mode was asked for: the runtime does not
// verify precompiled code.
constexpr const char* BinaryRefused = "attempt to load a binary chunk (mode is 't')";

// lua_Reader: asks the run's limits before every piece, so a stop reaches a long parse. A chunk that
// begins as a binary one ends before its first byte (ChunkReader::binary).
const char* ReadChunk(lua_State* L, void* data, std::size_t* size);

} // namespace LuaSandbox

} // namespace ZymCore
