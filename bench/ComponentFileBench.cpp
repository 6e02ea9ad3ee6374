// Cost of saving and opening a 1,000-element component file through its wx document, against the core
// document's own compressed archive on the same content.
#include "RatioReporter.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataUI/AuEditDocument.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using namespace ZymCore;

const int kElements = 1000;
const int kDocument = 0;
const int kFloor = 1;

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

class BenchDocument : public AuEditDocument
{
public:
    bool SaveTo(const std::wstring& path) { return OnSaveDocument(path); }
    bool OpenFrom(const std::wstring& path) { return OnOpenDocument(path); }
};

// A new component with 1,000 type elements of two parameters each, and a short script.
void Fill(AuEditDocument& document)
{
    document.OnNewDocument();
    ADocument* core = document.GetDocument();
    AUndoSetter setter(core);
    for (int i = 0; i < kElements; ++i)
    {
        auto type = std::make_shared<ATypeElement>();
        type->SetName(L"Part " + std::to_wstring(i));
        AParameterItemSet::AddParameterValue<DoubleValue>(*type->GetParameters(), L"Length", i * 0.25);
        AParameterItemSet::AddParameterValue<DoubleValue>(*type->GetParameters(), L"Width", 40.0 - i);
        core->AddElement(type, false);
    }
    document.m_TypeElementId = 100002;
    document.m_InstanceId = 100003;
    document.m_ScriptText = L"local width = 10\nlocal name = \"part\"\n";
}

std::wstring FilePath(const char* suffix)
{
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string path = base + "/ComponentFileBench." + std::to_string(::getpid()) + suffix;
    return std::wstring(path.begin(), path.end());
}

// Road 0: save and open through the wx document. Road 1: ADocument::Save and Load through AArchiveZip.
void BM_SaveOpen(benchmark::State& state)
{
    BenchDocument source;
    Fill(source);
    const std::wstring path = FilePath(state.range(0) == kDocument ? ".zcmp" : ".zip");
    AArchiveZip archive;
    archive.SetFile(path);
    for (auto _ : state)
    {
        if (state.range(0) == kDocument)
        {
            BenchDocument opened;
            if (!source.SaveTo(path) || !opened.OpenFrom(path) || opened.m_InstanceId != 100003)
                state.SkipWithError("save or open failed");
        }
        else
        {
            ADocument opened;
            if (!source.GetDocument()->Save(archive) || !opened.Load(archive))
                state.SkipWithError("save or load failed");
        }
    }
    std::remove(std::string(path.begin(), path.end()).c_str());
}

} // namespace

// The first runs of the document road pay one-off costs (the toolkit's first use, the heap's growth):
// long enough runs measure the steady state.
BENCHMARK(BM_SaveOpen)
    ->ArgName("road")
    ->Arg(kDocument)
    ->Arg(kFloor)
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("component file / core archive on the same document (goal: at most 1.1)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
