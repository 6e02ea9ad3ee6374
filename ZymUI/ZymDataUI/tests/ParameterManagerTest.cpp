// The parameter manager dialog on screen, driven through scripted file, prompt and modal services.
#include "UICoreTestUtil.h"

#include <ZymDataUI/ALaunchDataDlg.h>
#include <ZymDataUI/AuAddParameterDlg.h>
#include <ZymDataUI/AuParameterManagerDlg.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
using ZymTest::LogCapture;
using ZymTest::TempFolder;

// Works the parameter manager dialog the way a user would and compares its set, grids, tools and
// files with what is expected. The fixture holds a two-item set and scripted services; Open builds
// the dialog on that set, Select and Import act on it, and Settle lets its deferred work finish,
// without which some grids still show the old state. Text and Labels turn a set and a grid into
// short strings, so that a whole state is checked in one comparison. The test of OK and Cancel
// goes through the launch function instead and runs real modal loops, where the manager edits a
// set of its own until it ends.
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

// Also records the text of each choice.
class ChoicePrompt : public ScriptedPromptService
{
public:
    std::vector<std::wstring> choiceTexts;
    // Joins the question and its first two links into one string, then leaves the answer to the
    // scripted base class. At least two links are required, as at() throws on a shorter list.
    int Choose(const std::wstring& title, const std::wstring& text,
               const std::vector<std::wstring>& links) override
    {
        choiceTexts.push_back(text + L" [" + links.at(0) + L"|" + links.at(1) + L"]");
        return ScriptedPromptService::Choose(title, text, links);
    }
};

// The value class must be written out at the call, as in AddItem<IntValue>, because it cannot be
// deduced from V::ValueType. The returned item is the one in the set, so later changes to it show
// there.
template <class V>
std::shared_ptr<AParameterItem> AddItem(AParameterItemSet& set, const std::wstring& id,
                                        const typename V::ValueType& value, const std::wstring& caption)
{
    auto item = AParameterItemSet::AddParameterValue<V>(set, id, value);
    item->GetParamDef().SetCaption(caption);
    return item;
}

// The set as text: "id=value(caption)" per item in id order.
std::string Text(const AParameterItemSet& set)
{
    std::string text;
    for (const auto& entry : set)
    {
        const AParameterItem& item = *entry.second;
        // GetTypedValue has to match the stored class, so the value type is checked first: type 1
        // is read as an int and the rest as a string. An empty string leaves nothing after the
        // sign, as in "width=(Width)".
        const std::string value = item.GetValueType() == 1 ? std::to_string(item.GetTypedValue<IntValue>())
                                                           : AStringUtil::w2a(item.GetStringValue());
        text += (text.empty() ? "" : " ") + AStringUtil::w2a(item.GetId()) + "=" + value + "(" +
                AStringUtil::w2a(item.GetParamDef().GetCaption()) + ")";
    }
    return text;
}

// The grid's labels in grid order, comma-separated.
std::string Labels(wxPropertyGrid& grid)
{
    // An empty grid gives an empty string, which is how the tests check that the definition rows
    // are gone.
    std::string text;
    for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it)
        text += (text.empty() ? "" : ",") + (*it)->GetLabel().ToStdString();
    return text;
}

