// AuProductTypeZymora: general mode; every operation is the base behaviour.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

class AuProductTypeZymora : public AuProductType
{
public:
    AuProductTypeZymora() : AuProductType(ProductType::Zymora) {}
};

} // namespace ZymCore
