// The started program's dialogs and menus: the windows dialog, the About box, the "Edit" context menu
// and the menu images; and the sample model of the library folder, listed and placed by the real frame.
#include "ProgramTestKit.h"

#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreUI/AuContextMenuManager.h>
#include <ZymCoreUI/AuMenuImages.h>
#include <ZymCoreUI/CLibraryPanel.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CWindowsManagerDlg.h>
#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/APlaceEditorBase.h>
#include <ZymDataView/AView.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using ZymProgramTest::ActiveTab;
using ZymProgramTest::App;
using ZymProgramTest::Frame;
using ZymProgramTest::Settle;
using ZymProgramTest::TabTitles;

// Every text of a window and its children, depth first.
void CollectTexts(wxWindow& window, std::vector<std::string>& texts)
{
    if (wxHyperlinkCtrl* link = dynamic_cast<wxHyperlinkCtrl*>(&window))
        texts.push_back(link->GetURL().utf8_string());
    else if (dynamic_cast<wxStaticText*>(&window) || dynamic_cast<wxButton*>(&window))
        texts.push_back(window.GetLabel().utf8_string());
    for (wxWindow* child : window.GetChildren())
        CollectTexts(*child, texts);
}

std::vector<std::string> ListStrings(const wxListBox& list)
{
    std::vector<std::string> strings;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        strings.push_back(list.GetString(i).utf8_string());
    return strings;
}

// Clicks a button of a dialog as the user does.
void Press(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// The program started in this process with the test plug-in list and a fresh configuration folder;
// the modal services answer from the test once start-up is over.
class ProgramShell : public ZymProgramTest::ProgramTest
{
protected:
    void SetUp() override
    {
        SetUpAndLaunch();
        if (SetUpStopped())
            return;
        Settle();
        ZymCore::AuModalService::SetService(m_pModal);
    }

    // The menu command, then what it set going.
    static void Command(int id)
    {
        ZymProgramTest::Command(id);
        Settle();
    }

    std::shared_ptr<ZymUITest::ScriptedModalService> m_pModal =
        std::make_shared<ZymUITest::ScriptedModalService>();
};

TEST_F(ProgramShell, WindowsDialogListsTheDocumentWindowsActivatesOneAndClosesOthers)
{
    Command(wxID_NEW);
    ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help", "ZymComponent1", "ZymComponent2"}));
    ASSERT_EQ(ActiveTab(), "ZymComponent2");

    // The Window menu offers the dialog under its classic number and text.
    wxMenuItem* item = Frame().GetMenuBar()->FindItem(CMainFrame::ID_WINDOW_MANAGER);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel(), "&Windows...");

    // Every window in tab order, the active one selected; Activate brings the chosen one forward.
    std::vector<std::string> listed;
    int selected = -1;
    m_pModal->drive = [&](wxDialog& dialog)
    {
        CWindowsManagerDlg* windows = dynamic_cast<CWindowsManagerDlg*>(&dialog);
        ASSERT_NE(windows, nullptr);
        listed = ListStrings(*windows->GetList());
        wxArrayInt selections;
        windows->GetList()->GetSelections(selections);
        selected = selections.size() == 1 ? selections[0] : -1;
        windows->GetList()->DeselectAll();
        windows->GetList()->SetSelection(1);
        Press(dialog, CWindowsManagerDlg::ID_ACTIVATE);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    };
    Command(CMainFrame::ID_WINDOW_MANAGER);
    EXPECT_EQ(m_pModal->shown, 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"Help", "ZymComponent1", "ZymComponent2"}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(ActiveTab(), "ZymComponent1");

    // Close Window(s) closes every selected window (unmodified: nothing is asked) and lists the rest,
    // the active one selected again.
    std::vector<std::string> remaining;
    int selectedAfterClose = -1;
    m_pModal->drive = [&](wxDialog& dialog)
    {
        CWindowsManagerDlg& windows = static_cast<CWindowsManagerDlg&>(dialog);
        windows.GetList()->DeselectAll();
        windows.GetList()->SetSelection(0);
        windows.GetList()->SetSelection(2);
        Press(dialog, CWindowsManagerDlg::ID_CLOSE_WINDOWS);
        remaining = ListStrings(*windows.GetList());
        wxArrayInt selections;
        windows.GetList()->GetSelections(selections);
        selectedAfterClose = selections.size() == 1 ? selections[0] : -1;
    };
    Command(CMainFrame::ID_WINDOW_MANAGER);
    EXPECT_EQ(remaining, (std::vector<std::string>{"ZymComponent1"}));
    EXPECT_EQ(selectedAfterClose, 0);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"ZymComponent1"}));
    EXPECT_TRUE(m_pPrompts->asked.empty());
}

TEST_F(ProgramShell, WindowsDialogLooksAsCommitted)
{
    m_pModal->drive = [](wxDialog& dialog)
    {
        ZymUITest::ShowAndSettle(dialog);
        ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(dialog),
                                   ZymTest::GoldenPath("windows_dialog.png"));
        dialog.Hide();
    };
    Command(CMainFrame::ID_WINDOW_MANAGER);
    EXPECT_EQ(m_pModal->shown, 1);
}

TEST_F(ProgramShell, AboutGoesThroughTheModalServiceWithTheProductAndItsLinks)
{
    std::vector<std::string> texts;
    m_pModal->drive = [&](wxDialog& dialog) { CollectTexts(dialog, texts); };
    m_pModal->answers.push_back(wxID_OK);
    Command(57664);
    ASSERT_EQ(m_pModal->shown, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Zymora Component Designer", "Version 2012", "Parametric components from scripts.",
                         "mailto:support@zymora.example", "https://www.zymora.example/", "OK"}));
    // The Help menu's item reaches the same box.
    Command(wxID_ABOUT);
    EXPECT_EQ(m_pModal->shown, 2);
}

