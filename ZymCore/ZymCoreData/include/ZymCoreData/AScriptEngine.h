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

    // True when the script ran without error.
    virtual bool Execute(const std::shared_ptr<AScriptContext>& context) = 0;

    // A new engine of the service filed under the language name (case-sensitive); an empty
    // pointer after the assertion "Can't find script service!" when there is none.
    static std::shared_ptr<AScriptEngine> Create(const std::wstring& language);

    // Runs the context's content on a new engine of its language. False after the assertion
    // "Content is NULL!" (no content) or "Script Engine is NULL" (no engine), else Execute's result.
    // The run's outcome is decided here, once, for every caller: the context's m_bResult is the
    // script's verdict, but false whenever the run posted an error or a failed check (a log event of
    // level LOG_ERROR or above), whatever the script declared after it. A run the script declared
    // failed without posting a line is told in the line DeclaredFailedText (level LOG_CRITICAL), but
    // for a parameter script, whose false verdict vetoes a value. A caller keeps a run's results only
    // when Run answers true and m_bResult holds.
    static bool Run(const std::shared_ptr<AScriptContext>& context);

    static const wchar_t* const DeclaredFailedText;
};

} // namespace ZymCore
