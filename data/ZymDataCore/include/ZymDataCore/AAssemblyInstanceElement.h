// AAssemblyInstanceElement: an instance of an assembly element, shown as the assembly's group node.
#pragma once

#include <ZymDataCore/ASceneNodeInstanceElement.h>

namespace ZymCore
{

// Behaves as a scene-node instance; its XML form adds the empty element "AAssemblyInstanceElement".
class AAssemblyInstanceElement : public ASceneNodeInstanceElement
{
    ZYM_OBJECT(AAssemblyInstanceElement, ASceneNodeInstanceElement)

public:
    AAssemblyInstanceElement();
    AAssemblyInstanceElement(const AAssemblyInstanceElement& other);
    AAssemblyInstanceElement& operator=(const AAssemblyInstanceElement& other);
    ~AAssemblyInstanceElement() override;
};

} // namespace ZymCore
