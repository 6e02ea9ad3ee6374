// Start-up of the service library: the process-wide locale.
#include <clocale>
#include <locale>
#include <stdexcept>

namespace ZymCore
{
namespace
{

// Numbers and text meant for a person follow the user's locale. A user locale that is not
// installed makes std::locale("") throw; the process then runs in C.UTF-8, or "C" as a last resort.
// Files never depend on this: every library reads and writes file numbers in the classic locale.
struct ProcessLocale
{
    ProcessLocale()
    {
        for (const char* name : {"", "C.UTF-8"})
        {
            try
            {
                std::locale::global(std::locale(name));
                return;
            }
            catch (const std::runtime_error&)
            {
            }
        }
        std::locale::global(std::locale::classic());
    }
};

const ProcessLocale s_ProcessLocale;

} // namespace
} // namespace ZymCore
