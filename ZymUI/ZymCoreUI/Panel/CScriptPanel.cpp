// CScriptPanel: the script pane's editor, toolbar, accelerators, Run, Parameters and Save.
#include <ZymCoreUI/CScriptPanel.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ARegenDocumentEvent.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymDataUI/AuChoiceSink.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymDataUI/AuScriptEditorCtrl.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView.h>
#include <ZymUICore/AUISettings.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <ZymUICore/AuResource.h>

#include <wx/utils.h>
#include <wx/statusbr.h>
#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/stc/stc.h>

namespace
{

ZymCore::AuProductType* CurrentProduct()
{
    return ZymCore::AuProductManager::Instance().GetCurrentProduct();
}

// Courier New at 13 pixels where the face exists, else the system's monospace face.
wxFont EditorFont()
{
    const wxString face =
        wxFontEnumerator::IsValidFacename("Courier New") ? wxString("Courier New") : wxString();
    return wxFont(wxSize(0, 13), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face);
}

// The component of a component document; none for a document of another kind.
std::shared_ptr<ZymCore::AProceduralElement> ComponentOf(ZymCore::AuDocument* document)
{
    auto* edit = dynamic_cast<ZymCore::AuEditDocument*>(document);
    if (!edit || !edit->GetDocument())
        return nullptr;
    return std::dynamic_pointer_cast<ZymCore::AProceduralElement>(
        edit->GetDocument()->FindElement(ZymCore::AObjectId(edit->m_TypeElementId)));
}

// What one run logged, told apart as its messages come. A script error (level 2) ends the script, and
// a component's script has ended once its returned shapes are new: the errors and failed checks
// (level 3) logged after that are the program reacting to the failure or to the missing model ("Entity
// is NULL!", "Failed to run procedural element!"), follow-on lines and no errors of their own. The
// run's first error is its first script error when there is one, since that is where the script
// stopped, else its first failed check.
class RunRecord
{
public:
    explicit RunRecord(ZymCore::AuDocument* document)
        : m_pDocument(document), m_pComponent(ComponentOf(document))
    {
        if (m_pComponent)
        {
            m_pBefore = m_pComponent->GetReturnShapes();
            m_ModelBefore = m_pComponent->GetTopoShapes();
        }
    }

    // Whether a message of the level, logged now, follows on from the run's failure.
    bool FollowsOn(int level, const wxString& message)
    {
        if (level != ZymCore::LOG_ERROR && level != ZymCore::LOG_CRITICAL)
            return false;
        if (m_Stopped || ScriptEnded())
            return true;
        wxString& first = level == ZymCore::LOG_ERROR ? m_Error : m_Critical;
        if (first.empty())
            first = message;
        m_Stopped = level == ZymCore::LOG_ERROR;
        return false;
    }

    const wxString& FirstError() const { return m_Error.empty() ? m_Critical : m_Error; }

    // The line of what failed the run: its script error, else the failure the script did not handle
    // that its component names (an earlier one the script tested and went on from failed nothing), else
    // its first failed check.
    wxString FailureLine()
    {
        if (m_Error.empty() && Component() && !Component()->GetRunFailure().empty())
            return wxString(Component()->GetRunFailure());
        return FirstError();
    }

    // The run failed: it posted an error and its component did not take a new model. A failure the
    // script handled leaves its line, and the run good.
    bool Failed() { return !FirstError().empty() && !ScriptEnded(); }

    // Whether a script ran or something failed: a change that regenerates nothing is no run.
    bool Ran()
    {
        return !FirstError().empty() || (Component() && Component()->GetReturnShapes() != m_pBefore);
    }

    // The component's script ran to its end this run and returned no shape.
    bool ReturnedNoShape() { return ScriptEnded() && Component()->GetReturnShapes()->GetSize() == 0; }

    // The run failed and the component kept the shapes it had: those of the last good run, which the
    // view goes on showing.
    bool KeptAnEarlierModel()
    {
        return !FirstError().empty() && !m_ModelBefore.empty() && Component() &&
               Component()->GetTopoShapes() == m_ModelBefore;
    }

private:
    // A document being read knows its component only once the whole file was read: until then it is
    // looked up again (a component found late had no shapes before).
    const std::shared_ptr<ZymCore::AProceduralElement>& Component()
    {
        if (!m_pComponent)
            m_pComponent = ComponentOf(m_pDocument);
        return m_pComponent;
    }

