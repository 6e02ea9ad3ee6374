// table.sort, table.insert and table.remove for scripts. The runtime's median-of-three quicksort,
// which a crafted table drives to a quadratic number of comparisons no hook sees, is bounded: every
// comparison is charged to the running script, and once a sort has made many times n log n
// comparisons what is left is sorted by heap sort. The runtime's insert and remove move as many
// elements as the length says, which __len may make billions.
#include "ALuaSort.h"

#include "ALuaPattern.h"

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ZymCore
{

namespace
{

// Steps made between two charges to the budget.
constexpr std::uint64_t ChargeEvery = 4096;
// A comparison of two strings costs one step for this many of the bytes it reads of both, so that a
// sort of strings that share long prefixes is charged for the time it reads them as instructions are
// (README.md has what reading them costs).
constexpr std::size_t BytesPerStep = 64;
// Past this many times n log2 n comparisons, a sort is one of a table crafted against the runtime's
// quicksort: every table that is not stays far below it (README.md has the counts).
constexpr std::uint64_t ComparisonsPerNLogN = 16;

// Everything one sort needs: the table at stack index 1, the order function or nil at 2. Trivially
// destructible: a Lua error leaves the frames that hold it.
struct Sorter
{
    lua_State* L;
    std::uint64_t steps;
    // Comparisons the quicksort may still make before heap sort takes over.
    std::uint64_t comparisonsLeft;
    // Whether an order function was given.
    bool ordered;

    // Whether the value at stack index a orders before the one at b, as the runtime asks it: by the
    // order function, else by '<' with its metamethods.
    bool Less(int a, int b)
    {
        if (comparisonsLeft)
            --comparisonsLeft;
        ++steps;
        if (!ordered && lua_type(L, a) == LUA_TSTRING && lua_type(L, b) == LUA_TSTRING)
        {
            const bool less = StringLess(a, b);
            if (steps >= ChargeEvery)
                Settle();
            return less;
        }
        if (steps >= ChargeEvery)
            Settle();
        if (ordered)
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

    // Whether the string at stack index a orders before the one at b as '<' orders them in a run,
    // byte by byte (the "C" collation), with a string before every longer one it begins. Reads each
    // up to the first byte where they differ, once, and charges what it read.
    bool StringLess(int a, int b)
    {
        std::size_t lengthA = 0, lengthB = 0;
        const char* textA = lua_tolstring(L, a, &lengthA);
        const char* textB = lua_tolstring(L, b, &lengthB);
        const std::size_t length = std::min(lengthA, lengthB);
        const std::size_t shared = SharedPrefix(textA, textB, length);
        steps += 2 * (shared + 1) / BytesPerStep;
        if (shared < length)
            return static_cast<unsigned char>(textA[shared]) < static_cast<unsigned char>(textB[shared]);
        return lengthA < lengthB;
    }

    // The bytes two texts of at least `length` bytes have in common from their start, up to `length`.
    static std::size_t SharedPrefix(const char* a, const char* b, std::size_t length)
    {
        constexpr std::size_t Block = 256;
        std::size_t shared = 0;
        while (length - shared >= Block && std::memcmp(a + shared, b + shared, Block) == 0)
            shared += Block;
        std::uint64_t wordA = 0, wordB = 0;
        while (length - shared >= sizeof wordA)
        {
            std::memcpy(&wordA, a + shared, sizeof wordA);
            std::memcpy(&wordB, b + shared, sizeof wordB);
            if (wordA != wordB)
                break;
            shared += sizeof wordA;
        }
        while (shared < length && a[shared] == b[shared])
            ++shared;
        return shared;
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

    // The runtime's quicksort of t[l..u], step for step, until the sort's comparisons run out.
    void Sort(int l, int u)
    {
        while (l < u)
        {
            if (comparisonsLeft == 0)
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
            Sort(j, i);
        }
    }
};

// The comparisons a sort of n elements makes by quicksort at most: many times n log2 n.
std::uint64_t ComparisonsFor(int n)
{
    std::uint64_t bits = 0;
    for (unsigned v = n > 0 ? unsigned(n) : 0u; v; v >>= 1)
        ++bits;
    return ComparisonsPerNLogN * std::uint64_t(n > 0 ? n : 0) * bits + 1;
}

// Counts moves of elements, charged to the running script a batch at a time.
struct Mover
{
    lua_State* L;
    std::uint64_t moves = 0;

    // t[to] = t[from], for the table at stack index 1.
    void Move(int from, int to)
    {
        lua_rawgeti(L, 1, from);
        lua_rawseti(L, 1, to);
        if (++moves >= ChargeEvery)
            Settle();
    }

    void Settle()
    {
        const std::uint64_t charged = moves;
        moves = 0;
        if (charged)
            ChargeScriptSteps(L, charged);
    }
};

// The runtime's length of the table argument, with its int arithmetic: a length one past the largest
// int wraps round as it does there.
int LengthOf(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    return luaL_len(L, 1);
}

int After(int n)
{
    return int(unsigned(n) + 1u);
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
    Sorter sorter{L, 0, ComparisonsFor(n), !lua_isnil(L, 2)};
    sorter.Sort(1, n);
    sorter.Settle();
    return 0;
}

int InsertIntoTable(lua_State* L)
{
    const int e = After(LengthOf(L)); // the first empty element
    int pos;
    switch (lua_gettop(L))
    {
    case 2:
        pos = e;
        break;
    case 3:
    {
        pos = luaL_checkint(L, 2);
        luaL_argcheck(L, 1 <= pos && pos <= e, 2, "position out of bounds");
        Mover mover{L};
        for (int i = e; i > pos; --i)
            mover.Move(i - 1, i);
        mover.Settle();
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments to " LUA_QL("insert"));
    }
    lua_rawseti(L, 1, pos);
    return 0;
}

int RemoveFromTable(lua_State* L)
{
    const int size = LengthOf(L);
    int pos = luaL_optint(L, 2, size);
    // As the runtime words it, naming the first argument.
    if (pos != size)
        luaL_argcheck(L, 1 <= pos && pos <= After(size), 1, "position out of bounds");
    lua_rawgeti(L, 1, pos);
    Mover mover{L};
    for (; pos < size; ++pos)
        mover.Move(pos + 1, pos);
    mover.Settle();
    lua_pushnil(L);
    lua_rawseti(L, 1, pos);
    return 1;
}

} // namespace ZymCore
