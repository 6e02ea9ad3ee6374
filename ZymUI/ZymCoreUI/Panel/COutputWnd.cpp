// COutputWnd: the output pane and its two lists.
#include <ZymCoreUI/COutputWnd.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>

#include <wx/accel.h>
#include <wx/aui/framemanager.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include <algorithm>
#include <mutex>

// The pane's end of the log observer, shared with the observer so that a worker thread finds out
// whether the pane is still there before it queues a message for it.
struct COutputWnd::Relay
{
    std::mutex mutex;
    COutputWnd* pane = nullptr;
};

bool COutputList::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxListBox::Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB))
        return false;
    Bind(wxEVT_MENU, &COutputList::OnCopy, this, ID_EDIT_COPY);
    Bind(wxEVT_MENU, &COutputList::OnClear, this, ID_EDIT_CLEAR);
    Bind(wxEVT_MENU, &COutputList::OnHidePane, this, ID_VIEW_OUTPUTWND);
    Bind(wxEVT_CONTEXT_MENU, &COutputList::OnContextMenu, this);
    // The standard copy keys reach the list that has the focus.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'C', ID_EDIT_COPY}, {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    return true;
}

void COutputList::OnCopy(wxCommandEvent&)
{
    ZymCore::AuPromptService::Message(L"Copy output", L"ZymComponent", ZymCore::AuPromptService::Ok);
}

void COutputList::OnClear(wxCommandEvent&)
{
    ZymCore::AuPromptService::Message(L"Clear output", L"ZymComponent", ZymCore::AuPromptService::Ok);
}

void COutputList::OnHidePane(wxCommandEvent&)
{
    // The pane is the list's docked ancestor; the frame that docks it takes the focus.
    wxWindow* pane = GetParent();
    while (pane && !dynamic_cast<COutputWnd*>(pane))
        pane = pane->GetParent();
    wxAuiManager* manager = pane ? wxAuiManager::GetManager(pane) : nullptr;
    if (!manager || !manager->GetPane(pane).IsOk())
        return;
    if (wxWindow* frame = manager->GetManagedWindow())
        frame->SetFocus();
    manager->GetPane(pane).Hide();
    manager->Update();
}

void COutputList::OnContextMenu(wxContextMenuEvent&)
{
    SetFocus();
}

COutputWnd::COutputWnd()
    : m_pTabs(nullptr), m_pTraceList(nullptr), m_pMessageList(nullptr), m_pRelay(std::make_shared<Relay>()),
      m_RunDepth(0)
{
    m_PanelFlag = ZymCore::AUISettings::OutputPanel;
    m_pRelay->pane = this;
    if (ZymCore::AUISettings::Instance().GetPanels() & ZymCore::AUISettings::OutputPanel)
    {
        const std::shared_ptr<Relay> relay = m_pRelay;
        m_LogHandle = ZymCore::ALogEvent::RegisterObserver(
            [relay](ZymCore::ALogEvent& event)
            {
                const int level = event.GetLogLevel();
                const wxString message(event.GetMessage());
                if (wxThread::IsMain())
                {
                    if (relay->pane)
                        relay->pane->AddMessage(level, message);
                    return;
                }
                // GTK is touched on the UI thread only; queued calls run in the order they were queued,
                // and the ones still queued go with the pane.
                std::lock_guard<std::mutex> lock(relay->mutex);
                if (relay->pane)
                    relay->pane->CallAfter([pane = relay->pane, level, message]()
                                           { pane->AddMessage(level, message); });
            });
    }
}

COutputWnd::~COutputWnd()
{
    m_LogHandle.Disconnect();
    std::lock_guard<std::mutex> lock(m_pRelay->mutex);
    m_pRelay->pane = nullptr;
}

