// The program started in assembly mode: the project, object and library panes inside the real frame,
// and a library tool clicked through the frame placing a saved packed model into the view.
#include "DataUITestUtil.h"
#include "ProgramTestKit.h"

#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreUI/CLibraryPanel.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CObjectPanel.h>
#include <ZymCoreUI/CProjectPanel.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPopupMenuService.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/glcanvas.h>
#include <wx/menu.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;
using ZymDataUITest::ModelItems;
using ZymUITest::LastLogLine;

using ZymProgramTest::App;
using ZymProgramTest::Frame;

// Sends a mouse event of the type at the window's client point, as the window system does.
void Mouse(wxWindow& window, wxEventType type, const wxPoint& point)
{
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

// Records the texts of each popup menu and chooses nothing.
class MenuTexts : public AuPopupMenuService
{
public:
    int TrackPopupMenu(wxMenu& menu, const wxPoint&, wxWindow& owner) override
    {
        std::vector<std::string> texts;
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                texts.push_back(item->GetItemLabelText().utf8_string());
        shown.push_back(texts);
        owners.push_back(&owner);
        return wxID_NONE;
    }

    std::vector<std::vector<std::string>> shown;
    std::vector<wxWindow*> owners;
};

class AssemblyFrame : public ZymProgramTest::ProgramTest
{
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        if (App())
            App()->m_ProductType = ProductType::Editor;
        AuPopupMenuService::SetService(nullptr);
    }

    // Runs the program's start-up in assembly mode, without arguments.
    bool StartAssembly()
    {
        App()->m_ProductType = ProductType::Assembly;
        if (!Launch())
            return false;
        Settle();
        return true;
    }

    static void Settle() { ZymProgramTest::Settle(30, 20); }

    ZymTest::TempFolder m_Library;
};

