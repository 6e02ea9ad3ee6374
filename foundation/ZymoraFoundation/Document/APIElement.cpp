// Element and the type-element wrappers: names, class conversions, parameters and regeneration.
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/GeometryElement.h>
#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/TypeElement.h>

#include "Core/APICheck.h"

#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AGeometryElement.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/ATypeElement.h>

namespace Zymora
{
namespace API
{

// Wraps core elements for the host: a wrapper holds a shared pointer to the core object and
// forwards calls to it. The pointer is kept under the base class, and the subclass wrappers cast
// it back through GetSubImpl when a call needs it. Live stands between the pointer and its use and
// answers null once the wrapper's lease has ended, so methods take the element into a local, test
// it and give back an empty value if it is gone. Conversions and parameter sets are handed the
// wrapper's lease along with the core pointer.
template class APIObject<std::shared_ptr<ZymCore::AElement>>;

template <class SubPtr, class Base> SubPtr APISubObject<SubPtr, Base>::GetSubImpl() const
{
    // Going through Live makes an ended lease give null here too. The cast also gives null for an
    // element of another class, so callers test the result before using it.
    return std::dynamic_pointer_cast<typename SubPtr::element_type>(this->Live());
}

template <class SubPtr, class Base> void APISubObject<SubPtr, Base>::SetSubImpl(const SubPtr& impl)
{
    this->SetImpl(impl);
}

// These stand after the two definitions above because an explicit instantiation emits only members
// already defined at that point; APIInstanceElement.cpp links against them.
template class APISubObject<std::shared_ptr<ZymCore::ATypeElement>, Element>;
template class APISubObject<std::shared_ptr<ZymCore::AGeometryElement>, Element>;
template class APISubObject<std::shared_ptr<ZymCore::AInstanceElement>, Element>;

namespace
{
const char* const kSource = "..\\Document\\APIElement";
}

Element::Element() {}
Element::Element(const std::shared_ptr<ZymCore::AElement>& impl) : APIObject(impl) {}
Element::Element(const std::shared_ptr<ZymCore::AElement>& impl, const RunLease& lease)
    : APIObject(impl), m_Lease(lease)
{
}
Element::Element(const Element& other) = default;
Element& Element::operator=(const Element& other) = default;
Element::~Element() {}

int Element::GetId()
{
    const std::shared_ptr<ZymCore::AElement> element = Live();
    if (!API_HELD(element, "Element::GetId"))
        return -1;
    return static_cast<int>(element->GetId().m_Id);
}

const char* Element::GetName()
{
    const std::shared_ptr<ZymCore::AElement> element = Live();
    if (!API_HELD(element, "Element::GetName"))
        return "";
    // m_Buffer keeps the narrowed text alive after the temporary is gone. The returned pointer
    // belongs to this wrapper and is good at most until the next GetName on it or its destruction.
    m_Buffer = Detail::Narrow(element->GetName());
    return m_Buffer.c_str();
}

void Element::SetName(const char* name)
{
    const std::shared_ptr<ZymCore::AElement> element = Live();
    // Fits is asked before Wide converts the text; a name it turns down leaves the element's name
    // as it was.
    if (API_HELD(element, "Element::SetName") && Detail::Fits(name))
        element->SetName(Detail::Wide(name));
}

TypeElement Element::AsTypeElement()
{
    const std::shared_ptr<ZymCore::AElement> element = Live();
    if (!API_HELD(element, "Element::AsTypeElement"))
        return TypeElement();
    // An element of another class is not reported here: the cast gives null and the caller
    // receives a TypeElement that holds nothing.
    return TypeElement(std::dynamic_pointer_cast<ZymCore::ATypeElement>(element), m_Lease);
}

InstanceElement Element::AsInstanceElement()
{
    const std::shared_ptr<ZymCore::AElement> element = Live();
    if (!API_HELD(element, "Element::AsInstanceElement"))
        return InstanceElement();
    return InstanceElement(std::dynamic_pointer_cast<ZymCore::AInstanceElement>(element), m_Lease);
}

std::shared_ptr<ZymCore::AElement> Element::Live() const
{
    // The lease is asked first, so m_pImpl is not even looked at once it has ended.
    return m_Lease.HasEnded() ? std::shared_ptr<ZymCore::AElement>() : Detail::Live(m_pImpl);
}

TypeElement::TypeElement() {}
TypeElement::TypeElement(const std::shared_ptr<ZymCore::ATypeElement>& impl)
{
    SetSubImpl(impl);
}
TypeElement::TypeElement(const std::shared_ptr<ZymCore::ATypeElement>& impl, const RunLease& lease)
{
    SetSubImpl(impl);
    // SetSubImpl takes no lease, so without this step the wrapper would keep the default one.
    SetLease(lease);
}
TypeElement::TypeElement(const TypeElement& other) = default;
TypeElement& TypeElement::operator=(const TypeElement& other) = default;
TypeElement::~TypeElement() {}

ParameterItemSet TypeElement::GetParameters() const
{
    const std::shared_ptr<ZymCore::ATypeElement> type = GetSubImpl();
    if (!API_HELD(type, "TypeElement::GetParameters"))
        return ParameterItemSet();
    return ParameterItemSet(type->GetParameters(), GetLease());
}

void TypeElement::Regenerate(unsigned int hints)
{
    const std::shared_ptr<ZymCore::ATypeElement> type = GetSubImpl();
    if (API_HELD(type, "TypeElement::Regenerate"))
        type->Regenerate(hints);
}

GeometryElement::GeometryElement() {}
GeometryElement::GeometryElement(const std::shared_ptr<ZymCore::AGeometryElement>& impl)
{
    SetSubImpl(impl);
}
GeometryElement::GeometryElement(const GeometryElement& other) = default;
GeometryElement& GeometryElement::operator=(const GeometryElement& other) = default;
GeometryElement::~GeometryElement() {}

ParameterItemSet GeometryElement::GetParameters() const
{
    const std::shared_ptr<ZymCore::AGeometryElement> geometry = GetSubImpl();
    if (!API_HELD(geometry, "GeometryElement::GetParameters"))
        return ParameterItemSet();
    return ParameterItemSet(geometry->GetParameters(), GetLease());
}

} // namespace API
} // namespace Zymora
