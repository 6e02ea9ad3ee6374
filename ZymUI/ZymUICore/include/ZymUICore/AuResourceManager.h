// AuResourceManager: the process-wide holder of the UI core's resource library "ZymUIRes.dll".
#pragma once

#include <ZymCoreService/TSingleton.h>
#include <ZymUICore/AuDllObject.h>

#include <wx/bmpbndl.h>

#include <memory>

namespace ZymCore
{

// Loads the library when first used and frees it when the UI core unloads. When loading fails it
// asserts "Failed to load ZymUIRes.dll" and lends a null handle, through which nothing is found.
class AuResourceManager : public TSingleton<AuResourceManager>
{
public:
    AuResourceManager();
    AuResourceManager(const AuResourceManager&) = delete;
    AuResourceManager& operator=(const AuResourceManager&) = delete;
    virtual ~AuResourceManager();

    AuDllObject::ModuleHandle GetResourceHandler() const;
    // The icon of the UI resource library at size x size pixels; empty when there is none.
    wxBitmapBundle LoadIcon(unsigned int id, int size) const;

private:
    std::shared_ptr<AuDllObject> m_pDll;
};

extern template class TSingleton<AuResourceManager>;

} // namespace ZymCore
