// AAnnotationTools: makers of annotation nodes.
#pragma once

#include <AMath/Vector2.h>
#include <AMath/Vector3.h>
#include <ZymVizData/ASceneNode.h>

#include <memory>

namespace ZymCore
{

class AAnnotationTools
{
public:
    // A new, updated distance annotation with these values (the direction normalised); the caller
    // adds it to a node layer.
    static std::shared_ptr<ASceneNode> MakeDistanceAnnotation(const AMath::Vector3& start,
                                                              const AMath::Vector3& end,
                                                              const AMath::Vector3& direction,
                                                              const AMath::Vector2& offset, double value);
};

} // namespace ZymCore
