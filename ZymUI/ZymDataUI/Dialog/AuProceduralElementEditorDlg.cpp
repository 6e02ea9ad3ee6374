// AuProceduralElementEditorDlg: the element editor's controls, their states, the script file
// commands and the parameter handling.
#include <ZymDataUI/AuProceduralElementEditorDlg.h>

#include <ZymDataUI/AuScriptEditorCtrl.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AWriteFailure.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymUICore/AuParameterGridCtrl.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <set>

using namespace ZymCore;

namespace
{

// The buttons in their order, with their cell in the image strip.
struct ButtonPlan
{
    // The same id goes to the button window and to BindCommand and BindUpdate, which is how a
    // click or a state update finds its handler.
    int id;
    // Zero-based cell, independent of the place in the row: Save As is the fourth button but takes
    // cell 6.
    int image;
};

// The constructor fills m_Buttons in this order and OnInitDialog pairs m_Buttons[i] with
// kButtons[i], so both must walk the whole table in the same order.
const ButtonPlan kButtons[] = {
    {AuProceduralElementEditorDlg::IdNew, 0},
    {AuProceduralElementEditorDlg::IdOpen, 1},
    {AuProceduralElementEditorDlg::IdSave, 2},
    {AuProceduralElementEditorDlg::IdSaveAs, 6},
    {AuProceduralElementEditorDlg::IdCut, 3},
    {AuProceduralElementEditorDlg::IdCopy, 4},
    {AuProceduralElementEditorDlg::IdPaste, 5},
    {AuProceduralElementEditorDlg::IdAddParameter, 8},
    {AuProceduralElementEditorDlg::IdDeleteParameter, 9},
    {AuProceduralElementEditorDlg::IdUndo, 10},
    {AuProceduralElementEditorDlg::IdRedo, 11},
};

const int kCellWidth = 16;
const int kCellHeight = 15;
const wchar_t kCaption[] = L"Procedural Element";

// The paths the user chose in a file dialog of this editor during this process: the only ones Save
// writes without asking, since a path read from a document may name any file.
std::set<std::wstring>& ChosenPaths()
{
    // One set shared by the dialogs of the process, built at the first call and not stored
    // anywhere. Paths are compared as text, so the same file spelled differently is not found and
    // Save asks again.
    static std::set<std::wstring> s_Paths;
    return s_Paths;
}

// Scripts are saved as Lua files, which the open dialog lists first; it offers every other file too, as
// a script may have been written under any name.
AFileDialogService::Request FileRequest(AFileDialogService::Mode mode, const std::wstring& initialName)
{
    AFileDialogService::Request request;
    request.mode = mode;
    request.initialName = initialName;
    request.defaultExtension = L"lua";
    // Descriptions and patterns alternate, divided by a bar, and a double bar ends the list.
    request.filter = L"Lua Script (*.lua)|*.lua|All Files (*.*)|*.*||";
    return request;
}

void Tell(const std::wstring& text)
{
    ALogEvent(LOG_ERROR, text).Raise();
    AuPromptService::Message(text, kCaption, AuPromptService::Ok);
}

} // namespace

// Loaded when there is no element, no script, or a script with an empty file path.
const wchar_t* const AuProceduralElementEditorDlg::DefaultScript = L"../Data/test.py";

