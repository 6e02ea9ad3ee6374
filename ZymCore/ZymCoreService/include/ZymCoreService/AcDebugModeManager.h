// AcDebugModeManager: the process-wide registry of debug switches by name and in order added.
#pragma once

#include <ZymCoreService/AcDebugMode.h>
#include <ZymCoreService/TSingleton.h>

#include <list>
#include <map>
#include <string>

namespace ZymCore
{

// Holds the switches by plain pointer and never deletes them. Used from one thread.
class AcDebugModeManager : public TSingleton<AcDebugModeManager>
{
public:
    typedef std::list<AcDebugMode*>::const_iterator const_iterator;

    AcDebugModeManager();
    AcDebugModeManager(const AcDebugModeManager& other);
    AcDebugModeManager& operator=(const AcDebugModeManager& other);
    ~AcDebugModeManager();

    // Appends the switch to the list and files it under its name, replacing the switch filed
    // there before; a null pointer is ignored.
    void add(AcDebugMode* mode);
    bool isEnabled(const std::wstring& name) const;

    const_iterator begin() const { return m_ModeList.begin(); }
    const_iterator end() const { return m_ModeList.end(); }

private:
    std::map<std::wstring, AcDebugMode*> m_Modes;
    std::list<AcDebugMode*> m_ModeList;
};

extern template class TSingleton<AcDebugModeManager>;

} // namespace ZymCore
