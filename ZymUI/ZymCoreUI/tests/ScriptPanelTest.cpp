// The script pane: Run by F5 from the editor, each document's own script across switches and closing,
// the enable rules of Save, Run and Parameters, and a product type that keeps no script.
#include <ZymCoreUI/CScriptPanel.h>

#include "UICoreTestUtil.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuView.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuModalService.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymDataView/AView.h>

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <memory>

namespace
{

using namespace ZymCore;

// A component document that outlives its last view: the test deletes it.
class HeldDocument : public AuEditDocument
{
public:
    void OnChangedViewList() override {}
};

// Two new documents of the assembly mode (which keeps a script and runs it on its assembly), each with
// a view without a window, and a script pane in a frame. The pane follows the view the test names.
class ScriptPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        m_Previous = AuProductManager::Instance().GetCurrentType();
        AuProductManager::Instance().SetCurrentProduct(ProductType::Assembly);
        AuDocument::SetNewDocumentHandler(
            [](AuDocument* document)
            { AuProductManager::Instance().GetCurrentProduct()->OnNewDocument(document); });
        m_pManager = new wxDocManager();
        for (int i = 0; i < 2; ++i)
        {
            m_pDocuments[i] = new HeldDocument();
            m_pManager->AddDocument(m_pDocuments[i]);
            ASSERT_TRUE(m_pDocuments[i]->OnNewDocument());
            m_pDocuments[i]->m_ScriptText = i == 0 ? L"-- first\n" : L"-- second\n";
            m_pViews[i] = new AuView();
            m_pViews[i]->SetDocument(m_pDocuments[i]);
        }
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "Script", wxDefaultPosition, wxSize(420, 260));
        // The pane hears the element events only when the mode shows it.
        m_PreviousMask = AUISettings::Instance().GetPanels();
        AUISettings::Instance().SetPanels(m_PreviousMask | AUISettings::ScriptPanel);
        m_pPanel = new CScriptPanel();
        AUISettings::Instance().SetPanels(m_PreviousMask);
        ASSERT_TRUE(m_pPanel->Create(m_pFrame, 309));
    }

    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        ZymUITest::Idle();
        for (int i = 0; i < 2; ++i)
        {
            delete m_pViews[i];
            delete m_pDocuments[i];
        }
        delete m_pManager;
        ZymCore::AuModalService::SetService(nullptr);
        if (wxTheApp)
            AuProductManager::Instance().SetCurrentProduct(m_Previous);
    }

    void Activate(int index)
    {
        m_pPanel->OnUpdatePanel(nullptr, AuPanelView::HintViewActivated, m_pViews[index]);
    }
    void Close(int index) { m_pPanel->OnUpdatePanel(nullptr, AuPanelView::HintViewClosing, m_pViews[index]); }
    wxStyledTextCtrl& Editor() { return *m_pPanel->GetEditor(); }
    std::string EditorText() { return Editor().GetText().utf8_string(); }

    // Types text at the end of the editor as the user does.
    void Type(const char* text)
    {
        Editor().DocumentEnd();
        Editor().AddText(wxString::FromUTF8(text));
    }

    void PressF5()
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_F5;
        key.SetEventObject(&Editor());
        Editor().ProcessWindowEvent(key);
    }

    bool ToolEnabled(int id)
    {
        m_pPanel->GetToolBar()->UpdateTools();
        return m_pPanel->GetToolBar()->GetToolEnabled(id);
    }

    AScriptContent& AssemblyScript(int index)
    {
        std::shared_ptr<AAssemblyElement> assembly = std::dynamic_pointer_cast<AAssemblyElement>(
            m_pDocuments[index]->GetDocument()->FindElement(AObjectId(m_pDocuments[index]->m_TypeElementId)));
        EXPECT_NE(assembly, nullptr);
        return *assembly->GetGeometryScript();
    }

    ProductType::Enum m_Previous = ProductType::Editor;
    std::uint32_t m_PreviousMask = 0;
    wxDocManager* m_pManager = nullptr;
    HeldDocument* m_pDocuments[2] = {nullptr, nullptr};
    AuView* m_pViews[2] = {nullptr, nullptr};
    wxFrame* m_pFrame = nullptr;
    CScriptPanel* m_pPanel = nullptr;
};

TEST_F(ScriptPanelTest, F5InTheEditorCopiesTheExactTextAndRegenerates)
{
    Activate(0);
    EXPECT_EQ(EditorText(), "-- first\n");
    Editor().SetText("local w = 40\r\n-- box\n");
    PressF5();
    EXPECT_EQ(m_pDocuments[0]->m_ScriptText, L"local w = 40\r\n-- box\n");
    EXPECT_EQ(AssemblyScript(0).m_Content, L"local w = 40\r\n-- box\n");
    EXPECT_EQ(AssemblyScript(0).m_Language, L"Lua");
    // The other document is untouched.
    EXPECT_EQ(m_pDocuments[1]->m_ScriptText, L"-- second\n");

    // Another key is the editor's own.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F6;
    AssemblyScript(0).m_Content = L"unchanged";
    Editor().ProcessWindowEvent(key);
    EXPECT_EQ(AssemblyScript(0).m_Content, L"unchanged");
}