    bool ScriptEnded()
    {
        return Component() && m_pComponent->GetReturnShapes() && m_pComponent->GetReturnShapes() != m_pBefore;
    }

    ZymCore::AuDocument* m_pDocument;
    std::shared_ptr<ZymCore::AProceduralElement> m_pComponent;
    std::shared_ptr<ZymCore::AReturnShapes> m_pBefore;
    ZymCore::ATopoShapeElement::ShapeList m_ModelBefore;
    bool m_Stopped = false;
    wxString m_Error;
    wxString m_Critical;
};

// For the length of one run: the output pane holds its messages and leaves out the follow-on lines;
// without a pane the record hears the log itself. Ends with the scope, also when the run throws.
class RunCapture
{
public:
    RunCapture(COutputWnd* output, RunRecord& record) : m_pOutput(output)
    {
        if (m_pOutput)
            m_pOutput->BeginRun([&record](int level, const wxString& message)
                                { return record.FollowsOn(level, message); });
        else
            m_Log = ZymCore::ALogEvent::RegisterObserver(
                [&record](ZymCore::ALogEvent& event)
                { record.FollowsOn(event.GetLogLevel(), wxString(event.GetMessage())); });
    }
    RunCapture(const RunCapture&) = delete;
    RunCapture& operator=(const RunCapture&) = delete;
    // The lines held so far are left out of the pane (the log has them).
    void Drop()
    {
        if (m_pOutput)
            m_pOutput->DropHeld();
    }
    ~RunCapture()
    {
        m_Log.Disconnect();
        if (m_pOutput)
            m_pOutput->EndRun();
    }

private:
    COutputWnd* m_pOutput;
    ZymCore::AEventHandle m_Log;
};

// The open component document whose core document is the one given; null when none is.
ZymCore::AuDocument* DocumentOf(const ZymCore::ADocument* core)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !core)
        return nullptr;
    for (wxDocument* document : manager->GetDocumentsVector())
    {
        auto* component = dynamic_cast<ZymCore::AuDocument*>(document);
        if (component && component->GetDocument() == core)
            return component;
    }
    return nullptr;
}

} // namespace

struct CScriptPanel::Run
{
    Run(COutputWnd* output, ZymCore::AuDocument* document, bool asked)
        : document(document), asked(asked), record(document), capture(new RunCapture(output, record))
    {
    }

    // The results of all the document's elements are shown within one display budget, and what it
    // could not show is told once for the run.
    ZymCore::ATopoShapeConvert::Budget display;
    ZymCore::AuDocument* document;
    bool asked;
    RunRecord record;
    std::unique_ptr<RunCapture> capture;
};

const wxString CScriptPanel::RunFailedText = "Run failed: ";
const wxString CScriptPanel::NoShapeText = "Run ended: the script returned no shape";
const wxString CScriptPanel::LastGoodModelText = " (showing the last good run)";
const wxString CScriptPanel::RunningText = wxString::FromUTF8("Running\u2026");

CScriptPanel::CScriptPanel()
    : m_pEditor(nullptr), m_pToolBar(nullptr), m_pEvents(nullptr), m_ElementId(-1), m_Loading(false),
      m_RunDepth(0)
{
    m_PanelFlag = ZymCore::AUISettings::ScriptPanel;
    m_Accelerators.push_back(wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F5, ID_RUN));
    if (ZymCore::AUISettings::Instance().GetPanels() & ZymCore::AUISettings::ScriptPanel)
    {
        m_hElementEvent = ZymCore::AUpdateElementPropertyEvent::RegisterObserver(
            [this](ZymCore::AUpdateElementPropertyEvent& event)
            {
                if (event.GetElement())
                    m_ElementId = long(event.GetElement()->GetId());
            });
        m_hRegenEvent = ZymCore::ARegenDocumentEvent::RegisterObserver(
            [this](ZymCore::ARegenDocumentEvent& event)
            {
                if (event.GetPhase() == ZymCore::ARegenDocumentEvent::Begin)
                    BeginRun(DocumentOf(event.GetDocument()), false);
                else
                    EndRun();
            });
    }
}

