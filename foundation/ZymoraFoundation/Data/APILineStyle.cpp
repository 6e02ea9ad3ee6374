// LineStyle: the API wrapper of a core line style.
#include <ZymoraFoundation/LineStyle.h>

#include "Core/APICheck.h"

#include <ZymVizData/ALineStyle.h>

namespace Zymora
{
namespace API
{

// Passes colour, width and the model-line flag on to a core line style, after checking that one is
// held. Without one a setter reports the failure and changes nothing. Copies share the core style,
// so setting one affects the others.
template class APIObject<std::shared_ptr<ZymCore::ALineStyle>>;

namespace
{
const char* const kSource = "..\\Data\\APILineStyle";
}

// A default-made style is usable at once, as it creates its own core object.
LineStyle::LineStyle() : APIObject(std::make_shared<ZymCore::ALineStyle>()) {}
LineStyle::LineStyle(const std::shared_ptr<ZymCore::ALineStyle>& impl) : APIObject(impl) {}
LineStyle::LineStyle(const LineStyle& other) = default;
LineStyle& LineStyle::operator=(const LineStyle& other) = default;
LineStyle::~LineStyle() {}

void LineStyle::SetColor(const ColorValue& colour)
{
    if (API_HELD(m_pImpl, "LineStyle::SetColor"))
        m_pImpl->SetColor(Detail::ToCore(colour));
}

void LineStyle::SetLineWidth(float width)
{
    if (API_HELD(m_pImpl, "LineStyle::SetLineWidth"))
        m_pImpl->SetLineWidth(width);
}

void LineStyle::SetModelLine(bool modelLine)
{
    if (API_HELD(m_pImpl, "LineStyle::SetModelLine"))
        m_pImpl->SetModelLine(modelLine);
}

} // namespace API
} // namespace Zymora
