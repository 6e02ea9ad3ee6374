// ScriptCallSite: the script line that calls the API while a run lasts, named in the API's failure
// messages.
#pragma once

#include <functional>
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
class ScriptCallSite
{
public:
    // "<chunk>:<line>:" of the script line running now, or empty when none runs.
    typedef std::function<std::string()> Locate;

    explicit ScriptCallSite(Locate locate);
    ~ScriptCallSite();
    ScriptCallSite(const ScriptCallSite&) = delete;
    ScriptCallSite& operator=(const ScriptCallSite&) = delete;

    // Posts the message of a failed check: a level-3 event, or a trace line for a run's later
    // failures; the source file and line are the assertion routine's.
    static void Report(const std::string& message, const char* source, int line);

private:
    Locate m_Locate;
    bool m_Failed;
    ScriptCallSite* m_pOuter;
};

} // namespace API
} // namespace Zymora
