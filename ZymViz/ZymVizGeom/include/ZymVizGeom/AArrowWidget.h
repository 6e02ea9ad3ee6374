// AArrowWidget: a translucent arrow along +x: the stock shaft with the stock head on its end.
#pragma once

#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizData/AEntity.h>

#include <memory>

namespace ZymCore
{

// Shares its shaft and head with every other arrow. Drawn in the colour of the face style in slot 0
// (its own, red with alpha 0.3 and transparent, at construction): a transparent style draws back
// faces, then front faces, blended. The node box is x 0 to 52, y and z -4 to 4.
class AArrowWidget : public AStockSceneNode
{
public:
    AArrowWidget();
    AArrowWidget(const AArrowWidget& other) = default;
    AArrowWidget& operator=(const AArrowWidget& other) = default;
    ~AArrowWidget() override;

    // Node transform := translation(position) x rotation by the angles in degrees about x, y and z
    // (Matrix3::FromEulerAnglesXYZ); the direction becomes the rotated +x.
    void SetTransform(const AMath::Vector3& position, const AMath::Vector3& angles);
    using ASceneNode::SetTransform;
    const AMath::Vector3& GetDirection() const { return m_Direction; }

    // Draws the faces only, under the node transform.
    void Render(ARenderContext& context) override;
    // The context's world matrix already holds the arrow's transform. 1, with the picked faces of the
    // shaft (or else of the head) in the record, when the ray meets one; otherwise 0.
    int Select(ASelectBBoxContext& context, ASelectedNode* record) override;

    const std::shared_ptr<AEntity>& GetCone() const { return m_Cone; }
    const std::shared_ptr<AEntity>& GetCylinder() const { return m_Cylinder; }

private:
    std::shared_ptr<AEntity> m_Cone;
    std::shared_ptr<AEntity> m_Cylinder;
    AMath::Matrix4 m_ConeTransform;
    AMath::Vector3 m_Direction;
};

} // namespace ZymCore
