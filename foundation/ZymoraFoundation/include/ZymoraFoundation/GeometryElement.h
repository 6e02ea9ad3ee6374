// GeometryElement: a type element whose geometry is shown as a display entity.
#pragma once

#include <ZymoraFoundation/APISubObject.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/ParameterItemSet.h>

#include <memory>

namespace ZymCore
{
class AGeometryElement;
}

namespace Zymora
{
namespace API
{

class GeometryElement : public APISubObject<std::shared_ptr<ZymCore::AGeometryElement>, Element>
{
public:
    GeometryElement();
    explicit GeometryElement(const std::shared_ptr<ZymCore::AGeometryElement>& impl);
    GeometryElement(const GeometryElement& other);
    GeometryElement& operator=(const GeometryElement& other);
    ~GeometryElement() override;

    // The element's own parameter set, live.
    ParameterItemSet GetParameters() const;
};

} // namespace API
} // namespace Zymora
