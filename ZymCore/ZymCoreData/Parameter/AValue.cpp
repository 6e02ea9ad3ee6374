// AValue: the XML form of typed values and the locale-independent text forms of their contents.
#include <ZymCoreData/AValue.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ATextForm.h>

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <istream>
#include <iterator>
#include <locale>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>

namespace ZymCore
{

namespace
{

const AXmlName& ValueName()
{
    static const AXmlName s_Name(L"AValue");
    return s_Name;
}

const std::wstring& TypeIdAttribute()
{
    static const std::wstring s_Name(L"etype");
    return s_Name;
}

// The formatting state that number extraction takes its rules from: the classic locale and the
// default flags. One per thread, as extraction reads it.
std::ios_base& ClassicFormat()
{
    thread_local std::wistringstream s_Format;
    thread_local bool s_Ready = false;
    if (!s_Ready)
    {
        s_Format.imbue(std::locale::classic());
        s_Ready = true;
    }
    return s_Format;
}

// The number at the stream's position, read with the classic numeric rules whatever locale the
// stream has; the characters come from the stream's buffer.
template <class T> void GetNumber(std::wistream& stream, std::ios_base::iostate& state, T& value)
{
    std::ios_base& format = ClassicFormat();
    std::use_facet<std::num_get<wchar_t>>(format.getloc())
        .get(std::istreambuf_iterator<wchar_t>(stream), std::istreambuf_iterator<wchar_t>(), format, state,
             value);
}

// The stream's >> for one number, except that a number that does not read (not a number, out of
// range, or in a range narrower than T's) leaves value unchanged; white space is skipped as the
// stream does, and a failure sets the stream's failbit. The classic rules know no "nan" or "inf",
// so a non-finite number never reads.
template <class T, class Read = T>
void Extract(std::wistream& stream, T& value, Read lowest = std::numeric_limits<Read>::lowest(),
             Read highest = std::numeric_limits<Read>::max())
{
    const std::wistream::sentry sentry(stream);
    if (!sentry)
        return;
    std::ios_base::iostate state = std::ios_base::goodbit;
    Read number = Read();
    GetNumber(stream, state, number);
    if (!(state & std::ios_base::failbit) && (number < lowest || number > highest))
        state |= std::ios_base::failbit;
    if (!(state & std::ios_base::failbit))
        value = static_cast<T>(number);
    stream.setstate(state);
}

// As a stream reads an int: through a long, within the int's range.
void Extract(std::wistream& stream, int& value)
{
    Extract<int, long>(stream, value, INT_MIN, INT_MAX);
}

template <class T> void WriteText(std::wostream& stream, const T& value)
{
    std::wstring text;
    ATextForm::Write(text, value);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

template <class... T> void ReadComponents(std::wistream& stream, T&... components)
{
    (Extract(stream, components), ...);
}

// The text of a value read as a classic-locale wide stream's >> reads it, component after
// component, without the stream: the same characters are taken and the same texts fail. A component
// fails where the stream would set its failbit; the first failure ends the reading.
class ClassicReader
{
public:
    ClassicReader(const wchar_t* begin, const wchar_t* end) : m_pCursor(begin), m_pEnd(end) {}

    bool Read(int& value) { return ReadInRange(value, INT_MIN, INT_MAX); }

    // As a stream reads a bool without boolalpha: a long that is 0 or 1.
    bool Read(bool& value)
    {
        long number = 0;
        if (!ReadLong(number) || (number != 0 && number != 1))
            return false;
        value = number != 0;
        return true;
    }

    // Object ids are 32-bit in every file, whatever the width of long.
    bool Read(AObjectId& value)
    {
        long id = 0;
        if (!ReadInRange(id, INT32_MIN, INT32_MAX))
            return false;
        value = AObjectId(id);
        return true;
    }

    bool Read(double& value) { return ReadReal(value); }
    bool Read(float& value) { return ReadReal(value); }

    bool Read(AMath::Vector2& v) { return Read(v.x) && Read(v.y); }
    bool Read(AMath::Vector3& v) { return Read(v.x) && Read(v.y) && Read(v.z); }
    bool Read(AMath::Vector4& v) { return Read(v.x) && Read(v.y) && Read(v.z) && Read(v.w); }
    bool Read(AMath::ColourValue& c) { return Read(c.r) && Read(c.g) && Read(c.b) && Read(c.a); }
    bool Read(AMath::Quaternion& q) { return Read(q.x) && Read(q.y) && Read(q.z) && Read(q.w); }
    bool Read(AMath::Matrix3& m) { return ReadArray(&m.m[0][0], 9); }
    bool Read(AMath::Matrix4& m) { return ReadArray(&m.m[0][0], 16); }

private:
    static bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

    // The stream's sentry: white space skipped; false when nothing else is left.
    bool Skip()
    {
        while (m_pCursor != m_pEnd && IsSpace(*m_pCursor))
            ++m_pCursor;
        return m_pCursor != m_pEnd;
    }

    bool ReadArray(double* values, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!Read(values[i]))
                return false;
        }
        return true;
    }

