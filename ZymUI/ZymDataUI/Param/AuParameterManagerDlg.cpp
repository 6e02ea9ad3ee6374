// AuParameterManagerDlg and ALaunchDataDlg: the parameter manager and its entry point.
#include <ZymDataUI/ALaunchDataDlg.h>
#include <ZymDataUI/AuParameterManagerDlg.h>

#include "Resource/AuDataUIResource.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AWriteFailure.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuParameterGridCtrl.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <exception>
#include <vector>

namespace ZymCore
{

namespace
{

// Lets the user edit a copy of a parameter set in a modal dialog and carries the result over to
// the caller's set only on OK. ParameterManager makes the copy, has OnInitDialog build the
// controls before the modal loop starts, and afterwards compares both sets and merges the
// differences. Inside the dialog, selecting a parameter fills the definition grid, and edits made
// there go back through the inherited editor methods. Import merges a file into the dialog's set,
// and export writes that set to a file.
const wchar_t kCaption[] = L"Parameter Manager";

// The file dialog of both directions: the parameter-set format, initial name "Parameter".
AFileDialogService::Request FileRequest(AFileDialogService::Mode mode,
                                        const AParameterItemSetSerializer& serializer,
                                        const std::wstring& name = std::wstring())
{
    AFileDialogService::Request request;
    request.mode = mode;
    request.defaultExtension = L"zparam";
    request.initialName = name.empty() ? std::wstring(L"Parameter") : name;
    request.filter = serializer.GetFileFilter();
    return request;
}

// The failure the user must hear of: the log, then a message naming the file.
void ReportFileFailure(const std::wstring& text)
{
    ALogEvent(LOG_ERROR, text).Raise();
    AuPromptService::Message(text, kCaption, AuPromptService::Ok);
}

// The set in its XML form: ids, values and every field of the definitions.
std::vector<char> Printed(const AParameterItemSet& set)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    {
        // This scope destroys the stream before WriteMemory turns the document into text.
        AOStreamXML out(xml);
        out.Initialize(L"Parameters");
        SerializePointer(out, std::wstring(L"Set"), &set);
        out.Pop();
    }
    std::vector<char> text;
    xml.WriteMemory(text);
    return text;
}

// The XML form rounds numbers, so values are compared exactly as well.
bool SameParameters(const AParameterItemSet& a, const AParameterItemSet& b)
{
    // With equal sizes, finding each id of a in b proves that the ids match both ways, so one loop
    // is enough.
    if (a.GetSize() != b.GetSize())
        return false;
    for (const auto& entry : a)
    {
        const std::shared_ptr<AParameterItem> other = b.FindParameter(entry.first);
        if (other == nullptr)
            return false;
        const std::shared_ptr<AValue> value = entry.second->GetValue();
        const std::shared_ptr<AValue> otherValue = other->GetValue();
        // Two missing values count as equal and a single missing one as a difference. IsEqual is
        // reached only when both values exist.
        if ((value == nullptr) != (otherValue == nullptr) || (value && !value->IsEqual(*otherValue)))
            return false;
    }
    // The loop looks at ids and values only; the printed forms reveal a changed definition, such
    // as a new caption.
    return Printed(a) == Printed(b);
}

// Gives the target the edited content. An item whose id stays keeps its object (holders of it see
// the change); its value object too while the value type stays.
void ApplyParameters(AParameterItemSet& target, const AParameterItemSet& edited)
{
    // The ids are collected first, since removing entries from the target while looping over it
    // would disturb the iteration.
    std::vector<std::wstring> gone;
    for (const auto& entry : target)
    {
        if (edited.FindParameter(entry.first) == nullptr)
            gone.push_back(entry.first);
    }
    for (const std::wstring& id : gone)
        target.RemoveParameter(id);
    for (const auto& entry : edited)
    {
        // Three cases follow. An unknown id is added as a new item; a Double edited to another
        // Double keeps both item and value object; an Integer that became a Double keeps the item
        // but takes over the whole edited content.
        const std::shared_ptr<AParameterItem> existing = target.FindParameter(entry.first);
        const AParameterItem& item = *entry.second;
        if (existing == nullptr)
            target.AddParameter(std::make_shared<AParameterItem>(item));
        else if (existing->GetValue() && item.GetValue() &&
                 existing->GetValue()->GetType() == item.GetValue()->GetType())
        {
            existing->SetParamDef(item.GetParamDef());
            existing->GetValue()->Assign(*item.GetValue());
        }
        else
            *existing = item;
    }
}

} // namespace

