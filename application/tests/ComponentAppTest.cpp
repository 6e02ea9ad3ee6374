// The program from start to shut-down: what the frame shows after start-up, files named on the command
// line, the looks' colours, the stored look and recent list across starts, the pane commands, and closing
// with documents.
#include "GLTestUtil.h"
#include "ProgramTestKit.h"

#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CLibraryPanel.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymCoreUI/CProjectPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using ZymProgramTest::ActiveTab;
using ZymProgramTest::App;
using ZymProgramTest::Command;
using ZymProgramTest::Frame;
using ZymProgramTest::TabTitles;

// The component file of the document UI's golden files.
std::string SampleComponent()
{
    return ZymTest::SourceFolder() + "/ZymUI/ZymDataUI/tests/golden/component.zcmp";
}

// Each test drives the real program through the base fixture's Launch and Stop. Start adds the
// settling that the checks on tabs, panes and pictures need, and a test that starts twice calls
// Stop in between, so that the second start reads what the first one saved.
class ComponentApp : public ZymProgramTest::ProgramTest
{
protected:
    // Runs the program's start-up with these arguments after the program name.
    bool Start(const std::vector<std::string>& arguments = {})
    {
        // A start-up that stops returns here without settling, so a test that expects the failure
        // calls Settle itself before it looks at the windows.
        if (!Launch(arguments))
            return false;
        Settle();
        return true;
    }

    static void Settle() { ZymProgramTest::Settle(30, 20); }

    // A copy of the sample component in the test's own folder.
    std::string CopyOfSample(const std::string& name)
    {
        const std::string path = m_Files.File(name);
        // copy_file throws when the target exists, so a test has to give each of its copies a name
        // of its own.
        std::filesystem::copy_file(SampleComponent(), path);
        return path;
    }

    // Holds the copies, so opening or changing a document in a test leaves the golden component
    // file alone.
    ZymTest::TempFolder m_Files;
};