CScriptPanel::~CScriptPanel()
{
    m_hElementEvent.Disconnect();
    m_hRegenEvent.Disconnect();
}

bool CScriptPanel::Create(wxWindow* parent, wxWindowID id)
{
    if (!AuDockingPanel::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                                wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;

    AuScriptEditorCtrl* editor = new AuScriptEditorCtrl();
    if (!editor->Create(this, ID_EDITOR, wxDefaultPosition, wxDefaultSize))
    {
        delete editor;
        return false;
    }
    m_pEditor = editor;
    const wxFont font = EditorFont();
    for (int style = 0; style <= wxSTC_STYLE_DEFAULT; ++style)
        m_pEditor->StyleSetFont(style, font);
    m_pEditor->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    m_pEditor->SetMarginWidth(0, 30);
    CurrentProduct()->OnLoadKeywords(*m_pEditor);
    // Until a view becomes current.
    m_pEditor->Enable(false);

    m_pToolBar = new ZymCore::AuPanelToolBar();
    if (!m_pToolBar->Create(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER))
        return false;
    m_pToolBar->SetToolBitmapSize(wxSize(16, 16));
    // The shell's own Run picture: the theme's symbolic arrow is drawn in the grey of a disabled tool.
    wxBitmapBundle run = ZymCore::AuResource::LoadIcon(ID_RUN, 16);
    if (!run.IsOk())
        run = wxArtProvider::GetBitmapBundle(wxART_GO_FORWARD, wxART_TOOLBAR, wxSize(16, 16));
    m_pToolBar->AddTool(ID_RUN, "Run", run, "Run(F5)");
    m_pToolBar->SetToolLongHelp(ID_RUN, "Run the script and regenerate the models");
    m_pToolBar->AddTool(ID_PARAMETERS, "Parameters",
                        wxArtProvider::GetBitmapBundle(wxART_REPORT_VIEW, wxART_TOOLBAR, wxSize(16, 16)),
                        "Parameters");
    m_pToolBar->SetToolLongHelp(ID_PARAMETERS, "Open the parameter managing dialog");
    m_pToolBar->AddTool(ID_FILE_SAVE, "Save",
                        wxArtProvider::GetBitmapBundle(wxART_FILE_SAVE, wxART_TOOLBAR, wxSize(16, 16)),
                        "Save");
    m_pToolBar->AddSeparator();
    m_pEvents = new wxChoice(m_pToolBar, ID_EVENTS);
    {
        ZymCore::AuItemContainerSink events(*m_pEvents);
        CurrentProduct()->FillScriptEvents(events);
    }
    m_pToolBar->AddControl(m_pEvents);
    m_pToolBar->Realize();

    Bind(wxEVT_SIZE, &CScriptPanel::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CScriptPanel::OnSetFocus, this);
    Bind(wxEVT_MENU, &CScriptPanel::OnCommand, this);
    Bind(wxEVT_TOOL, &CScriptPanel::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CScriptPanel::OnUpdateCommand, this);
    m_pEditor->Bind(wxEVT_KEY_DOWN, &CScriptPanel::OnEditorKey, this);
    m_pEditor->Bind(wxEVT_STC_CHANGE, &CScriptPanel::OnEditorChange, this);
    // The event choice has no effect.
    m_pEvents->Bind(wxEVT_CHOICE, [](wxCommandEvent&) {});
    AdjustLayout();
    return true;
}

ZymCore::AuDocument* CScriptPanel::CurrentDocument() const
{
    return m_pCurrentView ? m_pCurrentView->GetDocument() : nullptr;
}

void CScriptPanel::SetEditorText(const std::wstring& text)
{
    if (!m_pEditor)
        return;
    m_Loading = true;
    m_pEditor->SetText(wxString(text));
    m_pEditor->EmptyUndoBuffer();
    m_pEditor->SetSavePoint();
    // Another document's text starts at its top left, with a scroll width of its own lines.
    static_cast<AuScriptEditorCtrl*>(m_pEditor)->ResetScrollWidth();
    m_pEditor->SetXOffset(0);
    m_pEditor->GotoPos(0);
    m_Loading = false;
}

void CScriptPanel::StoreEditorText(ZymCore::AuDocument* document)
{
    if (!document || !m_pEditor)
        return;
    std::wstring* buffer = CurrentProduct()->GetScriptContentBuffer(document);
    if (!buffer)
        return;
    const std::wstring text = m_pEditor->GetText().ToStdWstring();
    if (*buffer == text)
        return;
    *buffer = text;
    document->Modify(true);
}

void CScriptPanel::OnUpdatePanel(ZymCore::AuPanelView* sender, long hint, wxObject* object)
{
    // The pane is about to leave its view: its text stays with that view's document.
    const bool leaving = m_pCurrentView && ((hint == HintViewActivated && object != m_pCurrentView) ||
                                            (hint == HintViewClosing && object == m_pCurrentView));
    if (leaving)
        StoreEditorText(CurrentDocument());
    if (hint == HintViewClosing && m_pCurrentView && object == m_pCurrentView)
        SetEditorText(std::wstring());
    AuDockingPanel::OnUpdatePanel(sender, hint, object);
}

void CScriptPanel::OnActiveNewView()
{
    ZymCore::AuDocument* document = CurrentDocument();
    // Without a component in front there is nothing to edit: the editor is greyed.
    if (m_pEditor)
        m_pEditor->Enable(m_pCurrentView != nullptr);
    ShowRunOutcome();
    ShowRunTrace();
    if (!m_pCurrentView)
    {
        SetEditorText(std::wstring());
        m_ElementId = -1;
        return;
    }
    std::wstring* buffer = document ? CurrentProduct()->GetScriptContentBuffer(document) : nullptr;
    if (!ZymCore::AcAssert::Assert(buffer != nullptr, "Script buffer is NULL!", __FILE__, __LINE__))
        return;
    SetEditorText(*buffer);
}

bool CScriptPanel::SaveScriptText()
{
    ZymCore::AuDocument* document = CurrentDocument();
    std::wstring* buffer = document ? CurrentProduct()->GetScriptContentBuffer(document) : nullptr;
    if (!ZymCore::AcAssert::Assert(buffer != nullptr, "Script buffer is NULL!", __FILE__, __LINE__))
        return false;
    if (m_pEditor)
        *buffer = m_pEditor->GetText().ToStdWstring();
    return true;
}

void CScriptPanel::OnRunScript()
{
    ZymCore::AuDocument* document = CurrentDocument();
    if (!document)
        return;
    TrackRun(
        document,
        [this, document]
        {
            // A missing buffer is asserted; the document's previous text is then regenerated.
            SaveScriptText();
            CurrentProduct()->OnRegenDocument(document);
        },
        true);
    if (wxWindow* canvas = m_pCurrentView->GetCanvas())
    {
        canvas->Refresh(true);
        canvas->Update();
    }
}

void CScriptPanel::TrackRun(ZymCore::AuDocument* document, const std::function<void()>& regenerate,
                            bool asked)
{
    struct Bracket
    {
        CScriptPanel& pane;
        ~Bracket() { pane.EndRun(); }
    };
    BeginRun(document, asked);
    const Bracket bracket{*this};
    regenerate();
}

void CScriptPanel::BeginRun(ZymCore::AuDocument* document, bool asked)
{
    if (m_RunDepth++ > 0)
    {
        if (asked && m_pRun)
            m_pRun->asked = true;
        return;
    }
    // The run holds the program's one thread until it ends: the cursor and the status bar, drawn now,
    // say that it works meanwhile.
    wxBeginBusyCursor();
    wxFrame* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (wxStatusBar* status = frame ? frame->GetStatusBar() : nullptr)
    {
        m_StatusBeforeRun = status->GetStatusText(0);
        status->SetStatusText(RunningText, 0);
        status->Update();
    }
    if (!document)
        return;
    COutputWnd* output = OutputWnd();
    m_pRun.reset(new Run(output, document, asked));
    // A run's trace replaces the last one's, also with nothing when it prints nothing.
    if (output)
        output->SetTrace(wxString());
}

COutputWnd* CScriptPanel::OutputWnd() const
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CScriptPanel*>(this)));
    return frame ? frame->GetOutputWnd() : nullptr;
}