class ParameterManagerTest : public ::testing::Test
{
protected:
    // Two tests also call this by hand, once per case, to start again from a fresh set and fresh
    // services. It must therefore stay repeatable, and the resource library is loaded only if no
    // handle is held yet.
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        if (resources.GetHandle() == nullptr)
        {
            ASSERT_TRUE(resources.LoadLibraryW());
        }
        prompts = std::make_shared<ChoicePrompt>();
        modal = std::make_shared<ScriptedModalService>();
        files = std::make_shared<ScriptedFileDialogService>();
        AuPromptService::SetService(prompts);
        AuModalService::SetService(modal);
        AFileDialogService::SetService(files);
        set = std::make_shared<AParameterItemSet>();
        // One integer and one string item, so that an import can meet both a matching and a
        // differing value type.
        AddItem<IntValue>(*set, L"count", 3, L"Count");
        AddItem<StringValue>(*set, L"name", L"box", L"Name");
    }
    void TearDown() override
    {
        // The dialog goes first, while the services it may still use are installed.
        dialog.reset();
        AuPromptService::SetService(nullptr);
        AuModalService::SetService(nullptr);
        AFileDialogService::SetService(nullptr);
    }

    // Made with the document UI's resources current, as the entry point makes it.
    AuParameterManagerDlg& Open()
    {
        dialog.reset();
        // The resources are current only while this object lives, so the dialog has to be both
        // built and initialised before the method returns.
        ASwitchRes scope(resources.GetHandle());
        dialog.reset(new AuParameterManagerDlg(set, nullptr));
        // EXPECT is used because ASSERT returns without a value and cannot stand in a method that
        // returns one.
        EXPECT_TRUE(dialog->OnInitDialog());
        return *dialog;
    }
    // The idle pass, and the work the dialog left for after its handlers.
    void Settle()
    {
        // Pending work runs first because it can change the selection state and the grids; the
        // command update afterwards then sees the final state.
        wxTheApp->ProcessPendingEvents();
        Idle();
        dialog->UpdateCommandUI();
    }
    bool ToolEnabled(int id) { return dialog->GetToolBar()->GetToolEnabled(id); }
    void Select(const std::wstring& id)
    {
        // Selecting alone does not fill the definition grid at once. Settle runs the deferred
        // part, so callers can read the rows straight away.
        dialog->GetParameterGrid()->SelectItem(set->FindParameter(id));
        Settle();
    }
    // A file holding a set of these items.
    std::wstring SavedFile(const std::string& name, const std::shared_ptr<AParameterItemSet>& items)
    {
        const std::wstring path = folder.WFile(name);
        EXPECT_TRUE(AParameterItemSetSerializer().Save(path, items));
        return path;
    }
    void Import(const std::wstring& path)
    {
        // The path is queued before the call, since OnImport asks the file service while it runs.
        files->paths.push_back(path);
        dialog->OnImport();
    }

    // Members are destroyed in reverse order, so being declared ahead of the dialog keeps this
    // library object alive longer than the dialog.
    AuDllObject resources{L"ZymDataUIRes.dll"};
    TempFolder folder;
    std::shared_ptr<ChoicePrompt> prompts;
    std::shared_ptr<ScriptedModalService> modal;
    std::shared_ptr<ScriptedFileDialogService> files;
    // The dialog is given this same shared set, so what its handlers do can be read here directly.
    std::shared_ptr<AParameterItemSet> set;
    std::unique_ptr<AuParameterManagerDlg> dialog;
};

TEST_F(ParameterManagerTest, ToolbarFollowsTheSelectionAndTheSet)
{
    // Emptied before the dialog is built, so the tools are first judged with nothing to select.
    set->RemoveAll();
    Open();
    // The application's idle pass alone brings the tools up to date.
    Idle();
    const wxToolBarBase& toolbar = *dialog->GetToolBar();
    ASSERT_EQ(toolbar.GetToolsCount(), 4u);
    EXPECT_EQ(toolbar.GetToolByPos(0)->GetId(), AuParameterManagerDlg::IdDelete);
    EXPECT_EQ(toolbar.GetToolByPos(3)->GetId(), AuParameterManagerDlg::IdExport);
    EXPECT_FALSE(ToolEnabled(AuParameterManagerDlg::IdDelete));
    EXPECT_FALSE(ToolEnabled(AuParameterManagerDlg::IdProperties)) << "it has no action";
    EXPECT_TRUE(ToolEnabled(AuParameterManagerDlg::IdImport));
    // An empty set is still a set to export.
    EXPECT_TRUE(ToolEnabled(AuParameterManagerDlg::IdExport));
    EXPECT_TRUE(dialog->FindWindow(AuParameterManagerDlg::IdAdd)->IsEnabled());

    AddItem<IntValue>(*set, L"count", 3, L"Count");
    // The item was added behind the grid's back, so the set is handed over again before the item
    // can be selected.
    dialog->GetParameterGrid()->SetParameterSet(set);
    dialog->GetParameterGrid()->SelectItem(set->FindParameter(L"count"));
    // Only the idle pass runs here, not Settle, because Settle updates the commands itself and
    // would hide a missing idle update.
    Idle();
    EXPECT_TRUE(ToolEnabled(AuParameterManagerDlg::IdDelete));
    EXPECT_FALSE(ToolEnabled(AuParameterManagerDlg::IdProperties));

    // Each tool says what it does.
    const struct
    {
        int id;
        const char* tip;
    } tips[] = {
        {AuParameterManagerDlg::IdDelete, "Delete the selected parameter"},
        {AuParameterManagerDlg::IdProperties, "Properties (not available)"},
        {AuParameterManagerDlg::IdImport, "Import parameters from a file"},
        {AuParameterManagerDlg::IdExport, "Export the parameters to a file"},
    };
    for (const auto& tip : tips)
    {
        ASSERT_NE(toolbar.FindById(tip.id), nullptr);
        EXPECT_EQ(toolbar.FindById(tip.id)->GetShortHelp(), tip.tip);
    }
}

