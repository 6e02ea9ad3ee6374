// The parameter property grid over a real window: filling, grouping, edits and selection.
#include "UICoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <AMath/Matrix4.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
using ZymTest::LogCapture;

typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>> Matrix4Value;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<AObjectId, AObjectIdTrait> ObjectIdValue;
typedef AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>> QuaternionValue;
typedef AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>> ColourValue;

const int kGridId = 4321;

// One item of a fixture set: a string value "v" unless the kind says otherwise.
struct ItemSpec
{
    const wchar_t* id;
    const wchar_t* caption;
    const wchar_t* group;
    bool isGroup;
    bool visible;
    bool readOnly;
    bool matrix;
};

ItemSpec Plain(const wchar_t* id, const wchar_t* group = L"")
{
    return {id, id, group, false, true, false, false};
}

std::shared_ptr<AParameterItem> MakeItem(const ItemSpec& spec)
{
    AdParamDef def;
    def.SetCaption(spec.caption);
    def.SetGroupId(spec.group);
    def.SetGroup(spec.isGroup);
    def.SetVisible(spec.visible);
    def.SetReadOnly(spec.readOnly);
    std::shared_ptr<AValue> value;
    if (spec.matrix)
        value = std::make_shared<Matrix4Value>(AMath::Matrix4::IDENTITY);
    else
        value = std::make_shared<StringValue>(L"v");
    return std::make_shared<AParameterItem>(spec.id, value, def);
}

std::shared_ptr<AParameterItemSet> MakeSet(const std::vector<ItemSpec>& specs)
{
    auto set = std::make_shared<AParameterItemSet>();
    for (const ItemSpec& spec : specs)
        set->AddParameter(MakeItem(spec));
    return set;
}

// The grid's tree as text: labels in grid order, children in parentheses, "!" after a disabled one.
std::string Outline(wxPGProperty* parent)
{
    std::string text;
    for (unsigned int i = 0; i < parent->GetChildCount(); ++i)
    {
        wxPGProperty* child = parent->Item(i);
        if (!text.empty())
            text += ",";
        text += child->GetLabel().ToStdString();
        if (!child->IsEnabled())
            text += "!";
        if (child->GetChildCount() > 0)
            text += "(" + Outline(child) + ")";
    }
    return text;
}

// A frame holding one grid; it records what reaches the frame from the grid.
class GridFrame : public wxFrame
{
public:
    GridFrame() : wxFrame(nullptr, wxID_ANY, "Parameters", wxPoint(40, 40), wxSize(360, 300))
    {
        grid = new AuParameterGridCtrl(this, kGridId, wxDefaultPosition, GetClientSize());
        Bind(wxEVT_PG_CHANGED,
             [this](wxPropertyGridEvent& event)
             {
                 changed.push_back(event.GetProperty());
                 changedSetValue = grid->GetParameterSet();
             });
        Bind(wxEVT_AU_PROPERTY_SELECTED,
             [this](wxCommandEvent& event)
             {
                 selectedIds.push_back(event.GetInt());
                 selected.push_back(static_cast<wxPGProperty*>(event.GetClientData()));
             });
    }

    AuParameterGridCtrl* grid;
    std::vector<wxPGProperty*> changed;
    std::shared_ptr<AParameterItemSet> changedSetValue;
    std::vector<int> selectedIds;
    std::vector<wxPGProperty*> selected;
};

class ParameterGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        prompts = std::make_shared<ScriptedPromptService>();
        AuPromptService::SetService(prompts);
        frame = new GridFrame();
        grid = frame->grid;
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        AuPromptService::SetService(nullptr);
    }

    wxPGProperty* Property(const std::string& label)
    {
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
            if ((*it)->GetLabel() == label)
                return *it;
        return nullptr;
    }

    std::shared_ptr<ScriptedPromptService> prompts;
    GridFrame* frame = nullptr;
    AuParameterGridCtrl* grid = nullptr;
};

struct FillCase
{
    const char* name;
    std::vector<ItemSpec> items;
    bool showAll;
    const char* outline;
    const char* assertion; // logged once, or none
    int prompts;           // "Not Implemented yet" shown
};

