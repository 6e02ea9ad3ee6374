// The scan of a chunk's number constants ahead of the parser. The lexer follows the runtime's own:
// where the two could part, the parser has met a malformed token and ends the load there.
#include "ALuaConstants.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <new>
#include <sys/random.h>

namespace ZymCore
{

namespace LuaSandbox
{

namespace
{

// Regrowths to a size below this reinsert at most 2^12 keys: the longest, all along one chain, takes
// some tens of milliseconds, and the reader's next piece asks the limits after it.
constexpr int FirstTrackedLog2 = 14;
static_assert(ConstantScan::FewestBytesCharged <= std::size_t(1) << (FirstTrackedLog2 - 1),
              "a key takes a byte of the chunk at least");
// A size's slots are counted in at most this many groups: past it, slots share a group, which can
// only count more pairs than share a slot.
constexpr std::uint32_t MostGroups = std::uint32_t(1) << 20;
// Taken modulo 2^k - 1 by two sums of its k-bit digits, a 32-bit hash is left less than twice the
// modulus from k = 11 up.
constexpr int LeastMersenneLog2 = 11;
// The numbers a scan first has room for, and the groups of its first index: a chunk that is scanned
// holds some kilobytes at least.
constexpr std::size_t FirstNodes = 512;
constexpr int FirstEarlyLog2 = 11;
// A group of this many numbers or more is crowded: a number of it is looked up in a set of their own
// rather than along the group's chain, so that a look-up takes a few steps at most, however the
// numbers were chosen.
constexpr std::uint32_t CrowdedGroup = 16;
static_assert(FirstEarlyLog2 >= LeastMersenneLog2 && FirstTrackedLog2 >= LeastMersenneLog2,
              "a group is a slot of the table");
// A numeral longer than this is taken as a number of unknown value.
constexpr std::size_t LongestNumeral = 200;
// The scan asks the run's cap before it holds this much more at once; smaller growths the cap's
// measure of the process heap counts.
constexpr std::size_t AskFrom = std::size_t(16) << 10;

// What the lexer asks of a byte, in one look-up.
enum : std::uint8_t
{
    DigitByte = 1,
    NameStartByte = 2,
    HexLetterByte = 4,
    SpaceByte = 8
};

struct ByteClasses
{
    constexpr ByteClasses() : of()
    {
        for (int c = '0'; c <= '9'; ++c)
            of[c] = DigitByte;
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] = NameStartByte | (c <= 'f' ? HexLetterByte : 0);
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = NameStartByte | (c <= 'F' ? HexLetterByte : 0);
        of[int('_')] = NameStartByte;
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            of[int(c)] = SpaceByte;
    }
    std::uint8_t of[256];
};
constexpr ByteClasses Classes;

bool Is(char c, std::uint8_t classes)
{
    return (Classes.of[static_cast<unsigned char>(c)] & classes) != 0;
}

bool IsNameStart(char c)
{
    return Is(c, NameStartByte);
}

// A letter, a digit or '_': what a name goes on with, and what no numeral may be followed by.
bool IsNamePart(char c)
{
    return Is(c, NameStartByte | DigitByte);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return Is(c, DigitByte | HexLetterByte);
}

bool IsSpace(char c)
{
    return Is(c, SpaceByte);
}

// The value of eight decimal digits, each byte one digit from 0 to 9, the first the lowest byte: pairs,
// then fours, then the eight.
std::uint64_t EightDigitsValue(std::uint64_t bytes)
{
    bytes = (bytes * 10) + (bytes >> 8);
    return (((bytes & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
            (((bytes >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
           32;
}

// How many of the eight bytes at `text` are decimal digits before the first that is not, and the value
// of those digits.
inline int LeadingDigits(const char* text, std::uint64_t& value)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    // A byte's high bit is set where it is not a digit: past 0x7F, past '9' or below '0'. No sum
    // carries into the next byte.
    const std::uint64_t low = bytes & 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t other =
        (bytes | (low + 0x4646464646464646u) | ~(low + 0x5050505050505050u)) & 0x8080808080808080u;
    if (other == 0)
    {
        value = EightDigitsValue(bytes - 0x3030303030303030u);
        return 8;
    }
    const int count = __builtin_ctzll(other) >> 3;
    // The digits moved to the high bytes, zeros below them: the same value. The bytes past the digits,
    // which the subtraction may have borrowed from, are shifted out.
    value = count == 0 ? 0 : EightDigitsValue((bytes - 0x3030303030303030u) << (64 - 8 * count));
    return count;
}

// The numeral most chunks are made of, at most seven digits with at most seven after a point, read
// where the piece holds some bytes past it: where it ends, and its value as DecimalValue gives it.
// nullptr for any other, or where a byte that continues a numeral follows.
inline const char* ShortNumeral(const char* at, const char* end, double& value)
{
    static const std::uint64_t tens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    static const double exactTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    if (end - at < 17)
        return nullptr;
    std::uint64_t digits;
    const int whole = LeadingDigits(at, digits);
    if (whole == 8)
        return nullptr;
    at += whole;
    int places = 0;
    if (*at == '.')
    {
        std::uint64_t fraction;
        places = LeadingDigits(at + 1, fraction);
        if (places == 8)
            return nullptr;
        digits = digits * tens[places] + fraction;
        at += 1 + places;
    }
    if (*at == '.' || IsNamePart(*at))
        return nullptr;
    // Exact, as in ExactDecimal: fewer than 2^53 digits, a power of ten that a double holds.
    value = double(digits) / exactTens[places];
    return at;
}

// The decimal numeral from `at` on, as far as it goes: digits with a point among or before them, then
// an exponent. Gives its significant digits and the power of ten they are multiplied by, and returns
// where it ends; nullptr for more than 19 significant digits, no digit, or an exponent with no digit or
// past 1000.
const char* ReadDecimal(const char* at, const char* end, std::uint64_t& digits, int& scale)
{
    digits = 0;
    scale = 0;
    int significant = 0;
    const char* const first = at;
    // Zeros before the first significant digit count for nothing, before the point or after it.
    while (at < end && *at == '0')
        ++at;
    // The digits from `at` on, eight at a time while they last; how many were read.
    const auto read = [&]() -> int
    {
        const char* const from = at;
        std::uint64_t eight;
        while (end - at >= 8 && significant + 8 <= 19 && LeadingDigits(at, eight) == 8)
        {
            digits = digits * 100000000u + eight;
            significant += 8;
            at += 8;
        }
        for (; at < end && IsDigit(*at); ++at)
        {
            if (++significant > 19)
                return -1;
            digits = digits * 10 + std::uint64_t(*at - '0');
        }
        return int(at - from);
    };
    if (read() < 0)
        return nullptr;
    if (at < end && *at == '.')
    {
        ++at;
        if (digits == 0)
            for (; at < end && *at == '0'; ++at)
                --scale;
        const int fraction = read();
        if (fraction < 0)
            return nullptr;
        scale -= fraction;
    }
    // At least one digit, besides the point.
    if (at == first || (at - first == 1 && *first == '.'))
        return nullptr;
    if (at < end && (*at == 'e' || *at == 'E'))
    {
        ++at;
        bool negative = false;
        if (at < end && (*at == '+' || *at == '-'))
            negative = *at++ == '-';
        if (at == end || !IsDigit(*at))
            return nullptr;
        int exponent = 0;
        for (; at < end && IsDigit(*at); ++at)
        {
            if (exponent > 1000)
                return nullptr;
            exponent = exponent * 10 + (*at - '0');
        }
        scale += negative ? -exponent : exponent;
    }
    return at;
}

// Digits times a power of ten where both are exact as doubles: their one rounding is the C library's.
// False for any other.
inline bool ExactDecimal(std::uint64_t digits, int scale, double& value)
{
    static const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits >= (std::uint64_t(1) << 53) || scale < -22 || scale > 22)
        return false;
    value = scale >= 0 ? double(digits) * exact[scale] : double(digits) / exact[-scale];
    return true;
}

// Digits times a power of ten, at most 19 digits and a power of at most 27, converted as the C library
// converts their numeral: both are exact in the extended format, whose one rounding of their product or
// quotient is then rounded to a double. That second rounding is the C library's unless the extended
// result lies within its own error of a point halfway between two doubles: then, and for any other
// power, false.
bool ExtendedDecimal(std::uint64_t digits, int scale, double& value)
{
    static_assert(sizeof(long double) >= 10, "the extended format");
    static const long double powers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                         1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                         1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    if (digits == 0)
    {
        value = 0;
        return true;
    }
    if (scale < -27 || scale > 27)
        return false;
    const long double extended =
        scale >= 0 ? (long double)digits * powers[scale] : (long double)digits / powers[-scale];
    std::uint64_t mantissa;
    std::memcpy(&mantissa, &extended, sizeof mantissa);
    const std::uint64_t below = mantissa & 0x7FF; // what a double's 53 bits leave of the 64
    if (below >= 0x3FF && below <= 0x401)
        return false;
    value = double(extended);
    return true;
}

// Digits times a power of ten converted as the C library converts their numeral; false where neither
// conversion above can. The exact one, which most numerals take, inline; the other out of line.
inline bool DecimalValue(std::uint64_t digits, int scale, double& value)
{
    return ExactDecimal(digits, scale, value) || ExtendedDecimal(digits, scale, value);
}

// A whole numeral converted as DecimalValue converts it; false where that cannot.
bool FastDecimal(const char* numeral, std::size_t length, double& value)
{
    std::uint64_t digits;
    int scale;
    return ReadDecimal(numeral, numeral + length, digits, scale) == numeral + length &&
           DecimalValue(digits, scale, value);
}

// x modulo 2^k - 1, by its k-bit digits (k at least LeastMersenneLog2).
std::uint32_t ModuloMersenne(std::uint32_t x, int k, std::uint32_t modulus)
{
    std::uint64_t r = (x & modulus) + (std::uint64_t(x) >> k);
    r = (r & modulus) + (r >> k);
    return std::uint32_t(r >= modulus ? r - modulus : r);
}

locale_t ClassicNumbers()
{
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return classic;
}

// A key for each scan: the process's secret, from the kernel's entropy once, mixed with a count of the
// scans, so that a scan costs no call to the kernel and no chunk can learn its key from another's.
std::uint64_t ScanKey()
{
    static const std::uint64_t secret = []
    {
        std::uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != ssize_t(sizeof seed))
        {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            seed = std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
        }
        return seed;
    }();
    static std::atomic<std::uint64_t> scans{0};
    return ConstantScan::Mix(scans.fetch_add(1, std::memory_order_relaxed), secret);
}

// The parser's priorities of the binary operators, left and right; the unary ones bind at 8.
constexpr int UnaryPriority = 8;

} // namespace

// The numbers of crowded groups, in open addressing: each kept as its bits under a keyed mix, which is
// one to one, so that equal mixes are equal numbers and a mix's low bits are its slot at every size.
class ConstantScan::NumberSet
{
public:
    // Ordinary chunks crowd few groups, if any: the set starts small.
    static constexpr std::size_t FirstSlots = 256;

    explicit NumberSet(std::uint64_t key) : m_Key(key) {}

    // What the set must hold more before `more` insertions, when it must grow first; else 0.
    std::size_t Growth(std::size_t more = 1) const
    {
        if ((m_Count + more) * 2 <= m_Slots.size())
            return 0;
        return std::max<std::size_t>(FirstSlots, m_Slots.size() * 2) * sizeof(std::uint64_t);
    }

    void Grow()
    {
        std::vector<std::uint64_t> old(std::max<std::size_t>(FirstSlots, m_Slots.size() * 2), 0);
        old.swap(m_Slots);
        // A mix of slot i moves to slot i or i plus the old size, past what it displaced: read in
        // order, the old slots are written in two runs that go forward together.
        for (const std::uint64_t mixed : old)
            if (mixed != 0)
                Place(mixed);
    }

    // Whether the number of these bits was not yet in the set, which has room for it.
    bool Insert(std::uint64_t bits)
    {
        const std::uint64_t mixed = Mix(bits, m_Key);
        if (mixed == 0)
        {
            // The one number whose mix is the mark of an empty slot.
            if (m_HasZero)
                return false;
            m_HasZero = true;
            ++m_Count;
            return true;
        }
        const std::size_t mask = m_Slots.size() - 1;
        for (std::size_t at = std::size_t(mixed) & mask;; at = (at + 1) & mask)
        {
            if (m_Slots[at] == mixed)
                return false;
            if (m_Slots[at] == 0)
            {
                m_Slots[at] = mixed;
                ++m_Count;
                return true;
            }
        }
    }

private:
    void Place(std::uint64_t mixed)
    {
        const std::size_t mask = m_Slots.size() - 1;
        std::size_t at = std::size_t(mixed) & mask;
        while (m_Slots[at] != 0)
            at = (at + 1) & mask;
        m_Slots[at] = mixed;
    }

    const std::uint64_t m_Key;
    std::vector<std::uint64_t> m_Slots;
    std::size_t m_Count = 0;
    bool m_HasZero = false;
};

ConstantScan::ConstantScan() = default;
ConstantScan::~ConstantScan() = default;

std::uint64_t ConstantScan::Mix(std::uint64_t bits, std::uint64_t key)
{
    // A 64-bit finalizer of the bits with the key added: every bit of the result depends on every bit
    // of both.
    std::uint64_t z = bits + key;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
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
    {
        // What most bytes are, read here; the rest as Step reads them.
        const char c = text[i];
        // A token held for this byte may end before it.
        if (m_State != State::Code)
            EndHeld(c);
        if (m_State == State::Code)
        {
            if (IsDigit(c))
            {
                double value;
                if (const char* const end = ShortNumeral(text + i, text + size, value))
                {
                    Operand(Value{Kind::Number, value});
                    i = std::size_t(end - text) - 1;
                    continue;
                }
                const std::size_t after = ReadNumeral(text, size, i);
                if (after != i)
                {
                    i = after - 1;
                    continue;
                }
            }
            else if (IsNameStart(c))
            {
                // A name that ends inside the piece, read whole.
                std::size_t after = i + 1;
                while (after < size && IsNamePart(text[after]))
                    ++after;
                if (after < size)
                {
                    EndName(text + i, after - i);
                    i = after - 1;
                    continue;
                }
            }
            StepCode(c);
            continue;
        }
        if (m_State == State::Number && IsDigit(c) && m_NumberLength < LongestNumeral)
        {
            m_HexPossible = false;
            m_Number[m_NumberLength++] = c;
            continue;
        }
        if (m_State == State::Name && IsNamePart(c))
        {
            if (m_NameLength < sizeof m_Name)
                m_Name[m_NameLength] = c;
            ++m_NameLength;
            continue;
        }
        Step(c);
    }
    AddNumbers();
    return Steps();
}

std::size_t ConstantScan::ReadNumeral(const char* text, std::size_t size, std::size_t from)
{
    // Only a decimal numeral that ends inside the piece, where the parser's numeral ends too: else,
    // and for one the fast conversion does not take, the numeral is read a byte at a time.
    const char* const end = text + size;
    // Most numerals are digits with a point among them at most, 19 digits at most: read here a digit at a
    // time. ReadDecimal, which gives the same digits and power, reads any other.
    std::uint64_t digits = 0;
    int scale = 0;
    int count = 0;
    const char* after = text + from;
    for (; after < end && IsDigit(*after); ++after, ++count)
        digits = digits * 10 + std::uint64_t(*after - '0');
    if (after < end && *after == '.')
    {
        ++after;
        // A long fraction, as the C library writes a double, eight digits at once first.
        std::uint64_t eight;
        if (end - after >= 8 && IsDigit(after[7]) && LeadingDigits(after, eight) == 8)
        {
            digits = digits * 100000000u + eight;
            after += 8;
            count += 8;
            scale -= 8;
        }
        for (; after < end && IsDigit(*after); ++after, ++count, --scale)
            digits = digits * 10 + std::uint64_t(*after - '0');
    }
    if (count > 19 || (after < end && (*after == 'e' || *after == 'E')))
        after = ReadDecimal(text + from, end, digits, scale);
    double value;
    if (!after || after == end || IsNamePart(*after) || *after == '.' || !DecimalValue(digits, scale, value))
        return from;
    Operand(Value{Kind::Number, value});
    return std::size_t(after - text);
}

std::uint64_t ConstantScan::Finish()
{
    // What the end of the chunk ends as the parser does: a name, a numeral, a pending '=' or '-'.
    Step('\n');
    Flush();
    AddNumbers();
    return Steps();
}

void ConstantScan::StepCode(char c)
{
    switch (c)
    {
    case '.':
        m_State = State::Dot;
        break;
    case '-':
        m_State = State::Dash;
        break;
    case '[':
        m_State = State::Open;
        m_Equals = 0;
        m_Comment = false;
        break;
    case '"':
    case '\'':
        m_State = State::Quoted;
        m_Quote = c;
        break;
    case '=':
    case '<':
    case '>':
    case '~':
        m_State = State::Relation;
        m_Relation = c;
        break;
    case '+':
        Binary(Op::Add);
        break;
    case '*':
        Binary(Op::Mul);
        break;
    case '/':
        Binary(Op::Div);
        break;
    case '%':
        Binary(Op::Mod);
        break;
    case '^':
        Binary(Op::Pow);
        break;
    case '#':
        Unary(Op::Length);
        break;
    case '(':
    case '{':
        OpenBracket(c);
        break;
    case ')':
    case ']':
    case '}':
        CloseBracket(c);
        break;
    case ',':
    case ';':
        Separator();
        break;
    // The common spaces as cases of the switch; the rare ones below, as IsSpace takes them.
    case ' ':
    case '\t':
    case '\n':
    case '\r':
        break;
    default:
        if (IsNameStart(c))
        {
            m_State = State::Name;
            m_Name[0] = c;
            m_NameLength = 1;
        }
        else if (IsDigit(c))
        {
            m_State = State::Number;
            m_Number[0] = c;
            m_NumberLength = 1;
            m_Hex = false;
            m_HexPossible = c == '0';
            m_NumberTooLong = false;
        }
        else if (!IsSpace(c))
            Flush(); // ':', '::' and what the parser refuses
    }
}

void ConstantScan::Step(char c)
{
    switch (m_State)
    {
    case State::Code:
        StepCode(c);
        break;
    case State::Name:
        if (IsNamePart(c))
        {
            if (m_NameLength < sizeof m_Name)
                m_Name[m_NameLength] = c;
            ++m_NameLength;
        }
        else
        {
            m_State = State::Code;
            EndName(m_Name, m_NameLength);
            Step(c);
        }
        break;
    case State::Number:
    {
        const bool hexPossible = m_HexPossible;
        m_HexPossible = false;
        // A hexadecimal numeral begins "0x"; its exponent is 'p', a decimal one's 'e'.
        if (hexPossible && (c == 'x' || c == 'X'))
            m_Hex = true;
        else if (m_Hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E'))
            m_State = State::NumberAfterExponent;
        else if (!IsHexDigit(c) && c != '.')
        {
            EndNumber();
            m_State = State::Code;
            Step(c);
            return;
        }
        if (m_NumberLength < LongestNumeral)
            m_Number[m_NumberLength++] = c;
        else
            m_NumberTooLong = true;
        break;
    }
    case State::NumberAfterExponent:
        // A sign may follow the exponent's letter.
        m_State = State::NumberDigit;
        if (c == '+' || c == '-')
        {
            if (m_NumberLength < LongestNumeral)
                m_Number[m_NumberLength++] = c;
            else
                m_NumberTooLong = true;
        }
        else
            Step(c);
        break;
    case State::NumberDigit:
        // After the exponent, a digit or a point is taken as one whatever it is; else the numeral ends.
        if (IsHexDigit(c) || c == '.')
        {
            m_State = State::Number;
            if (m_NumberLength < LongestNumeral)
                m_Number[m_NumberLength++] = c;
            else
                m_NumberTooLong = true;
        }
        else
        {
            EndNumber();
            m_State = State::Code;
            Step(c);
        }
        break;
    case State::Dot:
        if (EndHeld(c))
            Step(c);
        else if (c == '.')
            m_State = State::TwoDots;
        else
        {
            m_State = State::Number;
            m_Number[0] = '.';
            m_Number[1] = c;
            m_NumberLength = 2;
            m_Hex = false;
            m_HexPossible = false;
            m_NumberTooLong = false;
        }
        break;
    case State::TwoDots:
        if (EndHeld(c))
            Step(c);
        else
        {
            m_State = State::Code;
            Operand(Value{}); // '...'
        }
        break;
    case State::Dash:
        if (EndHeld(c))
            Step(c);
        else
            m_State = State::CommentStart;
        break;
    case State::Relation:
        if (EndHeld(c))
            Step(c);
        else
        {
            m_State = State::Code;
            Binary(Op::Compare); // '==', '~=', '<=', '>='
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
        if (EndHeld(c))
            Step(c);
        else if (c == '=')
            ++m_Equals;
        else if (c == '[')
        {
            m_State = State::Long;
            m_Level = m_Equals;
        }
        else
        {
            // Not a long comment: the rest of the line is.
            m_State = State::ShortComment;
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
                    Operand(Value{Kind::String, 0});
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
            Operand(Value{Kind::String, 0});
            m_State = State::Code;
        }
        else if (c == '\\')
            m_State = State::Escape;
        else if (c == '\n' || c == '\r')
        {
            m_State = State::Code; // an unfinished string: the load ends here
            Flush();
        }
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

namespace
{

enum class Word
{
    Name,
    And,
    Or,
    Not,
    Nil,
    True,
    False,
    End,
    Other // a keyword that begins or ends a statement, or a function
};

Word WordOf(const char* name, std::size_t length)
{
    if (length < 2 || length > 8 || name[0] < 'a' || name[0] > 'w')
        return Word::Name;
    const auto is = [&](const char* keyword)
    { return length == std::strlen(keyword) && std::memcmp(name, keyword, length) == 0; };
    switch (name[0])
    {
    case 'a':
        return is("and") ? Word::And : Word::Name;
    case 'b':
        return is("break") ? Word::Other : Word::Name;
    case 'd':
        return is("do") ? Word::Other : Word::Name;
    case 'e':
        return is("end") ? Word::End : is("else") || is("elseif") ? Word::Other : Word::Name;
    case 'f':
        return is("false") ? Word::False : is("for") || is("function") ? Word::Other : Word::Name;
    case 'g':
        return is("goto") ? Word::Other : Word::Name;
    case 'i':
        return is("if") || is("in") ? Word::Other : Word::Name;
    case 'l':
        return is("local") ? Word::Other : Word::Name;
    case 'n':
        return is("nil") ? Word::Nil : is("not") ? Word::Not : Word::Name;
    case 'o':
        return is("or") ? Word::Or : Word::Name;
    case 'r':
        return is("repeat") || is("return") ? Word::Other : Word::Name;
    case 't':
        return is("true") ? Word::True : is("then") ? Word::Other : Word::Name;
    case 'u':
        return is("until") ? Word::Other : Word::Name;
    case 'w':
        return is("while") ? Word::Other : Word::Name;
    default:
        return Word::Name;
    }
}

} // namespace

bool ConstantScan::EndHeld(char c)
{
    switch (m_State)
    {
    case State::Dash:
        if (c == '-')
            return false;
        if (m_ExpectOperand)
            Unary(Op::Minus);
        else
            Binary(Op::Sub);
        break;
    case State::Relation:
        if (c == '=')
            return false;
        if (m_Relation == '=')
            Separator();
        else if (m_Relation == '~')
            Flush();
        else
            Binary(Op::Compare);
        break;
    case State::Dot:
        if (IsDigit(c) || c == '.')
            return false;
        Flush(); // a field's '.': what precedes is no constant the parser folds
        break;
    case State::TwoDots:
        if (c == '.')
            return false;
        Binary(Op::Concat);
        break;
    case State::Open:
        if (c == '=' || c == '[' || m_Comment)
            return false;
        // A '[' alone; with '=' after it the parser refuses the delimiter and ends the load.
        if (m_Equals > 0)
            Flush();
        else
            OpenBracket('[');
        break;
    default:
        return false;
    }
    m_State = State::Code;
    return true;
}

void ConstantScan::EndName(const char* name, std::size_t length)
{
    switch (WordOf(name, length))
    {
    case Word::And:
        Binary(Op::And);
        break;
    case Word::Or:
        Binary(Op::Or);
        break;
    case Word::Not:
        Unary(Op::Not);
        break;
    case Word::Nil:
        OtherKey();
        Operand(Value{Kind::Nil, 0});
        break;
    case Word::True:
        OtherKey();
        Operand(Value{Kind::True, 0});
        break;
    case Word::False:
        OtherKey();
        Operand(Value{Kind::False, 0});
        break;
    case Word::End:
        // Ends a function's body too, which is an operand.
        Flush();
        m_ExpectOperand = false;
        break;
    case Word::Other:
        Flush();
        break;
    case Word::Name:
        OtherKey();
        Operand(Value{});
        break;
    }
}

void ConstantScan::EndNumber()
{
    if (m_NumberTooLong)
    {
        Operand(Value{Kind::Unknown, 0});
        return;
    }
    double value;
    if (m_Hex || !FastDecimal(m_Number, m_NumberLength, value))
    {
        m_Number[m_NumberLength] = '\0';
        char* end = nullptr;
        value = strtod_l(m_Number, &end, ClassicNumbers());
        if (end != m_Number + m_NumberLength)
        {
            Flush(); // malformed: the parser ends the load at it
            return;
        }
    }
    Operand(Value{Kind::Number, value});
}

namespace
{

int LeftPriority(int op)
{
    static const int left[] = {6, 6, 7, 7, 7, 10, 5, 3, 2, 1};
    return left[op];
}

int RightPriority(int op)
{
    static const int right[] = {6, 6, 7, 7, 7, 9, 4, 3, 2, 1};
    return op < 10 ? right[op] : UnaryPriority;
}

// As the runtime computes the operators it folds (luaO_arith).
double Arithmetic(int op, double a, double b)
{
    switch (op)
    {
    case 0:
        return a + b;
    case 1:
        return a - b;
    case 2:
        return a * b;
    case 3:
        return a / b;
    case 4:
    {
        const volatile double quotient = std::floor(a / b);
        const volatile double product = quotient * b;
        return a - product;
    }
    default:
        return std::pow(a, b);
    }
}

} // namespace

void ConstantScan::Operand(Value value)
{
    if (!m_ExpectOperand)
    {
        if (value.kind == Kind::String)
        {
            // A call with a string for its argument.
            Key(m_Current);
            m_Current = Value{};
            return;
        }
        Flush(); // a new statement
    }
    m_Current = value;
    m_ExpectOperand = false;
}

bool ConstantScan::FrameFull()
{
    if (m_Frames.size() < MostFrames)
        return false;
    Flush();
    return true;
}

void ConstantScan::Binary(Op op)
{
    if (m_ExpectOperand)
    {
        Flush(); // what the parser refuses
        return;
    }
    const int left = LeftPriority(int(op));
    while (!m_Frames.empty() && m_Frames.back().type == Frame::Operator &&
           RightPriority(int(m_Frames.back().op)) >= left)
        Reduce();
    if (FrameFull())
        return;
    Frame frame{};
    frame.op = op;
    frame.left = m_Current;
    m_Frames.push_back(frame);
    m_Current = Value{};
    m_ExpectOperand = true;
}

void ConstantScan::Unary(Op op)
{
    if (!m_ExpectOperand)
        Flush(); // what the parser refuses
    if (FrameFull())
        return;
    Frame frame{};
    frame.op = op;
    m_Frames.push_back(frame);
}

void ConstantScan::OpenBracket(char c)
{
    Frame frame{};
    if (c == '(' && m_ExpectOperand)
        frame.type = Frame::Paren;
    else
    {
        // A call's arguments, an index or a table's constructor: what precedes is discharged.
        frame.type = Frame::Bracket;
        if (!m_ExpectOperand)
            Key(m_Current);
    }
    if (FrameFull())
        return;
    m_Frames.push_back(frame);
    m_Current = Value{};
    m_ExpectOperand = true;
}

void ConstantScan::CloseBracket(char c)
{
    if (!m_ExpectOperand)
        while (!m_Frames.empty() && m_Frames.back().type == Frame::Operator)
            Reduce();
    const bool paren =
        !m_ExpectOperand && !m_Frames.empty() && m_Frames.back().type == Frame::Paren && c == ')';
    const bool bracket = !m_Frames.empty() && m_Frames.back().type == Frame::Bracket;
    if (paren)
        m_Frames.pop_back(); // the parenthesis keeps a constant a constant
    else if (bracket)
    {
        if (!m_ExpectOperand)
            Key(m_Current);
        m_Frames.pop_back();
        m_Current = Value{};
    }
    else
    {
        Flush();
        m_Current = Value{};
    }
    m_ExpectOperand = false;
}

void ConstantScan::Separator()
{
    if (!m_ExpectOperand)
    {
        while (!m_Frames.empty() && m_Frames.back().type == Frame::Operator)
            Reduce();
        Key(m_Current);
    }
    m_Current = Value{};
    m_ExpectOperand = true;
}

void ConstantScan::Flush()
{
    // An expression read whole ends here, folded as the parser folds it; what waits for an operand
    // is keyed as it stands.
    if (!m_ExpectOperand)
    {
        while (!m_Frames.empty() && m_Frames.back().type == Frame::Operator)
            Reduce();
        Key(m_Current);
    }
    for (const Frame& frame : m_Frames)
        if (frame.type == Frame::Operator)
            Key(frame.left);
    m_Frames.clear();
    m_Current = Value{};
    m_ExpectOperand = true;
}

void ConstantScan::Reduce()
{
    // Read field by field: the frame was stored in parts, and a read across two of them waits until both
    // are written.
    const Op op = m_Frames.back().op;
    const Value left{m_Frames.back().left.kind, m_Frames.back().left.number};
    m_Frames.pop_back();
    Value& right = m_Current;
    const auto numeric = [](const Value& v) { return v.kind == Kind::Number || v.kind == Kind::Unknown; };
    // Where the parser does not fold, it keys the numeric constants on either side; so does the scan.
    const auto keyBoth = [&]
    {
        Key(left);
        Key(right);
        right = Value{};
    };
    switch (op)
    {
    case Op::Minus:
        if (right.kind == Kind::Number)
            right.number = -right.number;
        else if (right.kind != Kind::Unknown)
            right = Value{};
        return;
    case Op::Not:
        Key(right);
        if (right.kind == Kind::Nil || right.kind == Kind::False)
            right = Value{Kind::True, 0};
        else if (right.kind != Kind::Other)
            right = Value{Kind::False, 0};
        return;
    case Op::Length:
        Key(right);
        right = Value{};
        return;
    case Op::And:
        // A constant that is true leaves the right side as it is, a numeric constant that may be folded.
        Key(left);
        if (!(numeric(left) || left.kind == Kind::String || left.kind == Kind::True))
            keyBoth();
        return;
    case Op::Or:
        if (!(left.kind == Kind::Nil || left.kind == Kind::False))
            keyBoth();
        return;
    case Op::Concat:
    case Op::Compare:
        keyBoth();
        return;
    default:
        break;
    }
    if (!numeric(left) || !numeric(right))
    {
        keyBoth();
        return;
    }
    const bool divides = op == Op::Div || op == Op::Mod;
    if (left.kind == Kind::Unknown || right.kind == Kind::Unknown)
    {
        // Folded unless it divides by zero: both counted, the result of unknown value as well.
        if (divides && !(right.kind == Kind::Number && right.number != 0))
        {
            Key(left);
            Key(right);
        }
        right = Value{Kind::Unknown, 0};
        return;
    }
    if (divides && right.number == 0)
    {
        keyBoth(); // the parser does not divide by zero
        return;
    }
    const double result = Arithmetic(int(op), left.number, right.number);
    if (result != result)
    {
        // Whether the parser folds a result that is not a number: both counted, and the result.
        Key(left);
        Key(right);
    }
    right = Value{Kind::Number, result};
}

inline void ConstantScan::Key(const Value& value)
{
    if (value.kind == Kind::Number)
        AddNumber(value.number);
    else if (value.kind == Kind::Unknown)
    {
        AddNumbers();
        ++m_Unknown;
        Track();
    }
}

void ConstantScan::Reserve(std::size_t bytes)
{
    if (bytes >= AskFrom && m_Afford && !m_Afford(m_AffordData, bytes))
        throw std::bad_alloc();
}

inline void ConstantScan::AddNumber(double value)
{
    // The parser keys zero (of either sign) by its bytes as a string, whose hash is seeded.
    if (value == 0 || value != value)
    {
        OtherKey();
        return;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_Waiting[m_WaitingCount++] = bits;
    if (m_WaitingCount == MostWaiting)
        AddNumbers();
}

void ConstantScan::AddNumbers()
{
    const std::size_t waiting = m_WaitingCount;
    if (waiting == 0)
        return;
    m_WaitingCount = 0;
    RoomFor(waiting);
    // Where a number read may make a new size tracked, each is added in turn: the new size counts
    // those already added.
    if (m_Numbers + m_Unknown + m_OtherKeys + waiting > m_TrackFrom)
    {
        for (std::size_t i = 0; i < waiting; ++i)
        {
            const std::uint32_t hash = HashOf(m_Waiting[i]);
            if (Insert(m_Waiting[i], hash, Index().Group(hash)))
                Track();
        }
        return;
    }
    // Their groups fetched together: the misses of the cache overlap.
    Size& index = Index();
    std::uint32_t hashes[MostWaiting];
    std::uint32_t groups[MostWaiting];
    for (std::size_t i = 0; i < waiting; ++i)
    {
        hashes[i] = HashOf(m_Waiting[i]);
        groups[i] = index.Group(hashes[i]);
        __builtin_prefetch(&index.groups[groups[i]], 1);
    }
    for (std::size_t i = 0; i < waiting; ++i)
        Insert(m_Waiting[i], hashes[i], groups[i]);
}

std::uint32_t ConstantScan::HashOf(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return NumberHash(value);
}

ConstantScan::Size& ConstantScan::Index()
{
    return m_Sizes.empty() ? m_Early : m_Sizes.back();
}

void ConstantScan::RoomFor(std::size_t more)
{
    if (m_Nodes.size() + more > m_Nodes.capacity())
    {
        const std::size_t capacity =
            std::max<std::size_t>({FirstNodes, 2 * m_Nodes.capacity(), m_Nodes.size() + more});
        Reserve(capacity * sizeof(Node));
        m_Nodes.reserve(capacity);
    }
    // Before a size is tracked, the groups of the early index are no fewer than the numbers. Past its
    // first size it has the first tracked size's groups, which that size then takes as they are.
    while (m_Sizes.empty() && m_Nodes.size() + more > m_Early.groups.size())
    {
        m_Early = NewSize(m_Early.log2 == 0 ? FirstEarlyLog2 : std::max(m_Early.log2 + 1, FirstTrackedLog2));
        Link(m_Early);
    }
}

inline bool ConstantScan::Insert(std::uint64_t bits, std::uint32_t hash, std::uint32_t at)
{
    Size& index = Index();
    Group& group = index.groups[at];
    // The same number is in the same group: in its chain, or in the set of the crowded groups' numbers.
    if (group.count >= CrowdedGroup)
    {
        if (!Crowd(bits))
            return false;
    }
    else
        for (std::uint32_t node = group.newest; node != 0; node = m_Nodes[node - 1].next)
            if (m_Nodes[node - 1].bits == bits)
                return false;
    m_Nodes.push_back(Node{bits, hash, 0});
    const std::uint32_t before = Join(index, group, std::uint32_t(m_Nodes.size()));
    ++m_Numbers;
    // Only the largest size tracked counts the numbers read from here on: a smaller one was reached when
    // the keys were no more than half its slots, and its regrowth reinserts only those. The table has
    // this size: the insert walks the chain of the number's slot there.
    if (!m_Sizes.empty())
        m_InsertSteps += before;
    return true;
}

inline std::uint32_t ConstantScan::Join(Size& index, Group& group, std::uint32_t node)
{
    m_Nodes[node - 1].next = group.newest;
    group.newest = node;
    const std::uint32_t before = index.Count(group);
    if (group.count == CrowdedGroup)
        CrowdChain(group);
    return before;
}

bool ConstantScan::Crowd(std::uint64_t bits)
{
    if (!m_Crowded)
        m_Crowded.reset(new NumberSet(ScanKey()));
    while (const std::size_t growth = m_Crowded->Growth())
    {
        Reserve(growth);
        m_Crowded->Grow();
    }
    return m_Crowded->Insert(bits);
}

void ConstantScan::CrowdChain(const Group& group)
{
    for (std::uint32_t node = group.newest; node != 0; node = m_Nodes[node - 1].next)
        Crowd(m_Nodes[node - 1].bits);
}

void ConstantScan::Link(Size& index)
{
    // The groups change: so do the crowded ones.
    m_Crowded.reset();
    // In batches whose groups are fetched together: their misses of the cache overlap.
    constexpr std::size_t Batch = 32;
    std::uint32_t batch[Batch];
    const std::size_t count = m_Nodes.size();
    for (std::size_t first = 0; first < count; first += Batch)
    {
        const std::size_t last = std::min(count, first + Batch);
        for (std::size_t i = first; i < last; ++i)
        {
            batch[i - first] = index.Group(m_Nodes[i].hash);
            __builtin_prefetch(&index.groups[batch[i - first]], 1);
        }
        for (std::size_t i = first; i < last; ++i)
        {
            // A group crowded before this number has its chain in the set already, but not this number.
            if (Join(index, index.groups[batch[i - first]], std::uint32_t(i + 1)) >= CrowdedGroup)
                Crowd(m_Nodes[i].bits);
        }
    }
}

std::uint32_t ConstantScan::Size::Group(std::uint32_t hash) const
{
    const std::uint32_t slot = ModuloMersenne(hash, log2, modulus);
    return slot < groups.size() ? slot : slot & (MostGroups - 1);
}

std::uint32_t ConstantScan::Size::Count(ConstantScan::Group& group)
{
    const std::uint32_t before = group.count++;
    pairs += before;
    largest = std::max(largest, before + 1);
    return before;
}

ConstantScan::Size ConstantScan::NewSize(int log2)
{
    Size size;
    size.log2 = log2;
    size.modulus = std::uint32_t((std::uint64_t(1) << log2) - 1);
    // A slot of 2^k - 1 is below the modulus; past a number of groups, slots share one.
    const std::size_t groups = std::min(size.modulus, MostGroups);
    Reserve(groups * sizeof(Group));
    size.groups.assign(groups, Group{});
    return size;
}

void ConstantScan::OtherKey()
{
    // While the keys, the numbers waiting among them, track no new size, no count asks in which order
    // they came: the numbers wait on.
    if (m_Numbers + m_Unknown + m_OtherKeys + m_WaitingCount < m_TrackFrom)
    {
        ++m_OtherKeys;
        return;
    }
    AddNumbers();
    ++m_OtherKeys;
    Track();
}

void ConstantScan::Track()
{
    if (m_Numbers + m_Unknown + m_OtherKeys <= m_TrackFrom)
        return;
    // A table regrows to 2^k slots once it holds more than 2^(k-1) keys: every size that many keys
    // read so far could reach is followed from here on, with the numbers already read.
    const std::uint64_t keys = m_Numbers + m_Unknown + m_OtherKeys;
    for (;;)
    {
        const int log2Size = FirstTrackedLog2 + int(m_Sizes.size());
        if (log2Size > 31)
        {
            m_TrackFrom = ~std::uint64_t(0);
            return;
        }
        if (keys <= (std::uint64_t(1) << (log2Size - 1)))
        {
            m_TrackFrom = std::uint64_t(1) << (log2Size - 1);
            return;
        }
        // Only a size the keys read have reached is tracked: its groups are no more than twice them. The
        // early index of the same size has counted every number read in its groups already.
        Size size;
        if (m_Sizes.empty() && m_Early.log2 == log2Size)
            size = std::move(m_Early);
        else
        {
            size = NewSize(log2Size);
            Link(size);
        }
        // The smaller size counts no more numbers: what it has counted is all it keeps. The numbers'
        // chains are the new size's from here on.
        if (!m_Sizes.empty())
            std::vector<Group>().swap(m_Sizes.back().groups);
        else
            m_Early = Size{};
        m_Sizes.push_back(std::move(size));
    }
}

std::uint64_t ConstantScan::Steps() const
{
    return Regrowths() + m_InsertSteps;
}

std::uint64_t ConstantScan::Regrowths() const
{
    std::uint64_t steps = 0;
    for (std::size_t i = 0; i < m_Sizes.size(); ++i)
    {
        // A regrowth to 2^k slots reinserts just over 2^(k-1) keys: at most that many of those read,
        // each along a chain no longer than the fullest group. Numbers of unknown value may all fall
        // in that group.
        const Size& size = m_Sizes[i];
        const std::uint64_t reinserted = (std::uint64_t(1) << (FirstTrackedLog2 + int(i) - 1)) + 1;
        const std::uint64_t unknown = std::min(m_Unknown, reinserted);
        const std::uint64_t largest = size.largest + unknown;
        const std::uint64_t pairs =
            size.pairs + unknown * size.largest + unknown * (unknown - (unknown > 0)) / 2;
        const std::uint64_t chained = largest > 0 ? reinserted * (largest - 1) / 2 : 0;
        steps += std::min(pairs, chained);
    }
    return steps;
}

} // namespace LuaSandbox

} // namespace ZymCore
