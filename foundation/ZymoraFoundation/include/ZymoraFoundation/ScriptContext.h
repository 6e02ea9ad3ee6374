// ScriptContext: what a parameter, element or geometry script reports about its own run.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/RunLease.h>

#include <memory>

namespace ZymCore
{
class AScriptContext;
}

namespace Zymora
{
namespace API
{

// The verdict stays in the core context after the run. Failed() stands: a later Succeed() does not
// lift it, as a run that failed is failed whatever the script declares after it. A context published
// for a run answers like an empty one once that run has ended.
class ScriptContext : public APIObject<std::shared_ptr<ZymCore::AScriptContext>>
{
public:
    ScriptContext();
    explicit ScriptContext(const std::shared_ptr<ZymCore::AScriptContext>& impl);
    ScriptContext(const std::shared_ptr<ZymCore::AScriptContext>& impl, const RunLease& lease);
    ScriptContext(const ScriptContext& other);
    ScriptContext& operator=(const ScriptContext& other);
    ~ScriptContext() override;

    void Succeed();
    void Failed();

private:
    ZymCore::AScriptContext* Live() const;

    RunLease m_Lease;
};

} // namespace API
} // namespace Zymora