TEST_F(ParameterGridTest, FillsSortedGroupedAndFiltered)
{
    const ItemSpec hiddenB = {L"b", L"b", L"", false, false, false, false};
    const ItemSpec hiddenGroup = {L"g", L"Gee", L"", true, false, false, false};
    const ItemSpec readOnlyR = {L"r", L"r", L"", false, true, true, false};
    const ItemSpec lockedGroupZ = {L"z", L"Zed", L"", true, false, true, false};
    const ItemSpec matrix = {L"m4", L"m4", L"", false, true, false, true};
    const std::vector<FillCase> cases = {
        {"empty set", {}, true, "", nullptr, 0},
        {"ids sorted", {Plain(L"b"), Plain(L"a"), Plain(L"c")}, true, "a,b,c", nullptr, 0},
        {"group at its key",
         {Plain(L"x1", L"g"),
          Plain(L"h"),
          {L"g", L"Gee", L"", true, true, false, false},
          Plain(L"x2", L"g"),
          Plain(L"f")},
         true,
         "f,Gee(x1,x2),h",
         nullptr,
         0},
        {"unknown group", {Plain(L"x", L"nope"), Plain(L"a")}, true, "a", "Invalid Group Id", 0},
        {"invisible left out, named group kept",
         {Plain(L"a"), hiddenB, hiddenGroup, Plain(L"m", L"g")},
         false,
         "a,Gee(m)",
         nullptr,
         0},
        {"show all shows invisible",
         {Plain(L"a"), hiddenB, hiddenGroup, Plain(L"m", L"g")},
         true,
         "a,b,Gee(m)",
         nullptr,
         0},
        {"read-only disabled, group made by a member never",
         {Plain(L"a1", L"z"), readOnlyR, lockedGroupZ},
         true,
         "r!,Zed(a1)",
         nullptr,
         0},
        {"value item as group", {Plain(L"x1", L"p"), Plain(L"p")}, true, "p(x1)", nullptr, 0},
        {"group of a group stays at the top",
         {{L"g", L"Gee", L"p", true, true, false, false},
          Plain(L"p"),
          Plain(L"x", L"g"),
          {L"k", L"Kay", L"", true, true, false, false},
          {L"q", L"Queue", L"k", true, true, false, false}},
         true,
         "Gee(x),Kay,p,Queue",
         nullptr,
         0},
        {"type without functor",
         {Plain(L"a"), matrix, Plain(L"z")},
         true,
         "a,z",
         "Failed to create Grid Property",
         1},
    };
    for (const FillCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        prompts->asked.clear();
        grid->Initialize(c.showAll);
        LogCapture log;
        auto set = MakeSet(c.items);
        grid->SetParameterSet(set);
        EXPECT_EQ(Outline(grid->GetRoot()), c.outline);
        EXPECT_EQ(grid->GetParameterSet(), set);
        if (c.assertion)
            EXPECT_EQ(log.Count(c.assertion), 1);
        else
            EXPECT_TRUE(log.Messages().empty());
        EXPECT_EQ(prompts->asked.size(), static_cast<size_t>(c.prompts));
        for (const std::wstring& asked : prompts->asked)
            EXPECT_EQ(asked, L"Not Implemented yet");
    }

    grid->SetParameterSet(nullptr);
    EXPECT_EQ(Outline(grid->GetRoot()), "");
    EXPECT_EQ(grid->GetParameterSet(), nullptr);
    EXPECT_EQ(grid->FindParameterItem(1), nullptr);
}

// Captions repeat where ids cannot: wx refuses two properties of one name under one parent (the test
// kit fails the test on wx's assertion), so each property is named after its item and shows the caption.
TEST_F(ParameterGridTest, RepeatedCaptionsFillWithoutAssertion)
{
    const ItemSpec foundation = {L"FoundationGroup", L"Foundation", L"", true, true, false, false};
    const ItemSpec name = {L"Name", L"Name", L"FoundationGroup", false, true, false, false};
    const ItemSpec stable = {L"Stable", L"Stable", L"FoundationGroup", false, true, false, false};
    const std::vector<FillCase> cases = {
        {"two parameters captioned alike",
         {{L"w1", L"Width", L"", false, true, false, false},
          {L"w2", L"Width", L"", false, true, false, false}},
         true,
         "Width,Width",
         nullptr,
         0},
        {"parameters captioned as the Foundation rows",
         {foundation,
          name,
          stable,
          {L"n", L"Name", L"", false, true, false, false},
          {L"s", L"Stable", L"FoundationGroup", false, true, false, false}},
         true,
         "Foundation(Name,Stable,Stable),Name",
         nullptr,
         0},
        {"members of a value parent captioned alike, the group made through a member",
         {{L"x1", L"Side", L"p", false, true, false, false},
          {L"x2", L"Side", L"p", false, true, false, false},
          {L"p", L"Side", L"", false, true, false, false},
          {L"g", L"Side", L"", true, true, false, false},
          {L"x3", L"Side", L"g", false, true, false, false}},
         true,
         "Side(Side),Side(Side,Side)",
         nullptr,
         0},
    };
    for (const FillCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto set = MakeSet(c.items);
        grid->SetParameterSet(set);
        EXPECT_EQ(Outline(grid->GetRoot()), c.outline);
        EXPECT_TRUE(log.Messages().empty());
        // Each property still finds its own item.
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        {
            const auto item = grid->FindParameterItem(AuParameterGridCtrl::GetPropertyData(*it));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ((*it)->GetLabel().ToStdWstring(), item->GetParamDef().GetCaption());
        }
    }
}

