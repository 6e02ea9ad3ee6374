// AEventHandle: shared ownership of one signal connection.
#include <ZymCoreService/AEventHandle.h>

namespace ZymCore
{

AEventHandle::AEventHandle() {}

AEventHandle::AEventHandle(const boost::signals2::connection& connection)
    : m_pConnection(std::make_shared<boost::signals2::connection>(connection))
{
}

// Copies share one connection object, so all of them refer to the same registration and a
// Disconnect through one shows in each.
AEventHandle::AEventHandle(const AEventHandle& other) : m_pConnection(other.m_pConnection) {}

AEventHandle& AEventHandle::operator=(const AEventHandle& other)
{
    m_pConnection = other.m_pConnection;
    return *this;
}

AEventHandle::~AEventHandle() {}

void AEventHandle::Disconnect()
{
    // A default-constructed handle has no connection, so the call does nothing; repeating it on a
    // disconnected handle changes nothing either.
    if (m_pConnection)
        m_pConnection->disconnect();
}

bool AEventHandle::IsConnected() const
{
    return m_pConnection && m_pConnection->connected();
}

} // namespace ZymCore
