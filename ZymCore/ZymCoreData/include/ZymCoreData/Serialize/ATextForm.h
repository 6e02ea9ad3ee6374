// ATextForm: the text forms of plain values in the XML object form, in the classic "C" rules.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <AMath/ColourValue.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Quaternion.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>
#include <AMath/Vector4.h>

#include <string>

namespace ZymCore
{

// Numbers are written and read in the classic "C" rules: decimal integers without grouping, bool as
// 1 or 0, '.' as decimal point. A double or float is written as the shortest text that reads back as
// the same number, in printf's %g style with room for at least 6 significant digits before the
// exponent form: 1234.5678, 1234567, 8.466666666666667, 1e+21, 1e-05; a number that 6 significant
// digits hold exactly is written as %g always wrote it, and a text of fewer digits reads as before.
// Whatever locale the process has installed, a file reads the same on every machine. An unsigned
// int is written as its signed 32-bit value (4294967295 as -1). Components of a compound value are
// separated by one space.
//
// Read takes one component at the cursor, after leading white space, and advances the cursor past
// it. It gives false, leaving the component unchanged, when the text there is not a number of the
// component's type: not a number at all, out of the type's range, not finite ("nan", "inf"), a bool
// other than 0 or 1, an object id beyond 32 bits. A compound value stops reading at the first
// component that does not read; callers that must not keep a partial value read into a copy.
class ATextForm
{
public:
    static void Write(std::wstring& out, bool value);
    static void Write(std::wstring& out, int value);
    static void Write(std::wstring& out, unsigned int value);
    static void Write(std::wstring& out, long value);
    static void Write(std::wstring& out, double value);
    static void Write(std::wstring& out, float value);

    static bool Read(const wchar_t*& cursor, const wchar_t* end, bool& value);
    static bool Read(const wchar_t*& cursor, const wchar_t* end, int& value);
    static bool Read(const wchar_t*& cursor, const wchar_t* end, unsigned int& value);
    static bool Read(const wchar_t*& cursor, const wchar_t* end, long& value);
    static bool Read(const wchar_t*& cursor, const wchar_t* end, double& value);
    static bool Read(const wchar_t*& cursor, const wchar_t* end, float& value);

    // A string is its own text form, spaces included.
    static void Write(std::wstring& out, const std::wstring& value) { out += value; }

    static void Write(std::wstring& out, const AObjectId& value) { Write(out, static_cast<long>(value)); }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AObjectId& value);

    // x y
    static void Write(std::wstring& out, const AMath::Vector2& v) { WriteComponents(out, v.x, v.y); }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::Vector2& v)
    {
        return ReadComponents(cursor, end, v.x, v.y);
    }
    // x y z
    static void Write(std::wstring& out, const AMath::Vector3& v) { WriteComponents(out, v.x, v.y, v.z); }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::Vector3& v)
    {
        return ReadComponents(cursor, end, v.x, v.y, v.z);
    }
    // x y z w
    static void Write(std::wstring& out, const AMath::Vector4& v)
    {
        WriteComponents(out, v.x, v.y, v.z, v.w);
    }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::Vector4& v)
    {
        return ReadComponents(cursor, end, v.x, v.y, v.z, v.w);
    }
    // r g b a, single precision
    static void Write(std::wstring& out, const AMath::ColourValue& c)
    {
        WriteComponents(out, c.r, c.g, c.b, c.a);
    }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::ColourValue& c)
    {
        return ReadComponents(cursor, end, c.r, c.g, c.b, c.a);
    }
    // x y z w: the quaternion stores w first, its text puts it last
    static void Write(std::wstring& out, const AMath::Quaternion& q)
    {
        WriteComponents(out, q.x, q.y, q.z, q.w);
    }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::Quaternion& q)
    {
        return ReadComponents(cursor, end, q.x, q.y, q.z, q.w);
    }
    // the 9 entries in storage (row) order
    static void Write(std::wstring& out, const AMath::Matrix3& m) { WriteArray(out, &m.m[0][0], 9); }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::Matrix3& m)
    {
        return ReadArray(cursor, end, &m.m[0][0], 9);
    }
    // the 16 entries in storage (row) order
    static void Write(std::wstring& out, const AMath::Matrix4& m) { WriteArray(out, &m.m[0][0], 16); }
    static bool Read(const wchar_t*& cursor, const wchar_t* end, AMath::Matrix4& m)
    {
        return ReadArray(cursor, end, &m.m[0][0], 16);
    }

private:
    template <class T, class... Rest>
    static void WriteComponents(std::wstring& out, const T& first, const Rest&... rest)
    {
        Write(out, first);
        ((out += L' ', Write(out, rest)), ...);
    }

    template <class... T>
    static bool ReadComponents(const wchar_t*& cursor, const wchar_t* end, T&... components)
    {
        return (Read(cursor, end, components) && ...);
    }

    static void WriteArray(std::wstring& out, const double* values, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
                out += L' ';
            Write(out, values[i]);
        }
    }

    static bool ReadArray(const wchar_t*& cursor, const wchar_t* end, double* values, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!Read(cursor, end, values[i]))
                return false;
        }
        return true;
    }
};

} // namespace ZymCore
