// The process-wide registry of commands by name and id.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataView/ACommand.h>
#include <ZymDataView/ACommandManager.h>

#include <set>

namespace ZymCore
{

template class TSingleton<ACommandManager>;

namespace
{

// The first command under a name stays. A refused one is not stored, so clear() will not delete it
// and it remains the caller's.
bool Register(ACommandManager::NameMap& names, const std::wstring& name, ACommand* command)
{
    if (names.count(name) != 0)
        return false;
    names[name] = command;
    return true;
}

// The name must be registered first. Mapping an id again replaces its command, while one command
// may be reached by several ids.
bool Map(const ACommandManager::NameMap& names, ACommandManager::IdMap& ids, unsigned int id,
         const std::wstring& name)
{
    auto found = names.find(name);
    if (found == names.end() || !found->second)
        return false;
    ids[id] = found->second;
    // The command remembers a single id, the last one mapped: after mapping 5 and then 7 it holds
    // 7, though both ids find it.
    found->second->SetId(id);
    return true;
}

template <class Key> ACommand* Find(const std::map<Key, ACommand*>& map, const Key& key)
{
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

ACommandManager::ACommandManager() {}

ACommandManager::~ACommandManager()
{
    // The manager owns the registered commands and deletes them with itself.
    clear();
}

bool ACommandManager::registerCommand(const std::wstring& name, ACommand* command)
{
    if (!AcAssert::Assert(command != nullptr, "Register NULL command?", __FILE__, __LINE__))
        return false;
    if (!Register(m_Commands, name, command))
        return false;
    // Set after the registration succeeded, so a refused command keeps its name. The route writes
    // this name to the log.
    command->SetName(name);
    return true;
}

bool ACommandManager::mapCommand(unsigned int id, const std::wstring& name)
{
    return Map(m_Commands, m_CommandIds, id, name);
}

ACommand* ACommandManager::findCommand(const std::wstring& name) const
{
    return Find(m_Commands, name);
}

ACommand* ACommandManager::findCommand(unsigned int id) const
{
    return Find(m_CommandIds, id);
}

bool ACommandManager::registerSysCommand(const std::wstring& name, ACommand* command)
{
    if (!AcAssert::Assert(command != nullptr, "Command is NULL", __FILE__, __LINE__))
        return false;
    return Register(m_SysCommands, name, command);
}

bool ACommandManager::mapSysCommand(unsigned int id, const std::wstring& name)
{
    return Map(m_SysCommands, m_SysCommandIds, id, name);
}

ACommand* ACommandManager::findSysCommand(const std::wstring& name) const
{
    return Find(m_SysCommands, name);
}

ACommand* ACommandManager::findSysCommand(unsigned int id) const
{
    return Find(m_SysCommandIds, id);
}

void ACommandManager::clear()
{
    // One object may be filed under several names, or in both name maps: delete each once.
    std::set<ACommand*> owned;
    for (const auto& entry : m_Commands)
        owned.insert(entry.second);
    for (const auto& entry : m_SysCommands)
        owned.insert(entry.second);
    // All four maps are emptied before the first delete, so a lookup made from a command's
    // destructor finds nothing rather than a deleted object. The id maps need no collecting, as
    // Map fills them from the name maps. Pointers handed out earlier are invalid afterwards.
    m_Commands.clear();
    m_CommandIds.clear();
    m_SysCommands.clear();
    m_SysCommandIds.clear();
    for (ACommand* command : owned)
        delete command;
}

} // namespace ZymCore
