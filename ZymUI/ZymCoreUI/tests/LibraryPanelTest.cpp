// The library pane: pages and buttons from the library folder, the log of scanned folders, placing a
// clicked tool's file, F5, a missing root and an overfull page.
#include <ZymCoreUI/CLibraryPanel.h>

#include "UICoreTestUtil.h"

#include <ZymDataCore/ADocument.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/frame.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;
using ZymUITest::LastLogLine;
using ZymUITest::ScriptedPromptService;

// Makes a one-byte file, closed when the statement ends. Its content is no model, which is enough
// because the pane lists files by their names.
void Touch(const std::string& path)
{
    std::ofstream(path, std::ios::binary) << "x";
}

std::vector<std::string> PageTitles(const CLibraryPanel& panel)
{
    std::vector<std::string> titles;
    for (int i = 0; i < panel.GetPageCount(); ++i)
        titles.push_back(panel.GetPage(i)->GetLabel().utf8_string());
    return titles;
}

std::vector<std::string> Labels(const CMFCToolBoxPage& page)
{
    std::vector<std::string> labels;
    for (int i = 0; i < page.GetButtonCount(); ++i)
        labels.push_back(wxString(page.GetButton(i)->GetLabel()).utf8_string());
    return labels;
}

// The centre pixel of a button's icon.
wxColour IconCentre(CMFCToolBoxPage& page, int button)
{
    // Looks the icon up through the button's image index, so a wrong index shows up as a wrong
    // colour. Pixel (8, 8) lies in the middle of a 16 x 16 icon.
    const wxImage icon =
        page.GetImageList()->GetBitmap(page.GetButton(button)->GetImageIndex()).ConvertToImage();
    return wxColour(icon.GetRed(8, 8), icon.GetGreen(8, 8), icon.GetBlue(8, 8));
}

// The library fixture: "Beams" with a.zsmm (and a blue a.bmp), b.zsam, C.ZSMM and x.txt; an empty
// folder whose name needs escaping in the log; a model file in the root. A frame holds the pane,
// made under the assembly mask with the shell resources current; the pane's root is the fixture.
class LibraryPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        ASSERT_TRUE(folder.IsMade());
        root = folder.Path() + "/";
        std::filesystem::create_directory(root + "Beams");
        std::filesystem::create_directory(root + emptyName);
        Touch(root + "Beams/a.zsmm");
        wxImage blue(16, 16);
        blue.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 255);
        // Shares its base name with a.zsmm, which is how the pane finds the icon of that button.
        ASSERT_TRUE(blue.SaveFile(root + "Beams/a.bmp", wxBITMAP_TYPE_BMP));
        Touch(root + "Beams/b.zsam");
        // The upper-case extension is expected to be passed over, like x.txt: only a and b become
        // buttons.
        Touch(root + "Beams/C.ZSMM");
        Touch(root + "Beams/x.txt");
        // A file directly in the root belongs to no page, so it must add neither a page nor an
        // item.
        Touch(root + "root.zsmm");

        resources.LoadLibraryW();
        AuPromptService::SetService(prompt);
        const ASwitchRes scope(resources.GetHandle());
        // 0x13 is 16 + 2 + 1. The mask of the last test, 0x2C, is 32 + 8 + 4 and shares no bit
        // with it.
        AUISettings::Instance().SetPanels(0x13);
        frame = new wxFrame(nullptr, wxID_ANY, "Library", wxDefaultPosition, wxSize(260, 320));
        panel = new CLibraryPanel();
        ASSERT_TRUE(panel->Create(frame, 134));
        // Drops whatever pages Create made, so that the tests count the fixture's folders only.
        panel->RemoveAllToolsPages();
        panel->LoadLibraryFolder(folder.WFile(""));
    }
    void TearDown() override
    {
        // Still null when SetUp stopped early. Deleting the frame also destroys the pane, its
        // child window.
        if (frame)
            delete frame;
        AUISettings::Instance().SetPanels(0);
        AuPromptService::SetService(nullptr);
    }

    // Selects the page's button, and no other, as a click does, and places its file.
    void Click(int page, int button)
    {
        // A selection left on another page by an earlier click would make it unclear which tool
        // OnSelLibraryItem has to place.
        for (int i = 0; i < panel->GetPageCount(); ++i)
            panel->GetPage(i)->ClearSelection();
        panel->GetPage(page)->SetSelected(button);
        panel->OnSelLibraryItem();
    }

    ZymTest::TempFolder folder;
    std::string root;
    const std::string emptyName = "Empty \"&\" one";
    ZymCore::AuDllObject resources{L"ZymCoreRes.dll"};
    std::shared_ptr<ScriptedPromptService> prompt = std::make_shared<ScriptedPromptService>();
    wxFrame* frame = nullptr;
    CLibraryPanel* panel = nullptr;
};