TEST_F(ComponentApp, NoArgumentLoadsThePluginsThenOpensStartPageAndUntitledComponent)
{
    // The capture has to exist before Start, because the plug-ins write their lines during
    // start-up.
    ZymTest::LogCapture log;
    ASSERT_TRUE(Start());

    // The splash loaded the listed plug-ins in list order.
    const std::vector<std::string>& messages = log.Messages();
    const auto a = std::find(messages.begin(), messages.end(), "ZymUISplashProbeA OnLoad");
    const auto b = std::find(messages.begin(), messages.end(), "ZymUISplashProbeB OnLoad");
    // Both searches are checked before the order is compared: a missing second line would give
    // end(), which compares greater than the first position and would pass as the right order.
    ASSERT_NE(a, messages.end());
    ASSERT_NE(b, messages.end());
    EXPECT_LT(a, b);

    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help", "ZymComponent1"}));
    EXPECT_EQ(ActiveTab(), "ZymComponent1");
    EXPECT_EQ(Frame().GetTitle(), "ZymComponent1 - Zymora Component Designer");
    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetFieldsCount(), 3);
    EXPECT_EQ(status->GetStatusText(0), "Ready");
    EXPECT_EQ(status->GetStatusText(1), "Welcome to use Zymora Component Designer");
    EXPECT_EQ(status->GetStatusText(2), "Version 2012");

    // Mask 0x2C: properties, output and script shown; project, object and library hidden.
    EXPECT_EQ(ZymCore::AUISettings::Instance().GetPanels(), 0x2Cu);
    // 0x2C is assembly mode's 0x2F without the bits 0x03, and the two panes that differ between
    // the modes are the project and the library pane. The object pane is hidden in both.
    const std::vector<std::pair<int, bool>> shown = {
        {CMainFrame::ProjectPane, false}, {CMainFrame::PropertiesPane, true},
        {CMainFrame::OutputPane, true},   {CMainFrame::ObjectPane, false},
        {CMainFrame::ScriptPane, true},   {CMainFrame::LibraryPane, false}};
    for (const auto& pane : shown)
        EXPECT_EQ(Frame().IsPaneShown(Frame().GetPane(pane.first)), pane.second) << "pane " << pane.first;
    // The window ids are fixed numbers that other code may address. 134, for one, is also the
    // command under which a click in the library's tool box reaches the frame.
    const std::vector<std::pair<int, int>> ids = {
        {CMainFrame::OutputPane, 149}, {CMainFrame::LibraryPane, 134},    {CMainFrame::ProjectPane, 133},
        {CMainFrame::ObjectPane, 308}, {CMainFrame::PropertiesPane, 150}, {CMainFrame::ScriptPane, 309}};
    for (const auto& pane : ids)
        EXPECT_EQ(Frame().GetPane(pane.first)->GetId(), pane.second);
    // The docking manager looks a pane up by its window. For a window it does not manage it
    // returns an empty pane record, so the caption comparison fails instead of crashing.
    EXPECT_EQ(Frame().GetDockingManager().GetPane(Frame().GetPane(CMainFrame::OutputPane)).caption, "Output");
    EXPECT_EQ(Frame().GetDockingManager().GetPane(Frame().GetPane(CMainFrame::ScriptPane)).caption, "Script");

    // The ribbon: the Home page, its File panel with the Export button first, then the code-made panels.
    wxRibbonBar* ribbon = Frame().GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->GetPageCount(), 1u);
    wxRibbonPage* home = ribbon->GetPage(0);
    EXPECT_EQ(home->GetLabel(), "Home");
    wxWindowList panels = home->GetChildren();
    ASSERT_GE(panels.size(), 2u);
    wxRibbonPanel* file = dynamic_cast<wxRibbonPanel*>(panels.front());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLabel(), "File");
    wxRibbonButtonBar* buttons = dynamic_cast<wxRibbonButtonBar*>(file->GetChildren().front());
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->GetButtonCount(), 1u);
    // The button bar holds wx menu ids, not the program's command numbers, so the id goes through
    // ToCommand before it is compared.
    EXPECT_EQ(ZymCore::AuMenuIds::ToCommand(buttons->GetItemId(buttons->GetItem(0))),
              CMainFrame::ID_File_Export);

    // The menu bar: File (wx's ids and the classic texts), Style with the looks.
    wxMenuBar* menus = Frame().GetMenuBar();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->GetMenuLabelText(0), "File");
    EXPECT_EQ(menus->GetMenuLabelText(1), "Style");
    const std::vector<std::pair<int, std::string>> fileItems = {{wxID_NEW, "&New"},
                                                                {wxID_OPEN, "&Open..."},
                                                                {wxID_SAVE, "&Save"},
                                                                {wxID_SAVEAS, "Save &As..."},
                                                                {wxID_PRINT, "&Quick Print"},
                                                                {wxID_PREVIEW, "Print Pre&view"},
                                                                {wxID_PRINT_SETUP, "Print Set&up"},
                                                                {wxID_CLOSE, "&Close"},
                                                                {wxID_EXIT, "E&xit"}};
    // An item's label carries its shortcut after a tab, as in "&New\tCtrl+N". BeforeFirst cuts it
    // there and keeps the access-key mark, giving "&New"; a label without a tab comes back whole.
    for (const auto& item : fileItems)
    {
        ASSERT_NE(menus->FindItem(item.first), nullptr) << item.second;
        EXPECT_EQ(menus->FindItem(item.first)->GetItemLabel().BeforeFirst('\t'), item.second);
    }
    for (int id = 215; id <= 219; ++id)
        EXPECT_TRUE(menus->FindItem(id) && menus->FindItem(id)->IsRadio()) << id;

    // Log lines show in the output pane.
    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    // The trace is raised after the error on purpose: if traces went to the message list as well,
    // its last line would no longer be the error checked below.
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, L"shown in the output pane").Raise();
    ZymCore::ALogEvent(ZymCore::LOG_TRACE, L"the latest trace").Raise();
    const wxListBox* lines = output->GetMessageList();
    ASSERT_GE(lines->GetCount(), 1u);
    EXPECT_EQ(lines->GetString(lines->GetCount() - 1), "shown in the output pane");
    // Exactly one line is expected even though start-up ran before, so the trace list has to hold
    // the latest trace alone and not a history.
    ASSERT_EQ(output->GetTraceList()->GetCount(), 1u);
    EXPECT_EQ(output->GetTraceList()->GetString(0), "the latest trace");

    // The message box of scripts and of the script engine is the user interface's prompt.
    ZymCore::AMessageBoxService::Ask(L"Script", L"from a script");
    // back() on an empty vector is undefined, so the test stops here if the question did not reach
    // the recorder.
    ASSERT_FALSE(m_pPrompts->asked.empty());
    EXPECT_EQ(m_pPrompts->asked.back(), L"from a script");

    // The picture is taken last, with the two log events already raised, so the output pane is
    // compared in that state. Raising other events before this point can change what the golden
    // picture has to show.
    ZymUITest::ShowAndSettle(Frame());
    Settle();
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(Frame()), ZymTest::GoldenPath("frame_start.png"), 12);
}

