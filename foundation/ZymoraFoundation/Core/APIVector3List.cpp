// Vector3List: the point list the curve and mesh tools take.
#include <ZymoraFoundation/Vector3List.h>

#include <cstddef>

namespace Zymora
{
namespace API
{

Vector3List::Vector3List() {}
Vector3List::Vector3List(const Vector3List& other) = default;
Vector3List& Vector3List::operator=(const Vector3List& other) = default;
Vector3List::~Vector3List() {}

void Vector3List::Add(const Vector3& point)
{
    m_Impl.push_back(point);
}

int Vector3List::Size() const
{
    return static_cast<int>(m_Impl.size());
}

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