    template <class T> bool ReadInRange(T& value, long lowest, long highest)
    {
        long number = 0;
        if (!ReadLong(number) || number < lowest || number > highest)
            return false;
        value = static_cast<T>(number);
        return true;
    }

    // A decimal long: an optional sign and at least one digit; every digit is taken, and a number
    // beyond the range of a long fails.
    bool ReadLong(long& value)
    {
        if (!Skip())
            return false;
        const wchar_t* p = m_pCursor;
        const bool negative = *p == L'-';
        if (negative || *p == L'+')
            ++p;
        const unsigned long most =
            negative ? 0ul - static_cast<unsigned long>(LONG_MIN) : static_cast<unsigned long>(LONG_MAX);
        unsigned long result = 0;
        bool digits = false, overflow = false;
        for (; p != m_pEnd && IsDigit(*p); ++p)
        {
            const unsigned long digit = static_cast<unsigned long>(*p - L'0');
            digits = true;
            if (result > most / 10 || result * 10 > most - digit)
                overflow = true;
            else
                result = result * 10 + digit;
        }
        m_pCursor = p;
        if (!digits || overflow)
            return false;
        value = negative ? static_cast<long>(0ul - result) : static_cast<long>(result);
        return true;
    }

    // A finite number: the characters a stream collects (an optional sign, digits with at most one
    // decimal point, then after a digit an 'e' or 'E' with an optional sign and digits) must form a
    // whole number for strtod, whose value is taken; an overflow fails, an underflow reads as the
    // zero or denormal strtod gives.
    template <class Real> bool ReadReal(Real& value)
    {
        if (!Skip())
            return false;
        char small[64];
        std::string large;
        std::size_t size = 0;
        const std::size_t count = static_cast<std::size_t>(m_pEnd - m_pCursor);
        char* text = small;
        if (count >= sizeof(small))
        {
            large.resize(count + 1);
            text = &large[0];
        }
        const wchar_t* p = m_pCursor;
        bool mantissa = false, point = false, exponent = false, exponentDigits = false;
        if (*p == L'+' || *p == L'-')
            text[size++] = static_cast<char>(*p++);
        for (; p != m_pEnd; ++p)
        {
            const wchar_t c = *p;
            if (IsDigit(c))
            {
                text[size++] = static_cast<char>(c);
                if (exponent)
                    exponentDigits = true;
                else
                    mantissa = true;
            }
            else if (c == L'.' && !point && !exponent)
            {
                text[size++] = '.';
                point = true;
            }
            else if ((c == L'e' || c == L'E') && !exponent && mantissa)
            {
                text[size++] = 'e';
                exponent = true;
                if (p + 1 != m_pEnd && (p[1] == L'+' || p[1] == L'-'))
                    text[size++] = static_cast<char>(*++p);
            }
            else
                break;
        }
        m_pCursor = p;
        if (!mantissa || (exponent && !exponentDigits))
            return false;
        text[size] = '\0';
        const char* first = text[0] == '+' ? text + 1 : text;
        Real number = 0;
        const std::from_chars_result result = std::from_chars(first, text + size, number);
        if (result.ec != std::errc() || result.ptr != text + size)
            number = Convert(text, number);
        if (!std::isfinite(number))
            return false;
        value = number;
        return true;
    }

