// AuResource: reading records of a resource library's table.
#include <ZymUICore/AResourceTable.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuResource.h>

#include <ZymCoreStr/AStringUtil.h>

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>

#include <dlfcn.h>

#include <cstdlib>
#include <limits>

namespace ZymCore
{

namespace
{

// The table of the library, or null when it exports none or one of another layout.
const AResourceTable* TableOf(ASwitchRes::ResourceHandle library)
{
    // ASwitchRes::GetCurrent gives null while no library is selected. The check must come before
    // dlsym, since a null handle can mean RTLD_DEFAULT there and the lookup would then search the
    // whole process and could find some other module's table.
    if (!library)
        return nullptr;
    const auto* table = static_cast<const AResourceTable*>(::dlsym(library, ZYM_RESOURCE_TABLE_SYMBOL));
    // The version is tested before the other fields because their position and meaning hold only
    // for the matching layout. The limit on count keeps ForEach from walking far past the records
    // when the number is nonsense.
    if (!table || table->version != AResourceTable::CurrentVersion || !table->records ||
        table->count > AResourceTable::MaxRecords)
        return nullptr;
    return table;
}

// Scans the whole table and calls visit for each match in table order. There is no way to stop
// early, so visitors that want one record keep their own flag. A record with null data is passed
// over and so counts as absent, and an unusable table gives no calls at all.
template <class Visit>
void ForEach(ASwitchRes::ResourceHandle library, AResourceKind kind, unsigned int id, Visit visit)
{
    const AResourceTable* table = TableOf(library);
    if (!table)
        return;
    for (std::uint32_t i = 0; i < table->count; ++i)
    {
        const AResourceRecord& record = table->records[i];
        if (record.kind == kind && record.id == id && record.data)
            visit(record);
    }
}

wxImage DecodePng(const AResourceRecord& record)
{
    // PNG support is registered on first use. The test keeps later calls from adding the handler
    // again; wxImage takes ownership of the one that is added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // A record that is no PNG gives no image, without wx's error box.
    wxLogNull quiet;
    // The stream reads the record's bytes in place, so the library has to stay loaded during the
    // decoding. The finished image has its own pixels.
    wxMemoryInputStream stream(record.data, record.length);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG))
        return wxImage();
    return image;
}

// The command ids of a toolbar or menu record, 0 for a separator; `present` tells whether the record
// exists (an empty one does).
std::vector<int> CommandsOf(ASwitchRes::ResourceHandle library, AResourceKind kind, unsigned int id,
                            bool* present = nullptr)
{
    std::vector<int> commands;
    bool found = false;
    ForEach(library, kind, id,
            [&](const AResourceRecord& record)
            {
                // The first record in table order wins. Without this return the commands of a
                // second record with the same id would be appended to those of the first.
                if (found)
                    return;
                found = true;
                // The values are read straight from the table, so the data has to be aligned for
                // 32-bit integers and stored in the byte order of the machine.
                const auto* values = static_cast<const std::uint32_t*>(record.data);
                // The length is in bytes, and the division drops an incomplete value at the end:
                // 10 bytes give 2 commands.
                for (std::uint32_t i = 0; i < record.length / sizeof(std::uint32_t); ++i)
                    commands.push_back(static_cast<int>(values[i]));
            });
    if (present)
        *present = found;
    return commands;
}

} // namespace

// Turns the command numbers listed here into wx stock ids and returns any other number unchanged,
// 57605 for example. It can't be reversed, because 57607 and 57608 both become wxID_PRINT.
int AuResource::StockId(int command)
{
    switch (command)
    {
    case 57600:
        return wxID_NEW;
    case 57601:
        return wxID_OPEN;
    case 57602:
        return wxID_CLOSE;
    case 57603:
        return wxID_SAVE;
    case 57604:
        return wxID_SAVEAS;
    case 57606:
        return wxID_PRINT_SETUP;
    case 57607:
    case 57608:
        return wxID_PRINT;
    case 57609:
        return wxID_PREVIEW;
    case 57632:
        return wxID_CLEAR;
    case 57634:
        return wxID_COPY;
    case 57635:
        return wxID_CUT;
    case 57637:
        return wxID_PASTE;
    case 57643:
        return wxID_UNDO;
    case 57644:
        return wxID_REDO;
    case 57664:
        return wxID_ABOUT;
    case 57665:
        return wxID_EXIT;
    }
    return command;
}

// Overloads without a library read the one chosen by the ASwitchRes in force. With none in force
// the handle is null and the result is empty, not an error.
std::wstring AuResource::LoadString(unsigned int id)
{
    return LoadString(ASwitchRes::GetCurrent(), id);
}

