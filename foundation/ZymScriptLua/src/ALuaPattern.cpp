// The pattern functions of the scripts' string library: Lua's pattern language matched by a
// backtracking matcher that charges its steps to the running script, so a run's limits reach it.
#include "ALuaPattern.h"

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <ctype.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZymCore
{

namespace
{

constexpr char Escape = '%';
constexpr const char* Specials = "^$*+?.([%-";
// Nesting of the matcher's own calls, as the runtime's matcher bounds it.
constexpr int MaxDepth = 200;
constexpr int MaxCaptures = 32; // as many as the runtime allows
constexpr std::ptrdiff_t CaptureUnfinished = -1;
constexpr std::ptrdiff_t CapturePosition = -2;
// Steps matched between two charges to the budget.
constexpr std::uint64_t ChargeEvery = 4096;
// Bytes scanned, copied or compared that count as one step, and the most scanned in one go between two
// steps: a step's work is charged whatever its size, and a long scan asks the budget as it goes.
constexpr std::size_t BytesPerStep = 64;
constexpr std::size_t ScanPiece = std::size_t(1) << 16;
// A character set longer than this, brackets included, is compiled once into a table of its 256
// characters; one this short is read at every step. Each match keeps the last few it compiled.
constexpr std::ptrdiff_t CompiledSetLength = 32;
constexpr int CompiledSets = 4;

// The characters of one compiled set.
struct CompiledSet
{
    const char* begin; // at '['; null for a free slot
    const char* end;   // past the closing ']'
    std::uint64_t bits[4];

    bool Has(int c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    void Add(int c) { bits[c >> 6] |= std::uint64_t(1) << (c & 63); }
    void AddRange(int first, int last)
    {
        for (int word = first >> 6; word <= last >> 6; ++word)
        {
            const int low = std::max(first, word * 64) - word * 64;
            const int high = std::min(last, word * 64 + 63) - word * 64;
            const std::uint64_t upto = high == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (high + 1)) - 1;
            bits[word] |= upto & ~((std::uint64_t(1) << low) - 1);
        }
    }
};

// Everything one match needs. Trivially destructible: a Lua error leaves the frames that hold it.
struct Matcher
{
    lua_State* L;
    const char* sourceBegin;
    const char* sourceEnd;
    const char* patternEnd;
    int depth;
    int level;
    std::uint64_t steps;
    struct
    {
        const char* begin;
        std::ptrdiff_t length;
    } capture[MaxCaptures];
    CompiledSet sets[CompiledSets];
    int nextSet;

    void Start(lua_State* state, const char* s, std::size_t ls, const char* p, std::size_t lp)
    {
        L = state;
        sourceBegin = s;
        sourceEnd = s + ls;
        patternEnd = p + lp;
        steps = 0;
        for (CompiledSet& set : sets)
            set.begin = nullptr;
        nextSet = 0;
        Reset();
    }

    void Reset()
    {
        level = 0;
        depth = MaxDepth;
    }

    void Step(std::uint64_t count = 1)
    {
        steps += count;
        if (steps >= ChargeEvery)
        {
            const std::uint64_t charged = steps;
            steps = 0;
            ChargeScriptSteps(L, charged);
        }
    }

    // Charges the scan of `bytes` bytes.
    void Scanned(std::size_t bytes) { Step(bytes / BytesPerStep); }

    // The compiled set that begins at `p`; null when none is kept.
    const CompiledSet* FindSet(const char* p) const
    {
        for (const CompiledSet& set : sets)
            if (set.begin == p)
                return &set;
        return nullptr;
    }

    // What is left uncharged when a function returns.
    void Settle()
    {
        if (steps)
            ChargeScriptSteps(L, steps);
        steps = 0;
    }
};

bool ClassMatches(int c, int cl)
{
    // The class letters are ASCII: `cl | 0x20` lowers a capital one and makes no other byte a small
    // letter. The classes are the C library's of the thread's locale, read from its table at once: its
    // functions, called one by one, made a pattern of classes cost a tenth more than the runtime's.
    unsigned short mask;
    switch (cl | 0x20)
    {
    case 'a':
        mask = _ISalpha;
        break;
    case 'c':
        mask = _IScntrl;
        break;
    case 'd':
        mask = _ISdigit;
        break;
    case 'g':
        mask = _ISgraph;
        break;
    case 'l':
        mask = _ISlower;
        break;
    case 'p':
        mask = _ISpunct;
        break;
    case 's':
        mask = _ISspace;
        break;
    case 'u':
        mask = _ISupper;
        break;
    case 'w':
        mask = _ISalnum;
        break;
    case 'x':
        mask = _ISxdigit;
        break;
    case 'z':
        mask = 0;
        break;
    default:
        return cl == c;
    }
    const bool result = mask ? ((*__ctype_b_loc())[c] & mask) != 0 : c == 0;
    return cl >= 'A' && cl <= 'Z' ? !result : result;
}

// `p` at '[', `last` at the closing ']'.
bool SetMatches(int c, const char* p, const char* last)
{
    bool found = true;
    if (*(p + 1) == '^')
    {
        found = false;
        ++p;
    }
    while (++p < last)
    {
        if (*p == Escape)
        {
            ++p;
            if (ClassMatches(c, static_cast<unsigned char>(*p)))
                return found;
        }
        else if (*(p + 1) == '-' && p + 2 < last)
        {
            p += 2;
            if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p))
                return found;
        }
        else if (static_cast<unsigned char>(*p) == c)
            return found;
    }
    return !found;
}