AuParameterManagerDlg::AuParameterManagerDlg(const SetPtr& set, wxWindow* parent)
    : ADialog(parent, wxID_ANY, kCaption, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pParameterGrid(nullptr), m_pDefinitionGrid(nullptr), m_pToolBar(nullptr)
{
    // The set is a member of the editor base, so it is assigned here and not in the initializer
    // list.
    m_pParameterSet = set;
}

// Has to succeed before the dialog is run, because the constructor leaves the grids and the
// toolbar null. A false result means that the toolbar could not be created.
bool AuParameterManagerDlg::OnInitDialog()
{
    m_pParameterGrid = new AuParameterGridCtrl();
    m_pParameterGrid->Create(this, IdParameterGrid, wxDefaultPosition, wxSize(300, 320),
                             wxPG_DEFAULT_STYLE | wxBORDER_THEME);
    m_pParameterGrid->Initialize(true);
    m_pParameterGrid->SetParameterSet(m_pParameterSet);
    m_pDefinitionGrid = new AuParameterGridCtrl();
    m_pDefinitionGrid->Create(this, IdDefinitionGrid, wxDefaultPosition, wxSize(260, 320),
                              wxPG_DEFAULT_STYLE | wxBORDER_THEME);
    m_pDefinitionGrid->Initialize(false);

    m_pToolBar = new wxToolBar();
    // 0xE800, the toolbar's number, lies beyond wx's window ids (below 32767): the toolbar takes any id.
    if (!m_pToolBar->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER))
    {
        // A toolbar that was not created is deleted here, and the null pointer makes
        // UpdateCommandUI pass over it.
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    // The strip holds one 16 pixel cell per button, in the order of the toolbar's buttons.
    const std::vector<int> buttons = AuResource::LoadToolbar(IdToolBarResource);
    const wxImage strip = AuResource::LoadImage(IdToolBarResource);
    // Counts buttons but not separators. For the ids 5, 0, 6 the first button takes the cell at x
    // = 0 and the last one the cell at x = 16.
    int cell = 0;
    for (int id : buttons)
    {
        if (id == 0)
        {
            m_pToolBar->AddSeparator();
            continue;
        }
        // This bitmap stays in use when the strip is missing or too short; the third button, for
        // instance, needs a strip at least 48 pixels wide.
        wxBitmap bitmap(16, 16);
        if (strip.IsOk() && strip.GetWidth() >= (cell + 1) * 16 && strip.GetHeight() >= 16)
            bitmap = wxBitmap(strip.GetSubImage(wxRect(cell * 16, 0, 16, 16)));
        // The tool tip is the library's string under the command id, as for the program's toolbars.
        m_pToolBar->AddTool(id, wxEmptyString, bitmap, wxString(AuResource::LoadString(id)));
        ++cell;
    }
    // wx lays out the added tools only when the toolbar is realized, so this follows the loop.
    m_pToolBar->Realize();

    wxBoxSizer* grids = new wxBoxSizer(wxHORIZONTAL);
    // When the dialog is resized, the parameter grid gets three fifths of the width shared by the
    // grids and the definition grid two fifths.
    grids->Add(m_pParameterGrid, 3, wxEXPAND | wxRIGHT, 7);
    grids->Add(m_pDefinitionGrid, 2, wxEXPAND);
    wxBoxSizer* buttonsRow = new wxBoxSizer(wxHORIZONTAL);
    buttonsRow->Add(new wxButton(this, IdAdd, "Add..."));
    buttonsRow->AddStretchSpacer();
    buttonsRow->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 7);
    buttonsRow->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_pToolBar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 7);
    main->Add(grids, 1, wxEXPAND | wxALL, 7);
    main->Add(buttonsRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizerAndFit(main);

    // The handlers are bound last because they use both grids and the toolbar.
    BindCommand(IdAdd, [this](wxCommandEvent&) { OnAdd(); });
    BindTool(IdDelete, &AuParameterManagerDlg::OnDelete);
    BindTool(IdProperties, nullptr);
    BindTool(IdImport, &AuParameterManagerDlg::OnImport);
    BindTool(IdExport, &AuParameterManagerDlg::OnExport);
    BindUpdate(IdDelete,
               [this](wxUpdateUIEvent& event) { event.Enable(m_pParameterGrid->GetSelection() != nullptr); });
    // The tool has no action of its own: a button that does nothing is shown disabled.
    BindUpdate(IdProperties, [](wxUpdateUIEvent& event) { event.Enable(false); });
    BindUpdate(IdImport, [](wxUpdateUIEvent& event) { event.Enable(true); });
    BindUpdate(IdExport, [this](wxUpdateUIEvent& event) { event.Enable(m_pParameterSet != nullptr); });
    Bind(wxEVT_IDLE, &AuParameterManagerDlg::OnIdle, this);
    Bind(wxEVT_AU_PROPERTY_SELECTED, &AuParameterManagerDlg::OnPropertySelected, this);
    Bind(wxEVT_PG_CHANGED, &AuParameterManagerDlg::OnPropertyChanged, this);
    return true;
}

