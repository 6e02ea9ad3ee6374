// The command manager, the enable tests of the command bases and the command route.
#include "DataViewTestUtil.h"

#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/TElementCommand.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

namespace ZymTest
{
namespace
{

// Registers probe commands with the command manager, a singleton, and checks how they are looked
// up, enabled and run. A test files a heap object under a name, maps a numeric id to that name and
// then goes through the manager or the route, which finds the commands the manager holds. What
// happened is read back from a journal, a log capture, the tail of the log file or a recording UI
// item. A name has to be registered before an id can be mapped to it, and a command the manager
// accepted belongs to it until clear() deletes it.
ACommandManager& Manager()
{
    return ACommandManager::Instance();
}
ACommandRoute& Route()
{
    return ACommandRoute::Instance();
}

TEST_F(CommandTest, FirstCommandKeepsItsNameAndIdsAliasIt)
{
    Journal journal;
    auto* first = new ProbeCommand(&journal);
    auto* second = new ProbeCommand(&journal);
    ASSERT_TRUE(Manager().registerCommand(L"SelectByClick", first));
    EXPECT_EQ(first->GetName(), L"SelectByClick");
    EXPECT_FALSE(Manager().registerCommand(L"SelectByClick", second));
    // The refused command was not taken over, so it is still the test's to delete. The accepted
    // one must not be deleted here, because the manager does that in clear().
    delete second;
    EXPECT_EQ(Manager().findCommand(L"SelectByClick"), first);

    // Two ids, one name: both reach the command, whose id is the last one mapped.
    EXPECT_TRUE(Manager().mapCommand(6020, L"SelectByClick"));
    EXPECT_TRUE(Manager().mapCommand(6021, L"SelectByClick"));
    EXPECT_EQ(Manager().findCommand(6020u), first);
    EXPECT_EQ(Manager().findCommand(6021u), first);
    EXPECT_EQ(first->GetId(), 6021u);

    // An unknown name maps nothing and leaves the id as it was; a known one replaces.
    EXPECT_FALSE(Manager().mapCommand(6020, L"SelectByRect"));
    EXPECT_EQ(Manager().findCommand(6020u), first);
    auto* rect = new ProbeCommand(&journal);
    ASSERT_TRUE(Manager().registerCommand(L"SelectByRect", rect));
    EXPECT_TRUE(Manager().mapCommand(6020, L"SelectByRect"));
    EXPECT_EQ(Manager().findCommand(6020u), rect);

    EXPECT_EQ(Manager().findCommand(L"Fit"), nullptr);
    EXPECT_EQ(Manager().findCommand(6006u), nullptr);
    // Id 6020 is mapped by now, but among the ordinary commands; system commands have a table of
    // their own.
    EXPECT_EQ(Manager().findSysCommand(6020u), nullptr);
}

// Unlike registerCommand, registerSysCommand leaves the command's name alone, while mapSysCommand
// still writes the id into the command.
TEST_F(CommandTest, SystemCommandsKeepTheirOwnName)
{
    Journal journal;
    auto* panel = new ProbeCommand(&journal);
    // Set before registering under a different name, so that an overwritten name would show as
    // "Panel".
    panel->SetName(L"Own");
    ASSERT_TRUE(Manager().registerSysCommand(L"Panel", panel));
    EXPECT_TRUE(Manager().mapSysCommand(100, L"Panel"));
    EXPECT_EQ(panel->GetName(), L"Own");
    EXPECT_EQ(Manager().findSysCommand(L"Panel"), panel);
    EXPECT_EQ(Manager().findSysCommand(100u), panel);
    EXPECT_EQ(panel->GetId(), 100u);
    EXPECT_EQ(Manager().findCommand(L"Panel"), nullptr);
}

TEST_F(CommandTest, NullCommandsAreRefused)
{
    {
        LogCapture log;
        EXPECT_TRUE(FailedWith(!Manager().registerCommand(L"Fit", nullptr), log, {"Register NULL command?"}));
    }
    {
        LogCapture log;
        EXPECT_TRUE(FailedWith(!Manager().registerSysCommand(L"Fit", nullptr), log, {"Command is NULL"}));
    }
    EXPECT_TRUE(Manager().GetCommands().empty());
    EXPECT_TRUE(Manager().GetSysCommands().empty());
}

// One pointer sits in three entries, two ordinary and one system, and deleting it per entry would
// free it three times. The two entries called "Fit" do not clash, as they are in separate tables.
TEST_F(CommandTest, CommandFiledUnderSeveralNamesIsDeletedOnce)
{
    Journal journal;
    int destroyed = 0;
    auto* command = new ProbeCommand(&journal, &destroyed);
    ASSERT_TRUE(Manager().registerCommand(L"Fit", command));
    ASSERT_TRUE(Manager().registerCommand(L"FitAll", command));
    ASSERT_TRUE(Manager().registerSysCommand(L"Fit", command));
    Manager().mapCommand(6006, L"Fit");
    Manager().clear();
    // After clear() the pointer dangles, so the test looks at the counter and not at the command.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Manager().findCommand(6006u), nullptr);
    EXPECT_TRUE(Manager().GetCommands().empty());
}

// Which selection-count values enable a command, by number of selected records.
struct EnableCase
{
    std::string name;
    int selected;
    // Answers for the values 0 to 6, as '1' and '0'.
    std::string answers;
};

// WithParamInterface adds the parameter to a fixture that already derives from the gtest base
// class; TestWithParam would bring in a second one.
class SelectionEnableTest : public CommandTest, public ::testing::WithParamInterface<EnableCase>
{
};

TEST_P(SelectionEnableTest, AnswersBySelectionCount)
{
    AView3d view;
    AViewContext* context = view.GetViewContext().get();
    for (int i = 0; i < GetParam().selected; ++i)
        view.GetSceneManager()->AddSelectedNode(std::make_shared<ASelectedNode>(nullptr),
                                                ASceneManager::SelectionLayer);

    // The position in the string is the value asked. With one node selected, 0, 1 and 5 answer yes
    // and the string is "1100010".
    std::string answers;
    for (int value = 0; value <= 6; ++value)
        answers += IsElementEditorEnabled(SelectedElementCount(value), context) ? '1' : '0';
    EXPECT_EQ(answers, GetParam().answers);
    // Without a context even value 0 is refused, though it is enabled in each row of the table.
    for (int value = 0; value <= 6; ++value)
        EXPECT_FALSE(IsElementEditorEnabled(SelectedElementCount(value), nullptr)) << value;

    // The template argument is the same value, so these two commands have to agree with characters
    // 4 and 5 of the string: with one node selected, '0' and '1'.
    TElementCommand<4> several;
    TElementCommand<5> some;
    several.SetViewContext(context);
    some.SetViewContext(context);
    EXPECT_EQ(several.IsEnabled(), GetParam().answers[4] == '1');
    EXPECT_EQ(some.IsEnabled(), GetParam().answers[5] == '1');
    several.SetViewContext(nullptr);
    some.SetViewContext(nullptr);
    EXPECT_FALSE(several.IsEnabled());
    EXPECT_FALSE(some.IsEnabled());
}

// Read by column, 0 is enabled throughout, 1 and 2 at exactly that count, 4 from two nodes up and
// 5 from one node up, while 3 and 6 stay off. The row with three nodes is what tells 2 from 4.
INSTANTIATE_TEST_SUITE_P(Counts, SelectionEnableTest,
                         ::testing::Values(EnableCase{"None", 0, "1000000"}, EnableCase{"One", 1, "1100010"},
                                           EnableCase{"Two", 2, "1010110"},
                                           EnableCase{"Three", 3, "1000110"}),
                         CaseName());

TEST_F(CommandTest, ViewAndEditorCommandsNeedAViewContext)
{
    AView3d view;
    AViewCommand viewCommand;
    AEditorCommand editorCommand;
    EXPECT_FALSE(viewCommand.IsEnabled());
    EXPECT_FALSE(editorCommand.IsEnabled());
    {
        LogCapture log;
        EXPECT_TRUE(FailedWith(!editorCommand.IsChecked(), log, {"ViewContext is NULL!"}));
    }
    viewCommand.SetViewContext(view.GetViewContext().get());
    editorCommand.SetViewContext(view.GetViewContext().get());
    EXPECT_TRUE(viewCommand.IsEnabled());
    EXPECT_TRUE(editorCommand.IsEnabled());
    // A context enables the command but does not check it; that comes once its own editor is
    // running, as the editor route tests show.
    EXPECT_FALSE(editorCommand.IsChecked());
}

TEST_F(CommandTest, RouteRunsAnEnabledCommandAndWritesItToTheLogFileOnly)
{
    AView3d view;
    Journal journal;
    auto* fit = new ProbeCommand(&journal);
    // The command reports failure, yet OnCommand below answers true: the route's answer says that
    // the command was run, not how it ended.
    fit->result = false;
    Manager().registerCommand(L"Fit", fit);
    Manager().mapCommand(6006, L"Fit");

    LogCapture events;
    LogFileTail tail;
    EXPECT_TRUE(Route().FindCommand(6006));
    EXPECT_TRUE(Route().OnCommand(6006, view.GetViewContext()));
    EXPECT_EQ(journal, Journal({"run Fit 6006"}));
    EXPECT_EQ(fit->GetViewContext(), view.GetViewContext().get());
    EXPECT_EQ(tail.Text(), "[Command] Fit\n");
    EXPECT_TRUE(events.Messages().empty());

    // By name the id stays as mapped.
    fit->SetId(1);
    // The journal shows id 1 afterwards, so a call by name does not write the mapped 6006 back
    // into the command.
    EXPECT_TRUE(Route().ExecuteCommand(L"Fit", view.GetViewContext()));
    EXPECT_EQ(journal.back(), "run Fit 1");
}

TEST_F(CommandTest, RouteRefusesUnknownAndDisabledCommandsSilently)
{
    AView3d view;
    Journal journal;
    auto* fit = new ProbeCommand(&journal);
    fit->enabled = false;
    Manager().registerCommand(L"Fit", fit);
    Manager().mapCommand(6006, L"Fit");
    Manager().registerCommand(L"Unmapped", new AViewCommand());

    LogCapture events;
    LogFileTail tail;
    RecordingCmdUI item;
    EXPECT_FALSE(Route().OnCommand(6006, view.GetViewContext()));
    // True means that the id is known and the item has been set, here to disabled. The unknown
    // 6007 below gives false.
    EXPECT_TRUE(Route().OnUpdateCommandUI(6006, &item, view.GetViewContext()));
    EXPECT_EQ(item.enabled, 0);
    EXPECT_FALSE(Route().OnCommand(6007, view.GetViewContext()));
    EXPECT_FALSE(Route().OnUpdateCommandUI(6007, &item, view.GetViewContext()));
    EXPECT_FALSE(Route().FindCommand(6007));
    EXPECT_FALSE(Route().ExecuteCommand(L"Nothing", view.GetViewContext()));
    // A view command by name without a view is simply disabled.
    EXPECT_FALSE(Route().ExecuteCommand(L"Unmapped", nullptr));
    EXPECT_FALSE(Route().OnSysCommand(6006));
    EXPECT_FALSE(Route().FindSysCommand(6006));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tail.Text(), "");
    EXPECT_TRUE(events.Messages().empty());
}

struct UpdateCase
{
    std::string name;
    // Copied into the command. Together with withView it decides whether the route asks the
    // command at all.
    bool needView;
    bool withView;
    bool enabled;
    bool checked;
    int itemEnabled;
    int itemChecked;
    // How many questions the command was asked: 0 or 2 in the table, the two being enabled and
    // checked.
    int asked;
};

class RouteUpdateTest : public CommandTest, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(RouteUpdateTest, SetsTheItem)
{
    const UpdateCase& c = GetParam();
    AView3d view;
    Journal journal;
    auto* command = new ProbeCommand(&journal);
    command->needView = c.needView;
    command->enabled = c.enabled;
    command->checked = c.checked;
    Manager().registerCommand(L"Probe", command);
    Manager().mapCommand(7000, L"Probe");

