// Start-up of the service library: the process-wide locale.
#include <clocale>
#include <locale>
#include <stdexcept>

namespace ZymCore
{
namespace
{

// Text and character classes follow the user's locale. A user locale that is not installed makes
// std::locale("") throw; the process then runs in C.UTF-8, or "C" as a last resort. Numbers keep the
// classic rules for the whole process, in the C library (LC_NUMERIC "C": printf, strtod, and the
// script runtime and exchange writers built on them) as in the standard library's global locale, so
// no writer of a file or script output ever puts a decimal comma.
struct ProcessLocale
{
    ProcessLocale()
    {
        std::locale user = std::locale::classic();
        for (const char* name : {"", "C.UTF-8"})
        {
            try
            {
                user = std::locale(name);
                break;
            }
            catch (const std::runtime_error&)
            {
            }
        }
        std::locale::global(std::locale(user, std::locale::classic(), std::locale::numeric));
        // The C library's categories are set apart from the global locale, whose combined name the C
        // library need not accept.
        if (!std::setlocale(LC_ALL, "") && !std::setlocale(LC_ALL, "C.UTF-8"))
            std::setlocale(LC_ALL, "C");
        std::setlocale(LC_NUMERIC, "C");
    }
};

const ProcessLocale s_ProcessLocale;

} // namespace
} // namespace ZymCore
