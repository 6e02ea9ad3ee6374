// Cost of saving and loading a component document through a compressed file (saves of 1,000 elements,
// loads of 100, 1,000 and 10,000), against rapidxml and zlib alone on the same bytes, and where the
// time of each goes.
#include "BenchHeap.h"
#include "RatioReporter.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AProductSettings.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreZip/ACompress.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/AUndoSetter.h>

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace ZymCore;

const int kElements = 1000;

typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;

// A new document (its database view) and that many type elements (1,000 unless told), each with five
// parameters of the common kinds and a short parameter script. Made once per count.
ADocument& Document(int elements = kElements)
{
    static std::map<int, ADocument*> documents;
    ADocument*& document = documents[elements];
    if (!document)
        document = [elements]
        {
            auto* made = new ADocument;
            made->New();
            AUndoSetter setter(made);
            for (int i = 0; i < elements; ++i)
            {
                auto type = std::make_shared<ATypeElement>();
                type->SetName(L"Part " + std::to_wstring(i));
                type->SetTypeGuid(L"9a1c3f0e-5b7d-4e21-8f6a-" + std::to_wstring(100000000000LL + i));
                AParameterItemSet& set = *type->GetParameters();
                AParameterItemSet::AddParameterValue<DoubleValue>(set, L"Length", i * 0.25 + 0.125);
                AParameterItemSet::AddParameterValue<DoubleValue>(set, L"Width", 40.0 - i * 0.01);
                AParameterItemSet::AddParameterValue<IntValue>(set, L"Count", i % 17);
                AParameterItemSet::AddParameterValue<StringValue>(set, L"Material", L"Steel S235");
                AParameterItemSet::AddParameterValue<Vector3Value>(set, L"Offset",
                                                                   AMath::Vector3(i, -0.5 * i, 2.5));
                type->GetScriptContent()->m_Language = L"Lua";
                type->GetScriptContent()->m_Content = L"local item = theParameterItem\nif item:GetId() == "
                                                      L"\"Length\" then theContext:Succeed() end";
                made->AddElement(type, false);
            }
            return made;
        }();
    return *document;
}

// The folder for the benchmark's file: memory when it can be, so that the disk's flush does not
// hide what the code costs.
std::wstring FilePath()
{
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "";
    if (base.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    const std::string path = base + "/DocumentBench." + std::to_string(::getpid()) + ".zcmp";
    return std::wstring(path.begin(), path.end());
}

// The object form of the document, built into a fresh XML document.
std::unique_ptr<ASerializationXML> WriteTree(ADocument& document)
{
    auto xml = std::make_unique<ASerializationXML>(SERIALIZE_SAVE);
    AOStreamXML out(*xml);
    out.Initialize(L"Zymora");
    out.Attribute(L"version", L"3.0");
    out.Attribute(L"support", AProductSettings::SupportAddress);
    SerializePointer(out, L"Document", &document);
    out.Pop();
    return xml;
}

const std::vector<char>& Text(int elements = kElements)
{
    static std::map<int, std::vector<char>> texts;
    std::vector<char>& text = texts[elements];
    if (text.empty())
        WriteTree(Document(elements))->WriteMemory(text);
    return text;
}

const std::vector<char>& Packed(int elements = kElements)
{
    static std::map<int, std::vector<char>> packs;
    std::vector<char>& packed = packs[elements];
    if (packed.empty())
        ACompress::Compress(Text(elements), packed);
    return packed;
}

// zlib's one-call deflate at the archive's level, into a buffer of the bound's size.
void Deflate(const std::vector<char>& text, std::vector<char>& out)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    out.resize(size);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
}

bool Inflate(const std::vector<char>& packed, std::vector<char>& out, std::size_t expected)
{
    uLongf size = static_cast<uLongf>(out.size());
    return uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(packed.data()),
                      static_cast<uLong>(packed.size())) == Z_OK &&
           size == expected;
}