    // strtod and strtof under the "C" locale, for the rare texts from_chars does not take.
    static locale_t ClassicLocale()
    {
        static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return s_Locale;
    }
    static double Convert(const char* text, double) { return strtod_l(text, nullptr, ClassicLocale()); }
    static float Convert(const char* text, float) { return strtof_l(text, nullptr, ClassicLocale()); }

    const wchar_t* m_pCursor;
    const wchar_t* m_pEnd;
};

// Reads a value of class V without a stream, as a stream would read its clone: true, with the value
// set, when every component reads; false, leaving it as it was, otherwise.
template <class V> bool ReadClassic(const std::wstring& text, AValue& value)
{
    V& typed = static_cast<V&>(value);
    typename V::ValueType read = typed.m_Value;
    ClassicReader reader(text.data(), text.data() + text.size());
    if (!reader.Read(read))
        return false;
    typed.m_Value = read;
    return true;
}

// Whether the value is exactly of class V, so that its text can be read without a stream.
template <class V> bool Is(const AValue& value)
{
    return typeid(value) == typeid(V);
}

template <class V> bool ReadIfOfClass(const std::wstring& text, AValue& value)
{
    if (!Is<V>(value))
        return false;
    ReadClassic<V>(text, value);
    return true;
}

// Reads the text of a value of one of the number classes without a stream; false, reading nothing,
// for any other class, which reads through its ReadFrom.
bool ReadWithoutStream(const std::wstring& text, AValue& value)
{
    switch (value.GetType())
    {
    case AValue::VT_INT:
        return ReadIfOfClass<AGenericValueT<int, AdNumericTrait<int, 1>>>(text, value);
    case AValue::VT_BOOL:
        return ReadIfOfClass<AGenericValueT<bool, AdNumericTrait<bool, 2>>>(text, value);
    case AValue::VT_DOUBLE:
        return ReadIfOfClass<AGenericValueT<double, AdNumericTrait<double, 3>>>(text, value);
    case AValue::VT_OBJECT_ID:
        return ReadIfOfClass<AGenericValueT<AObjectId, AObjectIdTrait>>(text, value);
    case AValue::VT_VECTOR2:
        return ReadIfOfClass<AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>>(text, value);
    case AValue::VT_VECTOR3:
        return ReadIfOfClass<AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>>>(text, value);
    case AValue::VT_VECTOR4:
        return ReadIfOfClass<AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>>>(text, value);
    case AValue::VT_COLOUR:
        return ReadIfOfClass<AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>>>(
            text, value);
    case AValue::VT_QUATERNION:
        return ReadIfOfClass<AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>>>(
            text, value);
    case AValue::VT_MATRIX3:
        return ReadIfOfClass<AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>>>(text,
                                                                                                  value);
    case AValue::VT_MATRIX4:
        return ReadIfOfClass<AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>>>(text,
                                                                                                  value);
    case AValue::VT_CONNECT_POINT:
        return ReadIfOfClass<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>(text, value);
    default:
        return false;
    }
}

// The XML reader's setter of a string value of class V.
template <class V> void SetStringText(const std::wstring& text, AValue& value)
{
    V* typed = value.GetType() == V::TypeId ? dynamic_cast<V*>(&value) : nullptr;
    if (!typed)
        throw std::runtime_error("Mismatch value type");
    typed->m_Value = text;
}

} // namespace

AValue::~AValue() {}

ZYM_OBJECT_IDENTITY_IMPL(AValue, L"AValue")

void AValue::Serialize(AOStreamXML& stream)
{
    AObject::Serialize(stream);
    if (stream.Push(ValueName().Wide()))
    {
        std::wstring typeId;
        ATextForm::Write(typeId, static_cast<int>(GetType()));
        stream.Attribute(TypeIdAttribute(), typeId);
        std::wostringstream text;
        WriteTo(text);
        stream.NodeValue(text.str());
    }
    stream.Pop();
}

