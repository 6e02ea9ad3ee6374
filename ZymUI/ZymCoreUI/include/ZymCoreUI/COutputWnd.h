// COutputWnd: the output pane: the latest trace line in one tab, every other log message in the other.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataUI/AuDockingPanel.h>

#include <wx/listbox.h>

#include <functional>
#include <memory>
#include <vector>

class wxNotebook;

// A list of the pane. Copy (57634) and Clear (57632) answer with a message box through the prompt
// service; command 149 hides the pane it belongs to and gives the frame the focus.
class COutputList : public wxListBox
{
public:
    enum
    {
        ID_EDIT_CLEAR = 57632,
        ID_EDIT_COPY = 57634,
        ID_VIEW_OUTPUTWND = 149
    };

    COutputList() {}
    bool Create(wxWindow* parent, wxWindowID id);

    void OnCopy(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnHidePane(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
};

// Panel flag 8. The log observer is connected by the constructor only when the panel mask has bit 8,
// so a pane left out of the mode never hears a message. Level 1 replaces the first list's one line;
// any other level is appended to the second list. An event raised on another thread is handed to the
// UI thread, where events arrive in the order they were raised; nothing reaches a pane that is gone.
// Between BeginRun and EndRun the second list's messages wait; EndRun shows them with the errors
// (level 2) first and the failed checks (level 3) next, so that a failed run opens with the script's
// own error, and, when there was either, brings that list to the front with that error selected and
// scrolled to.
class COutputWnd : public ZymCore::AuDockingPanel
{
public:
    COutputWnd();
    ~COutputWnd() override;

    // Creates the window with its tabs and lists; false when one of them could not be made.
    bool Create(wxWindow* parent, wxWindowID id);

    wxNotebook* GetTabs() const { return m_pTabs; }
    COutputList* GetTraceList() const { return m_pTraceList; }
    COutputList* GetMessageList() const { return m_pMessageList; }

    // The second list keeps the latest lines: each regeneration that fails adds its own, and a
    // session of thousands would otherwise hold them all.
    static constexpr unsigned int MaxMessages = 1000;

    // Shows one message as the observer does, on the UI thread.
    void AddMessage(int level, const wxString& message);
    // The trace tab's line: set (an empty line empties the tab) and read.
    void SetTrace(const wxString& line);
    wxString GetTrace() const;

    // Whether a message of the level, arriving now, follows on from the run's failure; such a line is
    // left out of the list.
    typedef std::function<bool(int level, const wxString& message)> FollowOn;

    // Runs may nest: the messages are shown when the outermost one ends, and the outermost one's
    // test of follow-on lines applies. An operation whose every line is news to the user (an export
    // that leaves something out) ends with `anyLineTold`: any line it held is then shown as an error.
    void BeginRun(const FollowOn& followsOn = FollowOn());
    void EndRun(bool anyLineTold = false);
    // Leaves out the lines the run holds so far.
    void DropHeld() { m_Held.clear(); }

    // Heads the run's lines with a stamp that names the run, so that the lines of earlier runs read
    // as earlier: the stamp goes above them when the outermost run ends, also when the run said
    // nothing. Outside a run the stamp is shown at once.
    void StampRun(const wxString& stamp);
    // The stamp of a document's numbered run; it holds nothing that changes with the time of day.
    static wxString StampText(unsigned int run, const wxString& document);
    // Whether a line of the second list is a run's stamp rather than a message.
    static bool IsStamp(const wxString& line);

private:
    struct Relay;
    struct HeldMessage
    {
        int level;
        wxString text;
    };

    void OnSize(wxSizeEvent& event);
    // Deletes the oldest lines of the second list past MaxMessages.
    void DropOldestMessages();

    wxNotebook* m_pTabs;
    COutputList* m_pTraceList;
    COutputList* m_pMessageList;
    std::shared_ptr<Relay> m_pRelay;
    ZymCore::AEventHandle m_LogHandle;
    int m_RunDepth;
    FollowOn m_FollowsOn;
    std::vector<HeldMessage> m_Held;
    wxString m_Stamp;
};
