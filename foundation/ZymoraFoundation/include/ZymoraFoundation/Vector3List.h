// Vector3List: a contiguous list of points in the order they were added.
#pragma once

#include <ZymoraFoundation/Vector3.h>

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

    std::vector<Vector3>& GetImpl() { return m_Impl; }
    const std::vector<Vector3>& GetImpl() const { return m_Impl; }

private:
    std::vector<Vector3> m_Impl;
};

} // namespace API
} // namespace Zymora