TEST_F(ComponentApp, StartPageShowsTheHelpPageOfTheProgramFolder)
{
    ASSERT_TRUE(Start());
    // The start page opens before the component and so has tab 0, but start-up leaves the
    // component active. Without this the picture would show the component's view.
    static_cast<wxAuiMDIChildFrame*>(Frame().GetClientWindow()->GetPage(0))->Activate();
    ZymUITest::ShowAndSettle(Frame());
    Settle();
    EXPECT_EQ(ActiveTab(), "Help");
    // Captures the document area alone, so changes to the ribbon or the docked panes do not
    // disturb this golden picture.
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*Frame().GetClientWindow()),
                               ZymTest::GoldenPath("start_page.png"), 12);
}

TEST_F(ComponentApp, ComponentFileArgumentOpensAfterTheStartPage)
{
    const std::string path = CopyOfSample("gear.zcmp");
    ASSERT_TRUE(Start({path}));
    // The named file takes the place of the untitled component: two tabs, not three.
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help", "gear.zcmp"}));
    EXPECT_EQ(ActiveTab(), "gear.zcmp");
    EXPECT_TRUE(m_pPrompts->asked.empty());
}

TEST_F(ComponentApp, FileThatCannotBeOpenedIsExplainedAndStartUpFails)
{
    {
        // The inner block closes the stream, which writes the text to disk before the program
        // tries to read the file.
        std::ofstream corrupt(m_Files.File("corrupt.zcmp"), std::ios::binary);
        corrupt << "not a component";
    }
    // A folder with the component extension: it exists and its name fits, so the refusal has to
    // come from the check for a regular file.
    std::filesystem::create_directory(m_Files.File("folder.zcmp"));
    struct Case
    {
        std::string name;
        std::string why;
    };
    // missing.zcmp is deliberately not created above. The reasons are compared word for word, so a
    // change to the reader's wording has to be made here too.
    const std::vector<Case> cases = {{"corrupt.zcmp", "it is not a component file"},
                                     {"missing.zcmp", "the file does not exist"},
                                     {"folder.zcmp", "it is not a regular file"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, and the check for a single message box below counts per
        // case.
        m_pPrompts->asked.clear();
        ZymTest::LogCapture log;
        const std::string path = m_Files.File(c.name);
        // The same application object is started for each case without a Stop in between, so a
        // failed start-up has to leave it fit for the next one.
        EXPECT_FALSE(Start({path}));
        const std::string expected =
            "Cannot open \"" + path + "\": " + c.why + ". Zymora Component Designer closes.";
        // One message box: the reader's reason and that the program closes.
        ASSERT_EQ(m_pPrompts->asked.size(), 1u);
        EXPECT_EQ(wxString(m_pPrompts->asked.back()).utf8_string(), expected);
        EXPECT_EQ(log.Count(expected), 1);
        // Nothing of the stopped start-up is left on screen.
        EXPECT_EQ(App()->GetMainFrame(), nullptr);
        // wx deletes a destroyed top-level window later, from the event loop, so the window list
        // can be checked for emptiness only after events have run.
        Settle();
        EXPECT_TRUE(wxTopLevelWindows.empty());
    }
}

// The average colours of the ribbon, the script pane's caption and the document tabs on screen.
struct LookColours
{
    wxColour ribbon;
    wxColour caption;
    wxColour tabs;
};

// Averages each channel over the part that lies inside the picture, rounding down: reds of 10 and
// 13 give 23 / 2 = 11. A part wholly outside gives black.
wxColour AverageOver(const wxImage& picture, const wxRect& part)
{
    const wxRect inside = part.Intersect(wxRect(picture.GetSize()));
    unsigned long sums[3] = {0, 0, 0};
    // GetBottom and GetRight name the last row and column inside the rectangle, hence <=. For an
    // empty rectangle they lie before the start and the loops do not run.
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
        {
            sums[0] += picture.GetRed(x, y);
            sums[1] += picture.GetGreen(x, y);
            sums[2] += picture.GetBlue(x, y);
        }
    // The 1 keeps an empty part from dividing by zero.
    const unsigned long count = std::max(1, inside.GetWidth() * inside.GetHeight());
    return wxColour(sums[0] / count, sums[1] / count, sums[2] / count);
}

LookColours ShownLookColours()
{
    // The colours are read from drawn pixels, so the frame has to be on screen and painted before
    // the capture.
    ZymUITest::ShowAndSettle(Frame());
    const wxImage picture = ZymUITest::CaptureWindow(Frame());
    // Screen rectangles into the picture, which starts at the frame's client area.
    const wxPoint origin = Frame().ClientToScreen(wxPoint(0, 0));
    const auto inPicture = [&](wxRect rect)
    {
        // With the client area at screen (100, 50), a window at (110, 90) lands at (10, 40) in the
        // picture.
        rect.Offset(-origin);
        return rect;
    };
    LookColours colours;
    colours.ribbon = AverageOver(picture, inPicture(Frame().GetRibbonBar()->GetScreenRect()));
    // The caption lies over the pane's window.
    const wxRect script = Frame().GetPane(CMainFrame::ScriptPane)->GetScreenRect();
    // The docking manager paints the caption itself, so there is no caption window to ask for a
    // rectangle. The height comes from the current art provider, which keeps the strip right when
    // a look changes it.
    const int caption = Frame().GetDockingManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    // Leaves out two rows at each end, to keep border lines out of the average. With a caption of
    // 20 the strip starts 18 rows above the pane and is 16 high. A caption of 4 or less would
    // leave nothing to average.
    colours.caption =
        AverageOver(picture, inPicture(wxRect(script.x, script.y - caption + 2, script.width, caption - 4)));
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    // The client window is the notebook itself, so its top rows, as many as the tab control is
    // high, are the document tabs.
    colours.tabs = AverageOver(
        picture,
        inPicture(wxRect(tabs->GetScreenPosition(), wxSize(tabs->GetSize().x, tabs->GetTabCtrlHeight()))));
    return colours;
}

// The largest difference in one channel, not a sum: (200, 100, 50) against (190, 103, 50) gives
// 10, which is under the 12 that two looks have to reach.
int Difference(const wxColour& a, const wxColour& b)
{
    return std::max(
        {std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()), std::abs(a.Blue() - b.Blue())});
}