TEST_F(ParameterManagerTest, ASelectionShowsTheSevenDefinitionRowsAndNoneEmptiesThem)
{
    Open();
    EXPECT_EQ(Labels(*dialog->GetParameterGrid()), "Count,Name");
    Select(L"name");
    // The grid orders its rows by id.
    EXPECT_EQ(Labels(*dialog->GetDefinitionGrid()),
              "Caption,Description,Group Id,Identifier,Is Group,Read Only,Type");
    EXPECT_EQ(dialog->GetDefinitionGrid()->GetPropertyByLabel("Identifier")->GetValueAsString(), "name");
    dialog->GetParameterGrid()->ClearSelection();
    // The test clears the selection in code and then reports it with its own event, whose integer
    // names the grid concerned. The event is handled synchronously, so the rows can be checked
    // without a Settle.
    wxCommandEvent cleared(wxEVT_AU_PROPERTY_SELECTED);
    cleared.SetInt(AuParameterManagerDlg::IdParameterGrid);
    dialog->ProcessWindowEvent(cleared);
    EXPECT_EQ(Labels(*dialog->GetDefinitionGrid()), "");
}

TEST_F(ParameterManagerTest, ACaptionEditShowsInTheParameterGridWithTheItemStillSelected)
{
    Open();
    Select(L"name");
    wxPGProperty* caption = dialog->GetDefinitionGrid()->GetPropertyByLabel("Caption");
    ASSERT_NE(caption, nullptr);
    // Changes the value as an edit in the grid would, with the property events that tell the
    // dialog about it.
    ASSERT_TRUE(dialog->GetDefinitionGrid()->ChangePropertyValue(caption, wxVariant(wxString("Label"))));
    Settle();
    EXPECT_EQ(set->FindParameter(L"name")->GetParamDef().GetCaption(), L"Label");
    EXPECT_EQ(Labels(*dialog->GetParameterGrid()), "Count,Label");
    ASSERT_NE(dialog->GetParameterGrid()->GetSelectedItem(), nullptr);
    // The new caption makes the parameter grid refill, and the selection has to be restored by id
    // afterwards.
    EXPECT_EQ(dialog->GetParameterGrid()->GetSelectedItem()->GetId(), L"name");
    // The property is looked up again because the refill may have replaced the one the earlier
    // pointer refers to.
    EXPECT_EQ(dialog->GetDefinitionGrid()->GetPropertyByLabel("Caption")->GetValueAsString(), "Label");
}

TEST_F(ParameterManagerTest, AddAndDeleteRefillTheGrids)
{
    Open();
    modal->drive = [](wxDialog& add)
    {
        static_cast<wxTextCtrl*>(add.FindWindow(4005))->SetValue("width");
        static_cast<wxTextCtrl*>(add.FindWindow(4003))->SetValue("Width");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(add.FindWindow(wxID_OK));
        add.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    };
    modal->answers.push_back(wxID_OK);
    dialog->OnAdd();
    // The grid already shows the new item when OnAdd returns; no Settle is needed. The label is
    // the caption "Width", not the identifier.
    EXPECT_EQ(Labels(*dialog->GetParameterGrid()), "Count,Name,Width");

    {
        LogCapture log;
        // Nothing is selected yet, so the handler only logs. No answer is queued for a
        // confirmation either.
        dialog->OnDelete();
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"No one selected"}));
    }
    Select(L"count");
    prompts->messageAnswers.push_back(AuPromptService::AnswerOk);
    dialog->OnDelete();
    EXPECT_EQ(Labels(*dialog->GetParameterGrid()), "Name,Width");
    // The deleted item was the one on show, so its definition rows must go with it.
    EXPECT_EQ(Labels(*dialog->GetDefinitionGrid()), "");
    EXPECT_EQ(set->FindParameter(L"count"), nullptr);
}

