// TypeElement: a type element (procedural element, imported geometry, assembly) that instances place.
#pragma once

#include <ZymoraFoundation/APISubObject.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/ParameterItemSet.h>

#include <memory>

namespace ZymCore
{
class ATypeElement;
}

namespace Zymora
{
namespace API
{

class TypeElement : public APISubObject<std::shared_ptr<ZymCore::ATypeElement>, Element>
{
public:
    TypeElement();
    explicit TypeElement(const std::shared_ptr<ZymCore::ATypeElement>& impl);
    TypeElement(const std::shared_ptr<ZymCore::ATypeElement>& impl, const RunLease& lease);
    TypeElement(const TypeElement& other);
    TypeElement& operator=(const TypeElement& other);
    ~TypeElement() override;

    // The element's own parameter set, live: a change through it is a change of the element.
    ParameterItemSet GetParameters() const;
    // The element's own regeneration with the hint bits (1 generic, 2 geometry, 4 style, 8
    // transform); neither the regeneration graph nor an update event is involved.
    void Regenerate(unsigned int hints);
};

} // namespace API
} // namespace Zymora
