// ADllManager: plug-in records, their loading, and the dynamic objects plug-ins file.
#include <ZymCoreService/ADllManager.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreService/AcAssert.h>

#include <dlfcn.h>

namespace ZymCore
{

// Keeps library records and dynamic objects in tables that share the plug-in id as key, and takes
// a plug-in through loading and unloading. A record has to be registered before its id is loaded.
// Loading opens the library, then looks for the object filed under the id, or else one set aside
// by an earlier unload, and calls its OnLoad. Unloading calls OnUnload, sets the object aside and
// only then frees the library.
template class TSingleton<ADllManager>;

ADllManager::ADllManager() {}

// Copies by assignment: the singleton base declares an assignment but no copy constructor.
ADllManager::ADllManager(const ADllManager& other)
{
    *this = other;
}

// Copies the tables but not what they point to, so both managers share the same records and
// objects.
ADllManager& ADllManager::operator=(const ADllManager& other) = default;

ADllManager::~ADllManager() {}

bool ADllManager::RegisterDll(std::shared_ptr<ADllObject> dll)
{
    if (!dll)
        return false;
    // emplace keeps the first entry of an id and reports false for a duplicate.
    return m_DllObjects.emplace(dll->GetId(), dll).second;
}

bool ADllManager::RegisterDynamicObject(std::shared_ptr<ADynamicObject> object)
{
    if (!object)
        return false;
    return m_DynamicObjects.emplace(object->GetId(), object).second;
}

bool ADllManager::LoadDll(const std::wstring& id)
{
    const auto found = m_DllObjects.find(id);
    if (found == m_DllObjects.end())
    {
        ALogEvent(LOG_CRITICAL, L"Can't find DLL by ID: " + id).Raise();
        return false;
    }
    // Hold the record: the library's start-up code may file further records while it loads.
    const std::shared_ptr<ADllObject> dll = found->second;
    // A second load ends here, so OnLoad does not run twice.
    if (dll->IsLoaded())
        return true;
    if (!dll->LoadLibrary())
    {
        // dlerror hands out its message once and may give null, so it is called once and tested
        // before use.
        const char* reason = ::dlerror();
        ALogEvent(LOG_CRITICAL, L"Failed to load dll: " + id).Raise();
        if (reason)
            ALogEvent(LOG_CRITICAL, AStringUtil::a2w(reason)).Raise();
        return false;
    }
    // Looked up only after the load, because the library files its object during it.
    auto object = m_DynamicObjects.find(id);
    if (object == m_DynamicObjects.end())
    {
        const auto dormant = m_Dormant.find(id);
        // A library that files no object still counts as loaded.
        if (dormant == m_Dormant.end())
            return true;
        object = m_DynamicObjects.emplace(id, dormant->second).first;
    }
    // Keeps an id out of both tables, and drops the older object if the library has filed a new
    // one.
    m_Dormant.erase(id);
    const std::shared_ptr<ADynamicObject> hooked = object->second;
    hooked->OnLoad();
    return true;
}

bool ADllManager::UnloadDll(const std::wstring& id)
{
    const auto found = m_DllObjects.find(id);
    if (!AcAssert::Assert(found != m_DllObjects.end(), std::string(), __FILE__, __LINE__))
        return false;
    const std::shared_ptr<ADllObject> dll = found->second;
    if (!dll->IsLoaded())
        return false;
    const auto object = m_DynamicObjects.find(id);
    if (object != m_DynamicObjects.end())
    {
        // Holds the object through its own hook and the erase; erasing by id stays valid even if
        // the hook changed the table.
        const std::shared_ptr<ADynamicObject> hooked = object->second;
        hooked->OnUnload();
        m_DynamicObjects.erase(id);
        m_Dormant[id] = hooked;
    }
    dll->FreeLibrary();
    return true;
}

void ADllManager::UnloadAll()
{
    // Walks a copy, so hooks may register records meanwhile; ids that are not loaded are simply
    // refused.
    for (const auto& entry : std::map<std::wstring, std::shared_ptr<ADllObject>>(m_DllObjects))
        UnloadDll(entry.first);
}

bool ADllManager::IsValidGuid(const std::wstring& id) const
{
    // Tells whether a record is registered, loaded or not; the form of the id is not checked.
    return m_DllObjects.count(id) != 0;
}

std::shared_ptr<ADllObject> ADllManager::FindDll(const std::wstring& id) const
{
    const auto found = m_DllObjects.find(id);
    return found == m_DllObjects.end() ? std::shared_ptr<ADllObject>() : found->second;
}

} // namespace ZymCore
