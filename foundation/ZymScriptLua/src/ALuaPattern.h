// The string library's pattern functions for scripts, bounded by the running script's budget.
#pragma once

#include <cstdint>

struct lua_State;

namespace ZymCore
{

// Replaces find, match, gmatch and gsub in the table at `stringTable` with matchers of the same pattern
// language whose every step, and every byte read beside the steps, is charged to the running script: a
// pattern that backtracks without end is stopped like a loop, and a long character set or gsub
// replacement costs its length where it is read.
void OpenBoundedPatterns(lua_State* L, int stringTable);

// Charges `steps` matcher steps to the running script's budget; raises the stop error when a limit is
// passed. Defined by the sandbox.
void ChargeScriptSteps(lua_State* L, std::uint64_t steps);

} // namespace ZymCore
