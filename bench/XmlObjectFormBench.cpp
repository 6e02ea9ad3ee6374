// Cost of the XML object form against a bare rapidxml parse and walk of the same bytes.
#include <ZymCoreData/RegisterObjectCreator.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;

const int kItems = 100000;

// One map item: a few members of the common plain kinds.
class ABenchEntry : public AObject
{
public:
    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(L"ABenchEntry");
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(L"ABenchEntry");
        return s_ClassId;
    }
    void Serialize(AOStreamXML& stream) override { SerializeAll(stream); }
    void Serialize(AIStreamXML& stream) override { SerializeAll(stream); }

    std::wstring m_Name;
    double m_Length = 0.0;
    int m_Count = 0;
    bool m_Visible = false;
    AMath::Vector3 m_Position;

private:
    void _internal_test_super() override {}

    template <class Stream> void SerializeAll(Stream& stream)
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
        {
            SerializeMember(stream, L"m_Name", &m_Name);
            SerializeMember(stream, L"m_Length", &m_Length);
            SerializeMember(stream, L"m_Count", &m_Count);
            SerializeMember(stream, L"m_Visible", &m_Visible);
            SerializeMember(stream, L"m_Position", &m_Position);
        }
        stream.Pop();
    }
};

class ABenchCatalog : public AObject
{
public:
    static const AClassId& GetClassId()
    {
        static const AClassId s_ClassId(L"ABenchCatalog");
        return s_ClassId;
    }
    const AClassId& GetRuntimeClassId() const override
    {
        static const AClassId s_ClassId(L"ABenchCatalog");
        return s_ClassId;
    }
    void Serialize(AOStreamXML& stream) override { SerializeAll(stream); }
    void Serialize(AIStreamXML& stream) override { SerializeAll(stream); }

    std::map<std::wstring, std::shared_ptr<ABenchEntry>> m_Entries;

private:
    void _internal_test_super() override {}

    template <class Stream> void SerializeAll(Stream& stream)
    {
        AObject::Serialize(stream);
        if (stream.Push(GetClassId().GetName()))
            SerializeMap(stream, L"m_Entries", &m_Entries);
        stream.Pop();
    }
};

const RegisterObjectCreator<ABenchEntry> s_RegisterEntry;

const ABenchCatalog& Catalog()
{
    static const ABenchCatalog catalog = []
    {
        ABenchCatalog made;
        for (int i = 0; i < kItems; ++i)
        {
            wchar_t key[32];
            std::swprintf(key, 32, L"item%06d", i);
            auto entry = std::make_shared<ABenchEntry>();
            entry->m_Name = std::wstring(L"Entry ") + key;
            entry->m_Length = i * 0.25 + 0.125;
            entry->m_Count = i;
            entry->m_Visible = (i % 2) == 0;
            entry->m_Position = AMath::Vector3(i, -0.5 * i, 1e-3 * i);
            made.m_Entries[key] = entry;
        }
        return made;
    }();
    return catalog;
}

std::vector<char> WriteCatalog(const ABenchCatalog& catalog)
{
    ASerializationXML xml(SERIALIZE_SAVE);
    AOStreamXML out(xml);
    out.Initialize(L"Zymora");
    SerializePointer(out, L"Catalog", &catalog);
    out.Pop();
    std::vector<char> bytes;
    xml.WriteMemory(bytes);
    return bytes;
}

const std::vector<char>& CatalogBytes()
{
    static const std::vector<char> bytes = WriteCatalog(Catalog());
    return bytes;
}

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CatalogBytes().size()));
}

void ObjectFormWrite(benchmark::State& state)
{
    const ABenchCatalog& catalog = Catalog();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCatalog(catalog));
    Report(state);
}

void ObjectFormRead(benchmark::State& state)
{
    const std::vector<char>& bytes = CatalogBytes();
    for (auto _ : state)
    {
        ASerializationXML xml(SERIALIZE_LOAD);
        xml.ReadMemory(bytes);
        AIStreamXML in(xml);
        ABenchCatalog catalog;
        if (in.Initialize(L"Zymora"))
        {
            SerializePointer(in, L"Catalog", &catalog);
            in.Pop();
        }
        if (catalog.m_Entries.size() != static_cast<size_t>(kItems))
            state.SkipWithError("catalog read incompletely");
        benchmark::DoNotOptimize(catalog.m_Entries.size());
    }
    Report(state);
}

// Copies the bytes, parses them in place and visits every node and attribute.
void BareParseAndWalk(benchmark::State& state)
{
    const std::vector<char>& bytes = CatalogBytes();
    for (auto _ : state)
    {
        std::vector<char> buffer(bytes);
        buffer.push_back('\0');
        auto doc = std::make_unique<rapidxml::xml_document<char>>();
        doc->parse<0>(buffer.data());
        size_t visited = 0;
        std::vector<rapidxml::xml_node<char>*> pending{doc.get()};
        while (!pending.empty())
        {
            rapidxml::xml_node<char>* node = pending.back();
            pending.pop_back();
            visited += node->name_size() + node->value_size();
            for (auto* attribute = node->first_attribute(); attribute;
                 attribute = attribute->next_attribute())
                visited += attribute->name_size() + attribute->value_size();
            for (auto* child = node->first_node(); child; child = child->next_sibling())
                pending.push_back(child);
        }
        benchmark::DoNotOptimize(visited);
    }
    Report(state);
}

} // namespace

BENCHMARK(ObjectFormWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectFormRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BareParseAndWalk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
