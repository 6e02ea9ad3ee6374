// Shared helpers of the object-model tests: log capture, XML text round trips, a decimal-comma
// locale, and a small family of registered test classes with one member of each kind.
#pragma once

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreData/RegisterObjectCreator.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ZymTest
{

using namespace ZymCore;

// Records the messages of every log event raised while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_Handle = ALogEvent::RegisterObserver([this](ALogEvent& event)
                                               { m_Messages.push_back(event.GetMessage()); });
    }
    ~LogCapture() { m_Handle.Disconnect(); }

    const std::vector<std::wstring>& Messages() const { return m_Messages; }
    int Count(const std::wstring& message) const
    {
        return static_cast<int>(std::count(m_Messages.begin(), m_Messages.end(), message));
    }

private:
    AEventHandle m_Handle;
    std::vector<std::wstring> m_Messages;
};

// The whole of this run's log file, where parse errors are written.
inline std::string LogFileText()
{
    std::ifstream in(AStringUtil::W2Utf8(TSingleton<ALog>::Instance().GetFileName()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// The object is written, read into a fresh object of its class, and that object writes the same text.
template <class T>::testing::AssertionResult RoundTripsToSameText(const T& object)
{
    const std::string written = WriteObjectForm(object);
    T fresh;
    if (!ReadObjectForm(written, fresh))
        return ::testing::AssertionFailure() << "no root in " << written;
    const std::string rewritten = WriteObjectForm(fresh);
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

// Test classes. Each follows the class-identity pattern of every AObject class.

class ATestChild : public AObject
{
public:
    ATestChild() {}
    ATestChild(const std::wstring& name, double weight) : m_Name(name), m_Weight(weight) {}

    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(L"ATestChild");
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(L"ATestChild");
        return s_ClassId;
    }

    void Serialize(AOStreamXML& stream) override
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
        {
            SerializeMember(stream, L"m_Name", &m_Name);
            SerializeMember(stream, L"m_Weight", &m_Weight);
        }
        stream.Pop();
    }
    void Serialize(AIStreamXML& stream) override
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
        {
            SerializeMember(stream, L"m_Name", &m_Name);
            SerializeMember(stream, L"m_Weight", &m_Weight);
        }
        stream.Pop();
    }

    std::wstring m_Name;
    double m_Weight = 0.0;

private:
    virtual void _internal_test_super() {}
};

// A second level below AObject.
class ATestLeaf : public ATestChild
{
public:
    ATestLeaf() {}
    ATestLeaf(const std::wstring& name, double weight, int depth) : ATestChild(name, weight), m_Depth(depth)
    {
    }

    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(L"ATestLeaf");
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(L"ATestLeaf");
        return s_ClassId;
    }

    void Serialize(AOStreamXML& stream) override
    {
        ATestChild::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
            SerializeMember(stream, L"m_Depth", &m_Depth);
        stream.Pop();
    }
    void Serialize(AIStreamXML& stream) override
    {
        ATestChild::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
            SerializeMember(stream, L"m_Depth", &m_Depth);
        stream.Pop();
    }

    int m_Depth = 0;
};

// Registered, but not an ATestChild.
class ATestUnrelated : public AObject
{
public:
    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(L"ATestUnrelated");
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(L"ATestUnrelated");
        return s_ClassId;
    }

private:
    virtual void _internal_test_super() {}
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
public:
    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(L"ATestRecord");
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(L"ATestRecord");
        return s_ClassId;
    }

    void Serialize(AOStreamXML& stream) override { SerializeAll(stream); }
    void Serialize(AIStreamXML& stream) override { SerializeAll(stream); }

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

private:
    virtual void _internal_test_super() {}

    template <class Stream> void SerializeAll(Stream& stream)
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
        {
            SerializeMember(stream, L"m_Text", &m_Text);
            SerializeMember(stream, L"m_Flag", &m_Flag);
            SerializeMember(stream, L"m_Count", &m_Count);
            SerializeMember(stream, L"m_Mask", &m_Mask);
            SerializeMember(stream, L"m_Ratio", &m_Ratio);
            SerializeMember(stream, L"m_Scale", &m_Scale);
            SerializeMember(stream, L"m_Position", &m_Position);
            SerializeMember(stream, L"m_Colour", &m_Colour);
            SerializeMember(stream, L"m_Ref", &m_Ref);
            SerializeMember(stream, L"m_Kind", &m_Kind);
            SerializePointer(stream, L"m_pChild", &m_pChild);
            SerializeMap(stream, L"m_Children", &m_Children);
            SerializeVector(stream, L"m_Items", &m_Items);
            SerializeVector(stream, L"m_Values", &m_Values);
            SerializeList(stream, L"m_Names", &m_Names);
            SerializeSet(stream, L"m_Ids", &m_Ids);
        }
        stream.Pop();
    }
};

inline RegisterObjectCreator<ATestChild> g_RegisterTestChild;
inline RegisterObjectCreator<ATestLeaf> g_RegisterTestLeaf;
inline RegisterObjectCreator<ATestUnrelated> g_RegisterTestUnrelated;
inline RegisterObjectCreator<ATestRecord> g_RegisterTestRecord;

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

// That set written as the element "Parameters", as a document prints it.
inline const std::string& LengthParametersElement()
{
    static const std::string s_Text =
        "<Parameters type=\"AParameterItemSet\"><AObject/><AParameterItemSet>"
        "<m_ParamContainer type=\"map\"><Item><Key type=\"AString\">Length</Key>"
        "<Value type=\"AParameterItem\"><AObject/><AParameterItem>"
        "<m_ParamId type=\"AString\">Length</m_ParamId>"
        "<m_ParamDef type=\"AdParamDef\"><AObject/><AdParamDef>"
        "<m_Name type=\"AString\">Length</m_Name><m_Description type=\"AString\"/>"
        "<m_GroupId type=\"AString\"/><m_ReadOnly type=\"bool\">0</m_ReadOnly>"
        "<m_Visible type=\"bool\">0</m_Visible><m_IsGroup type=\"bool\">0</m_IsGroup>"
        "<m_IsSystem type=\"bool\">1</m_IsSystem><m_UnitType type=\"int\">0</m_UnitType>"
        "<m_Unit type=\"int\">0</m_Unit></AdParamDef></m_ParamDef>"
        "<m_pValue type=\"ANumeric3\"><AObject/><AValue etype=\"3\">10.5</AValue></m_pValue>"
        "</AParameterItem></Value></Item></m_ParamContainer></AParameterItemSet></Parameters>";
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

// A fresh folder below the temporary folder, removed with everything in it when the object dies.
class TempFolder
{
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zymdata.XXXXXX";
        if (::mkdtemp(&pattern[0]))
            m_Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    // The path of a name inside the folder, narrow and wide.
    std::string File(const std::string& name) const { return m_Path + "/" + name; }
    std::wstring WFile(const std::string& name) const { return AStringUtil::Utf82W(File(name)); }
    // The names of the entries in the folder.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string m_Path;
};

inline std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace ZymTest
