// EventHandle: one subscription to a document event.
#pragma once

#include <ZymoraFoundation/APIObject.h>

#include <memory>

namespace ZymCore
{
class AEventHandle;
}

namespace Zymora
{
namespace API
{

// Copies share the subscription. Releasing a handle does not end it; Disconnect does, for every
// copy. Disconnect on an empty handle posts the nil-object message.
class EventHandle : public APIObject<std::shared_ptr<ZymCore::AEventHandle>>
{
public:
    EventHandle();
    explicit EventHandle(const std::shared_ptr<ZymCore::AEventHandle>& impl);
    EventHandle(const EventHandle& other);
    EventHandle& operator=(const EventHandle& other);
    ~EventHandle() override;

    void Disconnect();
};

} // namespace API
} // namespace Zymora
