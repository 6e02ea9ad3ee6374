// Shared helpers of the object-model tests: log capture, XML text round trips, a decimal-comma
// locale, and a small family of registered test classes with one member of each kind.
#pragma once

#include "ALog.h"
#include "ALogEvent.h"
#include "AStringUtil.h"
#include "RegisterObjectCreator.h"
#include "Serialize/ASerializationContainers.h"
#include "Serialize/ASerializationImpl.h"
#include "Serialize/ASerializationXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <set>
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

} // namespace ZymTest