// Builds the controls that need no script. The script editor stays null until OnInitDialog, which
// is why the save and open handlers test it. The element may be null too.
AuProceduralElementEditorDlg::AuProceduralElementEditorDlg(const ElementPtr& element, wxWindow* parent)
    : ALayoutWindow<ADialog>(parent, wxID_ANY, wxString(kCaption), wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pLanguage(nullptr), m_pPlaceholder(nullptr), m_pScriptEditor(nullptr), m_pParameterGrid(nullptr),
      m_pDefinitionGrid(nullptr), m_pElement(element), m_ScriptEncoding(ScriptEncoding::Utf8),
      m_bInitialized(false)
{
    if (m_pElement)
        m_pParameterSet = m_pElement->GetParameters();

    // The template: a row of buttons and the language at the top, the two grids at the left, the
    // script on the right, OK and Cancel in the lower right corner.
    SetClientSize(760, 480);
    // The buttons are 26 wide and set 28 apart: the eleventh starts at 7 + 10 * 28 = 287 and ends
    // at 313, well short of the language choice at 603.
    int x = 7;
    for (const ButtonPlan& plan : kButtons)
    {
        // The button starts with an empty bitmap and gets its picture in OnInitDialog. The dialog
        // owns it as its parent, so m_Buttons only refers to it.
        wxBitmapButton* button = new wxBitmapButton(this, plan.id, wxBitmapBundle(), wxPoint(x, 7),
                                                    wxSize(26, 24), wxBORDER_NONE | wxBU_EXACTFIT);
        m_Buttons.push_back(button);
        x += 28;
    }
    m_pLanguage = new wxChoice(this, IdLanguage, wxPoint(603, 7), wxSize(150, -1));
    m_pParameterGrid = new AuParameterGridCtrl();
    m_pParameterGrid->Create(this, IdParameterGrid, wxPoint(7, 40), wxSize(240, 260),
                             wxPG_DEFAULT_STYLE | wxBORDER_THEME);
    m_pDefinitionGrid = new AuParameterGridCtrl();
    m_pDefinitionGrid->Create(this, IdDefinitionGrid, wxPoint(7, 306), wxSize(240, 130),
                              wxPG_DEFAULT_STYLE | wxBORDER_THEME);
    // Marks out the area for the script editor, which OnInitDialog creates at this position and
    // size. Its right edge, 254 + 499 = 753, lines up with the language choice and Cancel, leaving
    // a margin of 7.
    m_pPlaceholder =
        new wxStaticText(this, IdScriptPlaceholder, wxEmptyString, wxPoint(254, 40), wxSize(499, 396));
    m_pPlaceholder->Hide();
    // No member keeps the two buttons; OnInitDialog finds them again by their stock ids when it
    // anchors them.
    new wxButton(this, wxID_OK, "OK", wxPoint(597, 444), wxSize(75, 29));
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(678, 444), wxSize(75, 29));
}

// The controls are child windows that the dialog destroys itself, so nothing is deleted here.
AuProceduralElementEditorDlg::~AuProceduralElementEditorDlg() {}

