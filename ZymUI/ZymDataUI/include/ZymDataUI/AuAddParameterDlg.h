// AuAddParameterDlg: asks for a new parameter's identifier, caption and data type.
#pragma once

#include <ZymUICore/ADialog.h>

#include <string>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

// Controls: identifier text 4005, caption text 4003, data type choice 4004 (the ten types, each with its
// value type code as client data; the first selected). OK trims the identifier and ends the dialog only
// when it is not empty; an empty one is refused with a line in the dialog saying why (IdMessage).
class AuAddParameterDlg : public ADialog
{
public:
    enum
    {
        IdCaption = 4003,
        IdDataType = 4004,
        IdIdentifier = 4005,
        IdMessage = 4006
    };

    explicit AuAddParameterDlg(wxWindow* parent);

    // After OK: the trimmed identifier, the caption as typed and the chosen value type code (4 until then).
    const std::wstring& GetIdentifier() const { return m_Identifier; }
    const std::wstring& GetCaption() const { return m_Caption; }
    int GetDataType() const { return m_DataType; }

    // The name the dialog offers for a value type code ("Double" for 3); empty for a type it does not
    // offer.
    static std::wstring DataTypeName(int code);

private:
    void OnOK();

    std::wstring m_Identifier;
    std::wstring m_Caption;
    wxChoice* m_pDataType;
    int m_DataType;
    wxTextCtrl* m_pIdentifierText;
    wxTextCtrl* m_pCaptionText;
    wxStaticText* m_pMessage;
};
