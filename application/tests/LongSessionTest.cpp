// A long session in the designer: hundreds of runs of a part made of Booleans and a sweep, with property
// edits and undo between them, and what the process holds on its heap afterwards.
#include "ProgramTestKit.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

using namespace ZymCore;

using ZymProgramTest::Settle;

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// A plate as wide as its Width parameter with a row of holes cut, a boss added and a swept rail
// joined: three Booleans and a sweep a run, quick enough for hundreds of runs.
const char* const kPart =
    "local b = BrepTools()\n"
    "local up = Vector3(0, 0, 1)\n"
    "local w = theParameterSet:FindParameter('Width'):AsDouble()\n"
    "local plate = b:MakeBox(Vector3(0, 0, 0), up, Vector3(w, 60, 10))\n"
    "local holes = TopoShapeList()\n"
    "for i = 0, 5 do\n"
    "  local disc = b:MakeFace(b:MakeCircle(Vector3(10 + i * (w - 20) / 5, 20, -1), 4, up))\n"
    "  holes:Add(b:Extrude(disc, 12, up))\n"
    "end\n"
    "local drilled = b:BooleanCut(plate, b:MakeCompound(holes))\n"
    "local boss = b:Extrude(b:MakeFace(b:MakeCircle(Vector3(w / 2, 45, 5), 8, up)), 15, up)\n"
    "local along = Vector3(1, 0, 0)\n"
    "local section = b:MakeFace(b:MakeCircle(Vector3(5, 55, 10), 3, along))\n"
    "local rail = b:Sweep(section, b:MakeLine(Vector3(5, 55, 10), Vector3(w - 5, 55, 10)))\n"
    "theReturn:AddShape(b:BooleanAdd(b:BooleanAdd(drilled, boss), rail))\n";

// Bytes the process has allocated on its heap, of every library and thread.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class LongSession : public ZymProgramTest::StartedProgram
{
protected:
    static AuParameterGridCtrl& Grid() { return *Properties().GetGrid(); }

    // The Width row's editor given the value and committed, as the grid takes a typed value.
    static bool EditWidth(double width)
    {
        wxPGProperty* row = Grid().GetPropertyByLabel("Width");
        if (!row || !Grid().SelectProperty(row, true))
            return false;
        auto* text = dynamic_cast<wxTextCtrl*>(Grid().GetEditorControl());
        if (!text)
            return false;
        text->SetValue(wxString::Format("%g", width));
        return Grid().CommitChangesFromEditor();
    }

    // The document's last step taken back, as Ctrl+Z outside the script editor asks the view for it.
    static void Undo()
    {
        wxCommandEvent undo(wxEVT_MENU, ACommandIds::UndoId);
        View()->ProcessEvent(undo);
    }
};

// Every run leaves the heap where it found it, whatever kind of run it was: after warm-up runs that fill
// what the program keeps for a session, 280 more runs (Run, a property edit, its undo, in turn) add no
// more than a few kilobytes a run, where a run that kept its model, its display or its listing would
// keep tens. The heap is read as the least of ten runs at each end, so that garbage a collection
// has not yet taken back at one reading does not count as kept.
TEST_F(LongSession, RunsWithEditsAndUndoKeepNothingPerRun)
{
    AParameterItemSet::AddParameterValue<DoubleValue>(*Element()->GetParameters(), L"Width", 120.0)
        ->GetParamDef()
        .SetCaption(L"Width");
    Properties().ListParameters();
    Settle(3);
    Editor().SetText(kPart);

    int runs = 0;
    const auto run = [&runs]
    {
        const int kind = runs % 3;
        const double widths[] = {120.0, 120.0 + 10 * (runs / 3 % 5 + 1), 120.0};
        if (kind == 0)
            PressF5();
        else if (kind == 1)
            ASSERT_TRUE(EditWidth(widths[1]));
        else
            Undo();
        Settle(1, 0);
        ASSERT_NEAR(Width(), widths[kind], 0.5) << "run " << runs;
        ++runs;
    };
    const auto leastOverTenRuns = [&run]
    {
        std::size_t least = SIZE_MAX;
        for (int i = 0; i < 10; ++i)
        {
            run();
            least = std::min(least, HeapInUse());
        }
        return least;
    };
    const int warmUp = 20, measured = 280;
    while (runs < warmUp)
        ASSERT_NO_FATAL_FAILURE(run());
    const std::size_t before = leastOverTenRuns();
    while (runs < warmUp + measured - 10)
        ASSERT_NO_FATAL_FAILURE(run());
    const std::size_t after = leastOverTenRuns();
    ASSERT_FALSE(HasFatalFailure());
    const double perRun = (static_cast<double>(after) - static_cast<double>(before)) / (measured - 10);
    std::printf("heap in use: %zu bytes after %d runs, %zu after %d: %.0f bytes a run\n", before, warmUp + 10,
                after, runs, perRun);
    EXPECT_LT(perRun, 4096.0);
}

} // namespace
