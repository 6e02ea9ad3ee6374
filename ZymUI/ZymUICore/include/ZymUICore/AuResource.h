// AuResource: strings, icons, images, toolbars and popup menus read from a resource library's table.
#pragma once

#include <ZymUICore/ASwitchRes.h>

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include <memory>
#include <string>
#include <vector>

class wxMenu;

namespace ZymCore
{

// Each lookup reads the library of the handle, or the current one of ASwitchRes; a missing library,
// a library without a readable table or an unknown id gives the empty result.
class AuResource
{
public:
    AuResource() = delete;

    static std::wstring LoadString(unsigned int id);
    static std::wstring LoadString(ASwitchRes::ResourceHandle library, unsigned int id);
    // The icon at size x size pixels: the record of that size, else the nearest one scaled.
    static wxBitmapBundle LoadIcon(unsigned int id, int size);
    static wxBitmapBundle LoadIcon(ASwitchRes::ResourceHandle library, unsigned int id, int size);
    // A bitmap or image strip.
    static wxImage LoadImage(unsigned int id);
    static wxImage LoadImage(ASwitchRes::ResourceHandle library, unsigned int id);
    // The command ids of a toolbar's buttons, 0 for a separator.
    static std::vector<int> LoadToolbar(unsigned int id);
    static std::vector<int> LoadToolbar(ASwitchRes::ResourceHandle library, unsigned int id);
    // A popup menu: an item per command id, its text the library's string of that id, a separator
    // for 0; a command without a string is left out. Each item carries AuMenuIds::ToWx of its command
    // (a command wx cannot take is left out). Null when the library has no such menu.
    static std::unique_ptr<wxMenu> LoadMenu(unsigned int id);
    // wx's stock id of one of the framework's standard command numbers (File: 57600-57609, Edit:
    // Clear 57632, Copy 57634, Cut 57635, Paste 57637, Undo 57643, Redo 57644; About 57664, Exit
    // 57665); any other number as it is.
    static int StockId(int command);
    static std::unique_ptr<wxMenu> LoadMenu(ASwitchRes::ResourceHandle library, unsigned int id);
};

} // namespace ZymCore
