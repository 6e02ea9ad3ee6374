// AuMenuIds: the one mapping between the program's command numbers and the ids handed to wx.
#pragma once

namespace ZymCore
{

// wx takes menu item ids below 0x7FFF only (ids are 16 bits wide on some platforms), while the
// classic command numbers reach 57665. Every menu item, drop-down item and tool the program gives wx
// takes ToWx of its command, and every id that comes back from wx goes through ToCommand before it
// is routed: the framework's standard numbers (File, Edit, About, Exit) take wx's stock ids, which
// wx's doc manager and the panes answer as they are; the numbers from FirstMoved up to LastMoved
// (the program's own commands past the limit, such as the Export items) travel under the ids from
// MovedBase; any other number below the limit stays as it is.
class AuMenuIds
{
public:
    AuMenuIds() = delete;

    // Ids of wx menus lie below this.
    static constexpr int Limit = 0x7FFF;
    static constexpr int FirstMoved = 0x7FFF;
    static constexpr int LastMoved = 0x80FE;
    static constexpr int MovedBase = 0x7E00;

    // The id wx gets for the command: a stock id, a moved id or the number itself; 0 for a number
    // wx cannot take (0 or less, past LastMoved and no standard number, or one of the moved ids
    // themselves, which would be taken for another command on the way back).
    static int ToWx(int command);
    // The command of an id wx sent: the moved ids give their command back, any other id is the
    // command itself (stock ids stay wx's).
    static int ToCommand(int id);
    // Whether the id is one of the moved ids, whose command differs from it.
    static bool IsMoved(int id);
};

} // namespace ZymCore