// Compiles the set from `p` at '[' to `ep` past its ']' into a slot of the match, charged by its length
// as it goes; SetMatches's reading of the set, for every character at once.
const CompiledSet& CompileSet(Matcher& m, const char* p, const char* ep)
{
    CompiledSet& set = m.sets[m.nextSet];
    m.nextSet = (m.nextSet + 1) % CompiledSets;
    set.begin = nullptr; // a stop while compiling leaves no half-made set
    for (std::uint64_t& word : set.bits)
        word = 0;
    const char* const first = p;
    const char* const last = ep - 1;
    const bool negated = *(p + 1) == '^';
    if (negated)
        ++p;
    std::uint64_t classesAdded[4] = {0, 0, 0, 0};
    const char* charged = p;
    while (++p < last)
    {
        if (p - charged >= std::ptrdiff_t(ScanPiece))
        {
            m.Scanned(std::size_t(p - charged));
            charged = p;
        }
        if (*p == Escape)
        {
            ++p;
            const int cl = static_cast<unsigned char>(*p);
            if ((classesAdded[cl >> 6] >> (cl & 63)) & 1)
                continue;
            classesAdded[cl >> 6] |= std::uint64_t(1) << (cl & 63);
            for (int c = 0; c < 256; ++c)
                if (ClassMatches(c, cl))
                    set.Add(c);
        }
        else if (*(p + 1) == '-' && p + 2 < last)
        {
            p += 2;
            const int low = static_cast<unsigned char>(*(p - 2));
            const int high = static_cast<unsigned char>(*p);
            if (low <= high)
                set.AddRange(low, high);
        }
        else
            set.Add(static_cast<unsigned char>(*p));
    }
    m.Scanned(std::size_t(last - charged));
    if (negated)
        for (std::uint64_t& word : set.bits)
            word = ~word;
    set.begin = first;
    set.end = ep;
    return set;
}

