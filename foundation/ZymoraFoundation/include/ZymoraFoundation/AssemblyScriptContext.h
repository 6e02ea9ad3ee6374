// AssemblyScriptContext: what an assembly script sees of its run: its verdict and the assembly's
// instances and elements.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/RunLease.h>

#include <memory>

namespace ZymCore
{
class AAssemblyScriptContext;
}

namespace Zymora
{
namespace API
{

// Not a ScriptContext: the two wrap different core classes. A wrapper whose run or document has ended
// (a script kept it in a global) answers as an empty one: the nil-object message and the neutral
// result. The instances and elements it finds hold its run's lease: they answer as empty ones too once
// that run has ended. As with ScriptContext, Failed() stands: a later Succeed() does not lift it.
class AssemblyScriptContext : public APIObject<std::shared_ptr<ZymCore::AAssemblyScriptContext>>
{
public:
    AssemblyScriptContext();
    explicit AssemblyScriptContext(const std::shared_ptr<ZymCore::AAssemblyScriptContext>& impl);
    AssemblyScriptContext(const std::shared_ptr<ZymCore::AAssemblyScriptContext>& impl,
                          const RunLease& lease);
    AssemblyScriptContext(const AssemblyScriptContext& other);
    AssemblyScriptContext& operator=(const AssemblyScriptContext& other);
    ~AssemblyScriptContext() override;

    void Succeed();
    void Failed();
    // The first instance of the assembly with exactly this name; empty, silently, when none has it.
    InstanceElement FindInstance(const char* name) const;
    // The element of the id in the assembly's document; empty, silently, when there is none.
    Element FindElement(long id) const;

private:
    RunLease m_Lease;
};

} // namespace API
} // namespace Zymora
