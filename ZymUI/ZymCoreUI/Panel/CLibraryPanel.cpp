// CLibraryPanel: scanning the library folder into tool pages and placing a clicked tool's file.
#include <ZymCoreUI/CLibraryPanel.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuView.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace ZymCore;
namespace fs = std::filesystem;

namespace
{

// The bytes of a name as text: printable ASCII as it is, every other byte (and '\\') as \\xHH.
std::wstring EscapedBytes(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::wstring text;
    for (unsigned char c : bytes)
    {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            text += static_cast<wchar_t>(c);
        else
        {
            text += L"\\x";
            text += static_cast<wchar_t>(digits[c >> 4]);
            text += static_cast<wchar_t>(digits[c & 15]);
        }
    }
    return text;
}

// The names of the entries of a folder that are folders (or regular files), in code-point order;
// entries that cannot be read are left out. A name that is not UTF-8 (from an archive made under
// another code page) is left out with a log line naming its bytes: no wide name leads back to it.
std::vector<std::wstring> SortedNames(const fs::path& folder, bool directories)
{
    std::vector<std::wstring> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
    {
        std::error_code kindError;
        const bool wanted = directories ? it->is_directory(kindError) : it->is_regular_file(kindError);
        if (!wanted || kindError)
            continue;
        const std::string bytes = it->path().filename().native();
        const std::wstring name = AStringUtil::Utf82W(bytes);
        if (AStringUtil::W2Utf8(name) != bytes)
        {
            ALogEvent(LOG_ERROR, L"Library entry not listed, its name is not UTF-8: \"" +
                                     EscapedBytes(bytes) + L"\" in \"" +
                                     AStringUtil::Utf82W(folder.native()) + L"\"")
                .Raise();
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The path in double quotes, each '"' and '&' inside preceded by '&'.
std::wstring QuotedPath(const std::wstring& path)
{
    std::wstring quoted = L"\"";
    for (wchar_t c : path)
    {
        if (c == L'"' || c == L'&')
            quoted += L'&';
        quoted += c;
    }
    return quoted + L"\"";
}

// The 16 × 16 bitmap of the file, or an invalid bitmap when there is none of that size.
wxBitmap ItemIcon(const fs::path& bitmapFile)
{
    std::error_code error;
    if (!fs::is_regular_file(bitmapFile, error) || error)
        return wxBitmap();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString(bitmapFile.wstring()), wxBITMAP_TYPE_BMP) || image.GetWidth() != 16 ||
        image.GetHeight() != 16)
        return wxBitmap();
    return wxBitmap(image);
}

} // namespace

CLibraryPanel::CLibraryPanel()
{
    m_PanelFlag = AUISettings::LibraryPanel;
}

CLibraryPanel::~CLibraryPanel()
{
    m_Items.clear();
    m_strRoot.clear();
}

bool CLibraryPanel::Create(wxWindow* parent, wxWindowID id)
{
    if (!CMFCToolBoxEx::Create(parent, id))
        return false;
    m_hResources = ASwitchRes::GetCurrent();
    // The click command goes to the frame even while the pane floats in a frame of its own.
    SetOwner(parent);
    Bind(wxEVT_KEY_DOWN, &CLibraryPanel::OnKeyDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CLibraryPanel::OnContextMenu, this);
    if (!(AUISettings::Instance().GetPanels() & AUISettings::LibraryPanel))
        return true;
    AuProductType* product = AuProductManager::Instance().GetCurrentProduct();
    LoadLibraryFolder(product ? product->GetLibraryPath() : std::wstring());
    return true;
}

void CLibraryPanel::LoadLibraryFolder(const std::wstring& root)
{
    m_strRoot = root;
    std::error_code error;
    const fs::path rootPath(root);
    if (root.empty() || !fs::exists(rootPath, error) || error)
    {
        ALogEvent(LOG_ERROR, L"Library Folder doesn't exist!").Raise();
        return;
    }
    // The strips come from the library that was current when the pane was made, also on F5.
    const ASwitchRes resources(m_hResources ? m_hResources : ASwitchRes::GetCurrent());
    wxImage strip = AuResource::LoadImage(ID_TOOL_STRIP);
    wxBitmap defaultIcon(16, 16);
    if (strip.IsOk() && strip.GetWidth() >= 16 && strip.GetHeight() >= 16)
        defaultIcon = wxBitmap(strip.GetSubImage(wxRect(0, 0, 16, 16)));

    for (const std::wstring& folder : SortedNames(rootPath, true))
    {
        const fs::path folderPath = rootPath / folder;
        ALog::Instance().Output(QuotedPath(folderPath.wstring()));
        if (!AddToolsPage(folder.c_str(), ID_TOOL_STRIP, 16, std::vector<std::wstring>{L"Select"}))
            continue;
        const int pageIndex = GetPageCount() - 1;
        CMFCToolBoxPage* page = GetPage(pageIndex);
        page->DeleteAllButons();
        for (const std::wstring& file : SortedNames(folderPath, false))
        {
            const fs::path filePath = folderPath / file;
            const std::wstring extension = filePath.extension().wstring();
            int kind = 0;
            if (extension == L".zsmm")
                kind = PackedModel;
            else if (extension == L".zsam")
                kind = PackedAssembly;
            if (kind == 0)
                continue;
            if (page->GetButtonCount() >= MaxButtonsPerPage)
            {
                ALogEvent(LOG_ERROR, L"Library page " + QuotedPath(folderPath.wstring()) +
                                         L" holds more than 1000 models; the rest are not listed.")
                    .Raise();
                break;
            }
            fs::path bitmapFile = filePath;
            bitmapFile.replace_extension(L".bmp");
            wxBitmap icon = ItemIcon(bitmapFile);
            const std::wstring label = filePath.stem().wstring();
            if (page->AddButton(label.c_str(), icon.IsOk() ? icon : defaultIcon) < 0)
                continue;
            // An existing key keeps its first kind.
            m_Items.emplace(pageIndex * 1000 + page->GetButtonCount() - 1, kind);
        }
    }
    AdjustLayout();
}

void CLibraryPanel::Rescan()
{
    RemoveAllToolsPages();
    m_Items.clear();
    LoadLibraryFolder(m_strRoot);
}

void CLibraryPanel::OnSelLibraryItem()
{
    int pageIndex = -1;
    const int button = GetLastClickedTool(pageIndex);
    AuView* view = GetCurrentView();
    if (!AcAssert::Assert(view != nullptr, "View is NULL", __FILE__, __LINE__))
        return;
    CMFCToolBoxPage* page = GetPage(pageIndex);
    CMFCToolBoxButton* tool = page ? page->GetButton(button) : nullptr;
    const auto found = m_Items.find(pageIndex * 1000 + button);
    if (!tool || found == m_Items.end())
    {
        AuPromptService::Message(L"Unknown Item!", L"", AuPromptService::Ok);
        return;
    }
    wxBusyCursor wait;
    const std::wstring extension = found->second == PackedModel ? L".zsmm" : L".zsam";
    const std::wstring path =
        m_strRoot + page->GetLabel().ToStdWstring() + L"/" + tool->GetLabel() + extension;
    if (AuProductType* product = AuProductManager::Instance().GetCurrentProduct())
        product->LoadModelByEditor(view->GetView(), path);
}

void CLibraryPanel::OnActiveNewView()
{
    Enable(GetCurrentView() != nullptr);
}

void CLibraryPanel::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F5)
        Rescan();
    event.Skip();
}

void CLibraryPanel::OnContextMenu(wxContextMenuEvent&) {}
