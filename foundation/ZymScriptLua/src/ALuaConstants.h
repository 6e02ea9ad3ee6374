// What the parser's table of a function's constants may cost a load, read from the chunk ahead of it.
//
// The parser keeps each function's constants in a table, and a table regrows in one step that no
// limit reaches: every key is found again along the chain of its slot. Number keys can be chosen to
// spread over the slots while the table fills and to share one slot once it has regrown, and then
// that one step takes their number squared. ConstantScan follows the text as the parser's reader
// hands it over, a piece ahead of the parser, and tells how many steps along a chain the number
// constants read so far may cost the regrowths to come, so that the run's limits meet them before
// the parser takes the step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace ZymCore
{

namespace LuaSandbox
{

// A hash of a number's bits, keyed by the seed.
struct SeededHash
{
    std::uint64_t seed = 0;
    std::size_t operator()(std::uint64_t bits) const;
};

class ConstantScan
{
public:
    // Reads the next piece of the chunk, which may end anywhere, inside a token too. Returns how many
    // chain steps the pieces read so far may cost at most, the regrowths of every size together.
    std::uint64_t Feed(const char* text, std::size_t size);

    // On a scan that has read nothing: reads a whole chunk at once, what Feed would read piece by piece, and
    // returns what Feed would for its last piece: it looks at the numbers only once they are all read, in
    // order, which costs a fraction of looking at each as it comes.
    std::uint64_t ReadAll(const char* text, std::size_t size);

    // The runtime's hash of a number key, as its tables take it before the modulo of their size:
    // the two 32-bit words of n + 1.0 added, made positive.
    static std::uint32_t NumberHash(double value);

private:
    enum class State
    {
        Code,
        Name,
        Number,
        NumberAfterExponent, // a sign may follow
        NumberDigit,         // then a digit or a point, whatever it is
        Dot,                 // '.' read: a number, '..' or '.'
        TwoDots,             // '..' read: '...' or '..'
        Dash,                // '-' read: a comment or the operator
        CommentStart,        // '--' read
        ShortComment,
        Open,      // '[' and '=' read
        Long,      // inside a long string or comment
        LongClose, // ']' and '=' read inside one
        Quoted,
        Escape,         // '\' read inside a quoted string
        EscapedNewline, // '\' and a line end read: the other line end may follow
        SkipSpace       // '\z' read
    };

    // What came last among the tokens that decide whether the parser folds a number it reads.
    enum class Last
    {
        Number,
        CloseParen,
        Other
    };

    void Step(char c);
    void EndNumber();
    void Token(Last kind);
    void Operator(char op);
    void AddNumber(double value);
    void AddHash(std::uint32_t hash);
    void OtherKey();
    void Track();
    void Settle();
    std::uint64_t Steps() const;
    static std::uint64_t Seed();

    State m_State = State::Code;
    char m_Quote = 0;
    char m_Newline = 0;
    int m_Level = 0;
    int m_Equals = 0;
    bool m_Comment = false;
    std::string m_Number;
    bool m_Hex = false;
    bool m_HexPossible = false; // only the first digit, a zero, read
    bool m_NumberTooLong = false;

    Last m_Last = Last::Other;
    // An arithmetic operator follows a number or a closing parenthesis: the next number may be folded
    // with what came before into a value the text does not show.
    bool m_FoldPending = false;
    // A minus came before the next number: the parser folds it into the number's negation.
    bool m_Negated = false;

    // ReadAll: the bits of the numbers read, repeats among them, until Settle.
    bool m_Deferred = false;
    std::vector<std::uint64_t> m_Values;
    // Feed: the bits of the distinct numbers read, by a hash seeded afresh for each scan that reads a
    // number, so that no chunk can choose numbers that collide in it.
    using Seen = std::unordered_set<std::uint64_t, SeededHash>;
    Seen m_Seen;
    // How many distinct numbers were read, and their hashes, in the order read.
    std::size_t m_SeenCount = 0;
    std::vector<std::uint32_t> m_Hashes;
    // Numbers whose value the scan does not know (folded, or too long a numeral): they may fall in any
    // slot, the worst one included.
    std::uint64_t m_Unknown = 0;
    // Strings and names: each may be a key of the table, which makes it regrow to a larger size.
    std::uint64_t m_OtherKeys = 0;

    // For each size tracked, from the smallest whose regrowth could be long: the keys per group of
    // slots (each slot, or slots taken together past a number of groups, which only overcounts), the
    // pairs of keys that share a group, and the largest group.
    struct Size
    {
        // The slot's group of a key of this hash; the table takes the hash modulo 2^k - 1.
        std::uint32_t Group(std::uint32_t hash) const;

        int log2 = 0;
        std::uint32_t modulus = 0;
        std::vector<std::uint32_t> groups;
        std::uint64_t pairs = 0;
        std::uint32_t largest = 0;
    };
    std::vector<Size> m_Sizes;
};

} // namespace LuaSandbox

} // namespace ZymCore