bool AuProceduralElementEditorDlg::OnInitDialog()
{
    // A second pass would create another script editor and bind the handlers twice, so each
    // command would run twice.
    if (m_bInitialized)
        return true;
    // Set before the base call, so that a call arriving during the set-up returns at once.
    m_bInitialized = true;
    ALayoutWindow<ADialog>::OnInitDialog();

    m_pDefinitionGrid->Initialize(false);
    m_pParameterGrid->Initialize(true);
    // Only this grid gets the set; the definition grid is filled from OnPropertySelected, once a
    // parameter is selected.
    m_pParameterGrid->SetParameterSet(m_pParameterSet);

    // The editor wants every key, so Enter and Tab edit the script instead of closing the dialog or
    // moving the focus.
    m_pScriptEditor = new AuScriptEditorCtrl(this, IdScriptEditor, m_pPlaceholder->GetPosition(),
                                             m_pPlaceholder->GetSize(), wxBORDER_SIMPLE | wxWANTS_CHARS);
    // Zero width hides margins 0, 1 and 2.
    for (int margin = 0; margin < 3; ++margin)
        m_pScriptEditor->SetMarginWidth(margin, 0);

    // Tied to both top and bottom, this grid takes up extra height, while the definition grid
    // below is tied to the bottom alone and keeps its height. If both stretched they would
    // overlap.
    AddAnchor(m_pParameterGrid, ALAYOUT_LEFT | ALAYOUT_TOP | ALAYOUT_BOTTOM);
    AddAnchor(m_pDefinitionGrid, ALAYOUT_LEFT | ALAYOUT_BOTTOM);
    AddAnchor(m_pScriptEditor, ALAYOUT_LEFT | ALAYOUT_RIGHT | ALAYOUT_TOP | ALAYOUT_BOTTOM);
    AddAnchor(FindWindow(wxID_OK), ALAYOUT_RIGHT | ALAYOUT_BOTTOM);
    AddAnchor(FindWindow(wxID_CANCEL), ALAYOUT_RIGHT | ALAYOUT_BOTTOM);
    AddAnchor(m_pLanguage, ALAYOUT_RIGHT);

    // Stays null without an element; the uses of script below test for that.
    const std::shared_ptr<AScriptContent> script = m_pElement ? m_pElement->GetGeometryScript() : nullptr;
    const std::wstring path = script && !script->m_FileUrl.empty() ? script->m_FileUrl : DefaultScript;
    // The load also fills in m_ScriptEncoding, which WriteScript passes on, so the text is saved
    // in the encoding it was read in.
    LoadScriptFile(path, m_pScriptEditor, &m_ScriptEncoding);
    // Without this, Undo could take back the load itself and leave the editor empty.
    StartScriptHistory();

    for (const auto& entry : AScriptServiceManager::Instance())
        m_pLanguage->Append(wxString(entry.first));
    // The match is case-sensitive. A script language that is not listed selects the first entry;
    // with an empty list the selection stays wxNOT_FOUND, which selects nothing. The script's own
    // language is not changed here.
    int selection = script ? m_pLanguage->FindString(wxString(script->m_Language), true) : wxNOT_FOUND;
    if (selection == wxNOT_FOUND && m_pLanguage->GetCount() > 0)
        selection = 0;
    m_pLanguage->SetSelection(selection);

    const wxImage strip = AuResource::LoadImage(IdButtonStrip);
    for (size_t i = 0; i < m_Buttons.size(); ++i)
    {
        // Cell 6 covers x from 96 to 111.
        const wxRect cell(kButtons[i].image * kCellWidth, 0, kCellWidth, kCellHeight);
        // GetRight is the last column inside the cell, hence the + 1: cell 6 needs a strip at
        // least 112 wide. A missing or smaller strip leaves the button without a picture, since
        // GetSubImage must not be asked for an area outside the image.
        if (strip.IsOk() && strip.GetWidth() >= cell.GetRight() + 1 && strip.GetHeight() >= kCellHeight)
            m_Buttons[i]->SetBitmapLabel(wxBitmap(strip.GetSubImage(cell)));
    }

    BindCommand(IdNew, [](wxCommandEvent&) {});
    BindCommand(IdOpen, [this](wxCommandEvent&) { OnOpen(); });
    BindCommand(IdSave, [this](wxCommandEvent&) { OnSave(); });
    BindCommand(IdSaveAs, [this](wxCommandEvent&) { OnSaveAs(); });
    // The editing handlers use m_pScriptEditor without a test, which holds because they are bound
    // after it was created.
    BindCommand(IdCut, [this](wxCommandEvent&) { m_pScriptEditor->Cut(); });
    BindCommand(IdCopy, [this](wxCommandEvent&) { m_pScriptEditor->Copy(); });
    BindCommand(IdPaste, [this](wxCommandEvent&) { m_pScriptEditor->Paste(); });
    BindCommand(IdAddParameter, [this](wxCommandEvent&) { OnAddParameter(); });
    BindCommand(IdDeleteParameter, [this](wxCommandEvent&) { OnDeleteParameter(); });
    BindCommand(IdUndo, [this](wxCommandEvent&) { m_pScriptEditor->Undo(); });
    BindCommand(IdRedo, [this](wxCommandEvent&) { m_pScriptEditor->Redo(); });

    // An empty selection has equal start and end. The handlers below copy this lambda, because the
    // local one is gone when they run; it holds only the dialog pointer.
    const auto selected = [this]
    { return m_pScriptEditor->GetSelectionStart() != m_pScriptEditor->GetSelectionEnd(); };
    BindUpdate(IdCut, [selected](wxUpdateUIEvent& event) { event.Enable(selected()); });
    BindUpdate(IdCopy, [selected](wxUpdateUIEvent& event) { event.Enable(selected()); });
    BindUpdate(IdPaste, [this](wxUpdateUIEvent& event) { event.Enable(m_pScriptEditor->CanPaste()); });
    BindUpdate(IdUndo, [this](wxUpdateUIEvent& event) { event.Enable(m_pScriptEditor->CanUndo()); });
    BindUpdate(IdRedo, [this](wxUpdateUIEvent& event) { event.Enable(m_pScriptEditor->CanRedo()); });
    BindUpdate(IdDeleteParameter,
               [this](wxUpdateUIEvent& event) { event.Enable(m_pParameterGrid->GetSelection() != nullptr); });

    // Both grids are children of the dialog and their events travel up to it, so one binding
    // serves the two and the handlers tell them apart by id.
    Bind(wxEVT_AU_PROPERTY_SELECTED, &AuProceduralElementEditorDlg::OnPropertySelected, this);
    Bind(wxEVT_PG_CHANGED, &AuProceduralElementEditorDlg::OnPropertyChanged, this);
    return true;
}