TEST_F(ParameterGridTest, DataIdsRunFromOnePerFillingAndFindTheirItems)
{
    auto set = MakeSet({Plain(L"a1", L"z"), {L"z", L"Zed", L"", true, true, false, false}, Plain(L"b")});
    for (int filling = 0; filling < 2; ++filling)
    {
        grid->SetParameterSet(set);
        // a1 takes 1, the group made through it 2, b 3.
        EXPECT_EQ(AuParameterGridCtrl::GetPropertyData(Property("a1")), 1ul);
        EXPECT_EQ(AuParameterGridCtrl::GetPropertyData(Property("Zed")), 2ul);
        EXPECT_EQ(AuParameterGridCtrl::GetPropertyData(Property("b")), 3ul);
        EXPECT_EQ(grid->FindParameterItem(2), set->FindParameter(L"z"));
        EXPECT_EQ(grid->FindParameterItem(4), nullptr);
    }
}

TEST_F(ParameterGridTest, EditsLandInTheSetOrAreRefused)
{
    auto set = std::make_shared<AParameterItemSet>();
    AParameterItemSet::AddParameterValue<IntValue>(*set, L"n", 3)->GetParamDef().SetCaption(L"n");
    AParameterItemSet::AddParameterValue<StringValue>(*set, L"s", L"abc")->GetParamDef().SetCaption(L"s");
    AParameterItemSet::AddParameterValue<Vector3Value>(*set, L"v", AMath::Vector3(1, 2, 3))
        ->GetParamDef()
        .SetCaption(L"v");
    grid->SetParameterSet(set);
    ShowAndSettle(*frame);

    // Accepted: stored before the owner hears of it, once.
    grid->ChangePropertyValue(Property("n"), wxVariant(7L));
    EXPECT_EQ(set->FindParameter(L"n")->GetTypedValue<IntValue>(), 7);
    ASSERT_EQ(frame->changed.size(), 1u);
    EXPECT_EQ(frame->changed[0], Property("n"));

    // Text the vector cannot read: the stored value shows again, the owner hears nothing.
    frame->changed.clear();
    grid->ChangePropertyValue(Property("v"), wxVariant("1 2"));
    EXPECT_EQ(set->FindParameter(L"v")->GetTypedValue<Vector3Value>(), AMath::Vector3(1, 2, 3));
    EXPECT_EQ(Property("v")->GetValueAsString().ToStdString(), "1 2 3");
    EXPECT_TRUE(frame->changed.empty());

    // The value already stored: the owner is told and the value object is kept.
    const std::shared_ptr<AValue> held = set->FindParameter(L"s")->GetValue();
    grid->ChangePropertyValue(Property("s"), wxVariant("abc"));
    EXPECT_EQ(set->FindParameter(L"s")->GetValue(), held);
    EXPECT_EQ(frame->changed.size(), 1u);

    // A typed edit, committed from the editor control.
    frame->changed.clear();
    grid->SelectProperty(Property("s"), true);
    auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetValue("typed");
    grid->CommitChangesFromEditor();
    EXPECT_EQ(set->FindParameter(L"s")->GetStringValue(), L"typed");
    EXPECT_EQ(frame->changed.size(), 1u);

    // A typed vector that does not read: refused, the row and its editor show the stored value.
    frame->changed.clear();
    grid->SelectProperty(Property("v"), true);
    editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetValue("1 2");
    grid->CommitChangesFromEditor();
    EXPECT_EQ(set->FindParameter(L"v")->GetTypedValue<Vector3Value>(), AMath::Vector3(1, 2, 3));
    EXPECT_EQ(Property("v")->GetValueAsString().ToStdString(), "1 2 3");
    EXPECT_EQ(editor->GetValue().ToStdString(), "1 2 3");
    EXPECT_TRUE(frame->changed.empty());
}

// The text of a stored value, as a parameter file writes it.
std::string ValueText(const std::shared_ptr<AParameterItem>& item)
{
    std::wostringstream text;
    item->GetValue()->WriteTo(text);
    return wxString(text.str()).utf8_string();
}