void CScriptPanel::ShowRunTrace()
{
    const ZymCore::AuDocument* document = CurrentDocument();
    if (COutputWnd* output = OutputWnd())
        output->SetTrace(document ? wxString(document->GetRunTrace()) : wxString());
}

void CScriptPanel::EndRun()
{
    if (m_RunDepth == 0 || --m_RunDepth > 0)
        return;
    wxEndBusyCursor();
    // What the status bar said stays unless the run's outcome replaces it below.
    wxFrame* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (wxStatusBar* status = frame ? frame->GetStatusBar() : nullptr)
        if (status->GetStatusText(0) == RunningText)
            status->SetStatusText(m_StatusBeforeRun, 0);
    const std::unique_ptr<Run> run = std::move(m_pRun);
    if (!run)
        return;
    // A file that could not be read is told by its document in one line of its own, which says in a
    // user's terms what the reader's lines say in the reader's.
    const bool unread = !run->document->GetReadFailure().empty();
    if (unread)
        run->capture->Drop();
    RunRecord& record = run->record;
    const bool counted = !unread && (run->asked || record.Ran());
    // A run of the script heads its lines with the document's name and the run's number.
    if (counted)
        if (COutputWnd* output = OutputWnd())
            output->StampRun(
                COutputWnd::StampText(run->document->CountRun(), run->document->GetUserReadableName()));
    // The output pane shows the run's messages now, and then what the view could not show: that line
    // comes after the script ended, where the run's own lines would take it for a follow-on line.
    run->capture.reset();
    run->display.Close();
    if (COutputWnd* const pane = OutputWnd(); pane && !run->display.NotShown().empty())
        pane->AddMessage(ZymCore::LOG_ERROR, wxString(run->display.NotShown()));
    // The trace tab shows the last run of the document in front: this one's trace is kept with its
    // document, and a regeneration that was no run leaves the document's last trace.
    if (counted)
        if (COutputWnd* output = OutputWnd())
            run->document->SetRunTrace(output->GetTrace().ToStdWstring());
    ShowRunTrace();
    if (!counted)
        return;
    // A regeneration the user did not ask for (a property edit, undo, redo) ran the script last run,
    // not the one the editor shows: when they differ, saying "Ready" would pass the first for the second.
    const auto* component = dynamic_cast<const ZymCore::AuEditDocument*>(run->document);
    const bool earlier = record.KeptAnEarlierModel();
    run->document->SetHoldsAnEarlierModel(earlier);
    if (record.Failed())
        run->document->SetRunOutcome((RunFailedText + record.FailureLine().BeforeFirst('\n') +
                                      (earlier ? LastGoodModelText : wxString()))
                                         .ToStdWstring());
    else if (!run->asked && component && !component->IsScriptTextRun())
        run->document->SetRunOutcome(ZymCore::AuEditDocument::NotRunText);
    else if (record.ReturnedNoShape())
        run->document->SetRunOutcome(NoShapeText.ToStdWstring());
    else
        run->document->SetRunOutcome(std::wstring());
    // A model that came out far from the last one would leave its views empty: they show it whole.
    if (!record.Failed())
        for (wxView* view : run->document->GetViewsVector())
            if (auto* shown = dynamic_cast<ZymCore::AuView*>(view))
                shown->FitWhenOutOfView();
    if (run->document == CurrentDocument())
        ShowRunOutcome();
}

