// Fixtures of the placement tests: a scene-node type of a given box size that counts its builds.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Vector3.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ASceneNodeElement.h>
#include <ZymVizData/AGroupSceneNode.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymTest
{

using namespace ZymCore;

typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectValue;

// A scene-node type whose node is a group with a box from the origin to `size`; it keeps the hints of
// its regenerations and counts its builds.
class BoxType : public ASceneNodeElement
{
    ZYM_OBJECT_IDENTITY(BoxType, ASceneNodeElement)

public:
    explicit BoxType(const AMath::Vector3& size = AMath::Vector3(100, 100, 100)) : size(size) {}
    void Regenerate(unsigned int hints) override
    {
        regenerations.push_back(hints);
        ASceneNodeElement::Regenerate(hints);
    }
    // Adds an own connect-point parameter.
    void AddPoint(const std::wstring& id, const AMath::Vector3& point)
    {
        GetParameters()->AddParameter(
            std::make_shared<AParameterItem>(id, std::make_shared<ConnectValue>(point), AdParamDef()));
    }

    AMath::Vector3 size;
    int builds = 0;
    std::vector<unsigned int> regenerations;

protected:
    std::shared_ptr<ASceneNode> CreateSceneNode(AModelContext&) override
    {
        ++builds;
        auto node = std::make_shared<AGroupSceneNode>();
        node->SetBBox(AMath::AxisAlignedBox(AMath::Vector3::ZERO, size));
        return node;
    }
};

} // namespace ZymTest
