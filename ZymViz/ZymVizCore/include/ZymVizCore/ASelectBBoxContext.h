// ASelectBBoxContext: the pick context that keeps every node its pick ray meets.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Ray.h>
#include <AMath/Vector2.h>
#include <ZymVizCore/AContextBase.h>

#include <list>
#include <memory>
#include <utility>

namespace ZymCore
{

class ASelectedNode;

// Built for one pick and dropped: HitTest never clears the hit list, so a second HitTest adds to the
// first. The render filter is the target's pick filter (1 faces, 2 edges, 15 whole nodes). The matrix
// operations only keep the world matrix; nothing is drawn.
class ASelectBBoxContext : public AContextBase
{
public:
    typedef std::list<std::shared_ptr<ASelectedNode>> HitList;

    ASelectBBoxContext(ARenderTarget* target, ASceneManager* manager);
    ASelectBBoxContext(const ASelectBBoxContext& other) = default;
    ASelectBBoxContext& operator=(const ASelectBBoxContext& other) = default;
    ~ASelectBBoxContext() override;

    // Casts the ray through window pixel (x, y) and records every visible node of the scene layer
    // whose box it meets, in layer order; returns how many records this call added.
    virtual int HitTest(int x, int y);

    // The pre-selection layer becomes a copy of the hit list.
    void PreSelect();
    // Commits the pre-selection: it replaces the selection, or is appended to it (duplicates too);
    // the pre-selection layer is then empty.
    void Select(bool replace);

    // The pick ray against the box as it stands (no transform): hit, and the distance along the ray,
    // 0 when the ray starts inside.
    std::pair<bool, double> TestBox(const AMath::AxisAlignedBox& box) const;
    // The same for a box in the current node's space: placed by the world matrix first.
    std::pair<bool, double> TestPlacedBox(const AMath::AxisAlignedBox& box) const;

    void AddHitNode(std::shared_ptr<ASelectedNode> record);
    HitList& GetHitedNodes() { return m_HitNodes; }
    const HitList& GetHitedNodes() const { return m_HitNodes; }
    const AMath::Vector2& GetMousePos() const { return m_MousePos; }
    const AMath::Ray& GetPickRay() const { return m_PickRay; }

    // Stock nodes that pick themselves place their parts with these.
    using AContextBase::LoadMatrix;
    using AContextBase::MultiMatrix;
    using AContextBase::PopMatrix;
    using AContextBase::PushMatrix;

protected:
    // Mouse position and pick ray for window pixel (x, y); false, after an assertion, when the
    // context has no target or no scene manager to cast it in.
    bool CastRay(int x, int y);

    HitList m_HitNodes;
    AMath::Vector2 m_MousePos;
    AMath::Ray m_PickRay;
};

} // namespace ZymCore
