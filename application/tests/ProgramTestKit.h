// The program started inside a test program: its one application object, the services and
// configuration folder its start-up uses, and the helpers that drive and read its main frame.
#pragma once

#include "ZymComponentApp.h"

#include "UICoreTestUtil.h"

#include <gtest/gtest.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuView.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>

#include <ZymTestSupport/TempFolder.h>

#include <wx/aui/auibook.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZymProgramTest
{

// The one application object of the test program, whichever test file started it; null when wx could
// not start (no X display).
inline CZymComponentApp* App()
{
    static CZymComponentApp* const s_pApp = []() -> CZymComponentApp*
    {
        const bool started =
            wxTheApp ? ZymUITest::StartWxApp() : ZymUITest::StartWxApp(new CZymComponentApp(), false);
        return started ? dynamic_cast<CZymComponentApp*>(wxTheApp) : nullptr;
    }();
    return s_pApp;
}

// Lets wx handle pending events and idle work for the rounds, pausing between them.
inline void Settle(int rounds = 20, unsigned long pauseMs = 10)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(pauseMs);
    }
}

// Lets the program run until the condition holds (or ten seconds passed); whether it held.
inline bool RunUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < end)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    return condition();
}

inline CMainFrame& Frame()
{
    return *App()->GetMainFrame();
}

// The menu command as the frame receives it; does not settle afterwards.
inline void Command(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(command);
}

// The titles of the frame's document tabs, in tab order.
inline std::vector<std::string> TabTitles()
{
    std::vector<std::string> titles;
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    for (std::size_t i = 0; i < tabs->GetPageCount(); ++i)
        titles.push_back(tabs->GetPageText(i).utf8_string());
    return titles;
}

// The title of the selected tab; empty when none is.
inline std::string ActiveTab()
{
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    const int selection = tabs->GetSelection();
    return selection < 0 ? std::string()
                         : tabs->GetPageText(static_cast<std::size_t>(selection)).utf8_string();
}

// A test of the program: a fresh configuration folder, the scripted prompt and file dialog and the real
// modal loop (the splash runs its loader inside it) installed; after the test the started program
// stopped and the services removed.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!App())
            GTEST_SKIP() << "no X display for wx";
        ASSERT_TRUE(m_Config.IsMade());
        setenv("XDG_CONFIG_HOME", m_Config.Path().c_str(), 1);
        ZymCore::AuPromptService::SetService(m_pPrompts);
        ZymCore::AFileDialogService::SetService(m_pFileDialog);
        ZymCore::AuModalService::SetService(std::make_shared<ZymCore::AuWxModalService>());
    }

    void TearDown() override
    {
        if (m_Running)
            Stop();
        ZymCore::AuPromptService::SetService(nullptr);
        ZymCore::AFileDialogService::SetService(nullptr);
        ZymCore::AuModalService::SetService(nullptr);
        ZymCore::AMessageBoxService::SetService(nullptr);
    }

    // Whether this fixture's SetUp skipped or failed the test; a derived SetUp stops then.
    static bool SetUpStopped() { return IsSkipped() || HasFatalFailure(); }

    // This fixture's SetUp, then the program started without arguments; a derived SetUp calling it
    // stops when SetUpStopped().
    void SetUpAndLaunch()
    {
        ProgramTest::SetUp();
        if (SetUpStopped())
            return;
        ASSERT_TRUE(Launch());
    }

    // Runs the program's start-up with the test plug-in list and these arguments after the program
    // name; whether it started. Does not settle afterwards.
    bool Launch(const std::vector<std::string>& arguments = {})
    {
        m_Arguments = arguments;
        m_Arguments.insert(m_Arguments.begin(), "ZymComponent");
        m_Pointers.clear();
        for (std::string& argument : m_Arguments)
            m_Pointers.push_back(&argument[0]);
        m_Pointers.push_back(nullptr);
        App()->argc = static_cast<int>(m_Arguments.size());
        App()->argv.Init(App()->argc, m_Pointers.data());
        App()->m_PluginFile = L"ZymComponentTests.Plugins.ini";
        m_Running = App()->OnInit();
        return m_Running;
    }

    // Closes the frame as the user does, lets wx destroy it, then runs the application's exit.
    void Stop()
    {
        if (CMainFrame* frame = App()->GetMainFrame())
            frame->Close(true);
        for (int i = 0; i < 10 && !wxTopLevelWindows.empty(); ++i)
        {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
        App()->OnExit();
        m_Running = false;
    }

    ZymTest::TempFolder m_Config;
    std::shared_ptr<ZymUITest::ScriptedPromptService> m_pPrompts =
        std::make_shared<ZymUITest::ScriptedPromptService>();
    std::shared_ptr<ZymUITest::ScriptedFileDialogService> m_pFileDialog =
        std::make_shared<ZymUITest::ScriptedFileDialogService>();
    bool m_Running = false;

private:
    std::vector<std::string> m_Arguments;
    std::vector<char*> m_Pointers;
};

