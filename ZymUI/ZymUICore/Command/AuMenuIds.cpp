// AuMenuIds: command numbers to wx ids and back.
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuResource.h>

namespace ZymCore
{

// Stock ids win, then commands from FirstMoved to LastMoved shift to a block at MovedBase, and the
// other valid ones keep their number.
static_assert(AuMenuIds::MovedBase + (AuMenuIds::LastMoved - AuMenuIds::FirstMoved) < AuMenuIds::Limit,
              "the moved ids lie below wx's limit");

int AuMenuIds::ToWx(int command)
{
    const int stock = AuResource::StockId(command);
    if (stock != command)
        return stock;
    if (command >= FirstMoved && command <= LastMoved)
        return MovedBase + (command - FirstMoved);
    // A command already inside the moved block gets 0, because ToCommand would turn it into
    // another command.
    if (command <= 0 || command >= Limit || IsMoved(command))
        return 0;
    return command;
}

int AuMenuIds::ToCommand(int id)
{
    return IsMoved(id) ? FirstMoved + (id - MovedBase) : id;
}

bool AuMenuIds::IsMoved(int id)
{
    return id >= MovedBase && id <= MovedBase + (LastMoved - FirstMoved);
}

} // namespace ZymCore
