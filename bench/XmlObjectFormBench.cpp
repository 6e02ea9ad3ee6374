// Cost of the XML object form against rapidxml alone: the same tree built and printed, and a bare
// parse and walk of the same bytes.
#include "BenchHeap.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include <charconv>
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
    ZYM_OBJECT(ABenchEntry, AObject)

public:
    std::wstring m_Name;
    double m_Length = 0.0;
    int m_Count = 0;
    bool m_Visible = false;
    AMath::Vector3 m_Position;
};

ZYM_OBJECT_IMPL(ABenchEntry, L"ABenchEntry")
template <class ZymStream> void ABenchEntry::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Name"), &m_Name);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Length"), &m_Length);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Count"), &m_Count);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Visible"), &m_Visible);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Position"), &m_Position);
}

// The map is read into a catalog that exists, so the catalog is not filed in the class factory.
class ABenchCatalog : public AObject
{
    ZYM_OBJECT(ABenchCatalog, AObject)

public:
    std::map<std::wstring, std::shared_ptr<ABenchEntry>> m_Entries;
};

ZYM_OBJECT_IDENTITY_IMPL(ABenchCatalog, L"ABenchCatalog")
ZYM_OBJECT_SERIALIZE_IMPL(ABenchCatalog)
template <class ZymStream> void ABenchCatalog::SerializeMembers(ZymStream& stream)
{
    SerializeMap(stream, L"m_Entries", &m_Entries);
}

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

// The floor of writing: the same tree built with rapidxml directly, names and types as literals and
// numbers formatted straight into the document's pool, then printed into an output reserved at its
// final size.
class BareWriter
{
public:
    typedef rapidxml::xml_node<char> Node;

    // sizeHint: the printed size when known; the floor then prints without ever growing its output.
    std::vector<char> Write(const ABenchCatalog& catalog, std::size_t sizeHint = 0)
    {
        Node* declaration = m_Doc.allocate_node(rapidxml::node_declaration);
        declaration->append_attribute(m_Doc.allocate_attribute("Version", "1.0"));
        declaration->append_attribute(m_Doc.allocate_attribute("encoding", "utf-8"));
        m_Doc.append_node(declaration);
        Node* root = Element(&m_Doc, "Zymora");
        Node* object = Typed(root, "Catalog", "ABenchCatalog");
        Element(object, "AObject");
        Node* map = Typed(Element(object, "ABenchCatalog"), "m_Entries", "map");
        for (const auto& entry : catalog.m_Entries)
        {
            Node* item = Element(map, "Item");
            Text(Typed(item, "Key", "AString"), Ascii(entry.first));
            Node* value = Typed(item, "Value", "ABenchEntry");
            Element(value, "AObject");
            Node* members = Element(value, "ABenchEntry");
            const ABenchEntry& e = *entry.second;
            Text(Typed(members, "m_Name", "AString"), Ascii(e.m_Name));
            char number[96];
            Text(Typed(members, "m_Length", "double"), number, Put(number, e.m_Length));
            Text(Typed(members, "m_Count", "int"), number, Put(number, e.m_Count));
            Text(Typed(members, "m_Visible", "bool"), e.m_Visible ? "1" : "0");
            char* end = Put(number, e.m_Position.x);
            *end++ = ' ';
            end = Put(end, e.m_Position.y);
            *end++ = ' ';
            Text(Typed(members, "m_Position", "Vector3"), number, Put(end, e.m_Position.z));
        }
        std::vector<char> bytes;
        bytes.reserve(sizeHint);
        rapidxml::print(std::back_inserter(bytes), m_Doc, rapidxml::print_no_indenting);
        return bytes;
    }

private:
    Node* Element(Node* parent, const char* name)
    {
        Node* node = m_Doc.allocate_node(rapidxml::node_element, name);
        parent->append_node(node);
        return node;
    }
    Node* Typed(Node* parent, const char* name, const char* type)
    {
        Node* node = Element(parent, name);
        node->append_attribute(m_Doc.allocate_attribute("type", type));
        return node;
    }
    void Text(Node* node, const char* begin, const char* end)
    {
        const std::size_t size = static_cast<std::size_t>(end - begin);
        node->value(m_Doc.allocate_string(begin, size), size);
    }
    void Text(Node* node, const std::string& text) { Text(node, text.data(), text.data() + text.size()); }
    static std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    // The shortest text that reads back as the value, as the object form writes a number; for the
    // catalog's numbers (below 1e6, none below 1e-4 but 0) the standard's general form is that text.
    static char* Put(char* out, double value)
    {
        return std::to_chars(out, out + 32, value, std::chars_format::general).ptr;
    }
    static char* Put(char* out, int value) { return std::to_chars(out, out + 32, value).ptr; }

    rapidxml::xml_document<char> m_Doc;
};

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CatalogBytes().size()));
}

void ObjectFormWrite(benchmark::State& state)
{
    const ABenchCatalog& catalog = Catalog();
    // One untimed run first, as the floor has: a first run in a fresh process mostly pays for
    // growing the heap, and alone it can fill the whole timing.
    benchmark::DoNotOptimize(WriteCatalog(catalog));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCatalog(catalog));
    Report(state);
}

// Parses the bytes and reads the catalog from them; the number of entries read.
size_t ReadCatalog(const std::vector<char>& bytes)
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
    return catalog.m_Entries.size();
}

void ObjectFormRead(benchmark::State& state)
{
    const std::vector<char>& bytes = CatalogBytes();
    // One untimed run first, as for the write: a single slow iteration that grows the heap would
    // otherwise be the whole timing.
    benchmark::DoNotOptimize(ReadCatalog(bytes));
    for (auto _ : state)
    {
        const size_t read = ReadCatalog(bytes);
        if (read != static_cast<size_t>(kItems))
            state.SkipWithError("catalog read incompletely");
        benchmark::DoNotOptimize(read);
    }
    Report(state);
}

void BareBuildAndPrint(benchmark::State& state)
{
    const ABenchCatalog& catalog = Catalog();
    if (BareWriter().Write(catalog) != CatalogBytes())
        state.SkipWithError("the bare tree prints other bytes than the object form");
    const std::size_t size = CatalogBytes().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareWriter().Write(catalog, size));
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
BENCHMARK(BareBuildAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectFormRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BareParseAndWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    KeepFreedMemoryInHeap();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
