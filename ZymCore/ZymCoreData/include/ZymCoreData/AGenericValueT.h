// AGenericValueT: the typed value holding one T, with the traits of the value types.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymCoreData/AValue.h>
#include <ZymCoreService/AcAssert.h>

#include <AMath/ColourValue.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Quaternion.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>
#include <AMath/Vector4.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// The text forms of the held types. Components are separated by one space; doubles and floats are
// written as the shortest text that reads back as the same number (ATextForm); a quaternion is
// written x y z w; matrices in storage order; a point list as x y z per point. Reading uses the
// stream's >> under the classic numeric rules, except that a component that does not read (not a
// number, out of range, an object id beyond 32 bits) keeps its value; it fails the stream, so the
// components after it stay as well. A string reads one whitespace-delimited word. The XML form reads
// a value as a whole: a text that does not read completely leaves the value as it was.
namespace ValueText
{
void Write(std::wostream& stream, int value);
void Write(std::wostream& stream, bool value);
void Write(std::wostream& stream, double value);
void Write(std::wostream& stream, const std::wstring& value);
void Write(std::wostream& stream, const AObjectId& value);
void Write(std::wostream& stream, const AMath::Vector2& value);
void Write(std::wostream& stream, const AMath::Vector3& value);
void Write(std::wostream& stream, const AMath::Vector4& value);
void Write(std::wostream& stream, const AMath::ColourValue& value);
void Write(std::wostream& stream, const AMath::Quaternion& value);
void Write(std::wostream& stream, const AMath::Matrix3& value);
void Write(std::wostream& stream, const AMath::Matrix4& value);
void Write(std::wostream& stream, const std::vector<AMath::Vector3>& value);

void Read(std::wistream& stream, int& value);
void Read(std::wistream& stream, bool& value);
void Read(std::wistream& stream, double& value);
void Read(std::wistream& stream, std::wstring& value);
void Read(std::wistream& stream, AObjectId& value);
void Read(std::wistream& stream, AMath::Vector2& value);
void Read(std::wistream& stream, AMath::Vector3& value);
void Read(std::wistream& stream, AMath::Vector4& value);
void Read(std::wistream& stream, AMath::ColourValue& value);
void Read(std::wistream& stream, AMath::Quaternion& value);
void Read(std::wistream& stream, AMath::Matrix3& value);
void Read(std::wistream& stream, AMath::Matrix4& value);
// Replaces the list by the complete points read; a text that ends after a whole point leaves the
// stream at its end without failing it.
void Read(std::wistream& stream, std::vector<AMath::Vector3>& value);

// prefix followed by the type id in decimal ("ANumeric3", "AMathZero8").
std::wstring NumberedClassName(const wchar_t* prefix, int typeId);
} // namespace ValueText

// A trait gives a value class its type id (TypeId), its class name (ClassName) and the content of a
// new value (Default).

template <class T, int N> struct AdNumericTrait
{
    static constexpr AValue::AValueType TypeId = static_cast<AValue::AValueType>(N);
    static T Default() { return T(); }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(ValueText::NumberedClassName(L"ANumeric", N));
        return s_Name;
    }
};

template <class T, int N> struct AdMathZeroTrait
{
    static constexpr AValue::AValueType TypeId = static_cast<AValue::AValueType>(N);
    static T Default() { return T::ZERO; }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(ValueText::NumberedClassName(L"AMathZero", N));
        return s_Name;
    }
};

struct AdStringTrait
{
    static constexpr AValue::AValueType TypeId = AValue::VT_STRING;
    static std::wstring Default() { return std::wstring(); }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(L"AStringValue");
        return s_Name;
    }
};

struct AObjectIdTrait
{
    static constexpr AValue::AValueType TypeId = AValue::VT_OBJECT_ID;
    static AObjectId Default() { return AObjectId(-1); }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(L"AObjectIdValue");
        return s_Name;
    }
};

struct AdFileUrlTrait
{
    static constexpr AValue::AValueType TypeId = AValue::VT_FILE_URL;
    static std::wstring Default() { return std::wstring(); }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(L"AFileUrlValue");
        return s_Name;
    }
};

