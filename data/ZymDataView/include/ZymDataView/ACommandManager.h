// ACommandManager: the process-wide registry of commands by name and by command id.
#pragma once

#include <ZymCoreService/TSingleton.h>

#include <map>
#include <string>

namespace ZymCore
{

class ACommand;

// Two pairs of maps: the commands and the system commands, each by name (owning) and by id
// (aliases of what a name map owns). The first command registered under a name keeps it. The
// manager deletes every command it owns once, in Clear and when it ends, also one registered under
// several names. UI thread only.
class ACommandManager : public TSingleton<ACommandManager>
{
public:
    typedef std::map<std::wstring, ACommand*> NameMap;
    typedef std::map<unsigned int, ACommand*> IdMap;

    ACommandManager();
    ACommandManager(const ACommandManager&) = delete;
    ACommandManager& operator=(const ACommandManager&) = delete;
    ~ACommandManager();

    // Files the command under the name and gives it the name. A null command asserts "Register NULL
    // command?"; a taken name answers false and the caller keeps (and deletes) its object.
    bool registerCommand(const std::wstring& name, ACommand* command);
    // Binds the id to the command of the name, replacing what the id had, and gives the command the
    // id. False when no command has the name.
    bool mapCommand(unsigned int id, const std::wstring& name);
    ACommand* findCommand(const std::wstring& name) const;
    ACommand* findCommand(unsigned int id) const;

    // The same on the system maps; a null command asserts "Command is NULL", and the command keeps
    // the name it had.
    bool registerSysCommand(const std::wstring& name, ACommand* command);
    bool mapSysCommand(unsigned int id, const std::wstring& name);
    ACommand* findSysCommand(const std::wstring& name) const;
    ACommand* findSysCommand(unsigned int id) const;

    // Deletes every registered command and empties the four maps.
    void clear();

    const NameMap& GetCommands() const { return m_Commands; }
    const IdMap& GetCommandIds() const { return m_CommandIds; }
    const NameMap& GetSysCommands() const { return m_SysCommands; }
    const IdMap& GetSysCommandIds() const { return m_SysCommandIds; }

private:
    NameMap m_Commands;
    IdMap m_CommandIds;
    NameMap m_SysCommands;
    IdMap m_SysCommandIds;
};

extern template class TSingleton<ACommandManager>;

} // namespace ZymCore
