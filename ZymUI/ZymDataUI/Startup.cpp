// The document UI's start-up: its commands are filed, in order, while the library loads.
#include <ZymDataUI/ARegisterCommands.h>

namespace ZymCore
{

namespace
{

// Runs before the start-up code of every library that links this one. Commands of their own
// (the New Procedural Element command) are filed here first, then the view commands.
struct Startup
{
    Startup() { static ARegisterCommands s_Commands; }
};

const Startup s_Startup;

} // namespace

} // namespace ZymCore
