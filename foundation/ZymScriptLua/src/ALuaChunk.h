// The chunks of the Lua state's runs and of load: parsed where the run's limits stop the parse, and never
// taken as a binary chunk.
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

// Loads a text chunk, or the pieces the reader function at stack index `function` returns (gathered
// first, under the run's limits, asked every few pieces; stack index `slot` is free for the call), asking
// the run's limits before every piece the parser takes. The parser's work on colliding constants grows with
// their number squared and no limit reaches inside it: a chunk short enough for its worst case to stay within
// 10 ms is parsed here, a piece at a time, and a longer one is compiled by a program of the sandbox's own
// that the run's clock and memory cap stop (CompileAside), and its compiled form loaded here, which takes a
// time in proportion to its size. A syntax error reads as the parser's here. A chunk that begins as a
// binary one is refused with BinaryRefused before its first byte is parsed. Returns lua_load's status,
// with the function or the error on the stack.
int LoadChunk(lua_State* L, const char* text, std::size_t size, int function, int slot, const char* name,
              const char* mode);

} // namespace LuaSandbox

} // namespace ZymCore