void CScriptPanel::ShowRunOutcome()
{
    wxFrame* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (!frame || !frame->GetStatusBar())
        return;
    const ZymCore::AuDocument* document = CurrentDocument();
    frame->SetStatusText(document && !document->GetRunOutcome().empty()
                             ? wxString(document->GetRunOutcome())
                             : ZymCore::AuResource::LoadString(CMainFrame::m_hResDLL, 57345),
                         0);
}

void CScriptPanel::OnParameters()
{
    if (!m_pCurrentView || !m_pCurrentView->GetView())
        return;
    ZymCore::AuPropertyContext context;
    context.m_ViewContext = m_pCurrentView->GetView()->GetViewContext();
    context.m_ElementId = m_ElementId;
    if (ZymCore::AuPanelManager::Instance().OnCallPropertyGridDlg(context) == 1 && m_OnParametersChanged)
        m_OnParametersChanged();
}

void CScriptPanel::OnSave()
{
    ZymCore::AuDocument* document = CurrentDocument();
    if (!document)
        return;
    SaveScriptText();
    if (document->Save() && m_pEditor)
        m_pEditor->SetSavePoint();
}

bool CScriptPanel::TranslateAccelerator(const wxKeyEvent& event)
{
    for (const wxAcceleratorEntry& entry : m_Accelerators)
    {
        if (entry.GetKeyCode() != event.GetKeyCode() || entry.GetFlags() != event.GetModifiers())
            continue;
        wxCommandEvent command(wxEVT_MENU, entry.GetCommand());
        command.SetEventObject(this);
        ProcessWindowEvent(command);
        return true;
    }
    return false;
}

