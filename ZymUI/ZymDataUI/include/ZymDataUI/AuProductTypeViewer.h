// AuProductTypeViewer: the viewer; only its masks differ from the base.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

class AuProductTypeViewer : public AuProductType
{
public:
    AuProductTypeViewer() : AuProductType(ProductType::Viewer) {}
    bool Initialize() override;
};

} // namespace ZymCore