TEST_F(LibraryPanelTest, FoldersArePagesInNameOrderAndOnlyPackedFilesAreButtons)
{
    EXPECT_EQ(PageTitles(*panel), (std::vector<std::string>{"Beams", emptyName}));
    CMFCToolBoxPage& beams = *panel->GetPage(0);
    EXPECT_EQ(Labels(beams), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(panel->GetPage(1)->GetButtonCount(), 0);
    // A key is the page index times 1000 plus the button index, so a on page 0 has key 0 and b has
    // key 1. The empty second page adds no key.
    EXPECT_EQ(panel->GetItems(),
              (std::map<int, int>{{0, CLibraryPanel::PackedModel}, {1, CLibraryPanel::PackedAssembly}}));
    // a carries its own bitmap; b the strip's first image.
    EXPECT_EQ(IconCentre(beams, 0), wxColour(0, 0, 255));
    EXPECT_NE(IconCentre(beams, 1), wxColour(0, 0, 255));

    // Each scanned folder is logged in quotes, '"' and '&' escaped with '&'.
    EXPECT_EQ(LastLogLine("\"" + root + "Beams"), "\"" + root + "Beams\"");
    // The name Empty "&" one holds three characters to escape: each quote becomes &" and the
    // ampersand becomes &&, which gives &"&&&" between the two words.
    EXPECT_EQ(LastLogLine("\"" + root + "Empty"), "\"" + root + "Empty &\"&&&\" one\"");

    ZymUITest::ShowAndSettle(*frame);
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*frame), ZymTest::GoldenPath("library_pane.png"));
}

TEST_F(LibraryPanelTest, AClickPlacesTheFileThroughTheProductAndWithoutAViewAsserts)
{
    {
        ZymTest::LogCapture log;
        Click(0, 0);
        // No view has been handed to the pane yet, so the click gets as far as the view check and
        // logs one critical line.
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"View is NULL"}, LOG_CRITICAL));
    }
    ADocument document;
    document.New();
    AuView view;
    view.GetView()->SetDocument(&document);
    // Hint 101 hands the pane its view and enables it; hint 100 at the end of the test disables it
    // again.
    panel->OnUpdatePanel(nullptr, 101, &view);
    EXPECT_TRUE(panel->IsEnabled());
    Click(0, 0);
    EXPECT_EQ(LastLogLine("[Command] Place "), "[Command] Place " + root + "Beams/a.zsmm");
    Click(0, 1);
    EXPECT_EQ(LastLogLine("[Command] Place "), "[Command] Place " + root + "Beams/b.zsam");
    EXPECT_TRUE(prompt->asked.empty());

    // A tool the scan did not make is unknown.
    const ASwitchRes scope(resources.GetHandle());
    // The new page has index 2, after Beams and the empty folder, so its button has key 2000,
    // which the scan never entered in the items. The strip comes from the shell resources, and
    // SetUp's switch to them ended with SetUp.
    ASSERT_TRUE(panel->AddToolsPage(L"Extra", CLibraryPanel::ID_TOOL_STRIP, 16,
                                    std::vector<std::wstring>{L"Select"}));
    Click(2, 0);
    EXPECT_EQ(prompt->asked, std::vector<std::wstring>{L"Unknown Item!"});

    panel->OnUpdatePanel(nullptr, 100, &view);
    EXPECT_FALSE(panel->IsEnabled());
}