size_t Walk(rapidxml::xml_node<char>* root)
{
    size_t visited = 0;
    std::vector<rapidxml::xml_node<char>*> pending{root};
    while (!pending.empty())
    {
        rapidxml::xml_node<char>* node = pending.back();
        pending.pop_back();
        visited += node->name_size() + node->value_size();
        for (auto* attribute = node->first_attribute(); attribute; attribute = attribute->next_attribute())
            visited += attribute->name_size() + attribute->value_size();
        for (auto* child = node->first_node(); child; child = child->next_sibling())
            pending.push_back(child);
    }
    return visited;
}

// The same tree as the object form builds, parsed from its bytes, for the floor to print.
struct ParsedTree
{
    ParsedTree() : buffer(Text())
    {
        buffer.push_back('\0');
        doc.parse<rapidxml::parse_declaration_node | rapidxml::parse_no_data_nodes>(buffer.data());
    }
    std::vector<char> buffer;
    rapidxml::xml_document<char> doc;
};

void Report(benchmark::State& state, int elements = kElements)
{
    state.SetItemsProcessed(state.iterations() * elements);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text(elements).size()));
    state.counters["text_bytes"] = static_cast<double>(Text(elements).size());
    state.counters["file_bytes"] = static_cast<double>(Packed(elements).size() + 8);
}

enum Road
{
    kDocument = 0,
    kFloor = 1
};

// Road 0: ADocument::Save through AArchiveZip. Road 1: rapidxml building the same tree (a deep copy
// of the parsed one, nodes and attributes allocated afresh, texts shared) and printing it, then zlib
// deflating the text.
void BM_Save(benchmark::State& state)
{
    ADocument& document = Document();
    const std::wstring path = FilePath();
    AArchiveZip archive;
    archive.SetFile(path);
    ParsedTree tree;
    {
        std::vector<char> printed;
        rapidxml::print(std::back_inserter(printed), tree.doc, rapidxml::print_no_indenting);
        if (printed != Text())
            state.SkipWithError("the floor prints other bytes than the document");
    }
    for (auto _ : state)
    {
        if (state.range(0) == kDocument)
        {
            if (!document.Save(archive))
                state.SkipWithError("save failed");
        }
        else
        {
            rapidxml::xml_document<char> built;
            for (auto* node = tree.doc.first_node(); node; node = node->next_sibling())
                built.append_node(built.clone_node(node));
            std::vector<char> printed;
            printed.reserve(Text().size());
            rapidxml::print(std::back_inserter(printed), built, rapidxml::print_no_indenting);
            std::vector<char> packed;
            Deflate(printed, packed);
            benchmark::DoNotOptimize(packed.data());
        }
    }
    std::remove(std::string(path.begin(), path.end()).c_str());
    Report(state);
}

// Road 0: ADocument::Load through AArchiveZip into a document that holds the previous load. Road 1:
// zlib inflating the data, then a bare rapidxml parse and walk of the text. The second argument is
// the document's number of elements.
void BM_Load(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(1));
    const std::wstring path = FilePath();
    AArchiveZip archive;
    archive.SetFile(path);
    Document(elements).Save(archive);
    ADocument document;
    const std::vector<char>& expected = Text(elements);
    for (auto _ : state)
    {
        if (state.range(0) == kDocument)
        {
            if (!document.Load(archive) || long(document.GetId()) != elements + 100001)
                state.SkipWithError("load failed");
        }
        else
        {
            std::vector<char> text(expected.size() + 1);
            if (!Inflate(Packed(elements), text, expected.size()))
                state.SkipWithError("inflate failed");
            auto doc = std::make_unique<rapidxml::xml_document<char>>();
            doc->parse<0>(text.data());
            benchmark::DoNotOptimize(Walk(doc.get()));
        }
    }
    std::remove(std::string(path.begin(), path.end()).c_str());
    Report(state, elements);
}

enum Phase
{
    kWrite,      // the object form into an XML tree
    kPrint,      // the tree into text
    kDeflate,    // the archive's compression
    kInflate,    // the archive's decompression
    kParse,      // the text into a tree
    kRead,       // the tree into a fresh document: the object form and the class factory
    kRegenerate, // RegenAllElements of the loaded document
    kPhases
};

const char* const kPhaseNames[kPhases] = {"write", "print", "deflate",   "inflate",
                                          "parse", "read",  "regenerate"};

