// The output pane: which tab a message lands in, the pane outside the mode, messages from worker
// threads, and the list commands.
#include <ZymCoreUI/COutputWnd.h>

#include "UICoreTestUtil.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuDllObject.h>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/notebook.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

using ZymCore::ALogEvent;
using ZymCore::AUISettings;

std::vector<std::string> Lines(const wxListBox& list)
{
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        lines.push_back(list.GetString(i).utf8_string());
    return lines;
}

// A frame docking one output pane at the bottom, made under the given panel mask.
class OutputFrame
{
public:
    explicit OutputFrame(std::uint32_t mask) : resources(L"ZymCoreRes.dll")
    {
        resources.LoadLibraryW();
        const ZymCore::ASwitchRes scope(resources.GetHandle());
        const std::uint32_t previous = AUISettings::Instance().GetPanels();
        AUISettings::Instance().SetPanels(mask);
        frame = new wxFrame(nullptr, wxID_ANY, "Output", wxDefaultPosition, wxSize(500, 300));
        manager.SetManagedWindow(frame);
        pane = new COutputWnd();
        AUISettings::Instance().SetPanels(previous);
        created = pane->Create(frame, 149);
        manager.AddPane(new wxPanel(frame), wxAuiPaneInfo().CenterPane());
        manager.AddPane(pane, wxAuiPaneInfo().Bottom().Caption("Output").BestSize(400, 150));
        manager.Update();
    }
    ~OutputFrame()
    {
        manager.UnInit();
        delete frame;
    }

    ZymCore::AuDllObject resources;
    wxFrame* frame;
    wxAuiManager manager;
    COutputWnd* pane;
    bool created;
};

TEST(OutputWnd, TraceReplacesItsLineAndOtherLevelsAccumulate)
{
    ZYM_REQUIRE_WX();
    OutputFrame window(AUISettings::OutputPanel);
    ASSERT_TRUE(window.created);
    ASSERT_EQ(window.pane->GetTabs()->GetPageCount(), 2u);
    EXPECT_EQ(window.pane->GetTabs()->GetPageText(0), "Trace");
    EXPECT_EQ(window.pane->GetTabs()->GetPageText(1), "Messages");

    ALogEvent(ZymCore::LOG_TRACE, L"first trace").Raise();
    ALogEvent(ZymCore::LOG_TRACE, L"second trace").Raise();
    ALogEvent(ZymCore::LOG_ERROR, L"script error: line 3").Raise();
    ALogEvent(ZymCore::LOG_CRITICAL, L"Editor is NULL!").Raise();
    ALogEvent(ZymCore::LOG_TRACE, L"third trace").Raise();

    EXPECT_EQ(Lines(*window.pane->GetTraceList()), std::vector<std::string>{"third trace"});
    EXPECT_EQ(Lines(*window.pane->GetMessageList()),
              (std::vector<std::string>{"script error: line 3", "Editor is NULL!"}));
}

// A long session's lines: the message list keeps the latest MaxMessages, whether they come one by one or
// as the lines of runs, and a run's first error stays selected in view.
TEST(OutputWnd, TheMessageListKeepsTheLatestLines)
{
    ZYM_REQUIRE_WX();
    OutputFrame window(AUISettings::OutputPanel);
    ASSERT_TRUE(window.created);
    wxListBox& list = *window.pane->GetMessageList();
    const unsigned int max = COutputWnd::MaxMessages;
    for (unsigned int i = 0; i < max + 5; ++i)
        ALogEvent(ZymCore::LOG_ERROR, L"line " + std::to_wstring(i)).Raise();
    ASSERT_EQ(list.GetCount(), max);
    EXPECT_EQ(list.GetString(0), "line 5");
    EXPECT_EQ(list.GetString(max - 1), wxString::Format("line %u", max + 4));

    for (int run = 0; run < 3; ++run)
    {
        window.pane->BeginRun();
        ALogEvent(ZymCore::LOG_CRITICAL, wxString::Format("check of run %d", run).ToStdWstring()).Raise();
        ALogEvent(ZymCore::LOG_ERROR, wxString::Format("error of run %d", run).ToStdWstring()).Raise();
        window.pane->EndRun();
    }
    ASSERT_EQ(list.GetCount(), max);
    EXPECT_EQ(list.GetString(0), "line 11");
    EXPECT_EQ(list.GetString(max - 2), "error of run 2");
    EXPECT_EQ(list.GetString(max - 1), "check of run 2");
    EXPECT_EQ(list.GetSelection(), static_cast<int>(max - 2));

    // A run that says more than the list keeps shows its error first.
    window.pane->BeginRun();
    for (unsigned int i = 0; i < max + 10; ++i)
        ALogEvent(ZymCore::LOG_CRITICAL, L"check " + std::to_wstring(i)).Raise();
    ALogEvent(ZymCore::LOG_ERROR, L"the error").Raise();
    window.pane->EndRun();
    ASSERT_EQ(list.GetCount(), max);
    EXPECT_EQ(list.GetString(0), "the error");
    EXPECT_EQ(list.GetSelection(), 0);

    // So does a stamped one, under its stamp, which the list keeps.
    window.pane->BeginRun();
    window.pane->StampRun(COutputWnd::StampText(7, "Bracket.zcmp"));
    for (unsigned int i = 0; i < max + 10; ++i)
        ALogEvent(ZymCore::LOG_CRITICAL, L"check " + std::to_wstring(i)).Raise();
    ALogEvent(ZymCore::LOG_ERROR, L"the stamped error").Raise();
    window.pane->EndRun();
    ASSERT_EQ(list.GetCount(), max);
    EXPECT_TRUE(COutputWnd::IsStamp(list.GetString(0))) << list.GetString(0);
    EXPECT_EQ(list.GetString(1), "the stamped error");
    EXPECT_EQ(list.GetSelection(), 1);
}

