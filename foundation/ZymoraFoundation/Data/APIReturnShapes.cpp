// ReturnShapes: the API wrapper of a script run's result.
#include <ZymoraFoundation/ReturnShapes.h>

#include "Core/APICheck.h"

#include <ZymDataCore/AReturnShapes.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>

namespace Zymora
{
namespace API
{

template class APIObject<std::shared_ptr<ZymCore::AReturnShapes>>;

namespace
{
const char* const kSource = "..\\Data\\APIReturnShapes";

// The shapes a wrapper may still change: none once their run has ended.
ZymCore::AReturnShapes* Live(const std::shared_ptr<ZymCore::AReturnShapes>& shapes)
{
    return shapes && !shapes->IsClosedToScripts() ? shapes.get() : nullptr;
}
} // namespace

ReturnShapes::ReturnShapes() {}
ReturnShapes::ReturnShapes(const std::shared_ptr<ZymCore::AReturnShapes>& impl) : APIObject(impl) {}
ReturnShapes::ReturnShapes(const ReturnShapes& other) = default;
ReturnShapes& ReturnShapes::operator=(const ReturnShapes& other) = default;
ReturnShapes::~ReturnShapes() {}

int ReturnShapes::AddShape(const TopoShape& shape)
{
    // A null shape is refused before anything else, so it uses up no index; the line names where it
    // came from, as a shape the script tested and added anyway is otherwise missing without a word.
    if (Detail::EmptyInput(shape, "AddShape", "the shape", kSource, __LINE__) ||
        Detail::NullShape(shape, "TopoShape::IsNull", kSource, __LINE__))
        return -1;
    ZymCore::AReturnShapes* shapes = Live(m_pImpl);
    if (!API_HELD(shapes, "ReturnShapes::AddShape"))
        return -1;
    return shapes->AddShape(shape.GetImpl());
}

void ReturnShapes::SetFaceStyle(int index, const FaceStyle& style)
{
    ZymCore::AReturnShapes* shapes = Live(m_pImpl);
    if (API_HELD(shapes, "ReturnShapes::SetFaceStyle"))
        shapes->SetStyle(index, ZymCore::FaceStyleIndex, style.GetImpl());
}

void ReturnShapes::SetLineStyle(int index, const LineStyle& style)
{
    ZymCore::AReturnShapes* shapes = Live(m_pImpl);
    if (API_HELD(shapes, "ReturnShapes::SetLineStyle"))
        shapes->SetStyle(index, ZymCore::LineStyleIndex, style.GetImpl());
}

void ReturnShapes::AddAnnotation(const SceneNode& node)
{
    ZymCore::AReturnShapes* shapes = Live(m_pImpl);
    if (API_HELD(shapes, "ReturnShapes::AddAnnotation"))
        shapes->AddAnnotationNode(node.GetImpl());
}

} // namespace API
} // namespace Zymora