// Opens the Style menu by its access key and chooses the item of the key, with the pointer resting on
// the status bar (X sends the keys to the window under it without a window manager).
void ChooseLook(char key)
{
    wxUIActionSimulator input;
    wxStatusBar* status = Frame().GetStatusBar();
    input.MouseMove(status->GetScreenRect().GetPosition() + wxPoint(40, status->GetSize().y / 2));
    ZymProgramTest::Settle(10, 20);
    input.Char('s', wxMOD_ALT);
    // The menu has to be open before the second key is sent; otherwise the letter would go to the
    // window under the pointer instead of choosing an item.
    ZymProgramTest::Settle(20, 20);
    input.Char(key);
    ZymProgramTest::Settle(20, 20);
}

TEST_F(ComponentApp, EachLookOfTheStyleMenuGivesRibbonCaptionsAndTabsColoursOfTheirOwn)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(App()->m_nAppLook, 218u);
    const LookColours start = ShownLookColours();

    // The order matters at both ends: 216 comes first, so shown[0] can be compared after the
    // restart, and 218 comes last, so shown.back() can be compared with the colours of the first
    // start.
    const struct
    {
        unsigned int look;
        char key;
    } looks[] = {{216, 'l'}, {215, 'b'}, {217, 's'}, {219, 'd'}, {218, 'a'}};
    std::vector<LookColours> shown;
    for (const auto& look : looks)
    {
        ChooseLook(look.key);
        // Stops the test if the keys did not reach the menu, since the colours would then be filed
        // under the wrong look.
        ASSERT_EQ(App()->m_nAppLook, look.look);
        shown.push_back(ShownLookColours());
    }
    // Told apart at a glance: any two looks differ in each of the three.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            // Five looks give ten pairs; the trace names the pair that is too close.
            SCOPED_TRACE(testing::Message() << looks[i].look << " and " << looks[j].look);
            EXPECT_GE(Difference(shown[i].ribbon, shown[j].ribbon), 12);
            EXPECT_GE(Difference(shown[i].caption, shown[j].caption), 12);
            EXPECT_GE(Difference(shown[i].tabs, shown[j].tabs), 12);
        }
    // The look of a first start, chosen again, gives back the colours the frame started with.
    EXPECT_LE(Difference(shown.back().ribbon, start.ribbon), 1);
    EXPECT_LE(Difference(shown.back().caption, start.caption), 1);
    EXPECT_LE(Difference(shown.back().tabs, start.tabs), 1);

    // The next start shows the look chosen last.
    ChooseLook('l');
    ASSERT_EQ(App()->m_nAppLook, 216u);
    // The settings are saved when the program exits, so the look has to survive a full stop and
    // start, not just a change of window.
    Stop();
    ASSERT_TRUE(Start());
    ASSERT_EQ(App()->m_nAppLook, 216u);
    const LookColours again = ShownLookColours();
    EXPECT_LE(Difference(again.ribbon, shown[0].ribbon), 2);
    EXPECT_LE(Difference(again.caption, shown[0].caption), 2);
    EXPECT_LE(Difference(again.tabs, shown[0].tabs), 2);
}

