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
    // The context's m_bResult is left for the caller to read.
    static bool Run(const std::shared_ptr<AScriptContext>& context);
};

} // namespace ZymCore
