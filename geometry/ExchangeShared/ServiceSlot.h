// ServiceSlot: the load and unload hooks of an exchange plug-in: one service filed, and only that one
// removed.
#pragma once

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>

#include <memory>

namespace ZymCore
{
namespace Exchange
{

// File makes a new service and files it in the registry; false, the new service dropped, when a
// service of that name is filed already. Remove takes out the service that File filed, never
// another plug-in's service of the same name.
template <class Service> class ServiceSlot
{
public:
    bool File()
    {
        const auto service = std::make_shared<Service>();
        if (!ABrepFileServiceManager::Instance().AddObject(service))
            return false;
        m_Filed = service;
        return true;
    }

    void Remove()
    {
        const std::shared_ptr<ABrepFileService> filed = m_Filed.lock();
        m_Filed.reset();
        if (!filed)
            return;
        ABrepFileServiceManager& registry = ABrepFileServiceManager::Instance();
        if (registry.GetObject(filed->GetName()) == filed)
            registry.RemoveObject(filed->GetName());
    }

private:
    std::weak_ptr<ABrepFileService> m_Filed;
};

} // namespace Exchange
} // namespace ZymCore
