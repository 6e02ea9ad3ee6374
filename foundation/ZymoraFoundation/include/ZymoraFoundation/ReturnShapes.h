// ReturnShapes: what a geometry script hands back: shapes, their styles and annotation nodes.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/FaceStyle.h>
#include <ZymoraFoundation/LineStyle.h>
#include <ZymoraFoundation/SceneNode.h>
#include <ZymoraFoundation/TopoShape.h>

#include <memory>

namespace ZymCore
{
class AReturnShapes;
}

namespace Zymora
{
namespace API
{

// Styles and annotation nodes stay shared with the script's wrappers. An index that names no shape
// is refused by the core with "Invalid Shape index!". Once the run it was made for has ended (a script
// kept it in a global), the wrapper answers as an empty one: the nil-object message and the neutral
// result.
class ReturnShapes : public APIObject<std::shared_ptr<ZymCore::AReturnShapes>>
{
public:
    ReturnShapes();
    explicit ReturnShapes(const std::shared_ptr<ZymCore::AReturnShapes>& impl);
    ReturnShapes(const ReturnShapes& other);
    ReturnShapes& operator=(const ReturnShapes& other);
    ~ReturnShapes() override;

    // The index of the added shape, counting from 0; -1 for a null shape, which uses up no index.
    int AddShape(const TopoShape& shape);
    void SetFaceStyle(int index, const FaceStyle& style);
    void SetLineStyle(int index, const LineStyle& style);
    void AddAnnotation(const SceneNode& node);
};

} // namespace API
} // namespace Zymora
