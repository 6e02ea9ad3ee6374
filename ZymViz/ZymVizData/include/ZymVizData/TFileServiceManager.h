// TFileServiceManager: the base of a process-wide registry of file services of one kind by name.
#pragma once

#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>

#include <memory>

namespace ZymCore
{

// Manager derives from TFileServiceManager<Manager, Service>. A format plug-in files its service
// with AddObject when it loads and removes it by name with RemoveObject when it unloads. Names
// compare case-sensitively and iterate in ascending order; a service found stays alive while the
// caller holds it, even after its plug-in removed it. Copies copy the entries.
template <class Manager, class Service>
class TFileServiceManager : public TObjectPtrManager<std::shared_ptr<Service>>, public TSingleton<Manager>
{
public:
    TFileServiceManager() {}
    TFileServiceManager(const TFileServiceManager& other)
        : TObjectPtrManager<std::shared_ptr<Service>>(other), TSingleton<Manager>()
    {
    }
    TFileServiceManager& operator=(const TFileServiceManager& other)
    {
        TObjectPtrManager<std::shared_ptr<Service>>::operator=(other);
        return *this;
    }
    virtual ~TFileServiceManager() {}
};

} // namespace ZymCore
