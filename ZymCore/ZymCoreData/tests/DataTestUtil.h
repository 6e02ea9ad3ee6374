// The object-model tests' own assertions and fixtures: XML text round trips, a decimal-comma locale,
// a small family of registered test classes with one member of each kind, sample values, the worked
// parameter-set example and compressed records.
#pragma once

#include <ZymCoreService/ALog.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace ZymTest
{

using namespace ZymCore;

// The whole of this run's log file, where parse errors are written.
inline std::string LogFileText()
{
    const std::vector<char> bytes =
        ReadFileBytes(AStringUtil::W2Utf8(TSingleton<ALog>::Instance().GetFileName()));
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Printed(ASerializationXML& xml)
{
    std::vector<char> bytes;
    xml.WriteMemory(bytes);
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// The printed document (with declaration) of <Root><element type=...>object form</element></Root>.
template <class T> std::string WriteObjectForm(const T& object, const std::wstring& element = L"Object")
{
    ASerializationXML xml(SERIALIZE_SAVE);
    AOStreamXML out(xml);
    out.Initialize(L"Root");
    SerializePointer(out, element, &object);
    out.Pop();
    return Printed(xml);
}

// Reads the object from the element below <Root> of a printed document; false when there is no root.
template <class T>
bool ReadObjectForm(const std::string& text, T& object, const std::wstring& element = L"Object")
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes(text));
    AIStreamXML in(xml);
    if (!in.Initialize(L"Root"))
        return false;
    SerializePointer(in, element, &object);
    in.Pop();
    return true;
}

// The object is written, read into a fresh object, and that object writes the same text. The fresh
// object is a default T; for an abstract T (AObject seen through its root) it is the one the class
// factory makes from the written "type".
template <class T>::testing::AssertionResult RoundTripsToSameText(const T& object)
{
    const std::string written = WriteObjectForm(object);
    std::string rewritten;
    if constexpr (std::is_abstract<T>::value)
    {
        std::shared_ptr<T> fresh;
        if (!ReadObjectForm(written, fresh))
            return ::testing::AssertionFailure() << "no root in " << written;
        if (!fresh)
            return ::testing::AssertionFailure() << "the class factory made nothing for " << written;
        rewritten = WriteObjectForm(*fresh);
    }
    else
    {
        T fresh;
        if (!ReadObjectForm(written, fresh))
            return ::testing::AssertionFailure() << "no root in " << written;
        rewritten = WriteObjectForm(fresh);
    }
    if (rewritten != written)
        return ::testing::AssertionFailure() << "written:   " << written << "\nrewritten: " << rewritten;
    return ::testing::AssertionSuccess();
}

// A decimal comma and '.' thousands grouping, for narrow and wide streams alike.
template <class Char> class CommaNumpunct : public std::numpunct<Char>
{
protected:
    Char do_decimal_point() const override { return Char(','); }
    Char do_thousands_sep() const override { return Char('.'); }
    std::string do_grouping() const override { return "\3"; }
};

// Installs the decimal-comma locale as the global locale while it lives.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale()
        : m_Saved(std::locale::global(std::locale(
              std::locale(std::locale::classic(), new CommaNumpunct<char>), new CommaNumpunct<wchar_t>)))
    {
    }
    ~DecimalCommaLocale() { std::locale::global(m_Saved); }

private:
    std::locale m_Saved;
};

// Test classes (defined in DataTestObjects.cpp and filed in the class factory).

class ATestChild : public AObject
{
    ZYM_OBJECT(ATestChild, AObject)

public:
    ATestChild() {}
    ATestChild(const std::wstring& name, double weight) : m_Name(name), m_Weight(weight) {}

    std::wstring m_Name;
    double m_Weight = 0.0;
};

