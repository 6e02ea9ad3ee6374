// AScriptContext: what one script run sees, and where the script gives its verdict.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class AScriptContent;

// One subclass per kind of run; an engine chooses by GetType which objects the script sees.
// Copies share the content.
class AScriptContext
{
public:
    enum ContextType
    {
        PARAMETER_CONTEXT = 0,
        ELEMENT_CONTEXT = 1,
        GEOMETRY_CONTEXT = 2,
        ASSEMBLY_CONTEXT = 4
    };

    AScriptContext();
    AScriptContext(const AScriptContext& other);
    AScriptContext& operator=(const AScriptContext& other);
    virtual ~AScriptContext();

    virtual ContextType GetType() const = 0;

    // The script's own verdict, its last call through the scripting interface; after AScriptEngine::Run,
    // the run's outcome (false too when the run failed by itself: m_bRunFailed), which every caller reads.
    bool m_bResult;
    // Set by the engine when the run failed whatever the script declared: a script error, a limit, a
    // failed operation the script did not test. Reset by AScriptEngine::Run before each run.
    bool m_bRunFailed;
    // Set by the engine with m_bRunFailed when a failure the script did not handle failed the run: that
    // failure's line as the log holds it, which an earlier failure the script handled does not hide.
    // Empty for a script error or a limit, whose own line tells, and after a run that did not fail.
    std::wstring m_RunFailure;
    int m_Tag;
    std::shared_ptr<AScriptContent> m_pContent;
};

} // namespace ZymCore
