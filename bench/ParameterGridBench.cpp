// ParameterGridBench: filling a 2,000-item parameter set into the parameter grid, and listing it again
// in a grid that shows it, each next to the same properties appended straight to a plain property grid
// in the same run.
#include "RatioReporter.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymUICore/AParameterPropertyFunctor.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace ZymCore;

namespace
{

enum Road
{
    kGrid = 0,
    kFloor = 1
};

// Sets both the size of the set and the item count reported, so the items per second stay true if
// it is changed.
const int kItems = 2000;

typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

// Ungrouped items of three plain types, with distinct captions.
std::shared_ptr<AParameterItemSet> MakeSet()
{
    auto set = std::make_shared<AParameterItemSet>();
    for (int i = 0; i < kItems; ++i)
    {
        // Counting from 10000 keeps every id at five digits, p10000 to p11999, so they are
        // distinct and sort as text in the order they were added.
        const std::wstring id = L"p" + std::to_wstring(10000 + i);
        std::shared_ptr<AParameterItem> item;
        // The types alternate through the set: of 2,000 items 667 are ints, 667 doubles and 666
        // strings.
        switch (i % 3)
        {
        case 0:
            item = AParameterItemSet::AddParameterValue<IntValue>(*set, id, i);
            break;
        case 1:
            item = AParameterItemSet::AddParameterValue<DoubleValue>(*set, id, i * 0.5);
            break;
        default:
            item = AParameterItemSet::AddParameterValue<StringValue>(*set, id, L"text");
            break;
        }
        item->GetParamDef().SetCaption(id);
    }
    return set;
}

// Parent of the grids on both roads; main must set it before the benchmarks run.
wxFrame* s_Frame = nullptr;

// What is measured of the parameter grid.
enum Listing
{
    kAfresh, // an empty grid filled
    kAgain   // the grid showing the set listed again, as after every edit
};

// range(0) picks the road and range(1) the listing. The set is built before the loop, so its cost
// is not timed. The plain grid ignores the listing and does the same work for both values, which
// gives each parameter grid run a counterpart.
void BM_Fill(benchmark::State& state)
{
    const auto set = MakeSet();
    if (state.range(0) == kGrid)
    {
        auto* grid = new AuParameterGridCtrl();
        grid->Create(s_Frame, wxID_ANY, wxDefaultPosition, wxSize(400, 600));
        // Listed once untimed, so that with kAgain even the first iteration finds the set already
        // shown.
        grid->SetParameterSet(set);
        for (auto _ : state)
        {
            // Inside the timed loop, so a kAfresh time includes taking the former listing down.
            if (state.range(1) == kAfresh)
                grid->SetParameterSet(nullptr);
            grid->SetParameterSet(set);
        }
        grid->Destroy();
    }
    else
    {
        auto* grid = new wxPropertyGrid(s_Frame, wxID_ANY, wxDefaultPosition, wxSize(400, 600));
        const AParameterPropertyFunctor& functors = AParameterPropertyFunctor::Instance();
        for (auto _ : state)
        {
            // Without this each iteration would append another 2,000 properties to those of the
            // last.
            grid->Clear();
            grid->Freeze();
            // Restarts with each iteration; the pre-increment below hands out 1 to 2000.
            int dataId = 0;
            for (const auto& entry : *set)
            {
                const PropertyFunctor functor = functors.Find(entry.second->GetValueType());
                grid->Append(functor.m_CreateProperty(entry.second, ++dataId));
            }
            grid->Thaw();
            grid->Refresh();
        }
        grid->Destroy();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

} // namespace

BENCHMARK(BM_Fill)
    ->ArgNames({"road", "listing"})
    ->Args({kGrid, kAfresh})
    ->Args({kFloor, kAfresh})
    ->Args({kGrid, kAgain})
    ->Args({kFloor, kAgain})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // GTK reads this when it starts, so it must be set before wxEntryStart; the 1 replaces a value
    // already in the environment.
    setenv("GDK_BACKEND", "x11", 1);
    // Takes the benchmark flags out of argv before wxWidgets parses what is left.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "ParameterGridBench needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    s_Frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(420, 640));
    s_Frame->Show();
    RatioReporter reporter("parameter grid / plain property grid, 2,000 items (goal: at most 1.5)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    s_Frame->Destroy();
    wxEntryCleanup();
    return 0;
}
