// ATextForm: locale-independent number text, matching a classic-locale wide stream.
#include <ZymCoreData/Serialize/ATextForm.h>

#include <charconv>
#include <cmath>
#include <climits>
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

// %g with 6 significant digits, as a stream in its default state formats a double.
void WriteGeneral(std::wstring& out, double value)
{
    char buffer[48];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    AppendAscii(out, buffer, result.ptr);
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

// Reads a decimal integer as a long long; out of range gives the nearest bound and false.
bool ReadLongLong(const wchar_t*& cursor, const wchar_t* end, long long& value)
{
    const Token token(cursor, end);
    const std::from_chars_result result = std::from_chars(token.Number(), token.End(), value);
    if (result.ec == std::errc::invalid_argument)
    {
        value = 0;
        return false;
    }
    cursor = token.After(result.ptr);
    if (result.ec == std::errc::result_out_of_range)
    {
        value = *token.Number() == '-' ? LLONG_MIN : LLONG_MAX;
        return false;
    }
    return true;
}

template <class Integer> bool ReadClamped(const wchar_t*& cursor, const wchar_t* end, Integer& value)
{
    long long number = 0;
    bool ok = ReadLongLong(cursor, end, number);
    if (number < static_cast<long long>(std::numeric_limits<Integer>::min()))
    {
        number = std::numeric_limits<Integer>::min();
        ok = false;
    }
    else if (number > static_cast<long long>(std::numeric_limits<Integer>::max()))
    {
        number = std::numeric_limits<Integer>::max();
        ok = false;
    }
    value = static_cast<Integer>(number);
    return ok;
}

// Whether a number that from_chars found out of range is too small rather than too large.
bool Underflows(const char* begin, const char* end)
{
    const char* exponent = begin;
    while (exponent != end && *exponent != 'e' && *exponent != 'E')
        ++exponent;
    if (exponent != end)
        return exponent + 1 != end && exponent[1] == '-';
    for (const char* p = begin; p != end && *p != '.'; ++p)
    {
        if (*p >= '1' && *p <= '9')
            return false;
    }
    return true;
}

// Out of range: a stream gives the largest finite value (and fails) for an overflow and keeps the
// underflowed result, a zero or a denormal.
template <class Real> bool ReadReal(const wchar_t*& cursor, const wchar_t* end, Real& value)
{
    const Token token(cursor, end);
    Real number = 0;
    const std::from_chars_result result = std::from_chars(token.Number(), token.End(), number);
    // "nan" and "inf" are no numbers of a file: a value read from one is always finite.
    if (result.ec == std::errc::invalid_argument || (result.ec == std::errc() && !std::isfinite(number)))
    {
        value = 0;
        return false;
    }
    cursor = token.After(result.ptr);
    if (result.ec == std::errc::result_out_of_range)
    {
        const bool negative = *token.Number() == '-';
        if (Underflows(token.Number(), result.ptr))
        {
            value = negative ? -Real(0) : Real(0);
            return true;
        }
        value = negative ? -std::numeric_limits<Real>::max() : std::numeric_limits<Real>::max();
        return false;
    }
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
    WriteGeneral(out, static_cast<double>(value));
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, bool& value)
{
    long long number = 0;
    const bool ok = ReadLongLong(cursor, end, number);
    value = number != 0;
    return ok && (number == 0 || number == 1);
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, int& value)
{
    return ReadClamped(cursor, end, value);
}

// Both the written form (-1) and the unsigned decimal (4294967295) read as the same 32 bits.
bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, unsigned int& value)
{
    long long number = 0;
    bool ok = ReadLongLong(cursor, end, number);
    if (number < static_cast<long long>(INT_MIN) || number > static_cast<long long>(UINT_MAX))
    {
        number = number < 0 ? INT_MIN : UINT_MAX;
        ok = false;
    }
    value = static_cast<unsigned int>(number);
    return ok;
}

bool ATextForm::Read(const wchar_t*& cursor, const wchar_t* end, long& value)
{
    return ReadClamped(cursor, end, value);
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