void AValue::Serialize(AIStreamXML& stream)
{
    AObject::Serialize(stream);
    if (stream.Push(ValueName()))
    {
        // The text is used up before anything else reads, so one buffer serves every value.
        thread_local std::wstring t_Text;
        std::wstring& text = t_Text;
        text.clear();
        stream.NodeValue(text);
        switch (GetType())
        {
        case VT_STRING:
            SetStringText<AGenericValueT<std::wstring, AdStringTrait>>(text, *this);
            break;
        case VT_FILE_URL:
            SetStringText<AGenericValueT<std::wstring, AdFileUrlTrait>>(text, *this);
            break;
        case VT_DIRECTORY_URL:
            SetStringText<AGenericValueT<std::wstring, AdDirectoryUrlTrait>>(text, *this);
            break;
        default:
        {
            if (ReadWithoutStream(text, *this))
                break;
            // A text that does not read completely leaves the whole value as it was.
            const std::shared_ptr<AValue> read = Clone();
            std::wistringstream in(text);
            in.imbue(std::locale::classic());
            read->ReadFrom(in);
            if (!in.fail())
                Assign(*read);
        }
        }
    }
    stream.Pop();
}

namespace ValueText
{

void Write(std::wostream& stream, int value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, bool value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, double value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const std::wstring& value)
{
    stream.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void Write(std::wostream& stream, const AObjectId& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::Vector2& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::Vector3& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::Vector4& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::ColourValue& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::Quaternion& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::Matrix3& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const AMath::Matrix4& value)
{
    WriteText(stream, value);
}

void Write(std::wostream& stream, const std::vector<AMath::Vector3>& value)
{
    std::wstring text;
    for (const AMath::Vector3& point : value)
    {
        if (!text.empty())
            text += L' ';
        ATextForm::Write(text, point);
    }
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Read(std::wistream& stream, int& value)
{
    ReadComponents(stream, value);
}

void Read(std::wistream& stream, bool& value)
{
    ReadComponents(stream, value);
}

void Read(std::wistream& stream, double& value)
{
    ReadComponents(stream, value);
}

void Read(std::wistream& stream, std::wstring& value)
{
    stream >> value;
}

// Object ids are 32-bit in every file, whatever the width of long.
void Read(std::wistream& stream, AObjectId& value)
{
    long id = value;
    Extract<long, long>(stream, id, INT32_MIN, INT32_MAX);
    value = AObjectId(id);
}

void Read(std::wistream& stream, AMath::Vector2& value)
{
    ReadComponents(stream, value.x, value.y);
}

void Read(std::wistream& stream, AMath::Vector3& value)
{
    ReadComponents(stream, value.x, value.y, value.z);
}

void Read(std::wistream& stream, AMath::Vector4& value)
{
    ReadComponents(stream, value.x, value.y, value.z, value.w);
}

void Read(std::wistream& stream, AMath::ColourValue& value)
{
    ReadComponents(stream, value.r, value.g, value.b, value.a);
}

void Read(std::wistream& stream, AMath::Quaternion& value)
{
    ReadComponents(stream, value.x, value.y, value.z, value.w);
}

void Read(std::wistream& stream, AMath::Matrix3& value)
{
    for (int row = 0; row < 3; ++row)
        ReadComponents(stream, value.m[row][0], value.m[row][1], value.m[row][2]);
}

void Read(std::wistream& stream, AMath::Matrix4& value)
{
    for (int row = 0; row < 4; ++row)
        ReadComponents(stream, value.m[row][0], value.m[row][1], value.m[row][2], value.m[row][3]);
}

void Read(std::wistream& stream, std::vector<AMath::Vector3>& value)
{
    std::vector<AMath::Vector3> points;
    for (;;)
    {
        AMath::Vector3 point;
        Extract(stream, point.x);
        if (stream.fail())
        {
            // Nothing but white space after the last point: a clean end.
            if (stream.eof())
                stream.clear(std::ios_base::eofbit);
            break;
        }
        ReadComponents(stream, point.y, point.z);
        if (stream.fail())
            break;
        points.push_back(point);
    }
    value.swap(points);
}

std::wstring NumberedClassName(const wchar_t* prefix, int typeId)
{
    std::wstring name(prefix);
    ATextForm::Write(name, typeId);
    return name;
}

} // namespace ValueText

} // namespace ZymCore