TEST_F(ParameterManagerTest, ImportAddsNewItemsAndAsksForEachExistingOne)
{
    struct Case
    {
        const char* what;
        int answer; // the chosen link; -1 closes the question
        std::string after;
    };
    // The file holds count, depth and name. With Override, count becomes 7 with its new caption,
    // but name is a string in the set and an integer in the file, so it stays "box" with its old
    // caption. Depth is new and comes in under both answers, yet a cancel keeps it out as well.
    const Case cases[] = {
        {"Override replaces value and definition of a same-typed item only", 0,
         "count=7(Imported count) depth=9(Depth) name=box(Name)"},
        {"Keep keeps both", 1, "count=3(Count) depth=9(Depth) name=box(Name)"},
        {"Cancel ends the import with nothing imported", -1, "count=3(Count) name=box(Name)"},
    };
    auto file = std::make_shared<AParameterItemSet>();
    AddItem<IntValue>(*file, L"count", 7, L"Imported count");
    AddItem<IntValue>(*file, L"depth", 9, L"Depth");
    AddItem<IntValue>(*file, L"name", 5, L"Imported name"); // another value type than the set's
    const std::wstring path = SavedFile("import.zparam", file);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Overriding changes the set, so each case needs the original items back, along with empty
        // lists of questions.
        SetUp();
        Open();
        // With an item selected, the definition grid has rows, so the check below can tell an
        // emptied grid from one that was never filled.
        Select(L"name");
        // One answer for each of the two ids that collide. A cancel ends the import at the first
        // question and leaves the second answer unused.
        prompts->choiceAnswers = {c.answer, c.answer};
        Import(path);
        EXPECT_EQ(Text(*set), c.after);
        const bool cancelled = c.answer < 0;
        const std::vector<std::wstring> questions{
            L"Parameter \"count\" already exists! [Override the existing one.|Keep the existing one.]",
            L"Parameter \"name\" already exists! [Override the existing one.|Keep the existing one.]"};
        EXPECT_EQ(prompts->choiceTexts,
                  std::vector<std::wstring>(questions.begin(), questions.begin() + (cancelled ? 1 : 2)));
        // An import that goes through drops the selection and its rows; a cancelled one leaves
        // both as they were.
        EXPECT_EQ(Labels(*dialog->GetDefinitionGrid()),
                  cancelled ? "Caption,Description,Group Id,Identifier,Is Group,Read Only,Type" : "");
        EXPECT_EQ(dialog->GetParameterGrid()->GetParameterSet()->GetSize(), cancelled ? 2 : 3);
        ASSERT_EQ(files->asked.size(), 1u);
        EXPECT_EQ(files->asked[0].mode, AFileDialogService::Open);
        EXPECT_EQ(files->asked[0].initialName, L"Parameter");
        EXPECT_EQ(files->asked[0].filter, AParameterItemSetSerializer().GetFileFilter());
    }
}

TEST_F(ParameterManagerTest, AnUnreadableImportTellsTheUserOnceAndChangesNothing)
{
    const std::wstring cut = folder.WFile("cut.zparam");
    {
        std::vector<char> bytes = ZymTest::ReadFileBytes(AStringUtil::w2a(SavedFile("whole.zparam", set)));
        // The file is saved whole and then cut in half, so its beginning is genuine and reading
        // fails part of the way through.
        bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(ZymTest::WriteFileBytes(AStringUtil::w2a(cut), bytes));
    }
    const std::wstring foreign = folder.WFile("foreign.zparam");
    // A tiny well-formed XML element that is not a parameter set, so being parseable is not enough
    // for an import.
    ASSERT_TRUE(ZymTest::WriteFileBytes(AStringUtil::w2a(foreign), std::vector<char>{'<', 'a', '/', '>'}));
    const std::string before = Text(*set);
    // The third path is never written, which covers a file that does not exist.
    for (const std::wstring& path : {cut, foreign, folder.WFile("missing.zparam")})
    {
        SCOPED_TRACE(AStringUtil::w2a(path));
        Open();
        // The same prompt service serves all three rounds, so its record is cleared to check that
        // each failure gives exactly one message.
        prompts->asked.clear();
        Import(path);
        EXPECT_EQ(prompts->asked,
                  std::vector<std::wstring>{L"Failed to import parameters from \"" + path + L"\"!"});
        EXPECT_EQ(Text(*set), before);
    }
}