TEST_F(ProgramShell, AboutLooksAsCommitted)
{
    m_pModal->drive = [](wxDialog& dialog)
    {
        ZymUITest::ShowAndSettle(dialog);
        ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(dialog), ZymTest::GoldenPath("about_dialog.png"));
        dialog.Hide();
    };
    Command(wxID_ABOUT);
    EXPECT_EQ(m_pModal->shown, 1);
}

TEST_F(ProgramShell, EditContextMenuIsFiledAtStartUpWithCutCopyAndPaste)
{
    ZymCore::AuContextMenuManager* menus = App()->GetContextMenuManager();
    ASSERT_EQ(menus->GetMenuIdByName(L"Edit"), CZymComponentApp::EditMenuId);
    // A second start files nothing twice.
    EXPECT_EQ(menus->GetMenuNames(), std::vector<std::wstring>{L"Edit"});
    const std::unique_ptr<wxMenu> menu = menus->CreateMenu(CZymComponentApp::EditMenuId);
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<int, std::string>> items;
    for (wxMenuItem* item : menu->GetMenuItems())
        items.emplace_back(item->GetId(), item->GetItemLabel().utf8_string());
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{
                         {wxID_CUT, "Cu&t"}, {wxID_COPY, "&Copy"}, {wxID_PASTE, "&Paste"}}));
    // The menu images reach the context menu's items.
    EXPECT_TRUE(menu->FindItem(wxID_COPY)->GetBitmap().IsOk());
    EXPECT_EQ(menus->CreateMenu(CZymComponentApp::EditMenuId + 1), nullptr);
}

TEST_F(ProgramShell, MenuImagesAreTheHighColourCellsOfTheirCommands)
{
    // The windows dialog's item shows cell 0 of the high-colour strip, Paste cell 3.
    const wxImage strip =
        ZymCore::AuResource::LoadImage(CMainFrame::m_hResDLL, CMainFrame::ID_MENU_IMAGES_24);
    ASSERT_TRUE(strip.IsOk());
    const std::vector<std::pair<int, int>> cells = {{CMainFrame::ID_WINDOW_MANAGER, 0}, {57637, 3}};
    for (const auto& cell : cells)
    {
        const wxImage image =
            ZymCore::AuMenuImages::Instance().GetImage(cell.first).GetBitmap(wxSize(16, 16)).ConvertToImage();
        ASSERT_TRUE(image.IsOk()) << cell.first;
        const wxImage expected = strip.GetSubImage(wxRect(cell.second * 16, 0, 16, 16));
        int differing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                differing += image.GetRed(x, y) != expected.GetRed(x, y) ||
                             image.GetGreen(x, y) != expected.GetGreen(x, y) ||
                             image.GetBlue(x, y) != expected.GetBlue(x, y);
        EXPECT_EQ(differing, 0) << cell.first;
    }
    wxMenuItem* item = Frame().GetMenuBar()->FindItem(CMainFrame::ID_WINDOW_MANAGER);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetBitmap().IsOk());
}

TEST_F(ProgramShell, SampleModelOfTheLibraryFolderIsListedWithItsIconAndPlaced)
{
    // The frame's library pane over the models folder of the program folder.
    CLibraryPanel* library = Frame().GetLibraryPanel();
    ASSERT_NE(library, nullptr);
    const std::wstring root = ZymCore::AFileUtil::moduleDirectory() + L"/../Library/Models/";
    library->RemoveAllToolsPages();
    library->LoadLibraryFolder(root);
    ASSERT_EQ(library->GetPageCount(), 1);
    CMFCToolBoxPage* page = library->GetPage(0);
    EXPECT_EQ(page->GetLabel(), "Samples");
    ASSERT_EQ(page->GetButtonCount(), 1);
    EXPECT_EQ(wxString(page->GetButton(0)->GetLabel()), "Box");
    // The button shows the model's own icon: the light top face at (8, 2), not the default tool.
    const wxImage icon =
        page->GetImageList()->GetBitmap(page->GetButton(0)->GetImageIndex()).ConvertToImage();
    EXPECT_EQ(wxColour(icon.GetRed(8, 2), icon.GetGreen(8, 2), icon.GetBlue(8, 2)), wxColour(150, 185, 235));

    // A click loads the model and starts placing it in the component's view, without an assertion.
    // The view follows the active document as the panel manager broadcasts it in the modes that show
    // the pane.
    ZymCore::AuView* view = dynamic_cast<ZymCore::AuView*>(App()->GetDocManager()->GetCurrentView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetView(), nullptr);
    library->OnUpdatePanel(nullptr, ZymCore::AuPanelView::HintViewActivated, view);
    ZymTest::LogCapture log;
    page->ClearSelection();
    page->SetSelected(0);
    library->OnSelLibraryItem();
    const std::shared_ptr<ZymCore::AEditor> top = view->GetView()->GetEditorMgr()->TopEditor();
    EXPECT_NE(std::dynamic_pointer_cast<ZymCore::APlaceEditorBase>(top), nullptr);
    for (std::size_t i = 0; i < log.Levels().size(); ++i)
        EXPECT_LT(log.Levels()[i], ZymCore::LOG_CRITICAL) << log.Messages()[i];
    EXPECT_TRUE(m_pPrompts->asked.empty());
    view->GetView()->GetEditorMgr()->AbortEditor();
}

} // namespace