// Lets the grid handle what the X server sent it.
void Settle()
{
    for (int i = 0; i < 15; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// What a person types into a row of each typed editor, key by key through the X server, then Enter: the
// parameter takes the value typed, or the text is refused with one line that names the parameter, shown
// in the status bar too, and the parameter and the row keep the value they had. The editors once dropped
// the characters a number of their kind cannot hold as they were typed, so that "2.5" became 25 and "1e2"
// 12; a rotation filled the numbers a text left out ("2.5" became 2.5 0 0 1) and a vector dropped the ones
// past three; a colour kept a new parameter's transparent alpha; a refusal went only to Messages.
TEST_F(ParameterGridTest, ATypedTextIsTheValueTypedOrRefusedWithALine)
{
    struct Row
    {
        const wchar_t* id;
        const char* caption;
        std::shared_ptr<AValue> value;
        const char* kept;  // the stored value's text
        const char* shown; // what the refusal says it keeps
    };
    const Row rows[] = {
        {L"teeth", "Teeth", std::make_shared<IntValue>(12), "12", "12"},
        {L"part", "Part", std::make_shared<ObjectIdValue>(AObjectId(100002)), "100002", "100002"},
        {L"width", "Width", std::make_shared<DoubleValue>(100.0), "100", "100"},
        {L"gap", "Gap", std::make_shared<DoubleValue>(0.0), "0", "0"},
        {L"offset", "Offset", std::make_shared<Vector3Value>(AMath::Vector3(1, 2, 3)), "1 2 3", "1 2 3"},
        {L"turn", "Turn", std::make_shared<QuaternionValue>(AMath::Quaternion::IDENTITY), "0 0 0 1",
         "0 0 0 1"},
        {L"tint", "Tint", std::make_shared<ColourValue>(AMath::ColourValue(1, 0, 0, 1)), "1 0 0 1",
         "(255,0,0)"},
        // Transparent black, as a colour parameter was added.
        {L"shade", "Shade", std::make_shared<ColourValue>(AMath::ColourValue::ZERO), "0 0 0 0", "(0,0,0)"},
        {L"label", "Label", std::make_shared<StringValue>(L"abc"), "abc", "abc"},
    };
    struct Case
    {
        const char* row;
        const char* typed;
        // The stored value's text after Enter; null when the text is refused.
        const char* stored;
        const char* why;
    };
    const char* const notWhole = "is not a whole number";
    const char* const pastWhole = "is past the range of a whole number (-2147483648 to 2147483647)";
    const char* const notNumber = "is not a number";
    const char* const notVector = "is not three numbers (x y z)";
    const char* const notRotation = "is not a rotation (x y z w)";
    const Case cases[] = {
        {"Teeth", "2.5", nullptr, notWhole},
        {"Teeth", "1e2", "100", nullptr},
        {"Teeth", "-0", "0", nullptr},
        {"Teeth", "1,5", nullptr, notWhole},
        {"Teeth", " 7 ", "7", nullptr},
        {"Teeth", "", nullptr, notWhole},
        {"Teeth", "abc", nullptr, notWhole},
        {"Teeth", "2147483648", nullptr, pastWhole},
        {"Part", "2.5", nullptr, notWhole},
        {"Part", "100007", "100007", nullptr},
        {"Part", "-2147483649", nullptr, pastWhole},
        {"Width", "2.5", "2.5", nullptr},
        {"Width", "1e2", "100", nullptr},
        {"Width", "-0", "-0", nullptr},
        // A zero's sign typed over a zero is a change like any other.
        {"Gap", "-0", "-0", nullptr},
        {"Width", "1,5", nullptr, notNumber},
        {"Width", " 7 ", "7", nullptr},
        {"Width", "", nullptr, notNumber},
        {"Width", "abc", nullptr, notNumber},
        {"Width", "1e999", nullptr, "is past the range of a number"},
        {"Offset", "2.5", nullptr, notVector},
        {"Offset", "1e2 -0 2.5", "100 -0 2.5", nullptr},
        {"Offset", "1,5 2 3", nullptr, "holds \"1,5\", which is not a number"},
        {"Offset", " 7 8 9 ", "7 8 9", nullptr},
        {"Offset", "", nullptr, notVector},
        {"Offset", "abc", nullptr, notVector},
        {"Offset", "1 2 1e999", nullptr, "holds a number past the range of a number"},
        {"Offset", "1 2 3 4", nullptr, notVector},
        {"Offset", "1 2 3 mm", nullptr, notVector},
        {"Turn", "2.5", nullptr, notRotation},
        {"Turn", " 7 ", nullptr, notRotation},
        {"Turn", "0 0 0", nullptr, notRotation},
        {"Turn", "1 2 3 4 5", nullptr, notRotation},
        {"Turn", "0.25 word", nullptr, notRotation},
        {"Turn", "0.1 0.2 0.3 0.9", "0.1 0.2 0.3 0.9", nullptr},
        {"Turn", "1e2 0 0 -0", "100 0 0 -0", nullptr},
        {"Turn", "0 0 0 0", nullptr, "is no rotation (x y z w are all 0)"},
        {"Turn", "-0 0 0 -0", nullptr, "is no rotation (x y z w are all 0)"},
        {"Turn", "1,5", nullptr, "holds \"1,5\", which is not a number"},
        {"Turn", "", nullptr, notRotation},
        {"Turn", "abc", nullptr, notRotation},
        {"Tint", "2.5", nullptr, "is not a colour"},
        {"Tint", " (0,255,0) ", "0 1 0 1", nullptr},
        {"Tint", "#0000ff", "0 0 1 1", nullptr},
        {"Tint", "rgb(1.5,2,3)", nullptr, "is not a colour"},
        {"Tint", "(0,0,256)", nullptr, "is past the range of a colour (0 to 255)"},
        {"Tint", "1,5", nullptr, "is not a colour"},
        {"Tint", "", nullptr, "is not a colour"},
        {"Shade", "red", "1 0 0 1", nullptr},
        {"Shade", "#ff0000", "1 0 0 1", nullptr},
        {"Shade", "(255,0,0)", "1 0 0 1", nullptr},
        {"Shade", "rgb(0,0,0)", "0 0 0 1", nullptr},
        {"Shade", "#gg0000", nullptr, "is not a colour"},
        {"Label", "2.5", "2.5", nullptr},
        {"Label", "1,5", "1,5", nullptr},
        {"Label", " 7 ", " 7 ", nullptr},
        {"Label", "", "", nullptr},
    };
    frame->CreateStatusBar();
    ShowAndSettle(*frame);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.row) + " <- \"" + c.typed + "\"");
        auto set = std::make_shared<AParameterItemSet>();
        const Row* row = nullptr;
        for (const Row& r : rows)
        {
            auto item = std::make_shared<AParameterItem>(r.id, r.value->Clone(), AdParamDef());
            item->GetParamDef().SetCaption(wxString(r.caption).ToStdWstring());
            set->AddParameter(item);
            if (std::string(r.caption) == c.row)
                row = &r;
        }
        ASSERT_NE(row, nullptr);
        grid->SetParameterSet(set);
        // The grid keeps the row the last case selected; each case comes to its row from none.
        grid->ClearSelection();
        Settle();
        frame->changed.clear();
        wxPGProperty* property = Property(c.row);
        ASSERT_NE(property, nullptr);
        ASSERT_TRUE(grid->SelectProperty(property, true));
        auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        editor->SelectAll();
        Settle();
        const wxString before = property->GetValueAsString();
        // The rotation's row says the order it reads, where scripts write Quaternion(w, x, y, z).
        if (std::string(c.row) == "Turn")
        {
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
                      "A rotation typed as x y z w; a script writes Quaternion(w, x, y, z).");
        }
        frame->SetStatusText("Ready");
        LogCapture log;
        wxUIActionSimulator keys;
        if (*c.typed)
            ASSERT_TRUE(keys.Text(c.typed));
        else
            ASSERT_TRUE(keys.Char(WXK_BACK));
        Settle();
        ASSERT_EQ(editor->GetValue().utf8_string(), c.typed) << "the editor took other characters";
        ASSERT_TRUE(keys.Char(WXK_RETURN));
        Settle();

        const std::shared_ptr<AParameterItem> item = set->FindParameter(row->id);
        if (c.stored)
        {
            EXPECT_EQ(ValueText(item), c.stored);
            EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
            EXPECT_EQ(frame->changed.size(), 1u);
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
        }
        else
        {
            const std::string line =
                std::string(c.row) + ": \"" + c.typed + "\" " + c.why + "; it keeps " + row->shown;
            EXPECT_EQ(ValueText(item), row->kept);
            EXPECT_EQ(log.Messages(), std::vector<std::string>{line});
            EXPECT_EQ(Property(c.row)->GetValueAsString(), before);
            EXPECT_TRUE(frame->changed.empty());
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).utf8_string(), line);
        }
    }
}