TEST_F(LibraryPanelTest, F5ListsAFileAddedSinceTheScan)
{
    Touch(root + "Beams/d.zsmm");
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F5;
    key.SetEventObject(panel);
    // Sent straight to the pane's handler, so the test does not depend on the keyboard focus.
    panel->GetEventHandler()->ProcessEvent(key);
    // Still two pages: a rescan replaces the old pages and does not add to them.
    ASSERT_EQ(panel->GetPageCount(), 2);
    EXPECT_EQ(Labels(*panel->GetPage(0)), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(panel->GetItems().size(), 3u);
}

TEST_F(LibraryPanelTest, AMissingRootLogsTheLevelTwoLineAndLeavesThePaneEmpty)
{
    // SetUp's pages are removed first, so the count of 0 below shows that the failed load added
    // none.
    panel->RemoveAllToolsPages();
    ZymTest::LogCapture log;
    panel->LoadLibraryFolder(folder.WFile("missing/"));
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Library Folder doesn't exist!"}, LOG_ERROR));
    EXPECT_EQ(panel->GetPageCount(), 0);
}

TEST_F(LibraryPanelTest, APageStopsAtAThousandButtonsSoKeysStayDistinct)
{
    std::filesystem::create_directory(root + "Many");
    // One file more than a page takes. Starting at 10000 gives every number five digits, so p10000
    // to p11000 sort alike as text and as numbers.
    for (int i = 0; i < 1001; ++i)
    {
        std::ostringstream name;
        name << root << "Many/p" << (10000 + i) << ".zsmm";
        Touch(name.str());
    }
    ZymTest::LogCapture log;
    panel->Rescan();
    ASSERT_EQ(panel->GetPageCount(), 3);
    EXPECT_EQ(panel->GetPage(2)->GetButtonCount(), 1000);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Levels(), std::vector<LogLevel>{LOG_ERROR});
    // Page 3's first key would be 3000; page 2's last is 2999.
    EXPECT_EQ(panel->GetItems().rbegin()->first, 2999);
}

TEST_F(LibraryPanelTest, NamesThatAreNotUtf8AreLeftOutWithALogLineNamingTheirBytes)
{
    // Latin-1 names, as an archive made under another code page unpacks them.
    std::filesystem::create_directory(root + "Caf\xE9");
    Touch(root + "Caf\xE9/a.zsmm");
    Touch(root + "Beams/p\xE2te.zsmm");
    // FF occurs nowhere in UTF-8. The backslash after it is logged as \x5C, so that a real
    // backslash cannot be mistaken for the start of an escaped byte.
    Touch(root + "Beams/\xFF\\.zsam");
    ZymTest::LogCapture log;
    panel->Rescan();
    EXPECT_EQ(PageTitles(*panel), (std::vector<std::string>{"Beams", emptyName}));
    EXPECT_EQ(Labels(*panel->GetPage(0)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(panel->GetItems().size(), 2u);
    // The folder's entries come in the file system's order.
    std::vector<std::string> messages = log.Messages();
    // Sorting makes the comparison independent of that order. After the common text and the quote
    // the lines go on with C, backslash and p, which is their ascending byte order.
    std::sort(messages.begin(), messages.end());
    const std::string line = "Library entry not listed, its name is not UTF-8: ";
    EXPECT_EQ(messages, (std::vector<std::string>{line + "\"Caf\\xE9\" in \"" + root + "\"",
                                                  line + "\"\\xFF\\x5C.zsam\" in \"" + root + "Beams\"",
                                                  line + "\"p\\xE2te.zsmm\" in \"" + root + "Beams\""}));
    EXPECT_EQ(log.Levels(), std::vector<LogLevel>(3, LOG_ERROR));
}

TEST(LibraryPanel, OutsideItsModeThePaneIsEmpty)
{
    ZYM_REQUIRE_WX();
    // None of the bits 1, 2 and 16 of the fixture's mask is set. Create still succeeds but scans
    // nothing, so not even a line about a missing folder may be logged.
    AUISettings::Instance().SetPanels(0x2C);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Library");
    CLibraryPanel* panel = new CLibraryPanel();
    ZymTest::LogCapture log;
    ASSERT_TRUE(panel->Create(frame, 134));
    EXPECT_EQ(panel->GetPageCount(), 0);
    EXPECT_TRUE(log.Messages().empty());
    delete frame;
    // The mask is shared by the whole program, so it goes back to 0 as in the fixture's TearDown.
    AUISettings::Instance().SetPanels(0);
}

} // namespace
