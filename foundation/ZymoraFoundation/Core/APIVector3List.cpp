// Vector3List: the point list the curve and mesh tools take.
#include <ZymoraFoundation/Vector3List.h>

#include <atomic>
#include <cstddef>

namespace Zymora
{
namespace API
{

namespace
{
// Keeps a growable list of points and a process-wide total of the bytes all such lists have
// reserved. Each list remembers its own share in m_Counted, which Recount brings up to date and
// the destructor takes off again.
std::atomic<std::size_t> theHeldBytes{0};
}

Vector3List::Vector3List() {}

Vector3List::Vector3List(const Vector3List& other) : m_Impl(other.m_Impl)
{
    Recount();
}

Vector3List& Vector3List::operator=(const Vector3List& other)
{
    m_Impl = other.m_Impl;
    Recount();
    return *this;
}

Vector3List::~Vector3List()
{
    theHeldBytes.fetch_sub(m_Counted, std::memory_order_relaxed);
}

std::size_t Vector3List::HeldBytes()
{
    return theHeldBytes.load(std::memory_order_relaxed);
}

void Vector3List::Recount()
{
    const std::size_t now = m_Impl.capacity() * sizeof(Vector3);
    // The sizes are unsigned, so growth and shrinkage are handled apart to keep the difference
    // from wrapping.
    if (now >= m_Counted)
        theHeldBytes.fetch_add(now - m_Counted, std::memory_order_relaxed);
    else
        theHeldBytes.fetch_sub(m_Counted - now, std::memory_order_relaxed);
    m_Counted = now;
}

void Vector3List::Add(const Vector3& point)
{
    // Growing may move the storage, which invalidates earlier results of ptr() and operator[].
    m_Impl.push_back(point);
    if (m_Impl.capacity() * sizeof(Vector3) != m_Counted)
        Recount();
}

int Vector3List::Size() const
{
    return static_cast<int>(m_Impl.size());
}

// The index is not checked; i must lie between 0 and Size() - 1.
const Vector3& Vector3List::operator[](int i) const
{
    return m_Impl[static_cast<std::size_t>(i)];
}

Vector3* Vector3List::ptr()
{
    return m_Impl.data();
}

} // namespace API
} // namespace Zymora