TEST_F(ComponentApp, LookIsStoredAndReadBackByTheNextStart)
{
    // A first start checks 218.
    ASSERT_TRUE(Start());
    EXPECT_EQ(App()->m_nAppLook, 218u);
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuBar* menus = Frame().GetMenuBar();
    // The check marks are set by update handlers, so they are brought up to date before IsChecked
    // reads them.
    menus->UpdateMenus();
    EXPECT_TRUE(menus->IsChecked(218));

    Command(216);
    EXPECT_EQ(App()->m_nAppLook, 216u);
    Stop();

    ASSERT_TRUE(Start());
    EXPECT_EQ(App()->m_nAppLook, 216u);
    Frame().GetMenuBar()->UpdateMenus();
    EXPECT_TRUE(Frame().GetMenuBar()->IsChecked(216));
    Stop();

    // A look outside the menu stays what it is.
    {
        // The program is stopped at this point, so its own save at exit cannot overwrite the
        // entry. The block ends the object's life before the next start, and its destructor writes
        // the file.
        wxFileConfig settings("ZymComponent", CZymComponentApp::RegistryKey, CZymComponentApp::SettingsPath(),
                              wxString(), wxCONFIG_USE_LOCAL_FILE);
        // The Style menu runs from 215 to 219, so 212 has no item there.
        settings.Write("ApplicationLook", 212L);
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(App()->m_nAppLook, 212u);
    Stop();
    // wxFileConfig reads the file when it is constructed, so this one is made after Stop to see
    // what the program saved.
    wxFileConfig settings("ZymComponent", CZymComponentApp::RegistryKey, CZymComponentApp::SettingsPath(),
                          wxString(), wxCONFIG_USE_LOCAL_FILE);
    // The default of 0 differs from the stored value, so a lost entry fails the check as well.
    EXPECT_EQ(settings.ReadLong("ApplicationLook", 0), 212);
}

TEST_F(ComponentApp, RecentListKeepsTheFourLatestOfFiveFilesAcrossStarts)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i)
    {
        paths.push_back(CopyOfSample("part" + std::to_string(i) + ".zcmp"));
        // Opening by path is what enters a file in the recent list; wxDOC_SILENT keeps the
        // document manager from asking for a file.
        ASSERT_NE(App()->GetDocManager()->CreateDocument(paths.back(), wxDOC_SILENT), nullptr);
    }
    Stop();

    ASSERT_TRUE(Start());
    wxFileHistory* history = App()->GetDocManager()->GetFileHistory();
    ASSERT_EQ(history->GetCount(), 4u);
    // The newest file comes first: entry 0 is paths[4], part5, and entry 3 is paths[1], part2.
    // paths[0], the first one opened, has dropped out.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(history->GetHistoryFile(i).utf8_string(), paths[4 - i]);
}

