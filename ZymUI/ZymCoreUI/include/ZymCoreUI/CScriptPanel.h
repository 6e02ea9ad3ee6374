// CScriptPanel: the script pane: the active document's script in an editor, Run (F5), Parameters, Save.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataUI/AuDockingPanel.h>

#include <wx/accel.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class COutputWnd;
class wxChoice;
class wxStyledTextCtrl;

namespace ZymCore
{
class AuDocument;
class AuPanelToolBar;
} // namespace ZymCore

// Panel flag 32. The editor shows the script buffer of the current view's document. Run copies the
// editor text into that buffer, lets the current product type regenerate the document and repaints the
// view before it returns. Text typed into the editor goes into the document's buffer as it is typed
// (marking the document modified, without regenerating), so it survives a switch to another document
// and closing the document asks to save it. The pane's accelerators (F5 = Run) are tried on every key
// pressed in the pane, the editor included.
class CScriptPanel : public ZymCore::AuDockingPanel
{
public:
    enum
    {
        ID_EDITOR = 1,
        ID_TOOLBAR = 183,
        ID_RUN = 22771,
        ID_PARAMETERS = 22772,
        ID_EVENTS = 22773,
        ID_FILE_SAVE = 57603,
        ID_EDIT_COPY = 57634,
        ID_EDIT_CUT = 57635,
        ID_EDIT_PASTE = 57637,
        ID_EDIT_SELECT_ALL = 57642,
        ID_EDIT_UNDO = 57643,
        ID_EDIT_REDO = 57644
    };

    CScriptPanel();
    ~CScriptPanel() override;

    // Creates the window, its toolbar and its editor; false when one of them could not be made.
    bool Create(wxWindow* parent, wxWindowID id);

    void OnUpdatePanel(ZymCore::AuPanelView* sender, long hint, wxObject* object) override;
    void OnActiveNewView() override;

    // Copies the whole editor text into the current document's script buffer; false when there is
    // no buffer ("Script buffer is NULL!").
    bool SaveScriptText();
    // Run: copy, regenerate, repaint at once. Nothing without a current view and document. The output
    // pane shows the run's messages once it ended, its first error first. A run that logged an error
    // (level 2 or 3) failed: the frame's status bar says RunFailedText and that error's first line,
    // followed by LastGoodModelText when the view goes on showing the model of the last good run; a
    // run that ended cleanly with no shape says NoShapeText; any other run says "Ready". The status
    // bar always speaks of the last run of the document in front ("Ready" without one).
    void OnRunScript();

    // Every regeneration of an open document (ARegenDocumentEvent: an open, a property edit, undo,
    // redo, Run) is reported as a run of its script: its messages shown as Run shows them and its
    // outcome kept with the document for the status bar. Unless the user asked for the run, a
    // regeneration in which no script ran and nothing failed leaves the document's last outcome as it
    // was, and one that did not fail while the editor shows another script than the one run says
    // AuEditDocument::NotRunText, not "Ready". The document also keeps whether its shapes are those of
    // an earlier run (HoldsAnEarlierModel). The reader's lines of a file that could not be read are
    // left out: the document tells that failure itself. Nested regenerations are one run, the
    // outermost one's. While a run is under way the program shows the busy cursor and the status bar
    // says RunningText: the window answers nothing until the run ends.
    void TrackRun(ZymCore::AuDocument* document, const std::function<void()>& regenerate, bool asked);

    static const wxString RunFailedText;
    static const wxString NoShapeText;
    static const wxString LastGoodModelText;
    static const wxString RunningText;

    wxStyledTextCtrl* GetEditor() const { return m_pEditor; }
    ZymCore::AuPanelToolBar* GetToolBar() const { return m_pToolBar; }
    wxChoice* GetEventChoice() const { return m_pEvents; }
    long GetElementId() const { return m_ElementId; }
    // Whether the pane's accelerators turn the key event into a command, which is then run.
    bool TranslateAccelerator(const wxKeyEvent& event);
    // Called when the parameter manager of Parameters ended with OK (the frame refreshes the
    // properties pane).
    void SetParametersChangedHandler(const std::function<void()>& handler)
    {
        m_OnParametersChanged = handler;
    }

private:
    ZymCore::AuDocument* CurrentDocument() const;
    // The editor text becomes the document's buffer when it differs; the document is then modified.
    void StoreEditorText(ZymCore::AuDocument* document);
    void SetEditorText(const std::wstring& text);
    void AdjustLayout();

    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnEditorKey(wxKeyEvent& event);
    void OnEditorChange(wxCommandEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnParameters();
    void OnSave();
    // The frame's status text for the current document's last run.
    void ShowRunOutcome();
    // The output pane's trace tab for the current document's last run (empty without one).
    void ShowRunTrace();
    // The frame's output pane; null outside a frame.
    COutputWnd* OutputWnd() const;
    void BeginRun(ZymCore::AuDocument* document, bool asked);
    void EndRun();

    wxStyledTextCtrl* m_pEditor;
    ZymCore::AuPanelToolBar* m_pToolBar;
    wxChoice* m_pEvents;
    std::vector<wxAcceleratorEntry> m_Accelerators;
    ZymCore::AEventHandle m_hElementEvent;
    long m_ElementId;
    // Set while the editor is filled from a document, so that is no edit.
    bool m_Loading;
    ZymCore::AEventHandle m_hRegenEvent;
    // The run under way, from its outermost beginning to its end.
    struct Run;
    std::unique_ptr<Run> m_pRun;
    int m_RunDepth;
    // What the status bar said before the run under way.
    wxString m_StatusBeforeRun;
    std::function<void()> m_OnParametersChanged;
};