// A line said outside a run is scrolled into view, however many came before it: added below what the
// list showed, a refused value's line went unseen.
TEST(OutputWnd, ALineSaidOutsideARunIsInView)
{
    ZYM_REQUIRE_WX();
    OutputFrame window(AUISettings::OutputPanel);
    ASSERT_TRUE(window.created);
    window.pane->GetTabs()->SetSelection(1);
    ZymUITest::ShowAndSettle(*window.frame);
    wxListBox& list = *window.pane->GetMessageList();
    for (int count : {1, 40, 80})
    {
        SCOPED_TRACE(count);
        for (int i = 0; i < count; ++i)
            ALogEvent(ZymCore::LOG_ERROR, L"line " + std::to_wstring(i)).Raise();
        ZymUITest::ShowAndSettle(*window.frame);
        const int last = static_cast<int>(list.GetCount()) - 1;
        ASSERT_GT(list.GetCountPerPage(), 0);
        EXPECT_LE(list.GetTopItem(), last);
        // The top row may show in part: the page counts whole rows below it.
        EXPECT_GE(list.GetTopItem() + list.GetCountPerPage(), last)
            << "top " << list.GetTopItem() << ", " << list.GetCountPerPage() << " a page";
    }
}

TEST(OutputWnd, PaneOutsideTheModeHearsNothingEvenWhenShown)
{
    ZYM_REQUIRE_WX();
    OutputFrame window(AUISettings::PropertiesPanel | AUISettings::ScriptPanel);
    ASSERT_TRUE(window.created);
    window.manager.GetPane(window.pane).Show();
    window.manager.Update();
    ALogEvent(ZymCore::LOG_TRACE, L"trace").Raise();
    ALogEvent(ZymCore::LOG_ERROR, L"error").Raise();
    EXPECT_EQ(window.pane->GetTraceList()->GetCount(), 0u);
    EXPECT_EQ(window.pane->GetMessageList()->GetCount(), 0u);
}

TEST(OutputWnd, WorkerThreadMessagesArriveInOrderOnTheUiThread)
{
    ZYM_REQUIRE_WX();
    OutputFrame window(AUISettings::OutputPanel);
    ASSERT_TRUE(window.created);
    std::thread worker(
        []
        {
            for (int i = 0; i < 50; ++i)
                ALogEvent(ZymCore::LOG_ERROR, L"task " + std::to_wstring(i) + L" failed").Raise();
        });
    worker.join();
    // Nothing was touched from the worker: the lines wait for the UI thread's event loop.
    EXPECT_EQ(window.pane->GetMessageList()->GetCount(), 0u);
    for (int i = 0; i < 20 && window.pane->GetMessageList()->GetCount() < 50; ++i)
        wxTheApp->Yield(true);
    const std::vector<std::string> lines = Lines(*window.pane->GetMessageList());
    ASSERT_EQ(lines.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], "task " + std::to_string(i) + " failed");
}

TEST(OutputWnd, QueuedWorkerMessagesGoWithThePane)
{
    ZYM_REQUIRE_WX();
    {
        OutputFrame window(AUISettings::OutputPanel);
        std::thread worker([] { ALogEvent(ZymCore::LOG_ERROR, L"late").Raise(); });
        worker.join();
    }
    // The pane is gone before its queued line ran; neither the line nor a later event reaches it.
    wxTheApp->Yield(true);
    ALogEvent(ZymCore::LOG_ERROR, L"after").Raise();
    std::thread worker([] { ALogEvent(ZymCore::LOG_ERROR, L"after, from a worker").Raise(); });
    worker.join();
    wxTheApp->Yield(true);
}

TEST(OutputWnd, CopyAndClearAnswerWithMessagesAndPaneCommandHidesThePane)
{
    ZYM_REQUIRE_WX();
    OutputFrame window(AUISettings::OutputPanel);
    ASSERT_TRUE(window.created);
    auto prompts = std::make_shared<ZymUITest::ScriptedPromptService>();
    const auto previous = ZymCore::AuPromptService::GetService();
    ZymCore::AuPromptService::SetService(prompts);
    for (int id : {COutputList::ID_EDIT_COPY, COutputList::ID_EDIT_CLEAR})
    {
        wxCommandEvent command(wxEVT_MENU, id);
        window.pane->GetMessageList()->GetEventHandler()->ProcessEvent(command);
    }
    EXPECT_EQ(prompts->asked, (std::vector<std::wstring>{L"Copy output", L"Clear output"}));
    ZymCore::AuPromptService::SetService(previous);

    ASSERT_TRUE(window.manager.GetPane(window.pane).IsShown());
    wxCommandEvent hide(wxEVT_MENU, COutputList::ID_VIEW_OUTPUTWND);
    window.pane->GetTraceList()->GetEventHandler()->ProcessEvent(hide);
    EXPECT_FALSE(window.manager.GetPane(window.pane).IsShown());
}

} // namespace
