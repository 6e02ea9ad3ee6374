// AcDebugMode: a debug switch, and registration with the debug-mode registry.
#include <ZymCoreService/AcDebugMode.h>
#include <ZymCoreService/AcDebugModeManager.h>

#include <ZymCoreStr/AStringUtil.h>

#include <memory>

namespace ZymCore
{

AcDebugMode::AcDebugMode() : m_bEnabled(false) {}

AcDebugMode::AcDebugMode(const AcDebugMode& other) = default;

AcDebugMode& AcDebugMode::operator=(const AcDebugMode& other) = default;

AcDebugMode::~AcDebugMode() {}

bool AcDebugMode::registerDebugMode(const std::string& name, const std::string& description)
{
    // The switches made here are owned here, for the life of the process; the manager only
    // points at them.
    static std::list<std::unique_ptr<AcDebugMode>> s_Registered;
    s_Registered.emplace_back(new AcDebugMode);
    AcDebugMode* mode = s_Registered.back().get();
    mode->m_ModeName = AStringUtil::a2w(name);
    mode->m_Desc = AStringUtil::a2w(description);
    AcDebugModeManager::Instance().add(mode);
    return true;
}

bool AcDebugMode::isEnabled(const std::string& name)
{
    return AcDebugModeManager::Instance().isEnabled(AStringUtil::a2w(name));
}

} // namespace ZymCore