    RecordingCmdUI item;
    EXPECT_TRUE(Route().OnUpdateCommandUI(7000, &item, c.withView ? view.GetViewContext() : nullptr));
    EXPECT_EQ(item.enabled, c.itemEnabled);
    EXPECT_EQ(item.checked, c.itemChecked);
    EXPECT_EQ(command->asked, c.asked);
    EXPECT_TRUE(journal.empty());
}

// In NeedsViewWithout the command would say yes to both questions, yet the item gets 0 and 0 with
// nothing asked, so the route itself answers for the missing view. DisabledStillAskedChecked gives
// 0, 1 and 2: a disabled command is still asked for its check mark. The viewless cases pass a null
// context and are asked all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteUpdateTest,
    ::testing::Values(UpdateCase{"NeedsViewWithout", true, false, true, true, 0, 0, 0},
                      UpdateCase{"NeedsViewWith", true, true, true, true, 1, 1, 2},
                      UpdateCase{"DisabledStillAskedChecked", true, true, false, true, 0, 1, 2},
                      UpdateCase{"ViewlessWithout", false, false, true, false, 1, 0, 2},
                      UpdateCase{"ViewlessDisabledWithout", false, false, false, false, 0, 0, 2}),
    CaseName());

TEST_F(CommandTest, SystemCommandsRunAndUpdateWithoutAView)
{
    Journal journal;
    auto* panel = new ProbeCommand(&journal);
    panel->checked = true;
    Manager().registerSysCommand(L"Panel", panel);
    Manager().mapSysCommand(300, L"Panel");
    RecordingCmdUI item;
    EXPECT_TRUE(Route().FindSysCommand(300));
    EXPECT_TRUE(Route().OnUpdateSysCommand(300, &item));
    EXPECT_EQ(item.enabled, 1);
    EXPECT_EQ(item.checked, 1);
    EXPECT_TRUE(Route().OnSysCommand(300));
    EXPECT_FALSE(Route().OnUpdateSysCommand(301, &item));
    // Registered only as a system command, it keeps the name it was made with (none).
    EXPECT_EQ(journal, Journal({"run  300"}));
}

