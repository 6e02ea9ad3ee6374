// AcDebugMode: a named debug switch with a description, filed in the debug-mode registry.
#pragma once

#include <string>

namespace ZymCore
{

class AcDebugMode
{
public:
    AcDebugMode();
    AcDebugMode(const AcDebugMode& other);
    AcDebugMode& operator=(const AcDebugMode& other);
    virtual ~AcDebugMode();

    const std::wstring& getName() const { return m_ModeName; }
    const std::wstring& getDesc() const { return m_Desc; }
    bool isEnabled() const { return m_bEnabled; }

    // Files a new, disabled switch with the manager (a switch of the same name stays listed but
    // is no longer the one filed under the name). Always true. The switch lives as long as the
    // process.
    static bool registerDebugMode(const std::string& name, const std::string& description);
    // Whether the switch filed under the name is enabled; false when none is.
    static bool isEnabled(const std::string& name);

    std::wstring m_ModeName;
    std::wstring m_Desc;
    bool m_bEnabled;
};

} // namespace ZymCore
