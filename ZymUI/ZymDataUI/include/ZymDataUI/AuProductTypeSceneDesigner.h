// AuProductTypeSceneDesigner: the scene designer; only its masks differ from the base.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

class AuProductTypeSceneDesigner : public AuProductType
{
public:
    AuProductTypeSceneDesigner() : AuProductType(ProductType::SceneDesigner) {}
    bool Initialize() override;
};

} // namespace ZymCore