void BM_Phase(benchmark::State& state)
{
    const Phase phase = static_cast<Phase>(state.range(0));
    ADocument& source = Document();
    const std::unique_ptr<ASerializationXML> written = WriteTree(source);
    ASerializationXML parsed(SERIALIZE_LOAD);
    parsed.ReadMemory(Text());
    ADocument loaded;
    {
        AIStreamXML in(parsed);
        in.Initialize(L"Zymora");
        in.Push(L"Document");
        loaded.Serialize(in);
    }
    for (auto _ : state)
    {
        switch (phase)
        {
        case kWrite:
        {
            const std::unique_ptr<ASerializationXML> xml = WriteTree(source);
            benchmark::DoNotOptimize(xml.get());
            break;
        }
        case kPrint:
        {
            std::vector<char> text;
            written->WriteMemory(text);
            benchmark::DoNotOptimize(text.data());
            break;
        }
        case kDeflate:
        {
            std::vector<char> out;
            ACompress::Compress(Text(), out);
            benchmark::DoNotOptimize(out.data());
            break;
        }
        case kInflate:
        {
            std::vector<char> out(Text().size() + 1);
            ACompress::Uncompress(Packed(), out);
            benchmark::DoNotOptimize(out.data());
            break;
        }
        case kParse:
        {
            ASerializationXML xml(SERIALIZE_LOAD);
            xml.ReadMemory(Text());
            benchmark::DoNotOptimize(xml.GetDoc());
            break;
        }
        case kRead:
        {
            ADocument document;
            AIStreamXML in(parsed);
            in.Initialize(L"Zymora");
            in.Push(L"Document");
            document.Serialize(in);
            benchmark::DoNotOptimize(document.GetId());
            break;
        }
        case kRegenerate:
            loaded.RegenAllElements(30);
            break;
        default:
            break;
        }
    }
    state.SetLabel(kPhaseNames[phase]);
}

// The ratios of the roads, and each phase's share of the save or the load it belongs to.
class DocumentReporter : public RatioReporter
{
public:
    DocumentReporter() : RatioReporter("document / floor on the same bytes (goal: at most 2)") {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_Times[NameOf(run)] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                m_Medians[NameOf(run)] = run.GetAdjustedRealTime();
        }
    }

    void PrintPhases() const
    {
        const double save = Time("BM_Save/road:0"), load = Time("BM_Load/road:0/elements:1000");
        if (save <= 0 || load <= 0)
            return;
        std::printf("\nwhere the time goes (real, ms; share of the save or the load)\n");
        double saveParts = 0, loadParts = 0;
        for (int phase = 0; phase < kPhases; ++phase)
        {
            const double t = Time("BM_Phase/phase:" + std::to_string(phase));
            const bool saving = phase <= kDeflate;
            (saving ? saveParts : loadParts) += t;
            std::printf("  %-10s %8.3f  %5.1f%% of the %s\n", kPhaseNames[phase], t,
                        100 * t / (saving ? save : load), saving ? "save" : "load");
        }
        std::printf("  %-10s %8.3f  %5.1f%% of the save (file write, framing)\n", "rest", save - saveParts,
                    100 * (save - saveParts) / save);
        std::printf("  %-10s %8.3f  %5.1f%% of the load (file read, close, events)\n", "rest",
                    load - loadParts, 100 * (load - loadParts) / load);
    }

private:
    // The median of the repetitions, when repeated.
    double Time(const std::string& name) const
    {
        const auto median = m_Medians.find(name);
        if (median != m_Medians.end())
            return median->second;
        const auto found = m_Times.find(name);
        return found == m_Times.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> m_Times, m_Medians;
};

} // namespace

// Run with --benchmark_repetitions=3 (or more) on a busy machine: the ratios and shares take the
// medians.
BENCHMARK(BM_Save)->ArgName("road")->Arg(kDocument)->Arg(kFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)
    ->ArgNames({"road", "elements"})
    ->ArgsProduct({{kDocument, kFloor}, {100, kElements, 10000}})
    // At least two seconds each, so that the 10,000-element load runs several times.
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase)->ArgName("phase")->DenseRange(0, kPhases - 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    KeepFreedMemoryInHeap();
    DocumentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    reporter.PrintPhases();
    benchmark::Shutdown();
    return 0;
}