// A second level below AObject.
class ATestLeaf : public ATestChild
{
    ZYM_OBJECT(ATestLeaf, ATestChild)

public:
    ATestLeaf() {}
    ATestLeaf(const std::wstring& name, double weight, int depth) : ATestChild(name, weight), m_Depth(depth)
    {
    }

    int m_Depth = 0;
};

// Filed, but not an ATestChild; its XML form is AObject's alone.
class ATestUnrelated : public AObject
{
    ZYM_OBJECT_IDENTITY(ATestUnrelated, AObject)
};

enum ATestKind
{
    KIND_NONE = 0,
    KIND_ROUND = 1,
    KIND_SQUARE = 2
};

inline bool IsEnumValue(ATestKind, int value)
{
    return value >= KIND_NONE && value <= KIND_SQUARE;
}

// One member of each kind the object form knows.
class ATestRecord : public AObject
{
    ZYM_OBJECT(ATestRecord, AObject)

public:
    std::wstring m_Text;
    bool m_Flag = false;
    int m_Count = 0;
    unsigned int m_Mask = 0;
    double m_Ratio = 0.0;
    float m_Scale = 0.0f;
    AMath::Vector3 m_Position;
    AMath::ColourValue m_Colour;
    AObjectId m_Ref;
    ATestKind m_Kind = KIND_NONE;
    std::shared_ptr<ATestChild> m_pChild;
    std::map<std::wstring, std::shared_ptr<ATestChild>> m_Children;
    std::vector<std::shared_ptr<ATestChild>> m_Items;
    std::vector<double> m_Values;
    std::list<std::wstring> m_Names;
    std::set<int> m_Ids;
};

// The value classes, named by what they hold.
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AObjectId, AObjectIdTrait> ObjectIdValue;
typedef AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>> Vector2Value;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>> Vector4Value;
typedef AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>> ColourValueT;
typedef AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>> QuaternionValue;
typedef AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>> Matrix3Value;
typedef AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>> Matrix4Value;
typedef AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait> PointListValue;
typedef AGenericValueT<std::wstring, AdFileUrlTrait> FileUrlValue;
typedef AGenericValueT<std::wstring, AdDirectoryUrlTrait> DirectoryUrlValue;
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;

// One non-default value of each registered class, with its class name, type id and text form.
struct SampleValue
{
    std::wstring className;
    int typeId;
    std::shared_ptr<AValue> value;
    std::wstring text;
};

inline std::vector<SampleValue> SampleValues()
{
    const AMath::Matrix3 m3(1, 2, 3, 4, 5, 6, 7, 8, 9.5);
    AMath::Matrix4 m4;
    for (int i = 0; i < 16; ++i)
        m4.m[i / 4][i % 4] = i - 8;
    return {
        {L"ANumeric1", 1, std::make_shared<IntValue>(-42), L"-42"},
        {L"ANumeric2", 2, std::make_shared<BoolValue>(true), L"1"},
        {L"ANumeric3", 3, std::make_shared<DoubleValue>(-1234.5), L"-1234.5"},
        {L"AStringValue", 4, std::make_shared<StringValue>(L"  two words \u00e9\u4e2d <&>"),
         L"  two words \u00e9\u4e2d <&>"},
        {L"AObjectIdValue", 5, std::make_shared<ObjectIdValue>(AObjectId(2147483647)), L"2147483647"},
        {L"AMathZero7", 7, std::make_shared<Vector2Value>(AMath::Vector2(1.5, -2)), L"1.5 -2"},
        {L"AMathZero8", 8, std::make_shared<Vector3Value>(AMath::Vector3(1, 2, 3e6)), L"1 2 3e+06"},
        {L"AMathZero9", 9, std::make_shared<Vector4Value>(AMath::Vector4(0.125, 0, -0.0, 7)),
         L"0.125 0 -0 7"},
        {L"AMathZero10", 10, std::make_shared<ColourValueT>(AMath::ColourValue(1.0f, 0.5f, 0.25f, 0.0f)),
         L"1 0.5 0.25 0"},
        {L"AMathZero11", 11, std::make_shared<QuaternionValue>(AMath::Quaternion(0.5, 0.1, 0.2, 0.3)),
         L"0.1 0.2 0.3 0.5"},
        {L"AMathZero12", 12, std::make_shared<Matrix3Value>(m3), L"1 2 3 4 5 6 7 8 9.5"},
        {L"AMathZero13", 13, std::make_shared<Matrix4Value>(m4), L"-8 -7 -6 -5 -4 -3 -2 -1 0 1 2 3 4 5 6 7"},
        {L"AFileUrlValue", 17, std::make_shared<FileUrlValue>(L"/home/a b/model file.zcmp"),
         L"/home/a b/model file.zcmp"},
        {L"ADirectoryUrlValue", 18, std::make_shared<DirectoryUrlValue>(L"C:\\Models\\My Parts"),
         L"C:\\Models\\My Parts"},
        {L"ConnectPort", 19, std::make_shared<ConnectPointValue>(AMath::Vector3(-1, 0.5, 100)),
         L"-1 0.5 100"},
    };
}