TEST_F(ScriptPanelTest, EachDocumentKeepsItsTypedTextAcrossSwitchesAndClosing)
{
    Activate(0);
    EXPECT_FALSE(m_pDocuments[0]->IsModified());
    Type("w = 1\n");
    // Typing marks the document, so closing it would ask to save; nothing was regenerated.
    EXPECT_TRUE(m_pDocuments[0]->IsModified());
    EXPECT_EQ(AssemblyScript(0).m_Content, L"");

    Activate(1);
    EXPECT_EQ(EditorText(), "-- second\n");
    EXPECT_FALSE(m_pDocuments[1]->IsModified());
    Activate(0);
    EXPECT_EQ(EditorText(), "-- first\nw = 1\n");
    EXPECT_EQ(m_pDocuments[0]->m_ScriptText, L"-- first\nw = 1\n");

    // Closing the current view empties the editor and leaves the pane without a view.
    Close(0);
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(m_pPanel->GetCurrentView(), nullptr);
    EXPECT_EQ(m_pPanel->GetElementId(), -1);
    // Closing another view changes nothing.
    Activate(1);
    Close(0);
    EXPECT_EQ(EditorText(), "-- second\n");
}

TEST_F(ScriptPanelTest, SaveIsEnabledFromAnEditUntilSavedRunAndParametersNeedAView)
{
    EXPECT_FALSE(ToolEnabled(CScriptPanel::ID_RUN));
    EXPECT_FALSE(ToolEnabled(CScriptPanel::ID_PARAMETERS));
    EXPECT_FALSE(ToolEnabled(CScriptPanel::ID_FILE_SAVE));
    // Run without a view does nothing.
    m_pPanel->OnRunScript();

    Activate(0);
    EXPECT_TRUE(ToolEnabled(CScriptPanel::ID_RUN));
    EXPECT_TRUE(ToolEnabled(CScriptPanel::ID_PARAMETERS));
    EXPECT_FALSE(ToolEnabled(CScriptPanel::ID_FILE_SAVE));
    Type("-- more\n");
    EXPECT_TRUE(ToolEnabled(CScriptPanel::ID_FILE_SAVE));

    ZymTest::TempFolder folder;
    const std::string path = folder.File("saved.zcmp");
    m_pDocuments[0]->SetFilename(wxString::FromUTF8(path), false);
    m_pDocuments[0]->SetDocumentSaved(true);
    wxCommandEvent save(wxEVT_MENU, CScriptPanel::ID_FILE_SAVE);
    m_pPanel->ProcessWindowEvent(save);
    EXPECT_FALSE(ToolEnabled(CScriptPanel::ID_FILE_SAVE));
    EXPECT_FALSE(m_pDocuments[0]->IsModified());
    EXPECT_EQ(m_pDocuments[0]->m_ScriptText, L"-- first\n-- more\n");

    // The saved file holds the script: it opens with it.
    HeldDocument reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(wxString::FromUTF8(path)));
    EXPECT_EQ(reopened.m_ScriptText, L"-- first\n-- more\n");

    // The event choice lists the mode's events and choosing one does nothing.
    wxCommandEvent choice(wxEVT_CHOICE, CScriptPanel::ID_EVENTS);
    m_pPanel->GetEventChoice()->ProcessWindowEvent(choice);
    EXPECT_EQ(EditorText(), "-- first\n-- more\n");
}

TEST_F(ScriptPanelTest, AModeWithoutScriptAssertsAndKeepsTheEditorText)
{
    Activate(0);
    AuProductManager::Instance().SetCurrentProduct(ProductType::Zymora);
    ZymTest::LogCapture log;
    Activate(1);
    EXPECT_EQ(EditorText(), "-- first\n");
    PressF5();
    EXPECT_EQ(m_pDocuments[1]->m_ScriptText, L"-- second\n");
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Script buffer is NULL!", "Script buffer is NULL!"}));
}

TEST_F(ScriptPanelTest, ParametersOpensTheManagerOnTheNamedElementThenRefreshesTheProperties)
{
    auto modal = std::make_shared<ZymUITest::ScriptedModalService>();
    ZymCore::AuModalService::SetService(modal);
    int refreshed = 0;
    m_pPanel->SetParametersChangedHandler([&refreshed] { ++refreshed; });
    wxCommandEvent parameters(wxEVT_MENU, CScriptPanel::ID_PARAMETERS);

    // Without a view nothing opens.
    m_pPanel->ProcessWindowEvent(parameters);
    EXPECT_EQ(modal->shown, 0);

    m_pViews[0]->GetView()->SetDocument(m_pDocuments[0]->GetDocument());
    Activate(0);
    std::shared_ptr<AElement> assembly =
        m_pDocuments[0]->GetDocument()->FindElement(AObjectId(m_pDocuments[0]->m_TypeElementId));
    ASSERT_NE(assembly, nullptr);
    AUpdateElementPropertyEvent(m_pDocuments[0]->GetDocument(), assembly).Raise();
    EXPECT_EQ(m_pPanel->GetElementId(), m_pDocuments[0]->m_TypeElementId);
    m_pPanel->ProcessWindowEvent(parameters);
    EXPECT_EQ(modal->shown, 1);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(ScriptPanelTest, PaneShowsToolbarAndNumberedScript)
{
    Activate(0);
    Editor().SetText("-- the default box\nlocal width = 40\nlocal height = 20\nreturn width * height\n");
    ZymUITest::ShowAndSettle(*m_pFrame);
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*m_pFrame), ZymTest::GoldenPath("script_panel.png"),
                               12);
}

} // namespace
