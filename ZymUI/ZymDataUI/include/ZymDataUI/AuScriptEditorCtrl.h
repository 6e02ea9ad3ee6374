// AuScriptEditorCtrl: the Lua script editor, and moving script files into and out of a text window.
#pragma once

#include <wx/stc/stc.h>

#include <string>

// A styled text control with the Lua lexer and the language's keywords in keyword set 0; the word
// colours of a word list (AuEditCtrlWordColor) take the sets after it.
class AuScriptEditorCtrl : public wxStyledTextCtrl
{
public:
    AuScriptEditorCtrl();
    AuScriptEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

private:
    void SetUpLua();

    wxDECLARE_DYNAMIC_CLASS(AuScriptEditorCtrl);
};

// Script files are UTF-8 without a byte-order mark; bytes that are no UTF-8 load as U+FFFD.
// Loading answers false, leaving the window's text, when the file is no readable regular file (or
// larger than MaxScriptFileBytes) or the window holds no text.
bool LoadScriptFile(const std::wstring& path, wxWindow* window);
// Saving writes a temporary file beside the target and renames it over the target only when every
// byte was written: a failed save answers false and leaves the old file.
bool SaveScriptFile(wxWindow* window, const std::wstring& path);

constexpr unsigned long long MaxScriptFileBytes = 64ull << 20;