TEST_F(AssemblyFrame, PanesOfTheModeFollowTheNewAssemblyAndALibraryClickPlacesASavedModel)
{
    ZymTest::LogCapture startLog;
    ASSERT_TRUE(StartAssembly());

    // The mode's mask 0x2F: every pane but the object pane; the library folder the mode names is the
    // build's own, which holds the sample page.
    EXPECT_EQ(AUISettings::Instance().GetPanels(), 0x2Fu);
    const std::vector<std::pair<int, bool>> shown = {
        {CMainFrame::ProjectPane, true}, {CMainFrame::PropertiesPane, true}, {CMainFrame::OutputPane, true},
        {CMainFrame::ObjectPane, false}, {CMainFrame::ScriptPane, true},     {CMainFrame::LibraryPane, true}};
    for (const auto& pane : shown)
        EXPECT_EQ(Frame().IsPaneShown(Frame().GetPane(pane.first)), pane.second) << "pane " << pane.first;
    CLibraryPanel* library = Frame().GetLibraryPanel();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(startLog.Count("Library Folder doesn't exist!"), 0);
    ASSERT_EQ(library->GetPageCount(), 1);
    ASSERT_EQ(library->GetPage(0)->GetButtonCount(), 1);
    EXPECT_EQ(library->GetPage(0)->GetButton(0)->GetLabel(), L"Box");

    auto* document = dynamic_cast<AuEditDocument*>(App()->GetDocManager()->GetCurrentDocument());
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<AuView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    auto* project = dynamic_cast<CProjectPanel*>(Frame().GetPane(CMainFrame::ProjectPane));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetCurrentView(), view);
    EXPECT_EQ(library->GetCurrentView(), view);
    EXPECT_TRUE(library->IsEnabled());
    const std::vector<std::string> listedAtStart = ModelItems(project->GetTree());

    // A packed model saved through the document model, in a library of the test's own.
    auto beam = std::make_shared<AProceduralElement>();
    beam->SetName(L"Beam");
    beam->GetGeometryScript()->m_Language = L"Lua";
    beam->GetGeometryScript()->m_Content = AuProductTypeEditor::DefaultScript;
    std::filesystem::create_directory(m_Library.File("Beams"));
    ASSERT_TRUE(AProceduralElemSerializer().Save(m_Library.WFile("Beams/Beam.zsmm"), beam));
    library->LoadLibraryFolder(m_Library.WFile(""));
    Settle();
    ASSERT_EQ(library->GetPageCount(), 2);
    CMFCToolBoxPage* page = library->GetPage(1);
    ASSERT_EQ(page->GetButtonCount(), 1);

    // The click goes from the tool box to the frame as command 134, and from there to the pane.
    ZymTest::LogCapture clickLog;
    Mouse(*page, wxEVT_LEFT_DOWN, page->GetButton(0)->GetRect().GetPosition() + wxPoint(4, 4));
    Settle();
    EXPECT_EQ(LastLogLine("[Command] Place "), "[Command] Place " + m_Library.File("Beams/Beam.zsmm"));
    EXPECT_TRUE(m_pPrompts->asked.empty());

    // A click in the middle of the view places an instance of the model into the mode's assembly.
    wxGLCanvas* canvas = view->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    const wxPoint middle(canvas->GetClientSize().GetWidth() / 2, canvas->GetClientSize().GetHeight() / 2);
    Mouse(*canvas, wxEVT_MOTION, middle);
    Mouse(*canvas, wxEVT_LEFT_DOWN, middle);
    Mouse(*canvas, wxEVT_LEFT_UP, middle);
    Settle();
    ADocument& core = *document->GetDocument();
    const auto assembly =
        std::dynamic_pointer_cast<AAssemblyElement>(core.FindElement(AObjectId(document->m_TypeElementId)));
    ASSERT_NE(assembly, nullptr);
    ASSERT_EQ(assembly->GetInstanceIds().size(), 1u);
    const auto instance = std::dynamic_pointer_cast<AGeometryInstanceElement>(
        core.FindElement(*assembly->GetInstanceIds().begin()));
    ASSERT_NE(instance, nullptr);
    const auto type =
        std::dynamic_pointer_cast<AProceduralElement>(core.FindElement(instance->GetTypeElementId()));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetName(), L"Beam");

    EXPECT_TRUE(clickLog.Messages().empty());

    // The project pane lists what the placing added to the document, the model's type and its
    // instance; picking the instance there selects it in the view.
    AuTreeCtrl& tree = project->GetTree();
    EXPECT_EQ(ModelItems(tree).size(), listedAtStart.size() + 2);
    EXPECT_TRUE(tree.FindObject(type->GetId()).IsOk());
    ASSERT_TRUE(tree.FindObject(instance->GetId()).IsOk());
    EXPECT_EQ(tree.GetItemText(tree.FindObject(instance->GetId())), wxString(instance->GetName()));
    std::vector<std::set<AObjectId>> selections;
    AEventHandle selectHandle = ASelectElementEvent::RegisterObserver(
        [&selections](ASelectElementEvent& event) { selections.push_back(event.GetElementIds()); });
    tree.SelectItem(tree.FindObject(instance->GetId()));
    selectHandle.Disconnect();
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0], std::set<AObjectId>{instance->GetId()});

    // A right click on the tree shows the tree menu from the shell's resources, owned by the pane.
    auto menus = std::make_shared<MenuTexts>();
    AuPopupMenuService::SetService(menus);
    wxContextMenuEvent rightClick(wxEVT_CONTEXT_MENU, tree.GetId(), wxDefaultPosition);
    rightClick.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(rightClick);
    ASSERT_EQ(menus->shown.size(), 1u);
    EXPECT_EQ(menus->shown[0],
              (std::vector<std::string>{"Add", "Remove", "Move Up", "Move Down", "Cut", "Copy", "Clear"}));
    EXPECT_EQ(menus->owners[0], project);

    // With the object bit in the mask as well, the object pane shows and follows the view with its
    // root alone.
    AUISettings::Instance().SetPanels(0x2F | AUISettings::ObjectPanel);
    auto* objects = dynamic_cast<CObjectPanel*>(Frame().GetPane(CMainFrame::ObjectPane));
    ASSERT_NE(objects, nullptr);
    Frame().ShowPane(objects, true);
    AuPanelManager::Instance().UpdateAllPanel(nullptr, 101, view);
    EXPECT_TRUE(Frame().IsPaneShown(objects));
    EXPECT_EQ(objects->GetCurrentView(), view);
    EXPECT_TRUE(ModelItems(objects->GetTree()).empty());
    EXPECT_TRUE(objects->GetTree().GetGroup(AuTreeCtrl::GroupModels).IsOk());

    ZymUITest::ShowAndSettle(Frame());
    Settle();
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(Frame()), ZymTest::GoldenPath("frame_assembly.png"),
                               12);
}

} // namespace
