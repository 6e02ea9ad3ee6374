// AScriptService: a named script language that makes engines.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

// Abstract factory for script engines: a derived class makes the engine, while this base only
// stores the service's name.
class AScriptEngine;

class AScriptService
{
public:
    AScriptService() {}
    AScriptService(const AScriptService& other) = default;
    AScriptService& operator=(const AScriptService& other) = default;
    virtual ~AScriptService() {}

    // An empty result makes AScriptEngine::Run assert and answer false.
    virtual std::shared_ptr<AScriptEngine> CreateEngine() = 0;

    void SetName(const std::wstring& name) { m_ServiceName = name; }
    const std::wstring& GetName() const { return m_ServiceName; }

private:
    // Empty until SetName is called; copying a service copies it.
    std::wstring m_ServiceName;
};

} // namespace ZymCore