// The end of the single-character class at `p`. A long set is read once: its end and its characters
// are kept (CompileSet), and the scan for its end is charged by its length.
const char* ClassEnd(Matcher& m, const char* p)
{
    const char* const first = p;
    switch (*p++)
    {
    case Escape:
        if (p == m.patternEnd)
            luaL_error(m.L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
    {
        if (const CompiledSet* set = m.FindSet(first))
            return set->end;
        if (*p == '^')
            ++p;
        const char* charged = first;
        do
        {
            if (p == m.patternEnd)
                luaL_error(m.L, "malformed pattern (missing ']')");
            if (*(p++) == Escape && p < m.patternEnd)
                ++p;
            if (p - charged >= std::ptrdiff_t(ScanPiece))
            {
                m.Scanned(std::size_t(p - charged));
                charged = p;
            }
        } while (*p != ']');
        m.Scanned(std::size_t(p - charged));
        if (p + 1 - first > CompiledSetLength)
            CompileSet(m, first, p + 1);
        return p + 1;
    }
    default:
        return p;
    }
}

// Whether the set from `p` at '[' to `ep` past its ']' holds the character c.
bool InSet(Matcher& m, int c, const char* p, const char* ep)
{
    if (ep - p <= CompiledSetLength)
        return SetMatches(c, p, ep - 1);
    const CompiledSet* set = m.FindSet(p);
    return (set ? *set : CompileSet(m, p, ep)).Has(c);
}

bool SingleMatches(Matcher& m, const char* s, const char* p, const char* ep)
{
    if (s >= m.sourceEnd)
        return false;
    const int c = static_cast<unsigned char>(*s);
    switch (*p)
    {
    case '.':
        return true;
    case Escape:
        return ClassMatches(c, static_cast<unsigned char>(*(p + 1)));
    case '[':
        return InSet(m, c, p, ep);
    default:
        return static_cast<unsigned char>(*p) == c;
    }
}

// Whether the n bytes at a and b are the same, compared a piece at a time and charged by their number.
bool SameBytes(Matcher& m, const char* a, const char* b, std::size_t n)
{
    for (std::size_t done = 0; done < n;)
    {
        const std::size_t piece = std::min(n - done, ScanPiece);
        if (std::memcmp(a + done, b + done, piece) != 0)
            return false;
        done += piece;
        m.Scanned(piece);
    }
    return true;
}

const char* Match(Matcher& m, const char* s, const char* p);

const char* MatchBalance(Matcher& m, const char* s, const char* p)
{
    if (p >= m.patternEnd - 1)
        luaL_error(m.L, "malformed pattern (missing arguments to '%%b')");
    if (s >= m.sourceEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int count = 1;
    while (++s < m.sourceEnd)
    {
        m.Step();
        if (*s == close)
        {
            if (--count == 0)
                return s + 1;
        }
        else if (*s == open)
            ++count;
    }
    return nullptr;
}

const char* MaxExpand(Matcher& m, const char* s, const char* p, const char* ep)
{
    std::ptrdiff_t i = 0;
    while (SingleMatches(m, s + i, p, ep))
    {
        ++i;
        m.Step();
    }
    while (i >= 0)
    {
        m.Step();
        if (const char* result = Match(m, s + i, ep + 1))
            return result;
        --i;
    }
    return nullptr;
}

const char* MinExpand(Matcher& m, const char* s, const char* p, const char* ep)
{
    for (;;)
    {
        m.Step();
        if (const char* result = Match(m, s, ep + 1))
            return result;
        if (!SingleMatches(m, s, p, ep))
            return nullptr;
        ++s;
    }
}

const char* StartCapture(Matcher& m, const char* s, const char* p, std::ptrdiff_t what)
{
    if (m.level >= MaxCaptures)
        luaL_error(m.L, "too many captures");
    m.capture[m.level].begin = s;
    m.capture[m.level].length = what;
    ++m.level;
    const char* result = Match(m, s, p);
    if (!result)
        --m.level;
    return result;
}

int CaptureToClose(Matcher& m)
{
    for (int level = m.level - 1; level >= 0; --level)
        if (m.capture[level].length == CaptureUnfinished)
            return level;
    return luaL_error(m.L, "invalid pattern capture");
}

const char* EndCapture(Matcher& m, const char* s, const char* p)
{
    const int l = CaptureToClose(m);
    m.capture[l].length = s - m.capture[l].begin;
    const char* result = Match(m, s, p);
    if (!result)
        m.capture[l].length = CaptureUnfinished;
    return result;
}

int CheckCapture(Matcher& m, int l)
{
    l -= '1';
    if (l < 0 || l >= m.level || m.capture[l].length == CaptureUnfinished)
        return luaL_error(m.L, "invalid capture index %%%d", l + 1);
    return l;
}

// A back-reference to a position capture matches nothing, as in the runtime, where the position's
// mark reads as a length no text has.
const char* MatchCapture(Matcher& m, const char* s, int l)
{
    l = CheckCapture(m, l);
    if (m.capture[l].length == CapturePosition)
        return nullptr;
    const std::size_t length = std::size_t(m.capture[l].length);
    if (std::size_t(m.sourceEnd - s) < length)
        return nullptr;
    m.Step();
    return SameBytes(m, m.capture[l].begin, s, length) ? s + length : nullptr;
}

const char* Match(Matcher& m, const char* s, const char* p)
{
    if (m.depth-- == 0)
        luaL_error(m.L, "pattern too complex");
    m.Step();
    for (;;)
    {
        if (p == m.patternEnd)
            break;
        bool next = false; // true: continue with the updated s and p
        switch (*p)
        {
        case '(':
            s = *(p + 1) == ')' ? StartCapture(m, s, p + 2, CapturePosition)
                                : StartCapture(m, s, p + 1, CaptureUnfinished);
            break;
        case ')':
            s = EndCapture(m, s, p + 1);
            break;
        case '$':
            if (p + 1 == m.patternEnd)
            {
                s = s == m.sourceEnd ? s : nullptr;
                break;
            }
            goto single;
        case Escape:
            switch (*(p + 1))
            {
            case 'b':
                s = MatchBalance(m, s, p + 2);
                if (s)
                {
                    p += 4;
                    next = true;
                }
                break;
            case 'f':
            {
                p += 2;
                if (*p != '[')
                    luaL_error(m.L, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(m, p);
                const int previous = s == m.sourceBegin ? 0 : static_cast<unsigned char>(*(s - 1));
                const int current = s < m.sourceEnd ? static_cast<unsigned char>(*s) : 0;
                if (!InSet(m, previous, p, ep) && InSet(m, current, p, ep))
                {
                    p = ep;
                    next = true;
                }
                else
                    s = nullptr;
                break;
            }
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                s = MatchCapture(m, s, static_cast<unsigned char>(*(p + 1)));
                if (s)
                {
                    p += 2;
                    next = true;
                }
                break;
            default:
                goto single;
            }
            break;
        default:
        single:
        {
            const char* ep = ClassEnd(m, p);
            if (!SingleMatches(m, s, p, ep))
            {
                if (*ep == '*' || *ep == '?' || *ep == '-')
                {
                    p = ep + 1;
                    next = true;
                }
                else
                    s = nullptr;
                break;
            }
            switch (*ep)
            {
            case '?':
            {
                const char* result = Match(m, s + 1, ep + 1);
                if (result)
                    s = result;
                else
                {
                    p = ep + 1;
                    next = true;
                }
                break;
            }
            case '+':
                s = MaxExpand(m, s + 1, p, ep);
                break;
            case '*':
                s = MaxExpand(m, s, p, ep);
                break;
            case '-':
                s = MinExpand(m, s, p, ep);
                break;
            default:
                ++s;
                p = ep;
                next = true;
                break;
            }
            break;
        }
        }
        if (!next)
            break;
        m.Step();
    }
    ++m.depth;
    return s;
}

void PushCapture(Matcher& m, int i, const char* s, const char* e)
{
    if (i >= m.level)
    {
        if (i == 0)
            lua_pushlstring(m.L, s, std::size_t(e - s));
        else
            luaL_error(m.L, "invalid capture index");
        return;
    }
    const std::ptrdiff_t length = m.capture[i].length;
    if (length == CaptureUnfinished)
        luaL_error(m.L, "unfinished capture");
    if (length == CapturePosition)
        lua_pushinteger(m.L, m.capture[i].begin - m.sourceBegin + 1);
    else
        lua_pushlstring(m.L, m.capture[i].begin, std::size_t(length));
}

int PushCaptures(Matcher& m, const char* s, const char* e)
{
    const int count = (m.level == 0 && s) ? 1 : m.level;
    luaL_checkstack(m.L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushCapture(m, i, s, e);
    return count;
}

std::size_t StartIndex(lua_Integer position, std::size_t length)
{
    if (position >= 0)
        return std::size_t(position);
    if (std::size_t(0) - std::size_t(position) > length)
        return 0;
    return length - (std::size_t(0) - std::size_t(position)) + 1;
}

// Whether the pattern holds a special character anywhere, embedded zeros included; charged by its
// length.
bool HasSpecials(Matcher& m, const char* p, std::size_t length)
{
    bool special[256] = {};
    for (const char* c = Specials; *c; ++c)
        special[static_cast<unsigned char>(*c)] = true;
    for (std::size_t done = 0; done < length;)
    {
        const std::size_t piece = std::min(length - done, ScanPiece);
        for (std::size_t i = done; i < done + piece; ++i)
            if (special[static_cast<unsigned char>(p[i])])
                return true;
        done += piece;
        m.Scanned(piece);
    }
    return false;
}

// A plain search, charged by the candidate positions it tries and the bytes it reads.
const char* FindPlain(Matcher& m, const char* s, std::size_t ls, const char* p, std::size_t lp)
{
    if (lp == 0)
        return s;
    if (lp > ls)
        return nullptr;
    const char* end = s + (ls - lp) + 1;
    while (s < end)
    {
        const std::size_t window = std::min(std::size_t(end - s), ScanPiece);
        const char* first = static_cast<const char*>(std::memchr(s, *p, window));
        if (!first)
        {
            m.Scanned(window);
            s += window;
            continue;
        }
        m.Step(1);
        m.Scanned(std::size_t(first - s));
        if (SameBytes(m, first + 1, p + 1, lp - 1))
            return first;
        s = first + 1;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find)
{
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    std::size_t init = StartIndex(luaL_optinteger(L, 3, 1), ls);
    if (init < 1)
        init = 1;
    else if (init > ls + 1)
    {
        lua_pushnil(L);
        return 1;
    }
    Matcher m;
    m.Start(L, s, ls, p, lp);
    if (find && (lua_toboolean(L, 4) || !HasSpecials(m, p, lp)))
    {
        const char* found = FindPlain(m, s + init - 1, ls - init + 1, p, lp);
        m.Settle();
        if (found)
        {
            lua_pushinteger(L, found - s + 1);
            lua_pushinteger(L, lua_Integer(found - s + lp));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    const bool anchor = *p == '^';
    if (anchor)
    {
        ++p;
        --lp;
    }
    const char* s1 = s + init - 1;
    do
    {
        m.Reset();
        if (const char* e = Match(m, s1, p))
        {
            m.Settle();
            if (find)
            {
                lua_pushinteger(L, s1 - s + 1);
                lua_pushinteger(L, e - s);
                return PushCaptures(m, nullptr, nullptr) + 2;
            }
            return PushCaptures(m, s1, e);
        }
    } while (s1++ < m.sourceEnd && !anchor);
    m.Settle();
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L)
{
    return FindOrMatch(L, true);
}

int MatchString(lua_State* L)
{
    return FindOrMatch(L, false);
}

int GmatchNext(lua_State* L)
{
    std::size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    Matcher m;
    m.Start(L, s, ls, p, lp);
    for (const char* src = s + std::size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= m.sourceEnd; ++src)
    {
        m.Reset();
        if (const char* e = Match(m, src, p))
        {
            m.Settle();
            lua_Integer next = e - s;
            if (e == src)
                ++next; // an empty match moves on by one
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(m, src, e);
        }
    }
    m.Settle();
    return 0;
}

int Gmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &GmatchNext, 3);
    return 1;
}

// The replacement text for the match from s to e. Read anew at every match, as the runtime reads it,
// and charged by what it reads and adds: its runs of plain text, each escape and each capture it copies.
void AddString(Matcher& m, luaL_Buffer& b, const char* s, const char* e)
{
    std::size_t l = 0;
    const char* text = lua_tolstring(m.L, 3, &l);
    const char* const end = text + l;
    while (text < end)
    {
        const std::size_t window = std::min(std::size_t(end - text), ScanPiece);
        const char* escape = static_cast<const char*>(std::memchr(text, Escape, window));
        const char* plain = escape ? escape : text + window;
        luaL_addlstring(&b, text, std::size_t(plain - text));
        m.Scanned(std::size_t(plain - text));
        text = plain;
        if (!escape)
            continue;
        m.Step();
        // The text ends in a zero the runtime puts after every string.
        const char c = *++text;
        ++text;
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            if (c != Escape)
                luaL_error(m.L, "invalid use of '%c' in replacement string", Escape);
            luaL_addchar(&b, c);
        }
        else if (c == '0')
        {
            luaL_addlstring(&b, s, std::size_t(e - s));
            m.Scanned(std::size_t(e - s));
        }
        else
        {
            PushCapture(m, c - '1', s, e);
            m.Scanned(lua_rawlen(m.L, -1));
            luaL_addvalue(&b);
        }
    }
}

void AddValue(Matcher& m, luaL_Buffer& b, const char* s, const char* e, int kind)
{
    lua_State* L = m.L;
    switch (kind)
    {
    case LUA_TFUNCTION:
    {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(m, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        PushCapture(m, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        AddString(m, b, s, e);
        return;
    }
    if (!lua_toboolean(L, -1))
    {
        lua_pop(L, 1);
        lua_pushlstring(L, s, std::size_t(e - s));
    }
    else if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(&b);
}

// The most replacements gsub may make, read as the runtime reads it: the count truncated to an
// integer and taken as an unsigned size, so that a negative count, NaN and one of 2^63 or more mean
// no limit.
std::size_t MostReplacements(lua_State* L, int index, std::size_t otherwise)
{
    if (lua_isnoneornil(L, index))
        return otherwise;
    const lua_Number count = std::trunc(luaL_checknumber(L, index));
    if (!(count >= 0) || count >= 9223372036854775808.0)
        return SIZE_MAX;
    return std::size_t(count);
}

int Gsub(lua_State* L)
{
    std::size_t ls = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int kind = lua_type(L, 3);
    const std::size_t most = MostReplacements(L, 4, ls + 1);
    luaL_argcheck(L,
                  kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchor = *p == '^';
    if (anchor)
    {
        ++p;
        --lp;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    Matcher m;
    m.Start(L, src, ls, p, lp);
    std::size_t n = 0;
    while (n < most)
    {
        m.Reset();
        const char* e = Match(m, src, p);
        if (e)
        {
            ++n;
            AddValue(m, b, src, e, kind);
        }
        if (e && e > src)
            src = e;
        else if (src < m.sourceEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    m.Settle();
    luaL_addlstring(&b, src, std::size_t(m.sourceEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, lua_Integer(n));
    return 2;
}

} // namespace

void OpenBoundedPatterns(lua_State* L, int stringTable)
{
    const luaL_Reg functions[] = {
        {"find", &Find}, {"match", &MatchString}, {"gmatch", &Gmatch}, {"gsub", &Gsub}};
    for (const luaL_Reg& function : functions)
    {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, stringTable, function.name);
    }
}

} // namespace ZymCore
