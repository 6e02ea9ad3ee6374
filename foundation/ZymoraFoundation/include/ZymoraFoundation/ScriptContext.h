// ScriptContext: what a parameter, element or geometry script reports about its own run.
#pragma once

#include <ZymoraFoundation/APIObject.h>

#include <memory>

namespace ZymCore
{
class AScriptContext;
}

namespace Zymora
{
namespace API
{

// The verdict stays in the core context after the run; the last call wins.
class ScriptContext : public APIObject<std::shared_ptr<ZymCore::AScriptContext>>
{
public:
    ScriptContext();
    explicit ScriptContext(const std::shared_ptr<ZymCore::AScriptContext>& impl);
    ScriptContext(const ScriptContext& other);
    ScriptContext& operator=(const ScriptContext& other);
    ~ScriptContext() override;

    void Succeed();
    void Failed();
};

} // namespace API
} // namespace Zymora
