// What the parser's table of a function's constants may cost a load, read from the chunk ahead of it.
//
// The parser keeps each function's constants in a table, and a table regrows in one step that no
// limit reaches: every key is found again along the chain of its slot. Number keys can be chosen to
// spread over the slots while the table fills and to share one slot once it has regrown, and then
// that one step takes their number squared. ConstantScan follows the text as the parser's reader
// hands it over, a piece ahead of the parser, and tells how many steps along a chain the number
// constants read so far may cost the regrowths to come, so that the run's limits meet them before
// the parser takes the step.
//
// The numbers it counts are the ones the parser keys: it folds what the parser folds (an arithmetic
// operator between two numeric constants, a unary minus of one, a parenthesis holding one, `and` and
// `or` whose left side decides the value), computed as the parser computes them, so that a folded
// value is a known number like any other. Where it cannot follow the parser it keys every numeric
// constant it has read: it may count a number the parser does not key, never miss one it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZymCore
{

namespace LuaSandbox
{

class ConstantScan
{
public:
    // Asked before the scan holds `bytes` more; when it answers false the scan throws std::bad_alloc.
    using Afford = bool (*)(void* data, std::size_t bytes);

    ConstantScan();
    ~ConstantScan();
    ConstantScan(const ConstantScan&) = delete;
    ConstantScan& operator=(const ConstantScan&) = delete;

    void SetAfford(Afford afford, void* data)
    {
        m_Afford = afford;
        m_AffordData = data;
    }

    // A chunk of fewer bytes holds too few keys for the table to reach a size whose regrowth is
    // charged: its scan would find nothing to charge.
    static constexpr std::size_t FewestBytesCharged = std::size_t(1) << 13;

    // Reads the next piece of the chunk, which may end anywhere, inside a token too. Returns how many
    // chain steps the pieces read so far may cost at most, the regrowths of every size together. What
    // it keeps follows the distinct numbers read, not the chunk's size.
    std::uint64_t Feed(const char* text, std::size_t size);

    // The chunk has ended: what its last expression holds is counted too. Returns what Feed does.
    std::uint64_t Finish();

    // Of the steps Feed tells, those of the regrowths, each one step of the parser that no limit reaches;
    // the others are the parser's walks along chains as it inserts the numbers read, between pieces.
    std::uint64_t Regrowths() const;

    // The runtime's hash of a number key, as its tables take it before the modulo of their size:
    // the two 32-bit words of n + 1.0 added, made positive.
    static std::uint32_t NumberHash(double value);

    // A keyed mix of 64 bits: without the key, no one can choose values that collide in it.
    static std::uint64_t Mix(std::uint64_t bits, std::uint64_t key);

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
        Relation,            // '=', '<', '>' or '~' read: '=' may follow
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

    // What an expression is, as far as the parser's folding asks.
    enum class Kind
    {
        Other,   // none of those below: what Value{} is
        Number,  // a numeric constant of known value
        Unknown, // a numeric constant of a value not known (too long a numeral)
        Nil,
        True,
        False,
        String // a string constant: true as a condition
    };

    enum class Op
    {
        Add,
        Sub,
        Mul,
        Div,
        Mod,
        Pow,
        Concat,
        Compare,
        And,
        Or,
        Minus, // unary
        Not,   // unary
        Length // unary
    };

    // Trivial, so that the frames below cost a scan nothing until used; Value{} is Kind::Other.
    struct Value
    {
        Kind kind;
        double number;
    };

    // An operator waiting for its right operand, or an opening bracket.
    struct Frame
    {
        enum Type
        {
            Operator,
            Paren,  // a parenthesis around an expression
            Bracket // a call's arguments, an index, a table's constructor
        } type;
        Op op;
        Value left;
    };

    // The parser nests no deeper than some hundreds of levels, each frame one at least: past this
    // many the chunk is one it refuses.
    static constexpr std::size_t MostFrames = 256;
    struct Frames
    {
        bool empty() const { return count == 0; }
        std::size_t size() const { return count; }
        Frame& back() { return items[count - 1]; }
        void push_back(const Frame& frame) { items[count++] = frame; }
        void pop_back() { --count; }
        void clear() { count = 0; }
        const Frame* begin() const { return items; }
        const Frame* end() const { return items + count; }

        Frame items[MostFrames];
        std::size_t count = 0;
    };

    void Step(char c);
    void StepCode(char c); // as Step reads a byte of code
    std::size_t ReadNumeral(const char* text, std::size_t size, std::size_t from);
    // A token held for the byte after it ('.', '-', a relation, '..', '[') ends before `c`, which it
    // does not take: the state is code again. False, and nothing done, for another state or a byte it takes.
    bool EndHeld(char c);
    // A name of `length` bytes has ended; `name` holds its first bytes at least as far as a keyword's.
    void EndName(const char* name, std::size_t length);
    void EndNumber();

    // The parser's tokens, as far as folding asks.
    void Operand(Value value);
    void Binary(Op op);
    void Unary(Op op);
    void OpenBracket(char c);
    void CloseBracket(char c);
    void Separator();
    void Flush(); // a token the scan does not follow: every constant read so far is keyed
    void Reduce();
    void Key(const Value& value);
    bool FrameFull();

    void AddNumber(double value);
    void AddNumbers(); // those waiting
    static std::uint32_t HashOf(std::uint64_t bits);
    class NumberSet;
    struct Group;
    struct Size;
    Size& Index();
    void RoomFor(std::size_t more); // numbers
    // Adds the number of these bits, hash and group of the index unless it was read before: whether it
    // was not.
    bool Insert(std::uint64_t bits, std::uint32_t hash, std::uint32_t group);
    // Links the node (1 + its index) into the group's chain and counts it in the index; a group that
    // becomes crowded moves its chain into the crowded set. How many the group held before.
    std::uint32_t Join(Size& index, Group& group, std::uint32_t node);
    Size NewSize(int log2);         // with its groups, none counted
    void Link(Size& index);         // every number read into the index's chains and counts, in the order read
    bool Crowd(std::uint64_t bits); // into the set of the crowded groups' numbers: whether it was not there
    void CrowdChain(const Group& group);
    void OtherKey();
    void Track();
    void Reserve(std::size_t bytes);
    std::uint64_t Steps() const;

    Afford m_Afford = nullptr;
    void* m_AffordData = nullptr;

    State m_State = State::Code;
    char m_Quote = 0;
    char m_Newline = 0;
    char m_Relation = 0;
    int m_Level = 0;
    int m_Equals = 0;
    bool m_Comment = false;
    // The numeral read so far; one too long is no longer kept.
    char m_Number[208];
    std::size_t m_NumberLength = 0;
    bool m_Hex = false;
    bool m_HexPossible = false; // only the first digit, a zero, read
    bool m_NumberTooLong = false;
    // The name read so far, as far as a keyword's length.
    char m_Name[10];
    std::size_t m_NameLength = 0;

    // The expression read: operators waiting for their right side, and whether an operand is expected
    // next or `m_Current` is the operand read last.
    Frames m_Frames;
    bool m_ExpectOperand = true;
    Value m_Current{};

    // The numbers read and not yet added: added together, their reads of the groups below overlap.
    // Nothing that reads those or tracks a new size runs while a number waits; other keys are counted
    // meanwhile only while they and the numbers waiting track none.
    static constexpr std::size_t MostWaiting = 32;
    std::uint64_t m_Waiting[MostWaiting];
    std::size_t m_WaitingCount = 0;

    // The distinct numbers read, in the order read, each in the chain of its group in the index: the
    // largest size tracked, else a smaller one of its own. A number read again is in the same group, and
    // found along its chain, or in a set of their own where the group is crowded: each number costs a
    // read of its group, seldom more.
    struct Node
    {
        std::uint64_t bits;
        std::uint32_t hash;
        std::uint32_t next; // 1 + the node before it in its group's chain; 0 at the end
    };
    std::vector<Node> m_Nodes;
    // The numbers of the index's crowded groups, which hold several at least.
    std::unique_ptr<NumberSet> m_Crowded;
    std::size_t m_Numbers = 0;
    // Numbers whose value the scan does not know: they may fall in any slot, the worst one included.
    std::uint64_t m_Unknown = 0;
    // The steps along chains of the parser's inserts of the numbers read, at the size its table has then.
    std::uint64_t m_InsertSteps = 0;
    // Strings and names: each may be a key of the table, which makes it regrow to a larger size.
    std::uint64_t m_OtherKeys = 0;

    // For each size tracked, from the smallest whose regrowth could be long: the keys per group of
    // slots (each slot, or slots taken together past a number of groups, which only overcounts), the
    // pairs of keys that share a group, and the largest group. Only the largest size counts the numbers
    // read and keeps its groups; a smaller one keeps what it counted until the next size was tracked.
    struct Group
    {
        std::uint32_t count;
        std::uint32_t newest; // 1 + the newest node of the group; 0 for none
    };
    struct Size
    {
        // The slot's group of a key of this hash; the table takes the hash modulo 2^k - 1.
        std::uint32_t Group(std::uint32_t hash) const;
        // Counts one more key in the group: how many it held before.
        std::uint32_t Count(ConstantScan::Group& group);

        int log2 = 0;
        std::uint32_t modulus = 0;
        std::vector<ConstantScan::Group> groups;
        std::uint64_t pairs = 0;
        std::uint32_t largest = 0;
    };
    std::vector<Size> m_Sizes;
    // Before a size is tracked, the index; what it counts is charged only once the first tracked size,
    // of the same groups, takes it as it is.
    Size m_Early;
    // No size is tracked anew while the keys are no more than this.
    std::uint64_t m_TrackFrom = 0;
};

} // namespace LuaSandbox

} // namespace ZymCore