TEST_F(ParameterManagerTest, ExportWritesTheGoldenFileAndAFailedOneTellsTheUser)
{
    Open();
    const std::wstring path = folder.WFile("exported.zparam");
    files->paths.push_back(path);
    dialog->OnExport();
    EXPECT_TRUE(prompts->asked.empty());
    ASSERT_EQ(files->asked.size(), 1u);
    EXPECT_EQ(files->asked[0].mode, AFileDialogService::Save);
    EXPECT_EQ(files->asked[0].defaultExtension, L"zparam");
    // The export holds the two items made in SetUp, so changing them there means the golden file
    // must change too.
    ZymTest::ExpectMatchesGolden(ZymTest::ReadFileBytes(AStringUtil::w2a(path)), "parameters.zparam");

    // The parent folder does not exist, so the file cannot be created, and the message must carry
    // both the path and the system's reason.
    const std::wstring unwritable = folder.WFile("no such folder/exported.zparam");
    files->paths.push_back(unwritable);
    dialog->OnExport();
    EXPECT_EQ(prompts->asked, std::vector<std::wstring>{L"Cannot write the parameter file " + unwritable +
                                                        L": No such file or directory"});
    // Cancelled: nothing written, nothing said.
    dialog->OnExport();
    // The count is still 1, from the failed export before; the cancelled one adds no message.
    EXPECT_EQ(prompts->asked.size(), 1u);
}

// Runs each dialog in a real modal loop, in which `drive` acts on it; the dialog ends as its own
// buttons and keys end it. A dialog still open after five seconds is ended with wxID_ABORT. Records
// the end id of each dialog.
class LoopModalService : public AuModalService
{
public:
    // Shared by every dialog the service runs, nested ones included, so the function has to find
    // out which dialog it was given.
    std::function<void(wxDialog&)> drive;
    // Filled as loops end, not as they start: an add dialog opened from within the manager is
    // recorded before the manager.
    std::vector<int> ends;
    int RunModal(wxDialog& dialog) override
    {
        // Queued before the loop starts, because the next call blocks until the dialog has ended.
        dialog.CallAfter(
            [this, &dialog]
            {
                if (drive)
                    drive(dialog);
            });
        const int end = ShowModalAtMost(dialog);
        ends.push_back(end);
        return end;
    }
};

// A failed ASSERT leaves only this function, not the test that called it. The caller goes on with
// the dialog still open, and the time limit then ends the loop.
void Click(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Sends the key as a char hook event, the stage at which a wxDialog itself turns Escape into a
// cancel.
void Escape(wxDialog& dialog)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(key);
}