// Editor commands make their editor the view's only one, carrying the command's id.
class EditorRouteTest : public CommandTest
{
protected:
    // The false passed to Broken makes it return no editor, and Unmapped is given no id, so it can
    // be reached by name alone.
    void SetUp() override
    {
        CommandTest::SetUp();
        Manager().registerCommand(L"Select", new ScriptedEditorCommand(&journal));
        Manager().mapCommand(6000, L"Select");
        Manager().registerCommand(L"ConstrainedOrbit", new ScriptedEditorCommand(&journal));
        Manager().mapCommand(6001, L"ConstrainedOrbit");
        Manager().registerCommand(L"Broken", new ScriptedEditorCommand(&journal, false));
        Manager().mapCommand(6002, L"Broken");
        Manager().registerCommand(L"Unmapped", new ScriptedEditorCommand(&journal));
    }

    bool Checked(unsigned int id)
    {
        RecordingCmdUI item;
        Route().OnUpdateCommandUI(id, &item, view.GetViewContext());
        return item.checked == 1;
    }

    // Declared before the view and so destroyed after it: an editor that goes down with the view
    // can still write its "gone" line.
    Journal journal;
    AView3d view;
};

TEST_F(EditorRouteTest, StartUpPushesTheOrbitEditorAndTheNextCommandReplacesIt)
{
    AEditorMgr& manager = *view.GetEditorMgr();
    manager.SetDefaultCommand(6000);
    LogFileTail tail;
    ASSERT_TRUE(Route().OnCommand(6001, view.GetViewContext()));
    ASSERT_EQ(manager.GetEditorCount(), 1u);
    EXPECT_EQ(manager.TopEditor()->GetId(), 6001u);
    EXPECT_EQ(manager.GetCurCommandId(), 6001u);
    EXPECT_EQ(manager.GetLastCommandId(), AEditorMgr::NoCommand);
    EXPECT_EQ(view.GetViewContext()->GetEditor(), manager.TopEditor().get());
    EXPECT_TRUE(Checked(6001));
    EXPECT_FALSE(Checked(6000));

    ASSERT_TRUE(Route().OnCommand(6000, view.GetViewContext()));
    // The new editor is loaded while the old one is still in place; then the old one is aborted
    // and destroyed, and after that the new one starts. Because loading comes first, a command
    // that yields no editor can leave the old one running, which the next test checks.
    EXPECT_EQ(journal, Journal({"load ConstrainedOrbit", "start 6001", "load Select", "abort 6001",
                                "gone 6001", "start 6000"}));
    EXPECT_EQ(manager.GetEditorCount(), 1u);
    EXPECT_EQ(manager.GetLastCommandId(), 6001u);
    EXPECT_TRUE(Checked(6000));
    EXPECT_FALSE(Checked(6001));
    EXPECT_EQ(tail.Text(), "[Command] ConstrainedOrbit\n[Command] Select\n");
}