// Ties a tool to a method without arguments. The handler may be null, in which case a click does
// nothing.
void AuParameterManagerDlg::BindTool(int id, void (AuParameterManagerDlg::*handler)())
{
    BindCommand(
        id,
        [this, id, handler](wxCommandEvent&)
        {
            // The state is asked at the moment of the click, so a command arriving for a disabled
            // tool is ignored.
            if (handler != nullptr && m_pToolBar->GetToolEnabled(id))
                (this->*handler)();
        },
        wxEVT_TOOL);
}

// The toolbar is updated by a call of its own, after the dialog's controls, and is passed over as
// long as it does not exist.
void AuParameterManagerDlg::UpdateCommandUI()
{
    UpdateControls();
    if (m_pToolBar != nullptr)
        m_pToolBar->UpdateWindowUI(wxUPDATE_UI_NONE);
}

void AuParameterManagerDlg::OnIdle(wxIdleEvent& /*event*/)
{
    // Not skipped: this pass includes the base dialog's.
    UpdateCommandUI();
}

// Both grids report selections through this event, and its integer tells which one did. Reacting
// to the definition grid would rebuild its rows as soon as the user picks one of them.
void AuParameterManagerDlg::OnPropertySelected(wxCommandEvent& event)
{
    if (event.GetInt() == IdParameterGrid)
        ShowSelectedDefinition(*m_pParameterGrid, *m_pDefinitionGrid,
                               static_cast<const wxPGProperty*>(event.GetClientData()));
}

// Only edits of definition rows need carrying over to another object; changes reported by the
// parameter grid end here.
void AuParameterManagerDlg::OnPropertyChanged(wxPropertyGridEvent& event)
{
    if (event.GetId() != IdDefinitionGrid)
        return;
    ApplyDefinitionEditAndRefill(*this, *m_pParameterGrid, *m_pDefinitionGrid, event.GetProperty());
}

void AuParameterManagerDlg::OnAdd()
{
    // False covers Cancel as well as a refused id or type, and the grid is then left as it is.
    if (AddParameter())
        m_pParameterGrid->SetParameterSet(m_pParameterSet);
}

void AuParameterManagerDlg::OnDelete()
{
    const ItemPtr item = m_pParameterGrid->GetSelectedItem();
    if (!AcAssert::Assert(item != nullptr, "No one selected", __FILE__, __LINE__))
        return;
    if (!DeleteParameter(item))
        return;
    m_pParameterGrid->SetParameterSet(m_pParameterSet);
    // The rows still describe the deleted parameter, so they are taken away.
    m_pDefinitionGrid->SetParameterSet(nullptr);
}

void AuParameterManagerDlg::OnExport()
{
    const AParameterItemSetSerializer serializer;
    std::wstring path;
    // The proposed name is the one ParameterManager was given; when it is empty, FileRequest falls
    // back on "Parameter".
    if (!AFileDialogService::Ask(FileRequest(AFileDialogService::Save, serializer, m_ProposedName), path))
        return;
    bool saved = false;
    std::wstring told;
    {
        // The serializer tells why it failed in the form of every writer; the user is shown that line.
        AEventHandle watch = ALogEvent::RegisterObserver(
            [&told](ALogEvent& event)
            {
                // Only the first line of error level or above is kept, so later ones do not
                // replace it.
                if (told.empty() && event.GetLogLevel() >= LOG_ERROR)
                    told = event.GetMessage();
            });
        try
        {
            saved = serializer.Save(path, m_pParameterSet);
        }
        catch (const std::exception& error)
        {
            // An exception is turned into the same kind of report as any failed write, while the
            // observer is still listening.
            saved = AWriteFailure::Report(L"parameter", path, AWriteFailure::ReasonOf(error));
        }
        watch.Disconnect();
    }
    // The serializer writes beside the file, so a failed export leaves the old one.
    if (!saved)
    {
        // If no error line was caught, a text with an empty reason is built, so that the user
        // hears of the failure anyway.
        if (told.empty())
            told = AWriteFailure::Text(L"parameter", path, std::wstring());
        AuPromptService::Message(told, kCaption, AuPromptService::Ok);
    }
    m_pParameterGrid->SetParameterSet(m_pParameterSet);
}

