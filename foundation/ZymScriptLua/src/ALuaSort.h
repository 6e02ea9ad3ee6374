// The table library's sort for scripts, bounded by the running script's budget.
#pragma once

struct lua_State;

namespace ZymCore
{

// table.sort for scripts: the runtime's quicksort, with its results and error texts, whose every
// comparison is charged to the running script and which sorts a range by heap sort once its
// partitions nest too deep, so that no input makes it quadratic.
int SortTable(lua_State* L);

} // namespace ZymCore