// The numbers "n01" to "nNN" (captioned alike, valued as their index), then the group "g" of "m1" to "m4".
std::shared_ptr<AParameterItemSet> ManyRows(int count, const std::vector<int>& leftOut = {})
{
    auto set = std::make_shared<AParameterItemSet>();
    for (int i = 1; i <= count; ++i)
    {
        if (std::find(leftOut.begin(), leftOut.end(), i) != leftOut.end())
            continue;
        const std::wstring id = wxString::Format("n%02d", i).ToStdWstring();
        AParameterItemSet::AddParameterValue<DoubleValue>(*set, id, i)->GetParamDef().SetCaption(id);
    }
    set->AddParameter(MakeItem({L"g", L"Gee", L"", true, true, false, false}));
    for (const wchar_t* member : {L"m1", L"m2", L"m3", L"m4"})
        set->AddParameter(MakeItem(Plain(member, L"g")));
    return set;
}

int ScrolledBy(const AuParameterGridCtrl& grid)
{
    int x = 0, y = 0, unitX = 0, unitY = 0;
    grid.GetViewStart(&x, &y);
    grid.GetScrollPixelsPerUnit(&unitX, &unitY);
    return y * unitY;
}

// The id of the row at the height of the grid's window, as a click there finds it.
std::wstring RowAt(AuParameterGridCtrl& grid, int y)
{
    const wxPGProperty* row = grid.GetItemAtY(y + ScrolledBy(grid));
    const auto item = row ? grid.FindParameterItem(AuParameterGridCtrl::GetPropertyData(row)) : nullptr;
    return item ? item->GetId() : std::wstring(L"(none)");
}

