// AuScriptEditorCtrl: the Lua script editor, and moving script files into and out of a text window.
#pragma once

#include <wx/stc/stc.h>

#include <string>

// A styled text control with the Lua lexer and the language's keywords in keyword set 0; the word
// colours of a word list (AuEditCtrlWordColor) take the sets after it. Its horizontal scroll bar,
// always in sight when there is something to scroll to, spans the widest line drawn and never less
// than the text area: a script of short lines has nothing to scroll. A text put in place of the whole
// text (or the text cleared) shows from column 0.
class AuScriptEditorCtrl : public wxStyledTextCtrl
{
public:
    AuScriptEditorCtrl();
    AuScriptEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // The scroll range starts again from the lines of a text just put in.
    void ResetScrollWidth();

private:
    void SetUpLua();
    void FitScrollWidth();
    void OnSize(wxSizeEvent& event);
    void OnModified(wxStyledTextEvent& event);

    // The text area's width the scroll width was last fitted to.
    int m_FittedPage = 0;

    wxDECLARE_DYNAMIC_CLASS(AuScriptEditorCtrl);
};

// How a script file's bytes stand for its text. A file that is valid UTF-8 is read as UTF-8; any other
// is ANSI text of the Windows-1252 code page (each byte one character; the five bytes the code page
// leaves free stand for U+0081, U+008D, U+008F, U+0090 and U+009D), so that every byte comes back
// unchanged when the text is written the same way.
enum class ScriptEncoding
{
    Utf8,
    Windows1252
};

// Script files carry no byte-order mark. Loading answers false, leaving the window's text, when the
// file is no readable regular file (or larger than MaxScriptFileBytes), holds a NUL byte (not a text
// file), or the window holds no text; the reason, when asked for, says which. On success the
// encoding, when asked for, is the one the file was read in.
bool LoadScriptFile(const std::wstring& path, wxWindow* window, ScriptEncoding* encoding = nullptr,
                    std::wstring* reason = nullptr);
// Saving writes a temporary file beside the target and renames it over the target only when every
// byte was written: a failed save answers false and leaves the old file. A text holding a character
// the encoding cannot store is refused before anything is written.
bool SaveScriptFile(wxWindow* window, const std::wstring& path,
                    ScriptEncoding encoding = ScriptEncoding::Utf8, std::wstring* reason = nullptr);

constexpr unsigned long long MaxScriptFileBytes = 64ull << 20;
