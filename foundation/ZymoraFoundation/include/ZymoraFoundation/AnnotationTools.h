// AnnotationTools: the annotation a script can make, a distance dimension.
#pragma once

#include <ZymoraFoundation/SceneNode.h>
#include <ZymoraFoundation/Vector2.h>
#include <ZymoraFoundation/Vector3.h>

namespace Zymora
{
namespace API
{

class AnnotationTools
{
public:
    AnnotationTools();
    AnnotationTools(const AnnotationTools& other);
    AnnotationTools& operator=(const AnnotationTools& other);
    ~AnnotationTools();

    // A new distance annotation between the points, its dimension line along the direction and its
    // text moved by the offset, showing the value.
    SceneNode MakeDistanceAnnotation(const Vector3& start, const Vector3& end, const Vector3& direction,
                                     const Vector2& offset, double value);
};

} // namespace API
} // namespace Zymora
