// ATextForm: locale-independent number text that reads back as the value written.
#include <ZymCoreData/Serialize/ATextForm.h>

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace ZymCore
{

namespace
{

bool IsSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

void AppendAscii(std::wstring& out, const char* begin, const char* end)
{
    out.append(begin, end);
}

template <class Integer> void WriteInteger(std::wstring& out, Integer value)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    AppendAscii(out, buffer, result.ptr);
}

// The shortest text that reads back as the same number, in the style of printf's %g: the digits of
// the shortest round trip, at least 6 significant digits' worth of room before the exponent form is
// used (fixed notation from 1e-4 up to below 10^max(6, digits)). A number that 6 significant digits
// hold exactly is written as %g with 6 digits writes it, so files written before read and write
// alike.
template <class Real> void WriteGeneral(std::wstring& out, Real value)
{
    char shortest[48];
    if (!std::isfinite(value))
    {
        // "inf", "-inf", "nan": no reader takes them back, but the writer says what there was.
        const std::to_chars_result result = std::to_chars(shortest, shortest + sizeof(shortest), value);
        AppendAscii(out, shortest, result.ptr);
        return;
    }
    const std::to_chars_result result =
        std::to_chars(shortest, shortest + sizeof(shortest), value, std::chars_format::scientific);
    const char* cursor = shortest;
    const char* const end = result.ptr;
    if (cursor != end && *cursor == '-')
    {
        out += L'-';
        ++cursor;
    }
    // The form is d[.ddd]e(+|-)xx[x]: the digits without the point, then the decimal exponent.
    char digits[24];
    int count = 0;
    while (cursor != end && *cursor != 'e')
    {
        if (*cursor != '.' && count < static_cast<int>(sizeof(digits)))
            digits[count++] = *cursor;
        ++cursor;
    }
    const char* const exponentText = cursor;
    int exponent = 0;
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, exponent);
    const int precision = count > 6 ? count : 6;
    if (exponent < -4 || exponent >= precision)
    {
        // d[.ddd]e±xx, as the conversion wrote it.
        out += static_cast<wchar_t>(digits[0]);
        if (count > 1)
        {
            out += L'.';
            AppendAscii(out, digits + 1, digits + count);
        }
        AppendAscii(out, exponentText, end);
        return;
    }
    if (exponent < 0)
    {
        out += L"0.";
        out.append(static_cast<std::size_t>(-exponent - 1), L'0');
        AppendAscii(out, digits, digits + count);
        return;
    }
    const int whole = exponent + 1;
    if (count <= whole)
    {
        AppendAscii(out, digits, digits + count);
        out.append(static_cast<std::size_t>(whole - count), L'0');
        return;
    }
    AppendAscii(out, digits, digits + whole);
    out += L'.';
    AppendAscii(out, digits + whole, digits + count);
}

// The narrow copy of the token at the cursor: the run of printable ASCII after leading white
// space. Short tokens stay in a local buffer.
class Token
{
public:
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    Token(const wchar_t* cursor, const wchar_t* end)
    {
        while (cursor != end && IsSpace(*cursor))
            ++cursor;
        m_pStart = cursor;
        const wchar_t* stop = cursor;
        while (stop != end && *stop > L' ' && *stop < 0x7F)
            ++stop;
        const std::size_t size = static_cast<std::size_t>(stop - cursor);
        char* target = m_Small;
        if (size >= sizeof(m_Small))
        {
            m_Large.resize(size);
            target = &m_Large[0];
        }
        for (std::size_t i = 0; i < size; ++i)
            target[i] = static_cast<char>(cursor[i]);
        m_pBegin = target;
        m_pEnd = target + size;
        // A stream accepts a leading '+'; from_chars does not.
        m_pNumber = m_pBegin;
        if (size > 1 && *m_pBegin == '+' && m_pBegin[1] != '-' && m_pBegin[1] != '+')
            ++m_pNumber;
    }

    const char* Number() const { return m_pNumber; }
    const char* End() const { return m_pEnd; }
    // The wide position just after the narrow position used.
    const wchar_t* After(const char* used) const { return m_pStart + (used - m_pBegin); }

private:
    char m_Small[64];
    std::string m_Large;
    const wchar_t* m_pStart;
    const char* m_pBegin;
    const char* m_pEnd;
    const char* m_pNumber;
};

