// AResourceTable: the layout of the one table a resource library exports (strings, icons, images, toolbars,
// menus).
#pragma once

#include <cstdint>

namespace ZymCore
{

// A resource library is data only: it exports one AResourceTable under the C name
// "ZymResourceTable" and nothing else. Every record's bytes lie inside the library.
enum class AResourceKind : std::uint32_t
{
    String = 1,  // UTF-8 text, no terminator
    Icon = 2,    // a PNG image of size x size pixels; one record per size
    Image = 3,   // a PNG image (a strip of `size` pixel cells, or a plain bitmap with size 0)
    Toolbar = 4, // the command ids of the buttons as native 32-bit integers, 0 for a separator
    Menu = 5,    // the command ids of a popup menu's items, laid out as a toolbar's
};

struct AResourceRecord
{
    AResourceKind kind;
    std::uint32_t id;
    std::uint32_t size;
    const void* data;
    std::uint32_t length;
};

struct AResourceTable
{
    // Tables of another layout are refused by the readers.
    static constexpr std::uint32_t CurrentVersion = 1;
    // No library holds more records than this; a larger count marks a damaged table.
    static constexpr std::uint32_t MaxRecords = 65536;

    std::uint32_t version;
    std::uint32_t count;
    const AResourceRecord* records;
};

} // namespace ZymCore

// The exported symbol of each resource library.
#define ZYM_RESOURCE_TABLE_SYMBOL "ZymResourceTable"