TEST_F(EditorRouteTest, AnEditorCommandWithoutEditorLeavesTheStack)
{
    AEditorMgr& manager = *view.GetEditorMgr();
    Route().OnCommand(6001, view.GetViewContext());
    // Drops the load and start lines of 6001, so that the comparison below sees the failing
    // command alone.
    journal.clear();
    LogCapture log;
    EXPECT_TRUE(FailedWith(!Route().OnCommand(6002, view.GetViewContext()), log, {"No Editor Returned"}));
    EXPECT_EQ(journal, Journal({"load Broken"}));
    ASSERT_EQ(manager.GetEditorCount(), 1u);
    EXPECT_EQ(manager.TopEditor()->GetId(), 6001u);
}

TEST_F(EditorRouteTest, ByNameAnUnmappedEditorCommandGivesIdZero)
{
    ASSERT_TRUE(Route().ExecuteCommand(L"Unmapped", view.GetViewContext()));
    ASSERT_TRUE(view.GetEditorMgr()->TopEditor());
    // Mapping is what gives a command its id; without it the id stays 0 and is handed to the
    // editor as such.
    EXPECT_EQ(view.GetEditorMgr()->TopEditor()->GetId(), 0u);
    // Without a view context an editor command is disabled, so the route refuses to run it.
    EXPECT_FALSE(Route().ExecuteCommand(L"Select", nullptr));
}

} // namespace
} // namespace ZymTest