// The File menu names each recent file the same way in the session that opened it and after a restart:
// by its full path, which tells apart files of the same name in different folders.
TEST_F(ComponentApp, RecentListShowsFullPathsInTheSessionThatOpenedThemAndAfterARestart)
{
    // Collects the entries that exist among the four recent-file ids and skips the others, so two
    // opened files give a list of two.
    const auto labels = []
    {
        std::vector<std::string> shown;
        for (int i = 0; i < 4; ++i)
            if (wxMenuItem* item = Frame().GetMenuBar()->FindItem(wxID_FILE1 + i))
                shown.push_back(item->GetItemLabelText().utf8_string());
        return shown;
    };
    ASSERT_TRUE(Start());
    const std::string first = CopyOfSample("first.zcmp");
    const std::string second = CopyOfSample("second.zcmp");
    for (const std::string& path : {first, second})
        ASSERT_NE(App()->GetDocManager()->CreateDocument(path, wxDOC_SILENT), nullptr);
    Settle();
    const std::vector<std::string> expected = {"1 " + second, "2 " + first};
    EXPECT_EQ(labels(), expected) << "in the session that opened them";
    Stop();

    ASSERT_TRUE(Start());
    EXPECT_EQ(labels(), expected) << "after a restart";
    const std::string third = CopyOfSample("third.zcmp");
    ASSERT_NE(App()->GetDocManager()->CreateDocument(third, wxDOC_SILENT), nullptr);
    Settle();
    // The new file takes number 1 and the entries read back from the settings move down by one,
    // keeping their order.
    EXPECT_EQ(labels(), (std::vector<std::string>{"1 " + third, "2 " + second, "3 " + first}))
        << "a file opened after the restart";
}

TEST_F(ComponentApp, EachPaneCommandPressedTwiceRestoresItsPane)
{
    ASSERT_TRUE(Start());
    const std::vector<std::pair<int, int>> commands = {
        {ZymCore::ACommandIds::ProjectWindowId, CMainFrame::ProjectPane},
        {ZymCore::ACommandIds::PropertyWindowId, CMainFrame::PropertiesPane},
        {ZymCore::ACommandIds::OutputWindowId, CMainFrame::OutputPane},
        {ZymCore::ACommandIds::ScriptWindowId, CMainFrame::ScriptPane},
        {ZymCore::ACommandIds::LibraryWindowId, CMainFrame::LibraryPane}};
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.first);
        wxWindow* pane = Frame().GetPane(command.second);
        // The toggle is judged against the state found here, because at start some of these panes
        // are shown and others, such as project and library, are hidden.
        const bool before = Frame().IsPaneShown(pane);
        Command(command.first);
        EXPECT_NE(Frame().IsPaneShown(pane), before);
        Command(command.first);
        EXPECT_EQ(Frame().IsPaneShown(pane), before);
    }

    // A pane closed by its caption button shows again on its command.
    wxWindow* output = Frame().GetPane(CMainFrame::OutputPane);
    // Closes the pane behind the command's back. The command then has to go by the pane's real
    // state; a remembered "shown" would make it hide the pane again.
    Frame().GetDockingManager().ClosePane(Frame().GetDockingManager().GetPane(output));
    EXPECT_FALSE(Frame().IsPaneShown(output));
    Command(ZymCore::ACommandIds::OutputWindowId);
    EXPECT_TRUE(Frame().IsPaneShown(output));
}

TEST_F(ComponentApp, ClosingWithTwoDocumentsThenRaisingEventsTouchesNoFreedWindow)
{
    ASSERT_TRUE(Start({CopyOfSample("first.zcmp")}));
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle();
    EXPECT_EQ(TabTitles().size(), 3u);
    Stop();
    EXPECT_TRUE(wxTopLevelWindows.empty());
    // The output pane that showed such events is gone. There is nothing to compare here: the test
    // passes if raising them reaches no destroyed window.
    ZymCore::ALogEvent(ZymCore::LOG_TRACE, L"after the frame").Raise();
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, L"after the frame").Raise();
    // A document's panel hints after the frame reach no pane.
    EXPECT_TRUE(ZymCore::AuPanelManager::Instance().GetPanels().empty());
    ZymCore::AuPanelManager::Instance().UpdateAllPanel(nullptr, 101, nullptr);
    ZymCore::AuPanelManager::Instance().UpdateAllPanel(nullptr, 100, nullptr);
}

