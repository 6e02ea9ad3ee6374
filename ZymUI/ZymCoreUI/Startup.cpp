// Start-up registration of the shell library: its panel commands, filed when the library loads.
#include <ZymCoreUI/ShowPanelCommand.h>

namespace
{

struct ShellStartup
{
    ShellStartup() { ZymCore::RegisterShowPanelCommands(); }
};

const ShellStartup s_Startup;

} // namespace
