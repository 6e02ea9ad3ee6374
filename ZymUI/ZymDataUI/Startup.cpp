// The document UI's start-up: its commands are filed, in order, while the library loads.
#include <ZymDataUI/ARegisterCommands.h>

namespace ZymCore
{

namespace
{

// Runs before the start-up code of every library that links this one, in the order written: a
// command of this library that must own its name before the view commands is filed above them.
struct Startup
{
    Startup() { static ARegisterCommands s_Commands; }
};

const Startup s_Startup;

} // namespace

} // namespace ZymCore