// A grid listed again, as a host lists it after every edit and undo, stays where the user left it: the
// grid once emptied itself and filled afresh, scrolled to its top with every group unfolded and nothing
// selected, so that the next click at the same place edited another row. A set laid out alike keeps
// the rows themselves; one laid out otherwise keeps the row at the top where a row above it went.
TEST_F(ParameterGridTest, ListingAgainKeepsScrollFoldingAndSelection)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<AParameterItemSet>()> set;
        bool sameRows;     // each row is the property it was
        int rowsGoneAbove; // the rows above the pane's top row that the set no longer holds
    };
    const Case cases[] = {
        {"the same set again", [] { return ManyRows(40); }, true, 0},
        {"a value changed",
         []
         {
             auto set = ManyRows(40);
             AParameterItemSet::SetParameterValue<DoubleValue>(*set, L"n33", 330.0);
             return set;
         },
         true, 0},
        {"a row added below", [] { return ManyRows(41); }, false, 0},
        {"a row above the pane's top gone", [] { return ManyRows(40, {2}); }, false, 1},
    };
    ShowAndSettle(*frame);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        grid->SetParameterSet(nullptr);
        grid->SetParameterSet(ManyRows(40));
        Settle();
        // Folded, scrolled well down, a row selected.
        ASSERT_TRUE(grid->Collapse(Property("Gee")));
        grid->Scroll(-1, 20);
        ASSERT_TRUE(grid->SelectProperty(Property("n30")));
        Settle();
        const int scrolled = ScrolledBy(*grid);
        ASSERT_GT(scrolled, 0);
        const int y = grid->GetClientSize().GetHeight() / 2;
        const std::wstring under = RowAt(*grid, y);
        std::map<wxString, wxPGProperty*> before;
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
            before[(*it)->GetName()] = *it;

        LogCapture log;
        auto set = c.set();
        grid->SetParameterSet(set);
        Settle();
        EXPECT_EQ(grid->GetParameterSet(), set);
        EXPECT_EQ(ScrolledBy(*grid), scrolled - c.rowsGoneAbove * grid->GetRowHeight());
        EXPECT_EQ(RowAt(*grid, y), under);
        EXPECT_FALSE(Property("Gee")->IsExpanded());
        ASSERT_NE(grid->GetSelection(), nullptr);
        EXPECT_EQ(grid->GetSelectedItem(), set->FindParameter(L"n30"));
        EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        // Each row finds the item of the set shown, and shows its value.
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        {
            const auto item = grid->FindParameterItem(AuParameterGridCtrl::GetPropertyData(*it));
            if (!item)
                continue;
            EXPECT_EQ(item, set->FindParameter(item->GetId()));
            if (item->GetValueType() == DoubleValue::TypeId)
            {
                EXPECT_EQ((*it)->GetValueAsString(),
                          wxString::FromCDouble(item->GetTypedValue<DoubleValue>()))
                    << (*it)->GetName();
            }
        }
        if (c.sameRows)
        {
            for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
                EXPECT_EQ(before[(*it)->GetName()], *it) << (*it)->GetName();
        }
    }
}

