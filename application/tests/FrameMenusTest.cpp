// The frame's menus and drop-downs as a person reaches them, in both product modes, under the test
// kit's failing wx assertion handler: every menu opened and one item of each chosen, the Export
// button's arrow and main part clicked through the X server.
#include "ProgramTestKit.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CProjectPanel.h>
#include <ZymDataUI/ProductType.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuPopupMenuService.h>
#include <ZymTestSupport/TestFiles.h>

#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/uiaction.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;
using ZymProgramTest::App;
using ZymProgramTest::Frame;

// Records the labels of each popup menu and chooses the item of the next queued label (none when the
// queue is empty).
class ChoosingPopups : public AuPopupMenuService
{
public:
    int TrackPopupMenu(wxMenu& menu, const wxPoint&, wxWindow&) override
    {
        const std::string wanted = choices.empty() ? std::string() : choices.front();
        if (!choices.empty())
            choices.pop_front();
        std::vector<std::string> labels;
        int chosen = wxID_NONE;
        for (const wxMenuItem* item : menu.GetMenuItems())
        {
            if (item->IsSeparator())
                continue;
            labels.push_back(item->GetItemLabelText().utf8_string());
            if (chosen == wxID_NONE && !wanted.empty() && labels.back() == wanted)
                chosen = item->GetId();
        }
        shown.push_back(labels);
        chosenIds.push_back(chosen);
        return chosen;
    }

    std::deque<std::string> choices;
    std::vector<std::vector<std::string>> shown;
    std::vector<int> chosenIds;
};

wxRibbonButtonBar& ExportButtons()
{
    wxRibbonPage* home = Frame().GetRibbonBar()->GetPage(0);
    auto* file = dynamic_cast<wxRibbonPanel*>(home->GetChildren().front());
    return *dynamic_cast<wxRibbonButtonBar*>(file->GetChildren().front());
}

// A click through the X server at the point of the window's client area.
void ClickAt(wxWindow& window, const wxPoint& point)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(point));
    ZymProgramTest::Settle(5, 10);
    mouse.MouseClick();
    ZymProgramTest::Settle(10, 10);
}

class FrameMenus : public ZymProgramTest::ProgramTest, public ::testing::WithParamInterface<ProductType::Enum>
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (SetUpStopped())
            return;
        AuPopupMenuService::SetService(m_pPopups);
        App()->m_ProductType = GetParam();
        ASSERT_TRUE(Launch());
        // After start-up, whose splash runs its loader in the real modal loop.
        ZymCore::AuModalService::SetService(m_pModal);
        ZymProgramTest::Settle(30, 20);
        ZymUITest::ShowAndSettle(Frame());
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        if (App())
            App()->m_ProductType = ProductType::Editor;
        AuPopupMenuService::SetService(nullptr);
    }

    std::shared_ptr<ZymUITest::ScriptedModalService> m_pModal =
        std::make_shared<ZymUITest::ScriptedModalService>();
    std::shared_ptr<ChoosingPopups> m_pPopups = std::make_shared<ChoosingPopups>();
    ZymTest::TempFolder m_Files;
};

TEST_P(FrameMenus, EachMenuOfTheMenuBarOpensAndAnItemOfItRuns)
{
    struct Case
    {
        const char* menu;
        int item;
        std::function<bool()> ran;
    };
    const size_t tabs = ZymProgramTest::TabTitles().size();
    const std::vector<Case> cases = {
        {"File", wxID_NEW, [&] { return ZymProgramTest::TabTitles().size() == tabs + 1; }},
        {"Style", 216, [] { return App()->m_nAppLook == 216u; }},
        {"Window", CMainFrame::ID_WINDOW_MANAGER, [this] { return m_pModal->shown == 1; }},
        {"Help", wxID_ABOUT, [this] { return m_pModal->shown == 2; }}};
    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].menu);
        EXPECT_EQ(bar->GetMenuLabelText(i), cases[i].menu);
        wxMenu* menu = bar->GetMenu(i);
        // Opening a menu updates its items from their commands; choosing one sends its command as GTK does.
        menu->UpdateUI(&Frame());
        for (const wxMenuItem* item : menu->GetMenuItems())
            EXPECT_LT(item->GetId(), AuMenuIds::Limit) << item->GetItemLabelText();
        ASSERT_NE(menu->FindItem(cases[i].item), nullptr);
        menu->SendEvent(cases[i].item);
        ZymProgramTest::Settle(5, 10);
        EXPECT_TRUE(cases[i].ran());
    }
}