// The text that WriteTo gives for a value.
inline std::wstring TextOf(AValue& value)
{
    std::wostringstream out;
    value.WriteTo(out);
    return out.str();
}

// The parameter set of the documented example: one double parameter "Length" = 10.5 whose
// definition has the caption "Length" and default fields otherwise.
inline std::shared_ptr<AParameterItemSet> LengthParameterSet()
{
    auto set = std::make_shared<AParameterItemSet>();
    AdParamDef def;
    def.SetCaption(L"Length");
    set->AddParameter(std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(10.5), def));
    return set;
}

// That set written as the element "Parameters", as a document prints it: the committed golden file
// LengthParameters.xml, which the printing test compares with.
inline const std::string& LengthParametersElement()
{
    static const std::string s_Text = []
    {
        const std::vector<char> bytes = ReadFileBytes(GoldenPath("LengthParameters.xml"));
        return std::string(bytes.begin(), bytes.end());
    }();
    return s_Text;
}

// A set written as the element "Parameters" (without the document around it).
inline std::string ParametersElement(const AParameterItemSet& set)
{
    const std::string printed = WriteObjectForm(set, L"Parameters");
    const std::string head = "<?xml Version=\"1.0\" encoding=\"utf-8\"?><Root>";
    const std::string tail = "</Root>";
    return printed.substr(head.size(), printed.size() - head.size() - tail.size());
}

// The little-endian int32 at an offset.
inline int32_t Int32At(const std::vector<char>& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return static_cast<int32_t>(value);
}

inline void PutInt32(std::vector<char>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The compressed record of a text (text length, compressed length, zlib stream), made with plain
// zlib, as a file or an archive holds it.
inline std::vector<char> ZipRecord(const std::string& text)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<char> record(8 + size);
    compress(reinterpret_cast<Bytef*>(&record[8]), &size, reinterpret_cast<const Bytef*>(text.data()),
             static_cast<uLong>(text.size()));
    record.resize(8 + size);
    PutInt32(record, 0, static_cast<int32_t>(text.size()));
    PutInt32(record, 4, static_cast<int32_t>(size));
    return record;
}

// The text of a compressed record, inflated with plain zlib; empty when zlib refuses it.
inline std::string InflateRecord(const std::vector<char>& record)
{
    if (record.size() < 8)
        return std::string();
    std::string text(static_cast<size_t>(std::max(Int32At(record, 0), 0)), '\0');
    uLongf size = static_cast<uLongf>(text.size());
    if (uncompress(reinterpret_cast<Bytef*>(&text[0]), &size, reinterpret_cast<const Bytef*>(&record[8]),
                   static_cast<uLong>(record.size() - 8)) != Z_OK)
        return std::string();
    text.resize(size);
    return text;
}

} // namespace ZymTest