TEST_F(ParameterManagerTest, OnlyOkGivesTheSetTheChangesAndTheAnswerSaysHowTheManagerEnded)
{
    struct Case
    {
        const char* what;
        std::function<void(wxDialog&)> end;
        int endId; // the id the manager's loop ended with
        int answer;
        std::string after;
    };
    const std::string before = "count=3(Count) name=box(Name)";
    // Trace for OK: the edits add width with an empty value, delete count, import depth as 9 and
    // rename the caption of name to "Label". Cancel and Escape go through the same edits and must
    // still leave the starting set.
    const Case cases[] = {
        {"OK", [](wxDialog& dialog) { Click(dialog, wxID_OK); }, wxID_OK, 1,
         "depth=9(Depth) name=box(Label) width=(Width)"},
        {"Cancel", [](wxDialog& dialog) { Click(dialog, wxID_CANCEL); }, wxID_CANCEL, 2, before},
        {"Escape", Escape, wxID_CANCEL, 2, before},
    };
    auto imported = std::make_shared<AParameterItemSet>();
    AddItem<IntValue>(*imported, L"depth", 9, L"Depth");
    const std::wstring path = SavedFile("depth.zparam", imported);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        auto loop = std::make_shared<LoopModalService>();
        // Must follow SetUp, which installs the scripted modal service that this one replaces.
        AuModalService::SetService(loop);
        // Kept so that the object in the set after the run can be compared with the one from
        // before it.
        const std::shared_ptr<AParameterItem> name = set->FindParameter(L"name");
        int tools = -1;
        bool ended = false;
        loop->drive = [&](wxDialog& shown)
        {
            // OnAdd below opens the add dialog in a nested loop, which calls this same function
            // again; this branch serves that inner call.
            if (dynamic_cast<AuAddParameterDlg*>(&shown) != nullptr)
            {
                static_cast<wxTextCtrl*>(shown.FindWindow(AuAddParameterDlg::IdIdentifier))
                    ->SetValue("width");
                static_cast<wxTextCtrl*>(shown.FindWindow(AuAddParameterDlg::IdCaption))->SetValue("Width");
                Click(shown, wxID_OK);
                return;
            }
            auto* manager = dynamic_cast<AuParameterManagerDlg*>(&shown);
            ASSERT_NE(manager, nullptr);
            tools = int(manager->GetToolBar()->GetToolsCount());
            // Add, delete, import and a definition edit, each through the dialog.
            manager->OnAdd();
            // OnDelete takes the item from the grid's own selection, so no pending events have to
            // run in between.
            manager->GetParameterGrid()->SelectItem(manager->m_pParameterSet->FindParameter(L"count"));
            prompts->messageAnswers.push_back(AuPromptService::AnswerOk);
            manager->OnDelete();
            files->paths.push_back(path);
            manager->OnImport();
            manager->GetParameterGrid()->SelectItem(manager->m_pParameterSet->FindParameter(L"name"));
            // The definition rows are filled by deferred work after a selection, so this must run
            // before the Caption row is looked up.
            wxTheApp->ProcessPendingEvents();
            wxPGProperty* caption = manager->GetDefinitionGrid()->GetPropertyByLabel("Caption");
            ASSERT_NE(caption, nullptr);
            manager->GetDefinitionGrid()->ChangePropertyValue(caption, wxVariant(wxString("Label")));
            // The edit also leaves work behind, which has to finish before the manager's set is
            // compared.
            wxTheApp->ProcessPendingEvents();
            EXPECT_EQ(Text(*manager->m_pParameterSet), "depth=9(Depth) name=box(Label) width=(Width)");
            EXPECT_EQ(Text(*set), before) << "nothing reaches the set before the dialog ends";
            // A failed ASSERT above would return early from the lambda, so this flag shows that
            // all the steps were reached.
            ended = true;
            c.end(shown);
        };
        bool changed = false;
        // The answer is 1 after OK and 2 after either way of cancelling, while the flag separately
        // reports whether the caller's set was changed.
        EXPECT_EQ(ALaunchDataDlg::ParameterManager(set, nullptr, &changed), c.answer);
        EXPECT_TRUE(ended);
        // The add dialog, then the manager, each ended by the user's button or key.
        EXPECT_EQ(loop->ends, (std::vector<int>{wxID_OK, c.endId}));
        EXPECT_EQ(tools, 4);
        EXPECT_EQ(Text(*set), c.after);
        EXPECT_EQ(changed, c.after != before);
        // The caption is now "Label" after OK, but in the same object, so pointers held elsewhere
        // see the change and do not go stale.
        EXPECT_EQ(set->FindParameter(L"name"), name) << "a kept parameter stays the same object";
    }
}

TEST_F(ParameterManagerTest, OnScreen)
{
    Open();
    Select(L"name");
    // The size is fixed because the picture is compared with a stored one.
    dialog->SetSize(640, 420);
    ShowAndSettle(*dialog);
    Settle();
    ExpectImageNear(CaptureWindow(*dialog), ZymTest::GoldenPath("parameter_manager.png"));
}

} // namespace
} // namespace ZymUITest