void CScriptPanel::OnEditorKey(wxKeyEvent& event)
{
    if (!TranslateAccelerator(event))
        event.Skip();
}

void CScriptPanel::OnEditorChange(wxCommandEvent& event)
{
    event.Skip();
    if (!m_Loading)
        StoreEditorText(CurrentDocument());
}

void CScriptPanel::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_RUN:
        OnRunScript();
        break;
    case ID_PARAMETERS:
        OnParameters();
        break;
    case ID_FILE_SAVE:
        OnSave();
        break;
    case ID_EDIT_CUT:
        if (m_pEditor)
            m_pEditor->Cut();
        break;
    case ID_EDIT_COPY:
        if (m_pEditor)
            m_pEditor->Copy();
        break;
    case ID_EDIT_PASTE:
        if (m_pEditor)
            m_pEditor->Paste();
        break;
    case ID_EDIT_SELECT_ALL:
        if (m_pEditor)
            m_pEditor->SelectAll();
        break;
    case ID_EDIT_UNDO:
        if (m_pEditor)
            m_pEditor->Undo();
        break;
    case ID_EDIT_REDO:
        if (m_pEditor)
            m_pEditor->Redo();
        break;
    case ID_EVENTS:
        break;
    default:
        event.Skip();
    }
}

void CScriptPanel::OnUpdateCommand(wxUpdateUIEvent& event)
{
    switch (event.GetId())
    {
    case ID_RUN:
    case ID_PARAMETERS:
        event.Enable(m_pCurrentView != nullptr);
        break;
    case ID_FILE_SAVE:
        event.Enable(m_pCurrentView != nullptr && m_pEditor && m_pEditor->IsModified());
        break;
    case ID_EDIT_CUT:
        event.Enable(m_pEditor && m_pEditor->CanCut());
        break;
    case ID_EDIT_COPY:
        event.Enable(m_pEditor && m_pEditor->CanCopy());
        break;
    case ID_EDIT_PASTE:
        event.Enable(m_pEditor && m_pEditor->CanPaste());
        break;
    case ID_EDIT_UNDO:
        event.Enable(m_pEditor && m_pEditor->CanUndo());
        break;
    case ID_EDIT_REDO:
        event.Enable(m_pEditor && m_pEditor->CanRedo());
        break;
    default:
        event.Skip();
    }
}

void CScriptPanel::AdjustLayout()
{
    if (!m_pEditor || !m_pToolBar)
        return;
    const wxSize client = GetClientSize();
    const int toolHeight = m_pToolBar->GetBestSize().GetHeight();
    m_pToolBar->SetSize(0, 0, client.GetWidth(), toolHeight);
    m_pEditor->SetSize(0, toolHeight, client.GetWidth(), std::max(0, client.GetHeight() - toolHeight));
}

void CScriptPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
    AdjustLayout();
}

void CScriptPanel::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_pEditor)
        m_pEditor->SetFocus();
}
