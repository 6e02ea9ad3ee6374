// table.sort for scripts: the runtime's median-of-three quicksort, which a crafted table drives to a
// quadratic number of comparisons no hook sees, bounded: every comparison is charged to the running
// script, and a range whose partitions nest too deep is sorted by heap sort.
#include "ALuaSort.h"

#include "ALuaPattern.h"

#include <lauxlib.h>
#include <lua.hpp>

#include <cstdint>

namespace ZymCore
{

namespace
{

// Comparisons made between two charges to the budget.
constexpr std::uint64_t ChargeEvery = 4096;

// Everything one sort needs: the table at stack index 1, the order function or nil at 2. Trivially
// destructible: a Lua error leaves the frames that hold it.
struct Sorter
{
    lua_State* L;
    std::uint64_t steps;

    // Whether the value at stack index a orders before the one at b, as the runtime asks it: by the
    // order function, else by '<' with its metamethods.
    bool Less(int a, int b)
    {
        if (++steps >= ChargeEvery)
            Settle();
        if (!lua_isnil(L, 2))
        {
            lua_pushvalue(L, 2);
            lua_pushvalue(L, a - 1);
            lua_pushvalue(L, b - 2);
            lua_call(L, 2, 1);
            const bool less = lua_toboolean(L, -1);
            lua_pop(L, 1);
            return less;
        }
        return lua_compare(L, a, b, LUA_OPLT);
    }

    void Settle()
    {
        const std::uint64_t charged = steps;
        steps = 0;
        if (charged)
            ChargeScriptSteps(L, charged);
    }

    // t[i] = the value on top, t[j] = the one below it; both are popped.
    void Set2(int i, int j)
    {
        lua_rawseti(L, 1, i);
        lua_rawseti(L, 1, j);
    }

    // Restores the heap order of t[first..last] below `root`, a position of a heap rooted at `first`.
    void SiftDown(int first, int root, int last)
    {
        for (;;)
        {
            const std::int64_t left = std::int64_t(first) + 2 * (std::int64_t(root) - first) + 1;
            if (left > last)
                return;
            int child = int(left);
            if (child < last)
            {
                lua_rawgeti(L, 1, child);
                lua_rawgeti(L, 1, child + 1);
                if (Less(-2, -1))
                    ++child;
                lua_pop(L, 2);
            }
            lua_rawgeti(L, 1, root);
            lua_rawgeti(L, 1, child);
            if (!Less(-2, -1))
            {
                lua_pop(L, 2);
                return;
            }
            Set2(root, child);
            root = child;
        }
    }

    void HeapSort(int first, int last)
    {
        for (std::int64_t root = first + (std::int64_t(last) - first - 1) / 2; root >= first; --root)
            SiftDown(first, int(root), last);
        for (int end = last; end > first; --end)
        {
            lua_rawgeti(L, 1, first);
            lua_rawgeti(L, 1, end);
            Set2(first, end);
            SiftDown(first, first, end - 1);
        }
    }

    // The runtime's quicksort of t[l..u], step for step, until `depth` partitions have nested.
    void Sort(int l, int u, int depth)
    {
        while (l < u)
        {
            if (depth-- == 0)
            {
                HeapSort(l, u);
                return;
            }
            // Sorts t[l], t[(l+u)/2] and t[u].
            lua_rawgeti(L, 1, l);
            lua_rawgeti(L, 1, u);
            if (Less(-1, -2))
                Set2(l, u);
            else
                lua_pop(L, 2);
            if (u - l == 1)
                break;
            int i = int((std::int64_t(l) + u) / 2);
            lua_rawgeti(L, 1, i);
            lua_rawgeti(L, 1, l);
            if (Less(-2, -1))
                Set2(i, l);
            else
            {
                lua_pop(L, 1);
                lua_rawgeti(L, 1, u);
                if (Less(-1, -2))
                    Set2(i, u);
                else
                    lua_pop(L, 2);
            }
            if (u - l == 2)
                break;
            // The pivot P goes to t[u-1]; t[l] <= P <= t[u], so t[l+1..u-2] is partitioned.
            lua_rawgeti(L, 1, i);
            lua_pushvalue(L, -1);
            lua_rawgeti(L, 1, u - 1);
            Set2(i, u - 1);
            i = l;
            int j = u - 1;
            for (;;)
            {
                while (lua_rawgeti(L, 1, ++i), Less(-1, -2))
                {
                    if (i >= u)
                        luaL_error(L, "invalid order function for sorting");
                    lua_pop(L, 1);
                }
                while (lua_rawgeti(L, 1, --j), Less(-3, -1))
                {
                    if (j <= l)
                        luaL_error(L, "invalid order function for sorting");
                    lua_pop(L, 1);
                }
                if (j < i)
                {
                    lua_pop(L, 3);
                    break;
                }
                Set2(i, j);
            }
            lua_rawgeti(L, 1, u - 1);
            lua_rawgeti(L, 1, i);
            Set2(u - 1, i);
            // The smaller part is sorted by a call, the larger one by the loop.
            if (i - l < u - i)
            {
                j = l;
                i = i - 1;
                l = i + 2;
            }
            else
            {
                j = i + 1;
                i = u;
                u = j - 2;
            }
            Sort(j, i, depth);
        }
    }
};

// Twice the number of bits of n: quicksort nests about half as deep on any table that is not crafted.
int DepthFor(int n)
{
    int bits = 0;
    for (unsigned v = n > 0 ? unsigned(n) : 0u; v; v >>= 1)
        ++bits;
    return 2 * bits;
}

} // namespace

int SortTable(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int n = luaL_len(L, 1);
    luaL_checkstack(L, 40, "");
    if (!lua_isnoneornil(L, 2))
        luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    Sorter sorter{L, 0};
    sorter.Sort(1, n, DepthFor(n));
    sorter.Settle();
    return 0;
}

} // namespace ZymCore