std::wstring AuResource::LoadString(ASwitchRes::ResourceHandle library, unsigned int id)
{
    std::wstring text;
    bool found = false;
    ForEach(library, AResourceKind::String, id,
            [&](const AResourceRecord& record)
            {
                // The first record decides even when its text is empty, so a later duplicate is
                // never used. The caller gets an empty string both for a missing record and for an
                // empty one.
                if (found)
                    return;
                found = true;
                // The length goes to the string constructor, so the record needs no terminating
                // zero.
                text = AStringUtil::Utf82W(std::string(static_cast<const char*>(record.data), record.length));
            });
    return text;
}

wxBitmapBundle AuResource::LoadIcon(unsigned int id, int size)
{
    return LoadIcon(ASwitchRes::GetCurrent(), id, size);
}

// Picks the record whose nominal size is closest to the wanted one, decodes only that one and
// scales it if needed. If it does not decode, the result is an empty bundle and no other size is
// tried.
wxBitmapBundle AuResource::LoadIcon(ASwitchRes::ResourceHandle library, unsigned int id, int size)
{
    if (size <= 0)
        return wxBitmapBundle();
    const AResourceRecord* nearest = nullptr;
    long distance = std::numeric_limits<long>::max();
    ForEach(library, AResourceKind::Icon, id,
            [&](const AResourceRecord& record)
            {
                // The casts make the subtraction signed, so a record smaller than the wanted size
                // gives a small distance and not a wrapped one. The strict comparison below keeps
                // the earlier record on a tie: for size 24, records of 16 and 32 are both 8 away
                // and the first in the table is taken.
                const long d = std::labs(long(record.size) - long(size));
                if (d < distance)
                {
                    distance = d;
                    // The record is an element of the library's table and not a copy, so its
                    // address is still good after ForEach returns.
                    nearest = &record;
                }
            });
    if (!nearest)
        return wxBitmapBundle();
    wxImage image = DecodePng(*nearest);
    if (!image.IsOk())
        return wxBitmapBundle();
    // The real pixel size is checked, not the size stated in the record. An image that is not
    // square is stretched to fit.
    if (image.GetWidth() != size || image.GetHeight() != size)
        image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmapBundle::FromBitmap(wxBitmap(image));
}

wxImage AuResource::LoadImage(unsigned int id)
{
    return LoadImage(ASwitchRes::GetCurrent(), id);
}

wxImage AuResource::LoadImage(ASwitchRes::ResourceHandle library, unsigned int id)
{
    wxImage image;
    ForEach(library, AResourceKind::Image, id,
            [&](const AResourceRecord& record)
            {
                // Goes by the decoded result, unlike LoadString: a record that fails to decode is
                // passed over and the next one with the same id gets its chance.
                if (!image.IsOk())
                    image = DecodePng(record);
            });
    return image;
}

std::vector<int> AuResource::LoadToolbar(unsigned int id)
{
    return LoadToolbar(ASwitchRes::GetCurrent(), id);
}

std::vector<int> AuResource::LoadToolbar(ASwitchRes::ResourceHandle library, unsigned int id)
{
    // The numbers are returned as stored, with 0 for separators and without mapping to wx ids. A
    // missing toolbar and an empty one both give an empty list.
    return CommandsOf(library, AResourceKind::Toolbar, id);
}

std::unique_ptr<wxMenu> AuResource::LoadMenu(unsigned int id)
{
    return LoadMenu(ASwitchRes::GetCurrent(), id);
}

std::unique_ptr<wxMenu> AuResource::LoadMenu(ASwitchRes::ResourceHandle library, unsigned int id)
{
    bool found = false;
    const std::vector<int> commands = CommandsOf(library, AResourceKind::Menu, id, &found);
    // A missing menu gives null, while a record without commands gives an empty menu, which is why
    // the flag is needed beside the list.
    if (!found)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    for (int command : commands)
    {
        if (command == 0)
        {
            menu->AppendSeparator();
            continue;
        }
        // The menu record holds only command ids; the label is the string with the same id in the
        // same library, whatever library is current.
        const std::wstring text = LoadString(library, static_cast<unsigned int>(command));
        const int item = AuMenuIds::ToWx(command);
        // A command without a label or without a wx id is left out. With commands 5, 0, 9 and no
        // string for 9, the menu gets one item followed by a separator.
        if (!text.empty() && item != 0)
            menu->Append(item, wxString(text));
    }
    return menu;
}

} // namespace ZymCore
