// AValue: the XML form of typed values and the locale-independent text forms of their contents.
#include <ZymCoreData/AValue.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ATextForm.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <istream>
#include <iterator>
#include <locale>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace ZymCore
{

namespace
{

const std::wstring& ValueElement()
{
    static const std::wstring s_Name(L"AValue");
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
    if (stream.Push(ValueElement()))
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
    if (stream.Push(ValueElement()))
    {
        std::wstring text;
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
