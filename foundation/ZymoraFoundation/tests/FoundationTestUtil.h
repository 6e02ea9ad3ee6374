// The API tests' shape helpers: the kernel tests' assertions applied to API wrappers, and the small
// shapes the cases are built from.
#pragma once

#include "GeomTestUtil.h"

#include <ZymoraFoundation/BrepTools.h>
#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/TopoShapeList.h>
#include <ZymoraFoundation/Vector3List.h>

#include <initializer_list>

namespace FoundationTest
{

using Zymora::API::TopoShape;
using Zymora::API::TopoShapeList;
using Zymora::API::Vector3;
using Zymora::API::Vector3List;

inline AMath::Vector3 Core(const Vector3& v)
{
    return AMath::Vector3(v.x, v.y, v.z);
}

inline TopoShape Box(const Vector3& min, const Vector3& max)
{
    return TopoShape(GeomTest::BoxBetween(Core(min), Core(max)));
}

inline Vector3List Points(std::initializer_list<Vector3> points)
{
    Vector3List list;
    for (const Vector3& p : points)
        list.Add(p);
    return list;
}

inline TopoShapeList Shapes(std::initializer_list<TopoShape> shapes)
{
    TopoShapeList list;
    for (const TopoShape& s : shapes)
        list.Add(s);
    return list;
}

// A valid shape of the kind whose box is min..max within the tolerance.
inline ::testing::AssertionResult IsShape(const TopoShape& shape, ZymCore::TopoShapeType kind,
                                          const Vector3& min, const Vector3& max, double tolerance = 1e-3)
{
    const ::testing::AssertionResult valid = GeomTest::IsValidShape(shape.GetImpl(), kind);
    if (!valid)
        return valid;
    return GeomTest::HasBox(shape.GetImpl(), Core(min), Core(max), tolerance);
}

} // namespace FoundationTest
