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
}

ReturnShapes::ReturnShapes() {}
ReturnShapes::ReturnShapes(const std::shared_ptr<ZymCore::AReturnShapes>& impl) : APIObject(impl) {}
ReturnShapes::ReturnShapes(const ReturnShapes& other) = default;
ReturnShapes& ReturnShapes::operator=(const ReturnShapes& other) = default;
ReturnShapes::~ReturnShapes() {}

int ReturnShapes::AddShape(const TopoShape& shape)
{
    // A null shape is refused before anything else, so it uses up no index.
    if (shape.IsNull())
        return -1;
    if (!API_HELD(m_pImpl, "ReturnShapes::AddShape"))
        return -1;
    return m_pImpl->AddShape(shape.GetImpl());
}

void ReturnShapes::SetFaceStyle(int index, const FaceStyle& style)
{
    if (API_HELD(m_pImpl, "ReturnShapes::SetFaceStyle"))
        m_pImpl->SetStyle(index, ZymCore::FaceStyleIndex, style.GetImpl());
}

void ReturnShapes::SetLineStyle(int index, const LineStyle& style)
{
    if (API_HELD(m_pImpl, "ReturnShapes::SetLineStyle"))
        m_pImpl->SetStyle(index, ZymCore::LineStyleIndex, style.GetImpl());
}

void ReturnShapes::AddAnnotation(const SceneNode& node)
{
    if (API_HELD(m_pImpl, "ReturnShapes::AddAnnotation"))
        m_pImpl->AddAnnotationNode(node.GetImpl());
}

} // namespace API
} // namespace Zymora
