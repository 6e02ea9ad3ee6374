// The properties pane under a person's hand: edits clicked and typed through the X server into a part
// with more parameters than the pane shows leave the pane where the person left it.
#include "ProgramTestKit.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace
{

using namespace ZymCore;

using ZymProgramTest::Frame;
using ZymProgramTest::Settle;

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

class PropertiesEdit : public ZymProgramTest::StartedProgram
{
protected:
    static AuParameterGridCtrl& Grid() { return *Properties().GetGrid(); }

    // Forty numbers "Row01" to "Row40" valued as their index and the group "Holes" of four, more
    // than the pane shows, listed in the pane.
    static void GiveManyParameters()
    {
        AParameterItemSet& live = *Element()->GetParameters();
        for (int i = 1; i <= 40; ++i)
        {
            const std::wstring id = wxString::Format("Row%02d", i).ToStdWstring();
            AParameterItemSet::AddParameterValue<DoubleValue>(live, id, i)->GetParamDef().SetCaption(id);
        }
        AdParamDef& group =
            AParameterItemSet::AddParameterValue<StringValue>(live, L"Holes", L"")->GetParamDef();
        group.SetCaption(L"Holes");
        group.SetGroup(true);
        for (const wchar_t* id : {L"HoleA", L"HoleB", L"HoleC", L"HoleD"})
        {
            AdParamDef& member =
                AParameterItemSet::AddParameterValue<DoubleValue>(live, id, 5.0)->GetParamDef();
            member.SetCaption(id);
            member.SetGroupId(L"Holes");
        }
        Properties().ListParameters();
        Settle(3);
    }

    static int ScrolledBy()
    {
        int x = 0, y = 0, unitX = 0, unitY = 0;
        Grid().GetViewStart(&x, &y);
        Grid().GetScrollPixelsPerUnit(&unitX, &unitY);
        return y * unitY;
    }

    // The parameter whose row is at the height of the grid's window; empty when none is.
    static std::wstring RowAt(int y)
    {
        const wxPGProperty* row = Grid().GetItemAtY(y + ScrolledBy());
        const auto item = row ? Grid().FindParameterItem(AuParameterGridCtrl::GetPropertyData(row)) : nullptr;
        return item ? item->GetId() : std::wstring();
    }

    static bool HolesFolded()
    {
        const wxPGProperty* holes = Grid().GetPropertyByName("Holes");
        return holes && !holes->IsExpanded();
    }

    static double Value(const std::wstring& id)
    {
        const auto item = Element()->GetParameters()->FindParameter(id);
        return item ? item->GetTypedValue<DoubleValue>() : -1.0;
    }

    // A click on the value at the point of the grid's window, the text typed over what the editor
    // shows, and Enter, as a person does it through the X server.
    static void EditAt(const wxPoint& point, const std::string& text)
    {
        Frame().Raise();
        Settle(3);
        wxUIActionSimulator input;
        input.MouseMove(Grid().ClientToScreen(point));
        Settle(3);
        input.MouseClick();
        Settle(5);
        input.Char('a', wxMOD_CONTROL);
        input.Text(text.c_str());
        Settle(3);
        input.Char(WXK_RETURN);
        // The regeneration of an accepted edit, and the listing after it.
        Settle(15);
    }
};

// Scrolled to the bottom with a group folded, then at a fixed point: an accepted edit, a refused one and
// another accepted one. Each leaves the scroll position, the folding and the row under the point as they
// were, and each lands in the parameter of that row. The pane once listed itself afresh after an accepted
// edit (back at the top, every group unfolded), and a click on a row partly out of sight scrolled it into
// view, so that the next click at the same point typed into another row.
TEST_F(PropertiesEdit, EditsKeepThePaneWhereThePersonLeftIt)
{
    GiveManyParameters();
    ASSERT_TRUE(Grid().Collapse("Holes"));
    Grid().Scroll(-1, 1000);
    Settle(3);
    const int bottom = ScrolledBy();
    ASSERT_GT(bottom, 0) << "the pane shows every row: the part needs more";
    const int rowHeight = Grid().GetRowHeight();
    const int height = Grid().GetClientSize().GetHeight();
    const int x = Grid().GetSplitterPosition() + 20;

    struct Point
    {
        const char* name;
        int y; // in the grid's window
    };
    std::vector<Point> points = {{"a row in the middle", height / 2}};
    // Scrolled a row up from the bottom, the pane's last row shows only in part where the pane is not a
    // whole number of rows high.
    if (height % rowHeight > 4)
        points.push_back({"a row cut by the pane's bottom", height - 2});
    for (const Point& point : points)
    {
        SCOPED_TRACE(point.name);
        Grid().Scroll(-1, 1000);
        if (point.y > height - rowHeight)
            Grid().Scroll(-1, bottom / rowHeight - 1);
        Settle(3);
        const int scrolled = ScrolledBy();
        const std::wstring row = RowAt(point.y);
        ASSERT_FALSE(row.empty());
        ASSERT_TRUE(HolesFolded());
        const double kept = Value(row);

        const struct
        {
            const char* typed;
            double stored; // < 0: refused, the value kept
        } edits[] = {{"41.5", 41.5}, {"abc", -1}, {"42.25", 42.25}};
        double expected = kept;
        for (const auto& edit : edits)
        {
            SCOPED_TRACE(edit.typed);
            Frame().SetStatusText("Ready");
            EditAt(wxPoint(x, point.y), edit.typed);
            if (edit.stored >= 0)
                expected = edit.stored;
            EXPECT_EQ(Value(row), expected) << wxString(row);
            if (edit.stored < 0)
            {
                EXPECT_NE(Frame().GetStatusBar()->GetStatusText(0).Find("\"abc\""), wxNOT_FOUND)
                    << Frame().GetStatusBar()->GetStatusText(0);
            }
            EXPECT_EQ(ScrolledBy(), scrolled);
            EXPECT_TRUE(HolesFolded());
            EXPECT_EQ(RowAt(point.y), row);
        }
    }
}

} // namespace
