// The Lua script editor control and the script file helpers.
#include <ZymDataUI/AuScriptEditorCtrl.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AWriteFailure.h>

#include <cerrno>
#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileException.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymUICore/AuScrollBars.h>

#include <wx/textentry.h>

#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(AuScriptEditorCtrl, wxStyledTextCtrl);

AuScriptEditorCtrl::AuScriptEditorCtrl() {}

AuScriptEditorCtrl::AuScriptEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool AuScriptEditorCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style)
{
    if (!wxStyledTextCtrl::Create(parent, id, pos, size, style))
        return false;
    // A line wider than the pane shows a scroll bar at once, not only under the pointer.
    ZymCore::AuScrollBars::KeepInSight(*this);
    SetUseHorizontalScrollBar(true);
    SetScrollWidthTracking(true);
    ResetScrollWidth();
    Bind(wxEVT_SIZE, &AuScriptEditorCtrl::OnSize, this);
    Bind(wxEVT_STC_MODIFIED, &AuScriptEditorCtrl::OnModified, this);
    SetUpLua();
    return true;
}

void AuScriptEditorCtrl::ResetScrollWidth()
{
    SetScrollWidth(1);
    m_FittedPage = 0;
    FitScrollWidth();
}

void AuScriptEditorCtrl::FitScrollWidth()
{
    // A range shorter than the page makes the toolkit shade the edge as if more text followed, and
    // one longer than every line scrolls to nothing.
    int page = GetClientSize().GetWidth() - GetMarginLeft() - GetMarginRight();
    for (int margin = 0; margin < 5; ++margin)
        page -= GetMarginWidth(margin);
    if (page <= 0 || page == m_FittedPage)
        return;
    // Only the width of the text area counts: the bar coming and going changes its height alone,
    // so that showing it cannot fit the width again.
    const int width = GetScrollWidth();
    // Still the last page's width, no line having widened it: the new page, from which the drawn
    // lines widen it again. Widened by a line: it stays unless the page outgrew it.
    if (width < page || width == m_FittedPage)
        SetScrollWidth(page);
    m_FittedPage = page;
}

void AuScriptEditorCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    FitScrollWidth();
}

void AuScriptEditorCtrl::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    // Text inserted into an empty editor, or all text gone: the whole text was replaced (SetText,
    // SetValue, a file loaded). The control would keep the sideways scroll of the text before, cutting
    // off the start of every line. Done at once, so that a caret the insertion moves stays in sight.
    // The scroll width is left to the drawn lines: reset here, inside the change, the scroll bar kept
    // the text area's range after a wider line was drawn.
    const int type = event.GetModificationType();
    const bool whole = (type & wxSTC_MOD_INSERTTEXT)
                           ? event.GetPosition() == 0 && event.GetLength() == GetLength()
                           : (type & wxSTC_MOD_DELETETEXT) && GetLength() == 0;
    if (whole)
        SetXOffset(0);
}

void AuScriptEditorCtrl::SetUpLua()
{
    SetLexer(wxSTC_LEX_LUA);
    const wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    StyleClearAll();
    SetKeyWords(0, "and break do else elseif end false for function goto if in local nil not or repeat "
                   "return then true until while");
    StyleSetForeground(wxSTC_LUA_WORD, wxColour(0, 0, 160));
    StyleSetBold(wxSTC_LUA_WORD, true);
    StyleSetForeground(wxSTC_LUA_COMMENT, wxColour(0, 128, 0));
    StyleSetForeground(wxSTC_LUA_COMMENTLINE, wxColour(0, 128, 0));
    StyleSetForeground(wxSTC_LUA_STRING, wxColour(160, 32, 32));
    StyleSetForeground(wxSTC_LUA_NUMBER, wxColour(0, 128, 128));
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    SetMarginWidth(0, TextWidth(wxSTC_STYLE_LINENUMBER, "_9999"));
    SetTabWidth(4);
}

namespace
{

void LogScriptFailure(const std::wstring& what, const std::wstring& path)
{
    ZymCore::TSingleton<ZymCore::ALog>::Instance();
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, what + path).Raise();
}

