// LineStyle: the colour, width and model-line flag that edges and lines are drawn with.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ColorValue.h>

#include <memory>

namespace ZymCore
{
class ALineStyle;
}

namespace Zymora
{
namespace API
{

// The default constructor makes a new style: blue (0, 0, 1, 1), width 1, not a model line.
class LineStyle : public APIObject<std::shared_ptr<ZymCore::ALineStyle>>
{
public:
    LineStyle();
    explicit LineStyle(const std::shared_ptr<ZymCore::ALineStyle>& impl);
    LineStyle(const LineStyle& other);
    LineStyle& operator=(const LineStyle& other);
    ~LineStyle() override;

    void SetColor(const ColorValue& colour);
    // Stored as it is.
    void SetLineWidth(float width);
    void SetModelLine(bool modelLine);
};

} // namespace API
} // namespace Zymora
