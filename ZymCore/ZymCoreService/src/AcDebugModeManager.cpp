// AcDebugModeManager: the registry of debug switches.
#include <ZymCoreService/AcDebugModeManager.h>

namespace ZymCore
{

// Keeps pointers to debug switches without owning them, in a list in order of adding and in a map
// by name that isEnabled searches.
template class TSingleton<AcDebugModeManager>;

AcDebugModeManager::AcDebugModeManager() {}

AcDebugModeManager::AcDebugModeManager(const AcDebugModeManager& other)
    : TSingleton<AcDebugModeManager>(), m_Modes(other.m_Modes), m_ModeList(other.m_ModeList)
{
}

AcDebugModeManager& AcDebugModeManager::operator=(const AcDebugModeManager& other)
{
    m_Modes = other.m_Modes;
    m_ModeList = other.m_ModeList;
    return *this;
}

AcDebugModeManager::~AcDebugModeManager()
{
    m_Modes.clear();
    m_ModeList.clear();
}

void AcDebugModeManager::add(AcDebugMode* mode)
{
    if (!mode)
        return;
    m_ModeList.push_back(mode);
    // A later mode of the same name replaces the earlier one here, while the list keeps both.
    m_Modes[mode->getName()] = mode;
}

bool AcDebugModeManager::isEnabled(const std::wstring& name) const
{
    const auto found = m_Modes.find(name);
    // An unknown name counts as disabled.
    return found != m_Modes.end() && found->second->isEnabled();
}

} // namespace ZymCore
