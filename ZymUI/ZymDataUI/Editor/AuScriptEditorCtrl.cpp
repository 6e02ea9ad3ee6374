// The Lua script editor control and the script file helpers.
#include <ZymDataUI/AuScriptEditorCtrl.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileException.h>
#include <ZymCoreStr/AStringUtil.h>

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
    SetUpLua();
    return true;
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

} // namespace

bool LoadScriptFile(const std::wstring& path, wxWindow* window)
{
    auto* text = dynamic_cast<wxTextEntryBase*>(window);
    if (!text)
        return false;
    try
    {
        ZymCore::AFile file;
        if (!file.Open(path, ZymCore::AFile::modeRead))
            return false;
        const uint64_t length = file.GetLength();
        if (length > MaxScriptFileBytes)
        {
            LogScriptFailure(L"Script file too large: ", path);
            return false;
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        const unsigned read = bytes.empty() ? 0 : file.Read(&bytes[0], static_cast<unsigned>(bytes.size()));
        bytes.resize(read);
        file.Close();
        text->SetValue(wxString(ZymCore::AStringUtil::a2w(bytes)));
        return true;
    }
    catch (const std::exception&)
    {
        LogScriptFailure(L"Cannot read script file: ", path);
        return false;
    }
}

bool SaveScriptFile(wxWindow* window, const std::wstring& path)
{
    auto* text = dynamic_cast<wxTextEntryBase*>(window);
    if (!text)
        return false;
    const std::string bytes = ZymCore::AStringUtil::w2a(text->GetValue().ToStdWstring());
    ZymCore::AFile file;
    try
    {
        if (!file.Open(path, ZymCore::AFile::modeCreate | ZymCore::AFile::modeWrite))
        {
            LogScriptFailure(L"Cannot create script file: ", path);
            return false;
        }
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Close();
        return true;
    }
    catch (const std::exception&)
    {
        file.Abort();
        LogScriptFailure(L"Cannot write script file: ", path);
        return false;
    }
}