bool COutputWnd::Create(wxWindow* parent, wxWindowID id)
{
    if (!ZymCore::AuDockingPanel::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                                         wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    m_pTabs = new wxNotebook();
    if (!m_pTabs->Create(this, 1, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM))
        return false;
    m_pTraceList = new COutputList();
    m_pMessageList = new COutputList();
    if (!m_pTraceList->Create(m_pTabs, 2) || !m_pMessageList->Create(m_pTabs, 3))
        return false;
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_pTraceList->SetFont(font);
    m_pMessageList->SetFont(font);
    m_pTabs->AddPage(m_pTraceList, ZymCore::AuResource::LoadString(300));
    m_pTabs->AddPage(m_pMessageList, ZymCore::AuResource::LoadString(301));
    Bind(wxEVT_SIZE, &COutputWnd::OnSize, this);
    return true;
}

void COutputWnd::AddMessage(int level, const wxString& message)
{
    if (!m_pTraceList || !m_pMessageList)
        return;
    if (level == ZymCore::LOG_TRACE)
        SetTrace(message);
    else if (m_RunDepth > 0)
    {
        if (!m_FollowsOn || !m_FollowsOn(level, message))
            m_Held.push_back({level, message});
    }
    else
    {
        m_pMessageList->Append(message);
        DropOldestMessages();
        // A line said outside a run (a refused value, a failed save) is scrolled into view: appended
        // below what the list shows, it went unseen.
        m_pMessageList->EnsureVisible(static_cast<int>(m_pMessageList->GetCount()) - 1);
    }
}

void COutputWnd::DropOldestMessages()
{
    const unsigned int count = m_pMessageList->GetCount();
    if (count <= MaxMessages)
        return;
    // Deleted from the front as one change, so that the list is laid out once.
    m_pMessageList->Freeze();
    for (unsigned int i = count - MaxMessages; i > 0; --i)
        m_pMessageList->Delete(0);
    m_pMessageList->Thaw();
}

void COutputWnd::SetTrace(const wxString& line)
{
    if (!m_pTraceList)
        return;
    m_pTraceList->Clear();
    if (!line.empty())
        m_pTraceList->Append(line);
}

wxString COutputWnd::GetTrace() const
{
    return m_pTraceList && m_pTraceList->GetCount() > 0 ? m_pTraceList->GetString(0) : wxString();
}

void COutputWnd::BeginRun(const FollowOn& followsOn)
{
    if (m_RunDepth++ == 0)
        m_FollowsOn = followsOn;
}

namespace
{
const wxString StampOpen = wxString::FromUTF8("\u2500\u2500 ");
const wxString StampClose = wxString::FromUTF8(" \u2500\u2500");
} // namespace

wxString COutputWnd::StampText(unsigned int run, const wxString& document)
{
    return StampOpen + wxString::Format("Run %u of ", run) + document + StampClose;
}

bool COutputWnd::IsStamp(const wxString& line)
{
    return line.StartsWith(StampOpen + "Run ") && line.EndsWith(StampClose);
}

void COutputWnd::StampRun(const wxString& stamp)
{
    if (m_RunDepth > 0)
    {
        m_Stamp = stamp;
        return;
    }
    if (!m_pMessageList)
        return;
    m_pMessageList->Append(stamp);
    DropOldestMessages();
    m_pMessageList->EnsureVisible(static_cast<int>(m_pMessageList->GetCount()) - 1);
}

void COutputWnd::EndRun(bool anyLineTold)
{
    if (m_RunDepth == 0 || --m_RunDepth > 0)
        return;
    m_FollowsOn = nullptr;
    std::vector<HeldMessage> held;
    held.swap(m_Held);
    wxString stamp;
    stamp.swap(m_Stamp);
    if (!m_pMessageList)
        return;

    // The script's errors, then the failed checks, then the rest, each in the order they came.
    const auto rank = [](const HeldMessage& message) {
        return message.level == ZymCore::LOG_ERROR ? 0 : message.level == ZymCore::LOG_CRITICAL ? 1 : 2;
    };
    std::stable_sort(held.begin(), held.end(),
                     [&rank](const HeldMessage& a, const HeldMessage& b) { return rank(a) < rank(b); });
    // A run that said more than the list keeps shows its first lines, its errors first among them.
    const size_t room = stamp.empty() ? MaxMessages : MaxMessages - 1;
    if (held.size() > room)
        held.resize(room);
    if (!stamp.empty())
        m_pMessageList->Append(stamp);
    for (const HeldMessage& message : held)
        m_pMessageList->Append(message.text);
    DropOldestMessages();
    // Where the run's lines begin, now that the oldest lines may have gone.
    const unsigned int count = m_pMessageList->GetCount();
    const unsigned int first = count > held.size() ? count - static_cast<unsigned int>(held.size()) : 0;
    const bool failed = !held.empty() && (anyLineTold || rank(held.front()) < 2);
    if (!failed)
    {
        // The run's stamp comes into view and is the line selected, so that a run that said nothing is
        // seen to have said nothing and no earlier run's line stands out as this one's.
        if (!stamp.empty() && first > 0)
        {
            m_pMessageList->SetSelection(static_cast<int>(first) - 1);
            m_pMessageList->EnsureVisible(static_cast<int>(count) - 1);
        }
        return;
    }
    // The report is shown, not typed into: the keys stay where they were (the view's undo and redo keys).
    wxWindow* const focus = wxWindow::FindFocus();
    if (m_pTabs)
        m_pTabs->SetSelection(static_cast<size_t>(m_pTabs->FindPage(m_pMessageList)));
    // The run's first error is selected, and the list scrolled to it under the run's stamp.
    m_pMessageList->SetSelection(static_cast<int>(first));
    m_pMessageList->SetFirstItem(static_cast<int>(!stamp.empty() && first > 0 ? first - 1 : first));
    if (focus && wxWindow::FindFocus() != focus)
        focus->SetFocus();
}

void COutputWnd::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_pTabs)
        m_pTabs->SetSize(GetClientSize());
}