struct AdDirectoryUrlTrait
{
    static constexpr AValue::AValueType TypeId = AValue::VT_DIRECTORY_URL;
    static std::wstring Default() { return std::wstring(); }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(L"ADirectoryUrlValue");
        return s_Name;
    }
};

struct AdConnectPointTrait
{
    static constexpr AValue::AValueType TypeId = AValue::VT_CONNECT_POINT;
    static AMath::Vector3 Default() { return AMath::Vector3::ZERO; }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(L"ConnectPort");
        return s_Name;
    }
};

// A list of points. Its value class is not filed in the class factory: a file can only read such a
// value into one that already exists.
struct AVector3ArrTrait
{
    static constexpr AValue::AValueType TypeId = AValue::VT_VECTOR3_ARRAY;
    static std::vector<AMath::Vector3> Default() { return std::vector<AMath::Vector3>(); }
    static const std::wstring& ClassName()
    {
        static const std::wstring s_Name(L"AVector3ArrValue");
        return s_Name;
    }
};

// Whether two contents are the same value: a number's zero keeps its sign, so that -0 typed over 0 is
// a change and is kept as typed.
template <class T> bool SameContent(const T& a, const T& b)
{
    return a == b;
}
inline bool SameContent(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}
inline bool SameContent(const AMath::Vector3& a, const AMath::Vector3& b)
{
    return SameContent(double(a.x), double(b.x)) && SameContent(double(a.y), double(b.y)) &&
           SameContent(double(a.z), double(b.z));
}
inline bool SameContent(const AMath::Quaternion& a, const AMath::Quaternion& b)
{
    return SameContent(double(a.w), double(b.w)) && SameContent(double(a.x), double(b.x)) &&
           SameContent(double(a.y), double(b.y)) && SameContent(double(a.z), double(b.z));
}

template <class T, class Trait> class AGenericValueT : public AValue
{
    ZYM_OBJECT_IDENTITY_INLINE(AGenericValueT, AValue, Trait::ClassName())

public:
    typedef T ValueType;
    static constexpr AValueType TypeId = Trait::TypeId;

    AGenericValueT() : m_Value(Trait::Default()) {}
    explicit AGenericValueT(const T& value) : m_Value(value) {}

    ~AGenericValueT() override {}

    std::wistream& ReadFrom(std::wistream& stream) override
    {
        ValueText::Read(stream, m_Value);
        return stream;
    }

    std::wostream& WriteTo(std::wostream& stream) override
    {
        ValueText::Write(stream, m_Value);
        return stream;
    }

    void Assign(const AValue& other) override
    {
        const AGenericValueT* same =
            other.GetType() == TypeId ? dynamic_cast<const AGenericValueT*>(&other) : nullptr;
        if (!AcAssert::Assert(same != nullptr, "Different Value Type!", __FILE__, __LINE__))
            return;
        m_Value = same->m_Value;
    }

    std::shared_ptr<AValue> Clone() const override { return std::make_shared<AGenericValueT>(m_Value); }

    bool IsEqual(const AValue& other) const override
    {
        if (other.GetType() != TypeId)
            return false;
        const AGenericValueT* same = dynamic_cast<const AGenericValueT*>(&other);
        return same && SameContent(same->m_Value, m_Value);
    }

    AValueType GetType() const override { return TypeId; }

    T& GetValue() { return m_Value; }
    const T& GetValue() const { return m_Value; }

    T m_Value;
};

// The value classes are compiled once, into the object-model library.
extern template class AGenericValueT<int, AdNumericTrait<int, 1>>;
extern template class AGenericValueT<bool, AdNumericTrait<bool, 2>>;
extern template class AGenericValueT<double, AdNumericTrait<double, 3>>;
extern template class AGenericValueT<std::wstring, AdStringTrait>;
extern template class AGenericValueT<AObjectId, AObjectIdTrait>;
extern template class AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>;
extern template class AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>>;
extern template class AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>>;
extern template class AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>>;
extern template class AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>>;
extern template class AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>>;
extern template class AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>>;
extern template class AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait>;
extern template class AGenericValueT<std::wstring, AdFileUrlTrait>;
extern template class AGenericValueT<std::wstring, AdDirectoryUrlTrait>;
extern template class AGenericValueT<AMath::Vector3, AdConnectPointTrait>;

} // namespace ZymCore
