// The scan of a chunk's number constants ahead of the parser. The lexer follows the runtime's own:
// where the two could part, the parser has met a malformed token and ends the load there.
#include "ALuaConstants.h"

#include "ALuaBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace ZymCore
{

namespace LuaSandbox
{

namespace
{

// Regrowths to a size below this reinsert at most half as many keys: the longest takes a few
// milliseconds, and the reader's next piece asks the limits after it.
constexpr int FirstTrackedLog2 = 14;
// A size's slots are counted in at most this many groups; past it, slots share a group, which can
// only count more pairs than share a slot.
constexpr std::uint32_t MostGroups = std::uint32_t(1) << 20;
// A numeral longer than this is taken as a number of unknown value.
constexpr std::size_t LongestNumeral = 200;

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal numeral of at most 15 digits with no exponent: its digits as a whole number and a power
// of ten are both exact, so one division rounds as the C library's conversion does.
bool ShortDecimal(const std::string& numeral, double& value)
{
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const char c : numeral)
    {
        if (c == '.')
        {
            if (decimals >= 0)
                return false;
            decimals = 0;
            continue;
        }
        if (!IsDigit(c) || ++count > 15)
            return false;
        digits = digits * 10 + std::uint64_t(c - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (count == 0)
        return false;
    value = decimals > 0 ? double(digits) / powers[decimals] : double(digits);
    return true;
}

// x modulo 2^k - 1, by its k-bit digits.
std::uint32_t ModuloMersenne(std::uint32_t x, int k, std::uint32_t modulus)
{
    std::uint64_t r = (x & modulus) + (std::uint64_t(x) >> k);
    r = (r & modulus) + (r >> k);
    return std::uint32_t(r >= modulus ? r - modulus : r);
}

// Sorts by an 11-bit digit at a time, lowest first.
void RadixSort(std::vector<std::uint64_t>& values)
{
    std::vector<std::uint64_t> spare(values.size());
    for (int shift = 0; shift < 64; shift += 11)
    {
        std::size_t counts[2049] = {};
        for (const std::uint64_t v : values)
            ++counts[((v >> shift) & 2047) + 1];
        for (int i = 1; i < 2049; ++i)
            counts[i] += counts[i - 1];
        for (const std::uint64_t v : values)
            spare[counts[(v >> shift) & 2047]++] = v;
        values.swap(spare);
    }
}

locale_t ClassicNumbers()
{
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return classic;
}

} // namespace

std::size_t SeededHash::operator()(std::uint64_t bits) const
{
    // One step of a generator seeded with the bits and the seed mixes them as a keyed hash.
    ALuaRandom mix;
    mix.Seed(bits ^ seed);
    return std::size_t(mix.Next());
}

std::uint64_t ConstantScan::Seed()
{
    ALuaRandom random;
    random.Reseed();
    return random.Next();
}

std::uint32_t ConstantScan::NumberHash(double value)
{
    const double shifted = value + 1.0;
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    const std::uint32_t sum = std::uint32_t(bits) + std::uint32_t(bits >> 32);
    // As a signed int made positive; the most negative one becomes 0.
    if (sum & 0x80000000u)
        return sum == 0x80000000u ? 0 : 0u - sum;
    return sum;
}

std::uint64_t ConstantScan::Feed(const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        Step(text[i]);
    return Steps();
}

std::uint64_t ConstantScan::ReadAll(const char* text, std::size_t size)
{
    m_Deferred = true;
    for (std::size_t i = 0; i < size; ++i)
        Step(text[i]);
    m_Deferred = false;
    Settle();
    return Steps();
}

void ConstantScan::Settle()
{
    RadixSort(m_Values);
    m_Values.erase(std::unique(m_Values.begin(), m_Values.end()), m_Values.end());
    m_Hashes.reserve(m_Hashes.size() + m_Values.size());
    for (const std::uint64_t bits : m_Values)
    {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        m_Hashes.push_back(NumberHash(value));
    }
    m_SeenCount += m_Values.size();
    std::vector<std::uint64_t>().swap(m_Values);
    Track();
}

void ConstantScan::Step(char c)
{
    switch (m_State)
    {
    case State::Code:
        if (IsNameStart(c))
        {
            m_State = State::Name;
            OtherKey();
            Token(Last::Other);
        }
        else if (IsDigit(c))
        {
            m_State = State::Number;
            m_Number.assign(1, c);
            m_Hex = false;
            m_HexPossible = c == '0';
            m_NumberTooLong = false;
        }
        else if (c == '.')
            m_State = State::Dot;
        else if (c == '-')
            m_State = State::Dash;
        else if (c == '[')
        {
            m_State = State::Open;
            m_Equals = 0;
            m_Comment = false;
        }
        else if (c == '"' || c == '\'')
        {
            m_State = State::Quoted;
            m_Quote = c;
        }
        else if (c == '+' || c == '*' || c == '/' || c == '%' || c == '^')
            Operator(c);
        else if (c == '(')
            m_Last = Last::Other; // a prefix: what it opens may still be folded
        else if (c == ')')
            Token(Last::CloseParen);
        else if (!IsSpace(c))
            Token(Last::Other);
        break;
    case State::Name:
        if (!IsNameStart(c) && !IsDigit(c))
        {
            m_State = State::Code;
            Step(c);
        }
        break;
    case State::Number:
    {
        const bool hexPossible = m_HexPossible;
        m_HexPossible = false;
        // A hexadecimal numeral begins "0x"; its exponent is 'p', a decimal one's 'e'.
        if (hexPossible && (c == 'x' || c == 'X'))
        {
            m_Hex = true;
            m_Number += c;
        }
        else if (m_Hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E'))
        {
            m_Number += c;
            m_State = State::NumberAfterExponent;
        }
        else if (IsHexDigit(c) || c == '.')
            m_Number += c;
        else
        {
            EndNumber();
            m_State = State::Code;
            Step(c);
            return;
        }
        if (m_Number.size() > LongestNumeral)
        {
            m_NumberTooLong = true;
            m_Number.resize(1);
        }
        break;
    }
    case State::NumberAfterExponent:
        // A sign may follow the exponent's letter.
        m_State = State::NumberDigit;
        if (c == '+' || c == '-')
            m_Number += c;
        else
            Step(c);
        break;
    case State::NumberDigit:
        // After the exponent, a digit or a point is taken as one whatever it is; else the numeral ends.
        if (IsHexDigit(c) || c == '.')
        {
            m_State = State::Number;
            if (!m_NumberTooLong)
                m_Number += c;
        }
        else
        {
            EndNumber();
            m_State = State::Code;
            Step(c);
        }
        break;
    case State::Dot:
        if (IsDigit(c))
        {
            m_State = State::Number;
            m_Number.assign(1, '.');
            m_Number += c;
            m_Hex = false;
            m_HexPossible = c == '0';
            m_NumberTooLong = false;
        }
        else if (c == '.')
            m_State = State::TwoDots;
        else
        {
            Token(Last::Other);
            m_State = State::Code;
            Step(c);
        }
        break;
    case State::TwoDots:
        Token(Last::Other);
        m_State = State::Code;
        if (c != '.')
            Step(c);
        break;
    case State::Dash:
        if (c == '-')
            m_State = State::CommentStart;
        else
        {
            Operator('-');
            m_State = State::Code;
            Step(c);
        }
        break;
    case State::CommentStart:
        if (c == '[')
        {
            m_State = State::Open;
            m_Equals = 0;
            m_Comment = true;
        }
        else
        {
            m_State = State::ShortComment;
            Step(c);
        }
        break;
    case State::ShortComment:
        if (c == '\n' || c == '\r')
            m_State = State::Code;
        break;
    case State::Open:
        if (c == '=')
            ++m_Equals;
        else if (c == '[')
        {
            m_State = State::Long;
            m_Level = m_Equals;
        }
        else if (m_Comment)
        {
            // Not a long comment: the rest of the line is.
            m_State = State::ShortComment;
            Step(c);
        }
        else
        {
            // A '[' alone; with '=' after it the parser refuses the delimiter and ends the load.
            Token(Last::Other);
            m_State = State::Code;
            Step(c);
        }
        break;
    case State::Long:
        if (c == ']')
        {
            m_State = State::LongClose;
            m_Equals = 0;
        }
        break;
    case State::LongClose:
        if (c == '=')
            ++m_Equals;
        else if (c == ']')
        {
            if (m_Equals == m_Level)
            {
                if (!m_Comment)
                {
                    OtherKey();
                    Token(Last::Other);
                }
                m_State = State::Code;
            }
            else
                m_Equals = 0; // this one may begin the closing bracket
        }
        else
            m_State = State::Long;
        break;
    case State::Quoted:
        if (c == m_Quote)
        {
            OtherKey();
            Token(Last::Other);
            m_State = State::Code;
        }
        else if (c == '\\')
            m_State = State::Escape;
        else if (c == '\n' || c == '\r')
            m_State = State::Code; // an unfinished string: the load ends here
        break;
    case State::Escape:
        if (c == '\n' || c == '\r')
        {
            m_State = State::EscapedNewline;
            m_Newline = c;
        }
        else
            m_State = c == 'z' ? State::SkipSpace : State::Quoted;
        break;
    case State::EscapedNewline:
        m_State = State::Quoted;
        if (!((c == '\n' || c == '\r') && c != m_Newline))
            Step(c);
        break;
    case State::SkipSpace:
        if (!IsSpace(c))
        {
            m_State = State::Quoted;
            Step(c);
        }
        break;
    }
}

void ConstantScan::EndNumber()
{
    const bool folded = m_FoldPending;
    const bool negated = m_Negated;
    Token(Last::Number);
    if (folded || m_NumberTooLong)
    {
        ++m_Unknown;
        Track();
    }
    if (m_NumberTooLong)
        return;
    double value;
    if (!ShortDecimal(m_Number, value))
    {
        char* end = nullptr;
        value = strtod_l(m_Number.c_str(), &end, ClassicNumbers());
        if (end != m_Number.c_str() + m_Number.size())
            return; // malformed: the parser ends the load at it
    }
    AddNumber(value);
    if (negated)
        AddNumber(-value);
}

void ConstantScan::Token(Last kind)
{
    m_Last = kind;
    m_FoldPending = false;
    m_Negated = false;
}

void ConstantScan::Operator(char op)
{
    if (m_Last == Last::Number || m_Last == Last::CloseParen)
    {
        m_FoldPending = true;
        m_Negated = false;
    }
    else if (op == '-')
        m_Negated = true; // a unary minus: a fold already pending stays
    else
    {
        m_FoldPending = false;
        m_Negated = false;
    }
    m_Last = Last::Other;
}

void ConstantScan::AddNumber(double value)
{
    // The parser keys zero (of either sign) by its bytes as a string, whose hash is seeded.
    if (value == 0 || value != value)
    {
        OtherKey();
        return;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (m_Deferred)
    {
        m_Values.push_back(bits);
        return;
    }
    if (m_Seen.empty())
        m_Seen = Seen(64, SeededHash{Seed()});
    if (!m_Seen.insert(bits).second)
        return;
    ++m_SeenCount;
    AddHash(NumberHash(value));
}

std::uint32_t ConstantScan::Size::Group(std::uint32_t hash) const
{
    const std::uint32_t slot = ModuloMersenne(hash, log2, modulus);
    return slot < groups.size() ? slot : slot & (MostGroups - 1);
}

void ConstantScan::AddHash(std::uint32_t hash)
{
    m_Hashes.push_back(hash);
    for (Size& size : m_Sizes)
    {
        std::uint32_t& group = size.groups[size.Group(hash)];
        size.pairs += group;
        size.largest = std::max(size.largest, ++group);
    }
    Track();
}

void ConstantScan::OtherKey()
{
    ++m_OtherKeys;
    Track();
}

void ConstantScan::Track()
{
    if (m_Deferred)
        return;
    // A table regrows to 2^k slots once it holds more than 2^(k-1) keys: every size that many keys
    // read so far could reach is followed from here on, with the numbers already read.
    const std::uint64_t keys = m_SeenCount + m_Unknown + m_OtherKeys;
    for (;;)
    {
        const int log2Size = FirstTrackedLog2 + int(m_Sizes.size());
        if (log2Size > 31 || keys <= (std::uint64_t(1) << (log2Size - 1)))
            return;
        Size size;
        size.log2 = log2Size;
        size.modulus = std::uint32_t((std::uint64_t(1) << log2Size) - 1);
        size.groups.assign(std::min(size.modulus, MostGroups), 0);
        for (const std::uint32_t hash : m_Hashes)
        {
            std::uint32_t& group = size.groups[size.Group(hash)];
            size.pairs += group;
            size.largest = std::max(size.largest, ++group);
        }
        m_Sizes.push_back(std::move(size));
    }
}

std::uint64_t ConstantScan::Steps() const
{
    std::uint64_t steps = 0;
    std::uint64_t largest = 0;
    for (std::size_t i = 0; i < m_Sizes.size(); ++i)
    {
        // A regrowth to 2^k slots reinserts just over 2^(k-1) keys: at most that many of those read,
        // each along a chain no longer than the fullest group.
        const Size& size = m_Sizes[i];
        const std::uint64_t reinserted = (std::uint64_t(1) << (FirstTrackedLog2 + int(i) - 1)) + 1;
        const std::uint64_t chained = size.largest > 0 ? reinserted * (size.largest - 1) / 2 : 0;
        steps += std::min(size.pairs, chained);
        largest = std::max<std::uint64_t>(largest, size.largest);
    }
    // Numbers of unknown value may all fall in the fullest slot of one size.
    if (m_Unknown > 0)
        steps += m_Unknown * largest + m_Unknown * (m_Unknown - 1) / 2;
    return steps;
}

} // namespace LuaSandbox

} // namespace ZymCore