// Exit asks about every modified document before it closes any: Cancel leaves all of them open.
TEST_F(ComponentApp, ExitCancelledAtTheSavePromptLeavesEveryDocumentOpen)
{
    ASSERT_TRUE(Start({CopyOfSample("kept.zcmp")}));
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle();
    wxDocument* modified = App()->GetDocManager()->GetCurrentDocument();
    ASSERT_NE(modified, nullptr);
    // Just the new document is marked; kept.zcmp stays unmodified, which is why a single prompt is
    // expected further down.
    modified->Modify(true);
    Settle();
    // Taken after the document was marked as modified, so whatever that does to its tab title is
    // already part of the comparison.
    const std::vector<std::string> tabs = TabTitles();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0], "Help");
    EXPECT_EQ(tabs[1], "kept.zcmp");

    ZymUITest::ShowAndSettle(Frame());
    // The answer is queued before the key is sent, because the prompt is answered while the exit
    // command is being handled. -1 stands for Cancel and 1, used below, for Don't Save.
    m_pPrompts->choiceAnswers.push_back(-1);
    wxUIActionSimulator keys;
    keys.Char('q', wxMOD_CONTROL);
    Settle();
    ASSERT_EQ(m_pPrompts->asked.size(), 1u);
    EXPECT_EQ(m_pPrompts->asked[0], L"Zymora");
    EXPECT_EQ(App()->GetMainFrame(), &Frame());
    EXPECT_EQ(TabTitles(), tabs);
    // The start page counts as a document too, so the three are Help, kept.zcmp and the new
    // component.
    EXPECT_EQ(App()->GetDocManager()->GetDocumentsVector().size(), 3u);
    EXPECT_TRUE(modified->IsModified());

    // Don't Save then closes them all, asking nothing more.
    m_pPrompts->choiceAnswers.push_back(1);
    keys.Char('q', wxMOD_CONTROL);
    Settle();
    // The recorder was not cleared, so 2 means one more question since the cancelled exit.
    EXPECT_EQ(m_pPrompts->asked.size(), 2u);
    EXPECT_TRUE(wxTopLevelWindows.empty());
    // The frame was closed by the exit command and not through Stop, so the test runs the
    // application's shut-down itself and then clears the fixture's running mark.
    App()->OnExit();
    m_Running = false;
}

} // namespace

TEST_F(ComponentApp, ProjectAndLibraryPanesShownByTheirCommandsStayEmptyInComponentMode)
{
    ASSERT_TRUE(Start());
    // Both panes are hidden when component mode starts, so one press of each command shows them.
    Command(ZymCore::ACommandIds::ProjectWindowId);
    Command(ZymCore::ACommandIds::LibraryWindowId);
    auto* project = dynamic_cast<CProjectPanel*>(Frame().GetPane(CMainFrame::ProjectPane));
    CLibraryPanel* library = Frame().GetLibraryPanel();
    ASSERT_NE(project, nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(Frame().IsPaneShown(project));
    EXPECT_TRUE(Frame().IsPaneShown(library));

    auto* document = dynamic_cast<ZymCore::AuDocument*>(App()->GetDocManager()->GetCurrentDocument());
    ASSERT_NE(document, nullptr);
    // Adding an element gives a project pane that followed the document something to list; an
    // empty tree in an unchanged document would prove little.
    auto element = std::make_shared<ZymCore::AGenericElement>();
    element->SetName(L"Added");
    document->GetDocument()->AddElement(element, true);
    // Gives a late update of the pane the chance to arrive before the tree is counted.
    Settle();
    ZymCore::AuTreeCtrl& tree = project->GetTree();
    EXPECT_EQ(tree.GetChildrenCount(tree.GetGroup(ZymCore::AuTreeCtrl::GroupModels)), 0u);
    // No view is attached although a document is open, unlike in assembly mode, where both panes
    // hold the document's first view.
    EXPECT_EQ(project->GetCurrentView(), nullptr);
    EXPECT_EQ(library->GetPageCount(), 0);
    EXPECT_EQ(library->GetCurrentView(), nullptr);
}
