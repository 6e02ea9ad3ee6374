// AScriptEngine: one engine of a script service, and the entry points every caller runs scripts by.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class AScriptContext;

class AScriptEngine
{
public:
    AScriptEngine() {}
    AScriptEngine(const AScriptEngine&) {}
    AScriptEngine& operator=(const AScriptEngine&) { return *this; }
    virtual ~AScriptEngine() {}

    // Runs the context's script. False when the engine could not run it to its end for a reason of its
    // own (the context's globals could not be set, an exception escaped); a script that failed (an
    // error, a limit, an operation's failure it did not test) sets the context's m_bRunFailed.
    virtual bool Execute(const std::shared_ptr<AScriptContext>& context) = 0;

    // A new engine of the service filed under the language name (case-sensitive); an empty
    // pointer after the assertion "Can't find script service!" when there is none.
    static std::shared_ptr<AScriptEngine> Create(const std::wstring& language);

    // Runs the context's content on a new engine of its language. False after the assertion
    // "Content is NULL!" (no content) or "Script Engine is NULL" (no engine), else Execute's result.
    // The run's outcome is decided here, once, for every caller, from the run's own signals: the run
    // starts succeeded (m_bResult true, m_bRunFailed false); the context's m_bResult is the script's verdict
    // (its last call), but false when Execute answered false or the run failed by itself (m_bRunFailed).
    // Lines the run posted decide nothing: a line about an earlier run, a note, or the failure of an
    // operation the script tested and handled. A run the script declared failed without failing by itself is
    // told in the line DeclaredFailedText (level LOG_CRITICAL), but for a parameter script, whose false
    // verdict vetoes a value. A caller keeps a run's results only when Run answers true and m_bResult holds.
    static bool Run(const std::shared_ptr<AScriptContext>& context);

    static const wchar_t* const DeclaredFailedText;
};

} // namespace ZymCore
