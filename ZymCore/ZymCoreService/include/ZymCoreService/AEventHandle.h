// AEventHandle: a shareable handle on one observer's connection to an event signal.
#pragma once

#include <boost/signals2/connection.hpp>

#include <memory>

namespace ZymCore
{

// Copies share one connection. Destroying a handle never disconnects its observer: only
// Disconnect (or the event's UnregisterObserver) does, or the destruction of the signal.
class AEventHandle
{
public:
    AEventHandle();
    explicit AEventHandle(const boost::signals2::connection& connection);
    AEventHandle(const AEventHandle& other);
    AEventHandle& operator=(const AEventHandle& other);
    ~AEventHandle();

    // Disconnects the observer; an empty handle, or a second call, does nothing.
    void Disconnect();
    bool IsConnected() const;

private:
    std::shared_ptr<boost::signals2::connection> m_pConnection;
};

} // namespace ZymCore