TEST_P(FrameMenus, ExportArrowAndMainPartOpenTheSameMenuWhoseItemRunsItsCommand)
{
    ADllManager& plugins = ADllManager::Instance();
    if (!plugins.FindDll(L"ZymGeomStl"))
        plugins.RegisterDll(std::make_shared<ADllObject>(L"ZymGeomStl.dll", L"ZymGeomStl"));
    plugins.LoadDll(L"ZymGeomStl");
    ASSERT_NE(ABrepFileServiceManager::Instance().GetObject(L"Stl"), nullptr);

    wxRibbonButtonBar& buttons = ExportButtons();
    const int exportId = AuMenuIds::ToWx(CMainFrame::ID_File_Export);
    ASSERT_LT(exportId, AuMenuIds::Limit);
    const wxRect rect = buttons.GetItemRect(exportId);
    ASSERT_FALSE(rect.IsEmpty());
    const std::vector<std::string> items = {"Smart Model", "STL...", "STEP...", "IGES..."};

    // The arrow (the button's lower part, under its label): STL chosen writes the component's shape.
    const std::string stl = m_Files.File("export.stl");
    m_pFileDialog->paths.push_back(std::filesystem::path(stl).wstring());
    m_pPopups->choices.push_back("STL...");
    ClickAt(buttons, wxPoint(rect.x + rect.width / 2, rect.GetBottom() - 3));
    ASSERT_EQ(m_pPopups->shown.size(), 1u);
    EXPECT_EQ(m_pPopups->shown[0], items);
    EXPECT_EQ(AuMenuIds::ToCommand(m_pPopups->chosenIds[0]), CMainFrame::ID_Export_Stl);
    if (GetParam() == ProductType::Editor)
    {
        EXPECT_EQ(m_pFileDialog->asked.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(stl));
        EXPECT_NE(ABrepFileServiceManager::Instance().GetObject(L"Stl")->LoadFile(
                      std::filesystem::path(stl).wstring()),
                  nullptr);
    }

    // The main part (its icon) opens the same menu; choosing nothing runs nothing.
    const size_t asked = m_pFileDialog->asked.size();
    ClickAt(buttons, wxPoint(rect.x + rect.width / 2, rect.y + 8));
    ASSERT_EQ(m_pPopups->shown.size(), 2u);
    EXPECT_EQ(m_pPopups->shown[1], items);
    EXPECT_EQ(m_pFileDialog->asked.size(), asked);
}

TEST_P(FrameMenus, ContextMenusOfTheProgramOpenAndAnItemOfEachIsChosen)
{
    // The Edit menu the program files, shown over the frame.
    m_pPopups->choices = {"Copy", "Copy"};
    ASSERT_TRUE(App()->GetContextMenuManager()->ShowPopupMenu(CZymComponentApp::EditMenuId, wxDefaultPosition,
                                                              &Frame()));
    ASSERT_EQ(m_pPopups->shown.size(), 1u);
    EXPECT_EQ(m_pPopups->shown[0], (std::vector<std::string>{"Cut", "Copy", "Paste"}));
    EXPECT_EQ(m_pPopups->chosenIds[0], wxID_COPY);

    // The project tree's menu, by a right click on the tree.
    auto* project = dynamic_cast<CProjectPanel*>(Frame().GetPane(CMainFrame::ProjectPane));
    ASSERT_NE(project, nullptr);
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, project->GetTree().GetId(), wxDefaultPosition);
    menu.SetEventObject(&project->GetTree());
    project->GetTree().GetEventHandler()->ProcessEvent(menu);
    ASSERT_EQ(m_pPopups->shown.size(), 2u);
    EXPECT_FALSE(m_pPopups->shown[1].empty());
    for (const std::string& label : m_pPopups->shown[1])
        EXPECT_FALSE(label.empty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, FrameMenus, ::testing::Values(ProductType::Editor, ProductType::Assembly),
                         [](const ::testing::TestParamInfo<ProductType::Enum>& info)
                         { return info.param == ProductType::Editor ? "Editor" : "Assembly"; });

} // namespace