// A grid whose edits are applied while another thread of the process logs an error, as a run or a
// reader may at any time.
class BusyLogGrid : public AuParameterGridCtrl
{
public:
    BusyLogGrid(wxWindow* parent)
        : AuParameterGridCtrl(parent, kGridId, wxDefaultPosition, parent->GetClientSize())
    {
    }

protected:
    ZymCore::ApplyResult OnPropertyChanged(wxPGProperty* property) const override
    {
        std::thread([] { ALogEvent(LOG_ERROR, L"another thread's error").Raise(); }).join();
        return AuParameterGridCtrl::OnPropertyChanged(property);
    }
};

// The status bar shows the refusal the apply returned, never a line another thread logged meanwhile:
// the grid once took the first error the process logged while the edit was applied as its refusal.
TEST_F(ParameterGridTest, TheStatusBarShowsTheEditsOwnRefusalOnly)
{
    const struct
    {
        const char* typed;
        int stored;
        const char* status;
    } cases[] = {
        {"7", 7, "Ready"},
        {"2.5", 12, "Teeth: \"2.5\" is not a whole number; it keeps 12"},
        {"abc", 12, "Teeth: \"abc\" is not a whole number; it keeps 12"},
    };
    frame->CreateStatusBar();
    auto* busy = new BusyLogGrid(frame);
    grid->Destroy();
    grid = frame->grid = busy;
    ShowAndSettle(*frame);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        auto set = std::make_shared<AParameterItemSet>();
        AParameterItemSet::AddParameterValue<IntValue>(*set, L"teeth", 12)
            ->GetParamDef()
            .SetCaption(L"Teeth");
        grid->SetParameterSet(set);
        frame->SetStatusText("Ready");
        LogCapture log;
        grid->ChangePropertyValue(Property("Teeth"), wxVariant(c.typed));
        EXPECT_EQ(set->FindParameter(L"teeth")->GetTypedValue<IntValue>(), c.stored);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).utf8_string(), c.status);
        EXPECT_EQ(log.Count("another thread's error"), 1);
    }
}

TEST_F(ParameterGridTest, EditsOfPropertiesWithoutAnItemAreIgnored)
{
    // A property the host added itself has no item; without a set nothing can take an edit.
    const struct
    {
        const char* name;
        bool withSet;
        const char* assertion;
    } cases[] = {
        {"no item behind the property", true, "Can't find AParameterItemPtr"},
        {"no set", false, "Parameter Manger is not initialized"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        frame->changed.clear();
        grid->SetParameterSet(c.withSet ? MakeSet({Plain(L"a")}) : nullptr);
        wxPGProperty* own = grid->Append(new wxStringProperty("own", wxPG_LABEL, "x"));
        LogCapture log;
        grid->ChangePropertyValue(own, wxVariant("y"));
        EXPECT_EQ(log.Count(c.assertion), 1);
        EXPECT_TRUE(frame->changed.empty());
        EXPECT_TRUE(prompts->asked.empty());
    }
}

TEST_F(ParameterGridTest, UpdatePropertiesShowsTheSetsValuesAgain)
{
    auto set = std::make_shared<AParameterItemSet>();
    AParameterItemSet::AddParameterValue<IntValue>(*set, L"n", 3)->GetParamDef().SetCaption(L"n");
    auto member = MakeItem(Plain(L"x", L"g"));
    set->AddParameter(member);
    set->AddParameter(MakeItem({L"g", L"Gee", L"", true, true, false, false}));
    grid->SetParameterSet(set);
    AParameterItemSet::SetParameterValue<IntValue>(*set, L"n", 9);
    LogCapture log;
    grid->UpdateProperties();
    EXPECT_EQ(Property("n")->GetValueAsString().ToStdString(), "9");
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(prompts->asked.empty());
}

// A cell shows every digit of its number, and a cell whose text the user leaves as it shows (a key typed
// and taken back, then Enter) keeps the number bit for bit: a shown text of six digits would have
// rewritten 1234.5678 as 1234.57.
TEST_F(ParameterGridTest, ACellLeftAsItShowsKeepsItsExactNumber)
{
    struct Row
    {
        const char* caption;
        std::shared_ptr<AValue> value;
        const char* shown;
    };
    const Row rows[] = {
        {"Width", std::make_shared<DoubleValue>(1234.5678), "1234.5678"},
        {"Count", std::make_shared<DoubleValue>(1234567.0), "1234567"},
        {"Gap", std::make_shared<DoubleValue>(0.1 + 1e-12), "0.10000000000100001"},
        {"Pitch", std::make_shared<DoubleValue>(25.4 / 3), "8.466666666666667"},
        {"Tiny", std::make_shared<DoubleValue>(1e-300), "1e-300"},
        {"Offset", std::make_shared<Vector3Value>(AMath::Vector3(1234.5678, 25.4 / 3, -1e21)),
         "1234.5678 8.466666666666667 -1e+21"},
        {"Turn", std::make_shared<QuaternionValue>(AMath::Quaternion(0.1 + 1e-12, 1234567.0, 0, 1.0 / 3)),
         "1234567 0 0.3333333333333333 0.10000000000100001"},
    };
    ShowAndSettle(*frame);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.caption);
        auto set = std::make_shared<AParameterItemSet>();
        const std::wstring id = wxString(row.caption).ToStdWstring();
        auto item = std::make_shared<AParameterItem>(id, row.value->Clone(), AdParamDef());
        item->GetParamDef().SetCaption(id);
        set->AddParameter(item);
        grid->SetParameterSet(set);
        Settle();
        wxPGProperty* property = Property(row.caption);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetValueAsString().utf8_string(), row.shown);
        ASSERT_TRUE(grid->SelectProperty(property, true));
        auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetValue().utf8_string(), row.shown);
        editor->SetFocus();
        editor->SetInsertionPointEnd();
        Settle();
        const wxString shown = editor->GetValue();
        LogCapture log;
        wxUIActionSimulator keys;
        ASSERT_TRUE(keys.Char('5'));
        ASSERT_TRUE(keys.Char(WXK_BACK));
        Settle();
        ASSERT_EQ(editor->GetValue(), shown);
        ASSERT_TRUE(keys.Char(WXK_RETURN));
        Settle();
        EXPECT_TRUE(set->FindParameter(id)->GetValue()->IsEqual(*row.value))
            << ValueText(set->FindParameter(id));
        EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    }
}