void AuParameterManagerDlg::OnImport()
{
    const AParameterItemSetSerializer serializer;
    std::wstring path;
    if (!AFileDialogService::Ask(FileRequest(AFileDialogService::Open, serializer), path))
        return;
    // The file is read into a set of its own, so a load that fails halfway does not touch the
    // dialog's set.
    std::shared_ptr<AParameterItemSet> loaded = std::make_shared<AParameterItemSet>();
    bool read = false;
    try
    {
        read = serializer.Load(path, loaded);
    }
    catch (const std::exception&)
    {
        // The XML parser's error of a cut or foreign file.
        read = false;
    }
    if (!read || loaded == nullptr)
    {
        ReportFileFailure(L"Failed to import parameters from \"" + path + L"\"!");
        return;
    }
    // The import works on a copy, so that Cancel in a conflict question ends it with nothing imported.
    const SetPtr merged = m_pParameterSet ? std::make_shared<AParameterItemSet>(*m_pParameterSet)
                                          : std::make_shared<AParameterItemSet>();
    // With B and C in the dialog and A and B in the file, A is added, the user is asked about B,
    // and C stays as it is.
    for (const auto& entry : *loaded)
    {
        const ItemPtr& item = entry.second;
        const ItemPtr existing = merged->FindParameter(item->GetId());
        if (existing == nullptr)
        {
            merged->AddParameter(item);
            continue;
        }
        // Answers are numbered in the order of the list: 0 overrides and 1 keeps. A negative
        // number means that the question was cancelled.
        const int choice = AuPromptService::Ask(L"Parameter Conflict",
                                                L"Parameter \"" + item->GetId() + L"\" already exists!",
                                                {L"Override the existing one.", L"Keep the existing one."});
        if (choice < 0)
            return;
        // Override is refused silently for an item of another value type.
        if (choice == 0 && existing->GetValueType() == item->GetValueType())
            *existing = *item;
    }
    // An existing set is updated in place, so its object stays the same; only a dialog without a
    // set takes over the merged one.
    if (m_pParameterSet == nullptr)
        m_pParameterSet = merged;
    else
        ApplyParameters(*m_pParameterSet, *merged);
    // The rows may describe a parameter whose content was just replaced, so the definition grid
    // starts empty.
    m_pDefinitionGrid->SetParameterSet(nullptr);
    m_pParameterGrid->SetParameterSet(m_pParameterSet);
}

// Returns 1 when the dialog was closed with OK and 2 in other cases. Whether anything differs is
// told only through changed, which may be null.
int ALaunchDataDlg::ParameterManager(const std::shared_ptr<AParameterItemSet>& set, wxWindow* parent,
                                     bool* changed, const std::wstring& name)
{
    // Cleared first, so that the early return also reports no change.
    if (changed != nullptr)
        *changed = false;
    // OnInitDialog loads the toolbar, its strip and the tool tips from the resources, so they are
    // switched before the dialog is built.
    ASwitchRes resources(DataUIResourceHandle());
    // A null set stays null: the dialog still opens, but nothing can be handed back, and OK
    // returns 1 with changed false.
    const std::shared_ptr<AParameterItemSet> copy = set ? std::make_shared<AParameterItemSet>(*set) : nullptr;
    AuParameterManagerDlg dialog(copy, parent);
    dialog.SetProposedName(name);
    if (!dialog.OnInitDialog() || AuModalService::Run(dialog) != wxID_OK)
        return 2;
    const std::shared_ptr<AParameterItemSet>& edited = dialog.m_pParameterSet;
    // OK without a real difference leaves the caller's set untouched, so a change made and then
    // undone is not reported either.
    if (set != nullptr && edited != nullptr && !SameParameters(*set, *edited))
    {
        ApplyParameters(*set, *edited);
        if (changed != nullptr)
            *changed = true;
    }
    return 1;
}

} // namespace ZymCore