// One choice of the Export drop-down, from its arrow or its main part, opens one save dialog whatever
// it is answered, a file or Cancel, and writes that file alone; the dialogs here run an event loop while
// open, as real ones do. The dialog proposes the document's title with the format's extension, and the
// STEP and IGES files name themselves and the program.
TEST_P(FrameMenus, EachExportChoiceOpensOneDialogWhateverItsAnswer)
{
    ADllManager& plugins = ADllManager::Instance();
    for (const wchar_t* plugin : {L"ZymGeomStl", L"ZymGeomStep", L"ZymGeomIges"})
    {
        if (!plugins.FindDll(plugin))
            plugins.RegisterDll(std::make_shared<ADllObject>(std::wstring(plugin) + L".dll", plugin));
        plugins.LoadDll(plugin);
    }
    ASSERT_NE(ABrepFileServiceManager::Instance().GetObject(L"Iges"), nullptr);
    m_pFileDialog->modalLoop = true;
    const bool editor = GetParam() == ProductType::Editor;

    wxRibbonButtonBar& buttons = ExportButtons();
    const wxRect rect = buttons.GetItemRect(AuMenuIds::ToWx(CMainFrame::ID_File_Export));
    ASSERT_FALSE(rect.IsEmpty());
    const std::vector<std::pair<std::string, wxPoint>> parts = {
        {"arrow", wxPoint(rect.x + rect.width / 2, rect.GetBottom() - 3)},
        {"main", wxPoint(rect.x + rect.width / 2, rect.y + 8)}};
    const std::vector<std::pair<std::string, std::string>> items = {
        {"Smart Model", "zsmm"}, {"STL...", "stl"}, {"STEP...", "step"}, {"IGES...", "iges"}};
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    const std::string title = tabs->GetPageText(tabs->GetSelection()).utf8_string();

    for (const auto& part : parts)
        for (const auto& item : items)
            for (const bool save : {true, false})
            {
                const std::string name = part.first + (save ? "-saved." : "-cancelled.") + item.second;
                SCOPED_TRACE(name);
                const std::string path = m_Files.File(name);
                const size_t asked = m_pFileDialog->asked.size();
                if (save)
                    m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
                m_pPopups->choices.push_back(item.first);
                ClickAt(buttons, part.second);
                // A second dialog would come while the first one's loop ran, or right after.
                ZymProgramTest::Settle(20, 10);
                ASSERT_LE(m_pFileDialog->asked.size(), asked + 1);
                m_pFileDialog->paths.clear();
                if (!editor)
                    continue;
                ASSERT_EQ(m_pFileDialog->asked.size(), asked + 1);
                EXPECT_EQ(ZymCore::AStringUtil::W2Utf8(m_pFileDialog->asked.back().initialName),
                          title + "." + item.second);
                EXPECT_EQ(std::filesystem::is_regular_file(path), save);
                if (!save || (item.second != "step" && item.second != "iges"))
                    continue;
                const std::vector<char> bytes = ZymTest::ReadFileBytes(path);
                std::string text(bytes.begin(), bytes.end());
                if (item.second == "iges")
                {
                    // The global section: columns 1 to 72 of the lines marked G in column 73.
                    std::istringstream lines(text);
                    text.clear();
                    for (std::string line; std::getline(lines, line);)
                        if (line.size() >= 73 && line[72] == 'G')
                            text += line.substr(0, 72);
                }
                const std::string named = item.second == "step"
                                              ? "FILE_NAME('" + name + "'"
                                              : "," + std::to_string(name.size()) + "H" + name + ",";
                EXPECT_NE(text.find(named), std::string::npos) << text.substr(0, 800);
                EXPECT_NE(text.find("Zymora Component Designer 2012"), std::string::npos);
            }
    if (!editor)
        return;

    // Saved under a name of its own, the component proposes that name.
    m_pFileDialog->paths.push_back(std::filesystem::path(m_Files.File("Bracket.zcmp")).wstring());
    ZymProgramTest::Command(wxID_SAVEAS);
    ZymProgramTest::Settle(10, 10);
    const size_t asked = m_pFileDialog->asked.size();
    m_pPopups->choices.push_back("STL...");
    ClickAt(buttons, parts[0].second);
    ZymProgramTest::Settle(20, 10);
    ASSERT_EQ(m_pFileDialog->asked.size(), asked + 1);
    EXPECT_EQ(m_pFileDialog->asked.back().initialName, L"Bracket.stl");
}
