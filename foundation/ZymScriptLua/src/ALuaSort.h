// The table library's sort, insert and remove for scripts, bounded by the running script's budget.
#pragma once

struct lua_State;

namespace ZymCore
{

// table.sort for scripts: the runtime's quicksort, with its results and error texts, whose every
// comparison is charged to the running script (a comparison of strings by the bytes it reads) and which
// sorts what is left by heap sort once the sort has made many times n log n comparisons, so that no
// input makes it quadratic while every table that is not crafted sorts as the runtime sorts it.
int SortTable(lua_State* L);

// table.insert and table.remove for scripts: the runtime's, with their results and error texts, whose
// every move is charged to the running script. The length they trust may come from __len.
int InsertIntoTable(lua_State* L);
int RemoveFromTable(lua_State* L);

} // namespace ZymCore
