// ADllManager: the process-wide manager of plug-in libraries and their dynamic objects.
#pragma once

#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/ADynamicObject.h>
#include <ZymCoreService/TSingleton.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// Both tables are keyed by the plug-in id (ordinal, case-sensitive). A host registers a record,
// then loads its id; the library's start-up code registers its dynamic object under the same id
// while the load call is on the stack, and the manager then calls its OnLoad once.
//
// Libraries are never unmapped, so a library's start-up code runs only on its first load. When
// an unloaded id is loaded again, the dynamic object its start-up code filed the first time is
// filed again and its OnLoad runs, as if the library had registered it anew.
class ADllManager : public TSingleton<ADllManager>
{
public:
    ADllManager();
    ADllManager(const ADllManager& other);
    ADllManager& operator=(const ADllManager& other);
    ~ADllManager();

    // False and no change when the id is taken.
    bool RegisterDll(std::shared_ptr<ADllObject> dll);
    bool RegisterDynamicObject(std::shared_ptr<ADynamicObject> object);

    // Logs "Can't find DLL by ID: <id>" or "Failed to load dll: <id>" (critical) and gives false on
    // failure; true when the library is loaded (again or already).
    bool LoadDll(const std::wstring& id);
    // Runs the dynamic object's OnUnload and removes it; false for an unknown or unloaded id.
    bool UnloadDll(const std::wstring& id);
    void UnloadAll();

    bool IsValidGuid(const std::wstring& id) const;
    std::shared_ptr<ADllObject> FindDll(const std::wstring& id) const;

private:
    std::map<std::wstring, std::shared_ptr<ADllObject>> m_DllObjects;
    std::map<std::wstring, std::shared_ptr<ADynamicObject>> m_DynamicObjects;
    // Dynamic objects of unloaded libraries, kept for a later load of the same id.
    std::map<std::wstring, std::shared_ptr<ADynamicObject>> m_Dormant;
};

extern template class TSingleton<ADllManager>;

} // namespace ZymCore
