// AuAddParameterDlg: the add-parameter dialog, built in code.
#include <ZymDataUI/AuAddParameterDlg.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>

namespace
{

// Builds the dialog that asks for the identifier, caption and data type of a new parameter, around
// a table that pairs each offered type name with its numeric code. The table fills the choice,
// whose entries carry the codes, and DataTypeName reads it from code to name. OK copies the fields
// into members for the caller to read once the dialog has closed; an empty identifier keeps the
// dialog open.
struct DataType
{
    const char* text;
    int code;
};

// The choice lists the types in this order. The first row is the one preselected, so its code has
// to match the starting value of m_DataType in the constructor.
const DataType kDataTypes[] = {{"String", 4},  {"Boolean", 2},       {"Double", 3},  {"File", 17},
                               {"Folder", 18}, {"Vector3", 8},       {"Integer", 1}, {"Quaternion", 11},
                               {"Color", 10},  {"Connect Point", 19}};

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// Cuts white space at both ends but keeps it inside: "  a b " has begin 2 and end 5 and gives "a
// b". For blank text begin meets end and the result is empty, which OnOK then refuses.
std::wstring Trimmed(const std::wstring& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// An unlisted code gives an empty string, which ShowDefinition takes as its cue to fall back on
// the class name.
std::wstring AuAddParameterDlg::DataTypeName(int code)
{
    for (const DataType& type : kDataTypes)
    {
        if (type.code == code)
            return wxString(type.text).ToStdWstring();
    }
    return std::wstring();
}

AuAddParameterDlg::AuAddParameterDlg(wxWindow* parent)
    : ADialog(parent, wxID_ANY, "Add Parameter"), m_pDataType(nullptr), m_DataType(0),
      m_pIdentifierText(nullptr), m_pCaptionText(nullptr), m_pMessage(nullptr)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 8));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Identifier:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pIdentifierText = new wxTextCtrl(this, IdIdentifier, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
    grid->Add(m_pIdentifierText, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Caption:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pCaptionText = new wxTextCtrl(this, IdCaption);
    grid->Add(m_pCaptionText, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Data Type:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pDataType = new wxChoice(this, IdDataType);
    grid->Add(m_pDataType, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 12);
    // Shown, and the dialog grown to hold it, only when OK was refused.
    m_pMessage = new wxStaticText(this, IdMessage, wxEmptyString);
    m_pMessage->SetForegroundColour(wxColour(192, 0, 0));
    m_pMessage->Hide();
    sizer->Add(m_pMessage, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(sizer);

    m_DataType = 4;
    // The code itself is stored in the client data pointer, so nothing is allocated or freed; OnOK
    // has to cast it back the same way.
    for (const DataType& type : kDataTypes)
        m_pDataType->Append(type.text, reinterpret_cast<void*>(static_cast<std::intptr_t>(type.code)));
    m_pDataType->SetSelection(0);
    BindCommand(wxID_OK, [this](wxCommandEvent&) { OnOK(); });
}

void AuAddParameterDlg::OnOK()
{
    m_Identifier = Trimmed(m_pIdentifierText->GetValue().ToStdWstring());
    m_Caption = m_pCaptionText->GetValue().ToStdWstring();
    if (m_Identifier.empty())
    {
        m_pMessage->SetLabel("Enter an identifier: it cannot be empty.");
        m_pMessage->Show();
        GetSizer()->SetSizeHints(this);
        m_pIdentifierText->SetFocus();
        return;
    }
    // With nothing selected m_DataType keeps the value it had.
    const int selection = m_pDataType->GetSelection();
    if (selection != wxNOT_FOUND)
        m_DataType = static_cast<int>(reinterpret_cast<std::intptr_t>(m_pDataType->GetClientData(selection)));
    SetReturnCode(wxID_OK);
    // A dialog driven by a test without a modal loop is only hidden.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