void AuProceduralElementEditorDlg::StartScriptHistory()
{
    m_pScriptEditor->EmptyUndoBuffer();
    // The text as it stands now counts as unmodified.
    m_pScriptEditor->SetSavePoint();
}

bool AuProceduralElementEditorDlg::WriteScript(const std::wstring& path)
{
    std::wstring reason;
    // On failure the reason comes back through the last argument, and the false result lets
    // OnSaveAs leave the element as it was.
    if (SaveScriptFile(m_pScriptEditor, path, m_ScriptEncoding, &reason))
        return true;
    // The save logged the line; the user is shown it.
    AuPromptService::Message(AWriteFailure::Text(L"script", path, reason), kCaption, AuPromptService::Ok);
    return false;
}

void AuProceduralElementEditorDlg::OnSave()
{
    if (!m_pElement || !m_pScriptEditor)
        return;
    const std::wstring& path = m_pElement->GetGeometryScript()->m_FileUrl;
    // A path that came with the document is not in the set, so the first Save goes through the
    // dialog. Once the user has picked a file and it was written, the next Save writes to it
    // directly.
    if (!path.empty() && ChosenPaths().count(path) != 0)
        WriteScript(path);
    else
        OnSaveAs();
}

void AuProceduralElementEditorDlg::OnSaveAs()
{
    if (!m_pElement || !m_pScriptEditor)
        return;
    AScriptContent& script = *m_pElement->GetGeometryScript();
    std::wstring path;
    // Cancelling, or an empty answer, leaves the file, the element and the set unchanged.
    if (!AFileDialogService::Ask(FileRequest(AFileDialogService::Save, script.m_FileUrl), path) ||
        path.empty())
        return;
    // The write comes before the path is recorded: after a failed write the element still names
    // its old file, and the new path is not one that Save may use unasked.
    if (!WriteScript(path))
        return;
    ChosenPaths().insert(path);
    script.m_FileUrl = path;
    script.m_Language = L"Lua";
}

void AuProceduralElementEditorDlg::OnOpen()
{
    if (!m_pElement || !m_pScriptEditor)
        return;
    std::wstring path;
    if (!AFileDialogService::Ask(FileRequest(AFileDialogService::Open, std::wstring()), path) || path.empty())
        return;
    // A file that cannot be read changes nothing: the element does not point at it.
    std::wstring reason;
    if (!LoadScriptFile(path, m_pScriptEditor, &m_ScriptEncoding, &reason))
    {
        Tell(L"Failed to open the script \"" + path + L"\": " + reason + L"!");
        return;
    }
    // Undo must not bring back the previous file's text under this file's name.
    StartScriptHistory();
    // Opening counts as choosing, so a later Save overwrites this file without a dialog.
    ChosenPaths().insert(path);
    m_pElement->GetGeometryScript()->m_FileUrl = path;
}

void AuProceduralElementEditorDlg::OnAddParameter()
{
    // The grid is given the same set again so that it shows the new item; when AddParameter
    // returns false the grid is left alone.
    if (AddParameter())
        m_pParameterGrid->SetParameterSet(m_pParameterSet);
}

void AuProceduralElementEditorDlg::OnDeleteParameter()
{
    const ItemPtr item = m_pParameterGrid->GetSelectedItem();
    // The button is disabled without a selection; this check covers a command that arrives by
    // another way, and stops before a null item reaches DeleteParameter.
    if (!AcAssert::Assert(item != nullptr, "No one selected", __FILE__, __LINE__))
        return;
    if (DeleteParameter(item))
        m_pParameterGrid->SetParameterSet(m_pParameterSet);
}

void AuProceduralElementEditorDlg::OnPropertySelected(wxCommandEvent& event)
{
    // The event's integer carries the id of the sending grid and its client data the property.
    // Selections in the definition grid are ignored, since that grid only shows what is selected
    // in the other.
    if (event.GetInt() == IdParameterGrid)
        ShowSelectedDefinition(*m_pParameterGrid, *m_pDefinitionGrid,
                               static_cast<const wxPGProperty*>(event.GetClientData()));
}

void AuProceduralElementEditorDlg::OnPropertyChanged(wxPropertyGridEvent& event)
{
    // Only edits of a definition are handled here; a value changed in the parameter grid passes
    // by.
    if (event.GetId() != IdDefinitionGrid)
        return;
    ApplyDefinitionEditAndRefill(*this, *m_pParameterGrid, *m_pDefinitionGrid, event.GetProperty());
}
