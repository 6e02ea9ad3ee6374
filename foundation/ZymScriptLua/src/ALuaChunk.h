// The chunks of the Lua state's runs and of load: handed to the parser a piece at a time, with the run's
// limits asked between two, and never as a binary chunk.
#pragma once

#include <lua.hpp>

#include <cstddef>

namespace ZymCore
{

namespace LuaSandbox
{

// Why a chunk that begins as a binary one is refused, whatever mode was asked for: the runtime does not
// verify precompiled code.
constexpr const char* BinaryRefused = "attempt to load a binary chunk (mode is 't')";

// Loads a text chunk, or the pieces the reader function at stack index `function` returns (its last
// piece kept alive at stack index `slot`; 0 for a text), handing it to the parser a piece at a time
// and asking the run's limits before every piece, so that a stop reaches a long parse. What the
// chunk's number constants may cost the parser's table of constants is charged ahead of the parser
// (ConstantScan). A chunk that begins as a binary one is refused with BinaryRefused before its first
// byte is parsed. Returns lua_load's status, with the function or the error on the stack.
int LoadChunk(lua_State* L, const char* text, std::size_t size, int function, int slot, const char* name,
              const char* mode);

} // namespace LuaSandbox

} // namespace ZymCore
