// AnnotationTools: distance annotations made by the render core.
#include <ZymoraFoundation/AnnotationTools.h>

#include "Core/APICheck.h"

#include <ZymVizCore/AAnnotationTools.h>

namespace Zymora
{
namespace API
{

// Converts the vectors it is given to the core's types, has the core build the distance annotation
// and returns the result wrapped in a SceneNode.
AnnotationTools::AnnotationTools() {}
// Nothing is taken from other, here or in operator=, so a data member added later would not be
// copied.
AnnotationTools::AnnotationTools(const AnnotationTools& other) {}
AnnotationTools& AnnotationTools::operator=(const AnnotationTools& other)
{
    return *this;
}
AnnotationTools::~AnnotationTools() {}

SceneNode AnnotationTools::MakeDistanceAnnotation(const Vector3& start, const Vector3& end,
                                                  const Vector3& direction, const Vector2& offset,
                                                  double value)
{
    // The value is passed on as given; it is not checked against the distance from start to end.
    return SceneNode(ZymCore::AAnnotationTools::MakeDistanceAnnotation(
        Detail::ToCore(start), Detail::ToCore(end), Detail::ToCore(direction),
        AMath::Vector2(offset.x, offset.y), value));
}

} // namespace API
} // namespace Zymora