void SetReason(std::wstring* reason, const wchar_t* text)
{
    if (reason)
        *reason = text;
}

// The characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
const wchar_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF, no cut sequence.
bool IsValidUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end)
    {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int trail = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            trail = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            trail = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            trail = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (end - p < trail || *p < low || *p > high)
            return false;
        for (int i = 1; i < trail; ++i)
        {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += trail;
    }
    return true;
}

std::wstring FromWindows1252(const std::string& bytes)
{
    std::wstring text(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : wchar_t(byte);
    }
    return text;
}

// False when a character has no byte in the code page.
bool ToWindows1252(const std::wstring& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.size());
    for (const wchar_t c : text)
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32 && found < 0; ++i)
        {
            if (kWindows1252High[i] == c)
                found = i;
        }
        if (found < 0)
            return false;
        bytes.push_back(static_cast<char>(0x80 + found));
    }
    return true;
}

} // namespace

bool LoadScriptFile(const std::wstring& path, wxWindow* window, ScriptEncoding* encoding,
                    std::wstring* reason)
{
    auto* text = dynamic_cast<wxTextEntryBase*>(window);
    if (!text)
    {
        SetReason(reason, L"no text window");
        return false;
    }
    try
    {
        ZymCore::AFile file;
        if (!file.Open(path, ZymCore::AFile::modeRead))
        {
            SetReason(reason, L"the file cannot be read");
            return false;
        }
        const uint64_t length = file.GetLength();
        if (length > MaxScriptFileBytes)
        {
            LogScriptFailure(L"Script file too large: ", path);
            SetReason(reason, L"the file is too large");
            return false;
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        const unsigned read = bytes.empty() ? 0 : file.Read(&bytes[0], static_cast<unsigned>(bytes.size()));
        bytes.resize(read);
        file.Close();
        // The editor's text ends at a NUL, and a save would write the cut text back.
        if (bytes.find('\0') != std::string::npos)
        {
            LogScriptFailure(L"Script file is not a text file: ", path);
            SetReason(reason, L"not a text file");
            return false;
        }
        const bool utf8 = IsValidUtf8(bytes);
        text->SetValue(wxString(utf8 ? ZymCore::AStringUtil::Utf82W(bytes) : FromWindows1252(bytes)));
        if (encoding)
            *encoding = utf8 ? ScriptEncoding::Utf8 : ScriptEncoding::Windows1252;
        return true;
    }
    catch (const std::exception&)
    {
        LogScriptFailure(L"Cannot read script file: ", path);
        SetReason(reason, L"the file cannot be read");
        return false;
    }
}

bool SaveScriptFile(wxWindow* window, const std::wstring& path, ScriptEncoding encoding, std::wstring* reason)
{
    auto* text = dynamic_cast<wxTextEntryBase*>(window);
    if (!text)
    {
        SetReason(reason, L"no text window");
        return false;
    }
    const std::wstring value = text->GetValue().ToStdWstring();
    std::string bytes;
    if (encoding == ScriptEncoding::Utf8)
        bytes = ZymCore::AStringUtil::W2Utf8(value);
    else if (!ToWindows1252(value, bytes))
    {
        const wchar_t* const why =
            L"the script holds characters that its file's encoding, Windows-1252, cannot store";
        ZymCore::TSingleton<ZymCore::ALog>::Instance();
        ZymCore::AWriteFailure::Report(L"script", path, why);
        SetReason(reason, why);
        return false;
    }
    ZymCore::AFile file;
    std::wstring why;
    try
    {
        if (file.Open(path, ZymCore::AFile::modeCreate | ZymCore::AFile::modeWrite))
        {
            if (!bytes.empty())
                file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
            file.Close();
            return true;
        }
        why = ZymCore::AWriteFailure::SystemReason(errno);
    }
    catch (const std::exception& error)
    {
        file.Abort();
        why = ZymCore::AWriteFailure::ReasonOf(error);
    }
    ZymCore::TSingleton<ZymCore::ALog>::Instance();
    ZymCore::AWriteFailure::Report(L"script", path, why);
    if (reason)
        *reason = why;
    return false;
}
