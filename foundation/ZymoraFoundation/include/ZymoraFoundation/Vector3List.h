// Vector3List: a contiguous list of points in the order they were added.
#pragma once

#include <ZymoraFoundation/Vector3.h>

#include <cstddef>
#include <vector>

namespace Zymora
{
namespace API
{

class Vector3List
{
public:
    Vector3List();
    Vector3List(const Vector3List& other);
    Vector3List& operator=(const Vector3List& other);
    ~Vector3List();

    void Add(const Vector3& point);
    int Size() const;
    // Point i; 0 <= i < Size() is the caller's duty.
    const Vector3& operator[](int i) const;
    // The first point of the contiguous array (null when the list is empty).
    Vector3* ptr();

    // Bytes the lists of the process hold for their points, as of each list's last addition, copy or
    // destruction.
    static std::size_t HeldBytes();

    std::vector<Vector3>& GetImpl() { return m_Impl; }
    const std::vector<Vector3>& GetImpl() const { return m_Impl; }

private:
    // Brings this list's share of HeldBytes to what its points take now.
    void Recount();

    std::vector<Vector3> m_Impl;
    std::size_t m_Counted = 0;
};

} // namespace API
} // namespace Zymora