// The program started with no argument and its frame shown: the start page and a new component holding
// the default box. Whatever a test left changed is dropped when the program stops.
class StartedProgram : public ProgramTest
{
protected:
    void SetUp() override
    {
        SetUpAndLaunch();
        if (SetUpStopped())
            return;
        ZymUITest::ShowAndSettle(Frame());
        Settle();
        ASSERT_NE(Document(), nullptr);
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(Element(), nullptr);
    }

    void TearDown() override
    {
        if (m_Running)
            m_pPrompts->choiceAnswers.assign(8, 1);
        ProgramTest::TearDown();
    }

    static ZymCore::AuEditDocument* Document()
    {
        return dynamic_cast<ZymCore::AuEditDocument*>(App()->GetDocManager()->GetCurrentDocument());
    }
    static ZymCore::AuView* View()
    {
        return dynamic_cast<ZymCore::AuView*>(App()->GetDocManager()->GetCurrentView());
    }
    static CScriptPanel& Script()
    {
        return *static_cast<CScriptPanel*>(Frame().GetPane(CMainFrame::ScriptPane));
    }
    static CPropertiesWnd& Properties()
    {
        return *static_cast<CPropertiesWnd*>(Frame().GetPane(CMainFrame::PropertiesPane));
    }
    static wxStyledTextCtrl& Editor() { return *Script().GetEditor(); }

    // F5 as the focused editor receives it.
    static void PressF5()
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_F5;
        key.SetEventObject(&Editor());
        Editor().ProcessWindowEvent(key);
    }

    // Gives the component a number parameter "Width" of 120, listed in the properties pane, and runs
    // a script whose box is as wide as it says.
    static void RunABoxAsWideAsItsWidthParameter()
    {
        ZymCore::AParameterItemSet::AddParameterValue<
            ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>>>(*Element()->GetParameters(),
                                                                                 L"Width", 120.0)
            ->GetParamDef()
            .SetCaption(L"Width");
        Properties().ListParameters();
        Settle(3);
        Editor().SetText("local aBrepTool=BrepTools();\n"
                         "local width = theParameterSet:FindParameter('Width'):AsDouble()\n"
                         "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), "
                         "Vector3(width,100,100)))\n");
        PressF5();
    }

    // The active document's component element.
    static std::shared_ptr<ZymCore::AProceduralElement> Element()
    {
        ZymCore::AuEditDocument* document = Document();
        return document
                   ? std::dynamic_pointer_cast<ZymCore::AProceduralElement>(
                         document->GetDocument()->FindElement(ZymCore::AObjectId(document->m_TypeElementId)))
                   : nullptr;
    }

    // The width along X of the one shape the component built; 0 unless it built exactly one.
    static double Width()
    {
        const std::shared_ptr<ZymCore::AProceduralElement> element = Element();
        if (!element || element->GetTopoShapes().size() != 1)
            return 0.0;
        const AMath::AxisAlignedBox box = element->GetTopoShapes().front()->GetBBox();
        return box.getMaximum().x - box.getMinimum().x;
    }
};

} // namespace ZymProgramTest