TEST_F(ParameterGridTest, ShowsGroupsAndReadOnlyRowsOnScreen)
{
    auto set = MakeSet({Plain(L"alpha"),
                        {L"g", L"Geometry", L"", true, true, false, false},
                        Plain(L"width", L"g"),
                        Plain(L"height", L"g"),
                        {L"locked", L"locked", L"", false, true, true, false},
                        Plain(L"parent"),
                        Plain(L"child", L"parent")});
    AParameterItemSet::AddParameterValue<IntValue>(*set, L"count", 12)->GetParamDef().SetCaption(L"count");
    grid->SetParameterSet(set);
    ASSERT_EQ(Outline(grid->GetRoot()), "alpha,count,Geometry(height,width),locked!,parent(child)");
    grid->ExpandAll();
    ShowAndSettle(*frame);
    ExpectImageNear(CaptureWindow(*grid), ZymTest::GoldenPath("parameter_grid.png"));
}

TEST_F(ParameterGridTest, SelectionTellsTheParent)
{
    grid->SetParameterSet(MakeSet({Plain(L"a"), Plain(L"b"), Plain(L"c")}));
    ShowAndSettle(*frame);

    // A click on the row of b, through the X server.
    wxPGProperty* b = Property("b");
    const wxRect rect = grid->GetPropertyRect(b, b);
    const wxPoint target = grid->GetPanel()->ClientToScreen(
        wxPoint(grid->GetSplitterPosition() / 2, rect.GetTop() + rect.GetHeight() / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(target);
    mouse.MouseClick();
    for (int i = 0; i < 20 && frame->selected.empty(); ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(frame->selected.size(), 1u);
    EXPECT_EQ(frame->selected[0], b);
    EXPECT_EQ(frame->selectedIds[0], kGridId);
    EXPECT_EQ(grid->GetSelectedItem(), grid->GetParameterSet()->FindParameter(L"b"));

    // An item of another set with a shown id selects that id's property.
    auto other = MakeSet({Plain(L"c")});
    grid->SelectItem(other->FindParameter(L"c"));
    EXPECT_EQ(grid->GetSelection(), Property("c"));
    EXPECT_EQ(grid->GetSelectedItem(), grid->GetParameterSet()->FindParameter(L"c"));
    ASSERT_EQ(frame->selected.size(), 2u);
    EXPECT_EQ(frame->selected[1], Property("c"));

    // An id that is not shown changes nothing.
    grid->SelectItem(MakeItem(Plain(L"zz")));
    EXPECT_EQ(grid->GetSelection(), Property("c"));
    EXPECT_EQ(frame->selected.size(), 2u);
}

} // namespace
} // namespace ZymUITest
