// AuMenuImages: cutting toolbar strips into the pictures of menu commands.
#include <ZymCoreUI/AuMenuImages.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuResource.h>

#include <wx/bitmap.h>
#include <wx/menu.h>

#include <vector>

namespace ZymCore
{

namespace
{

// Cuts a horizontal strip of 16-pixel square pictures into one bitmap per toolbar command and puts
// them on menu items. A strip must be added before the menus that use it, because an item looks up
// its picture once, when appended. Storing and lookup both pass the command through StockId, so
// the keys agree.
constexpr int kCell = 16;

} // namespace

AuMenuImages& AuMenuImages::Instance()
{
    static AuMenuImages s_Images;
    return s_Images;
}

bool AuMenuImages::AddToolBarForImageCollection(void* library, unsigned int toolbarId, unsigned int imageId,
                                                unsigned int hiColorImageId)
{
    const std::vector<int> commands = AuResource::LoadToolbar(library, toolbarId);
    wxImage strip;
    if (hiColorImageId != 0)
        strip = AuResource::LoadImage(library, hiColorImageId);
    if (!strip.IsOk())
        strip = AuResource::LoadImage(library, imageId);
    if (commands.empty() || !strip.IsOk() || strip.GetHeight() < kCell)
        return false;
    // Zeros in the command list take no cell: commands {5, 0, 7} need two cells, so a strip at
    // least 32 pixels wide. Checking before the first cut leaves m_Images untouched on failure.
    int cells = 0;
    for (int command : commands)
        if (command != 0)
            ++cells;
    if (strip.GetWidth() / kCell < cells)
        return false;
    int cell = 0;
    for (int command : commands)
    {
        if (command == 0)
            continue;
        m_Images[AuResource::StockId(command)] =
            wxBitmapBundle(wxBitmap(strip.GetSubImage(wxRect(cell * kCell, 0, kCell, kCell))));
        ++cell;
    }
    return true;
}

wxBitmapBundle AuMenuImages::GetImage(int commandId) const
{
    const auto found = m_Images.find(AuResource::StockId(commandId));
    return found == m_Images.end() ? wxBitmapBundle() : found->second;
}

wxMenuItem* AuMenuImages::Append(wxMenu& menu, int id, const wxString& text) const
{
    const int menuId = AuMenuIds::ToWx(id);
    if (!AcAssert::Assert(menuId != 0, "Command number out of the menu ids' range", __FILE__, __LINE__))
        return nullptr;
    // The item carries the wx id, but its picture is found by the original command number.
    wxMenuItem* item = new wxMenuItem(&menu, menuId, text);
    const wxBitmapBundle image = GetImage(id);
    if (image.IsOk())
        item->SetBitmap(image);
    return menu.Append(item);
}

void AuMenuImages::Clear()
{
    m_Images.clear();
}

} // namespace ZymCore
