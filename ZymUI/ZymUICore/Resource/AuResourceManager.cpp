// AuResourceManager: the UI core's resource library, loaded on first use.
#include <ZymUICore/AuResource.h>
#include <ZymUICore/AuResourceManager.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

template class TSingleton<AuResourceManager>;

AuResourceManager::AuResourceManager() : m_pDll(std::make_shared<AuDllObject>(L"ZymUIRes.dll"))
{
    AcAssert::Assert(m_pDll->LoadLibraryW(), "Failed to load ZymUIRes.dll", __FILE__, __LINE__);
}

AuResourceManager::~AuResourceManager()
{
    // FreeLibrary clears the module handle, so the destructor of AuDllObject, run when the last
    // owner lets go, finds nothing left to close.
    m_pDll->FreeLibrary();
    m_pDll.reset();
}

AuDllObject::ModuleHandle AuResourceManager::GetResourceHandler() const
{
    return m_pDll->GetHandle();
}

wxBitmapBundle AuResourceManager::LoadIcon(unsigned int id, int size) const
{
    // The handle is passed explicitly, so the icon comes from this library whatever ASwitchRes has
    // selected, and that selection stays as it is.
    return AuResource::LoadIcon(m_pDll->GetHandle(), id, size);
}

} // namespace ZymCore
