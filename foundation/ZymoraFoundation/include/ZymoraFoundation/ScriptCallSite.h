// ScriptCallSite: the script line that calls the API while a run lasts, named in the API's failure
// messages.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Zymora
{
namespace API
{

// For the length of one script run on this thread (runs nest; the innermost one answers), a failed
// check of an API call is posted with the script line that made the call, "script:3: Size should be
// greater than 0". A run's failed checks after its first follow from it (the neutral result that the
// script goes on with) and are posted as trace lines, so that the run's failure is one error line.
// Outside runs a failed check is posted as it stands.
// A check made below the API while a line of the run's script runs (a kernel operation's, through the
// assertion routine) is one of the run's failed checks too, posted as "script:3: MakeLoft: Not Edge or
// Wire!" with the name of the operation the script called.
class ScriptCallSite
{
public:
    // "<chunk>:<line>:" of the script line running now, or empty when none runs.
    typedef std::function<std::string()> Locate;
    // The name of the API operation the script is calling now ("MakeLoft"), or empty when none.
    typedef std::function<std::string()> Name;

    explicit ScriptCallSite(Locate locate, Name operation = Name());
    ~ScriptCallSite();
    ScriptCallSite(const ScriptCallSite&) = delete;
    ScriptCallSite& operator=(const ScriptCallSite&) = delete;

    // Posts the message of a failed check: a level-3 event, or a trace line for a run's later
    // failures; the source file and line are the assertion routine's.
    static void Report(const std::string& message, const char* source, int line);

private:
    // Takes what the layers below assert while the run lasts.
    static void ReportBelow(const std::string& message, void* site);

    Locate m_Locate;
    Name m_Operation;
    bool m_Failed;
    ScriptCallSite* m_pOuter;
    struct Below;
    std::unique_ptr<Below> m_pBelow;
};

} // namespace API
} // namespace Zymora
