// AuMenuImages: the menu image collection: command ids with the pictures their menu items show.
#pragma once

#include <wx/bmpbndl.h>

#include <map>

class wxString;

class wxMenu;
class wxMenuItem;

namespace ZymCore
{

// Filled from toolbars of a resource library: the toolbar lists the command ids, an image strip of
// 16 pixel cells holds their pictures in the same order (separators take no cell). Commands are
// matched under wx's own ids where the classic ids of the File and Edit menus have one. UI thread only.
class AuMenuImages
{
public:
    static AuMenuImages& Instance();

    // Adds the commands of toolbar `toolbarId` of the library with the cells of image `imageId` (or of
    // `hiColorImageId` when that is not 0 and the library has it). False when the toolbar or the strip
    // is missing or the strip has fewer cells than the toolbar has commands (nothing is added then).
    bool AddToolBarForImageCollection(void* library, unsigned int toolbarId, unsigned int imageId,
                                      unsigned int hiColorImageId);
    // The picture of a command; an empty bundle when it has none.
    wxBitmapBundle GetImage(int commandId) const;
    // Appends a plain item with the picture of its command (GTK takes an item's picture only when the
    // item is appended, so the picture is set first). The item's id is AuMenuIds::ToWx of the command;
    // a command wx cannot take is asserted and left out (null).
    wxMenuItem* Append(wxMenu& menu, int id, const wxString& text) const;
    void Clear();

private:
    std::map<int, wxBitmapBundle> m_Images;
};

} // namespace ZymCore