// Reads a decimal integer as a long long; false, leaving value unchanged, when the text there is
// not one or is beyond the range of a long long.
bool ReadLongLong(const wchar_t*& cursor, const wchar_t* end, long long& value)
{
    // Most texts are a short plain decimal: read in place, as from_chars would read it.
    const wchar_t* start = cursor;
    while (start != end && IsSpace(*start))
        ++start;
    const bool negative = start != end && *start == L'-';
    const wchar_t* const digits = negative ? start + 1 : start;
    const wchar_t* stop = digits;
    long long number = 0;
    // Eighteen digits always fit; a longer number goes to the checked reading below.
    while (stop != end && stop - digits < 18 && *stop >= L'0' && *stop <= L'9')
    {
        number = number * 10 + (*stop - L'0');
        ++stop;
    }
    if (stop != digits && stop - digits <= 18 && (stop == end || *stop < L'0' || *stop > L'9'))
    {
        value = negative ? -number : number;
        cursor = stop;
        return true;
    }

    const Token token(cursor, end);
    number = 0;
    const std::from_chars_result result = std::from_chars(token.Number(), token.End(), number);
    if (result.ec == std::errc::invalid_argument)
        return false;
    cursor = token.After(result.ptr);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    value = number;
    return true;
}

// An integer of the given range; anything else leaves value unchanged.
template <class Integer>
bool ReadInRange(const wchar_t*& cursor, const wchar_t* end, Integer& value, long long lowest,
                 long long highest)
{
    long long number = 0;
    if (!ReadLongLong(cursor, end, number) || number < lowest || number > highest)
        return false;
    value = static_cast<Integer>(number);
    return true;
}

// The value strtod (strtof) gives under the "C" locale, for a number from_chars found out of range:
// zero or a denormal for an underflow, an infinity for an overflow, whatever the exponent's sign.
double ClassicValue(const char* begin, const char* end, double)
{
    static const locale_t s_Classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const std::string text(begin, end);
    return strtod_l(text.c_str(), nullptr, s_Classic);
}

float ClassicValue(const char* begin, const char* end, float)
{
    static const locale_t s_Classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const std::string text(begin, end);
    return strtof_l(text.c_str(), nullptr, s_Classic);
}

// A finite number. An underflow reads as the zero or denormal a stream keeps; an overflow, "nan",
// "inf" and "infinity" do not read, and leave value unchanged.
template <class Real> bool ReadReal(const wchar_t*& cursor, const wchar_t* end, Real& value)
{
    const Token token(cursor, end);
    Real number = 0;
    const std::from_chars_result result = std::from_chars(token.Number(), token.End(), number);
    if (result.ec == std::errc::invalid_argument)
        return false;
    cursor = token.After(result.ptr);
    if (result.ec == std::errc::result_out_of_range)
        number = ClassicValue(token.Number(), result.ptr, number);
    if (!std::isfinite(number))
        return false;
    value = number;
    return true;
}

} // namespace

void ATextForm::Write(std::wstring& out, bool value)
{
    out += value ? L'1' : L'0';
}

void ATextForm::Write(std::wstring& out, int value)
{
    WriteInteger(out, value);
}

void ATextForm::Write(std::wstring& out, unsigned int value)
{
    WriteInteger(out, static_cast<int>(value));
}

void ATextForm::Write(std::wstring& out, long value)
{
    WriteInteger(out, value);
}

void ATextForm::Write(std::wstring& out, double value)
{
    WriteGeneral(out, value);
}

void ATextForm::Write(std::wstring& out, float value)
{
    WriteGeneral(out, value);
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, bool& value)
{
    long long number = 0;
    if (!ReadLongLong(cursor, end, number) || (number != 0 && number != 1))
        return false;
    value = number != 0;
    return true;
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, int& value)
{
    return ReadInRange(cursor, end, value, INT_MIN, INT_MAX);
}

// Both the written form (-1) and the unsigned decimal (4294967295) read as the same 32 bits.
bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, unsigned int& value)
{
    return ReadInRange(cursor, end, value, INT_MIN, UINT_MAX);
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, long& value)
{
    return ReadInRange(cursor, end, value, LONG_MIN, LONG_MAX);
}

// Object ids are 32-bit in every file, whatever the width of long.
bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, AObjectId& value)
{
    long id = 0;
    if (!ReadInRange(cursor, end, id, INT32_MIN, INT32_MAX))
        return false;
    value = AObjectId(id);
    return true;
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, double& value)
{
    return ReadReal(cursor, end, value);
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, float& value)
{
    return ReadReal(cursor, end, value);
}

} // namespace ZymCore
