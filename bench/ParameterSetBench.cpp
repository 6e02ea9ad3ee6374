// Cost of saving and loading a large parameter-set file against compressing its text alone.
#include <ZymCoreZip/ACompress.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AProductSettings.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace ZymCore;

// Also the item count Report gives per iteration and the size LoadParameterSet expects back, so a
// load that drops parameters counts as an error.
const int kParameters = 10000;

typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;

// A set of a typical mix: mostly lengths, some counts, flags, names and points.
const std::shared_ptr<AParameterItemSet>& Parameters()
{
    // The lambda runs once, on the first call; later calls return the same set. The benchmarks
    // share it, so code that changed it would change the input of those run after.
    static const std::shared_ptr<AParameterItemSet> set = []
    {
        auto made = std::make_shared<AParameterItemSet>();
        for (int i = 0; i < kParameters; ++i)
        {
            wchar_t id[32];
            std::swprintf(id, 32, L"Param%05d", i);
            std::shared_ptr<AValue> value;
            switch (i % 5)
            {
            // Two of five remainders share this branch, so doubles make up 4000 of the 10000
            // values and the other three kinds 2000 each. For i = 6 the value is 1.625.
            case 0:
            case 1:
                value = std::make_shared<DoubleValue>(i * 0.25 + 0.125);
                break;
            case 2:
                value = std::make_shared<IntValue>(i);
                break;
            case 3:
                value = std::make_shared<StringValue>(std::wstring(L"Name of ") + id);
                break;
            default:
                value = std::make_shared<Vector3Value>(AMath::Vector3(i, -0.5 * i, 1e-3 * i));
            }
            // Ten groups of 1000. As 10 is a multiple of 5, a group holds one kind of value:
            // Group7 has i = 7, 17, 27 and so on, all with i % 5 == 2, hence integers.
            AdParamDef def(std::wstring(L"Caption ") + id, L"Group" + std::to_wstring(i % 10), L"", false,
                           i % 2 == 0, false);
            made->AddParameter(std::make_shared<AParameterItem>(id, value, def));
        }
        return made;
    }();
    return set;
}

// The document text of the parameter-set file, as the serializer prints it.
const std::vector<char>& FileText()
{
    static const std::vector<char> text = []
    {
        ASerializationXML xml(SERIALIZE_SAVE);
        AOStreamXML out(xml);
        out.Initialize(L"Zymora");
        out.Attribute(L"version", L"2.0");
        out.Attribute(L"support", AProductSettings::SupportAddress);
        SerializePointer(out, L"Parameters", Parameters());
        out.Pop();
        std::vector<char> bytes;
        xml.WriteMemory(bytes);
        return bytes;
    }();
    return text;
}

// FileText() packed once, on the first call: the input of UncompressTextAlone and the basis of the
// file size in Report.
const std::vector<char>& CompressedText()
{
    static const std::vector<char> packed = []
    {
        std::vector<char> out;
        ACompress::Compress(FileText(), out);
        return out;
    }();
    return packed;
}

// A path in TMPDIR, or in /tmp when that is unset or empty. The process id keeps two benches
// running at once off each other's file.
std::wstring FilePath()
{
    const char* base = std::getenv("TMPDIR");
    const std::string path = std::string(base && *base ? base : "/tmp") + "/ParameterSetBench." +
                             std::to_string(::getpid()) + ".zparam";
    // Widens char by char, and the callers narrow the same way for std::remove, so an ASCII path
    // comes back unchanged.
    return std::wstring(path.begin(), path.end());
}

// Called after the timed loop, when the iteration count is final and building the text for the
// first time costs no measured time. Bytes are those of the uncompressed text for all four
// benchmarks, so their rates compare directly.
void Report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kParameters);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileText().size()));
    state.counters["text_bytes"] = static_cast<double>(FileText().size());
    // Computed from the packed text, not read from a file on disk.
    state.counters["file_bytes"] = static_cast<double>(CompressedText().size() + 8);
}

// Object form, printing, compression and the file write (temporary file, then rename).
void SaveParameterSet(benchmark::State& state)
{
    const std::wstring path = FilePath();
    const AParameterItemSetSerializer serializer;
    // Built before timing starts, so the first iteration does not pay for making the set.
    const std::shared_ptr<AParameterItemSet>& set = Parameters();
    for (auto _ : state)
    {
        if (!serializer.Save(path, set))
            state.SkipWithError("save failed");
    }
    // The passes all write one path, so a single removal after timing is enough.
    std::remove(std::string(path.begin(), path.end()).c_str());
    Report(state);
}

// File read, decompression, parsing and building the set through the class factory.
void LoadParameterSet(benchmark::State& state)
{
    const std::wstring path = FilePath();
    const AParameterItemSetSerializer serializer;
    // Writes the file to be read before timing starts.
    serializer.Save(path, Parameters());
    for (auto _ : state)
    {
        // A new set per pass, so the size check counts this load alone. Freeing it at the end of
        // the pass is timed too.
        auto set = std::make_shared<AParameterItemSet>();
        if (!serializer.Load(path, set) || set->GetSize() != kParameters)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(set->GetSize());
    }
    std::remove(std::string(path.begin(), path.end()).c_str());
    Report(state);
}

// zlib alone on the same text.
void CompressTextAlone(benchmark::State& state)
{
    const std::vector<char>& text = FileText();
    for (auto _ : state)
    {
        std::vector<char> out;
        ACompress::Compress(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

// The reverse of CompressTextAlone, checked by length, not by content.
void UncompressTextAlone(benchmark::State& state)
{
    // Building this also builds FileText(), so the size calls in the loop find it ready.
    const std::vector<char>& packed = CompressedText();
    for (auto _ : state)
    {
        // The buffer is one byte longer than the text, so the length must come from produced, not
        // out.size(). Allocating and zeroing it is part of the measured time.
        std::vector<char> out(FileText().size() + 1);
        size_t produced = 0;
        if (!ACompress::Uncompress(packed, out, &produced) || produced != FileText().size())
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

} // namespace

BENCHMARK(SaveParameterSet)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadParameterSet)->Unit(benchmark::kMillisecond);
BENCHMARK(CompressTextAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(UncompressTextAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
