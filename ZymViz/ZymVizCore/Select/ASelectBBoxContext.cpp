// The pick contexts: all hits, the nearest hit, and one given node.
#include <ZymVizCore/AEntitySelector.h>
#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizCore/ASelectContext.h>
#include <ZymVizCore/ASelectNodeContext.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/GrphUtil.h>

#include <algorithm>
#include <iterator>

namespace ZymCore
{

namespace
{

// Whole nodes only: no sub-entity is tested.
const uint32_t WholeNodesFilter = 16;

} // namespace

ASelectBBoxContext::ASelectBBoxContext(ARenderTarget* target, ASceneManager* manager)
    : AContextBase(target, manager), m_MousePos(0.0, 0.0)
{
    // The pick visitors take their filter from the render filter, so the pick filter is copied
    // there, once, at construction.
    m_RenderFilter = m_PickFilter;
}

ASelectBBoxContext::~ASelectBBoxContext() {}

// Has to succeed before a box test, since TestBox and TestPlacedBox use the ray stored here.
// Without a target or manager it leaves the old ray in place and answers false, which the hit
// tests turn into 0 hits.
bool ASelectBBoxContext::CastRay(int x, int y)
{
    if (!AcAssert::Assert(m_pTarget && m_pSceneManager, "Render Target is NULL!", __FILE__, __LINE__))
        return false;
    m_MousePos = AMath::Vector2(x, y);
    m_PickRay = GrphUtil::ComputeScreenRay(x, y, *GetCamera(), *GetViewport());
    return true;
}

int ASelectBBoxContext::HitTest(int x, int y)
{
    if (!CastRay(x, y))
        return 0;
    return AEntitySelector(*this).Select(m_pSceneManager->GetNodes(ASceneManager::SceneLayer));
}

// Hands the hits to the highlight layer, from which Select later takes them; HitTest itself sets
// no layer.
void ASelectBBoxContext::PreSelect()
{
    if (!AcAssert::Assert(m_pSceneManager != nullptr, "SceneManager is NULL!", __FILE__, __LINE__))
        return;
    m_pSceneManager->SetSelectedNodes(m_HitNodes, ASceneManager::HighlightLayer);
}

// Takes its records from the highlight layer, not from m_HitNodes, so PreSelect or the like must
// have filled that layer first. With replace, an empty highlight layer is handed over as well.
void ASelectBBoxContext::Select(bool replace)
{
    if (!AcAssert::Assert(m_pSceneManager != nullptr, "SceneManager is NULL!", __FILE__, __LINE__))
        return;
    // A copy: appending to the selection must not walk a list that the manager may change.
    const ASceneManager::SelectedNodeList preSelection =
        m_pSceneManager->GetSelectedNodes(ASceneManager::HighlightLayer);
    if (replace)
        m_pSceneManager->SetSelectedNodes(preSelection, ASceneManager::SelectionLayer);
    else
        for (const std::shared_ptr<ASelectedNode>& record : preSelection)
            m_pSceneManager->AddSelectedNode(record, ASceneManager::SelectionLayer);
    m_pSceneManager->ClearSelectedNodes(ASceneManager::HighlightLayer);
}

// Takes a box already in world coordinates, unlike TestPlacedBox.
std::pair<bool, double> ASelectBBoxContext::TestBox(const AMath::AxisAlignedBox& box) const
{
    return m_PickRay.intersects(box);
}

// Moves a copy of the box by the current world matrix, so the caller must have multiplied in the
// node's transform first. The second value of the result is the distance along the ray, which
// becomes the record's hit position.
std::pair<bool, double> ASelectBBoxContext::TestPlacedBox(const AMath::AxisAlignedBox& box) const
{
    AMath::AxisAlignedBox placed = box;
    placed.transform(WorldMatrix());
    return m_PickRay.intersects(placed);
}

void ASelectBBoxContext::AddHitNode(std::shared_ptr<ASelectedNode> record)
{
    m_HitNodes.push_back(record);
}

ASelectContext::ASelectContext(ARenderTarget* target, ASceneManager* manager)
    : ASelectBBoxContext(target, manager)
{
}

ASelectContext::~ASelectContext() {}

// Of several hits only the nearest stays: distances 7, 3 and 5 are sorted to 3, 5, 7 and the list
// is cut after the 3.
int ASelectContext::HitTest(int x, int y)
{
    const int added = ASelectBBoxContext::HitTest(x, y);
    if (added == 0)
        return 0;
    if (added > 1)
    {
        // list::sort is stable: equally near records keep their walk order.
        m_HitNodes.sort([](const std::shared_ptr<ASelectedNode>& a, const std::shared_ptr<ASelectedNode>& b)
                        { return a->GetHitPos() < b->GetHitPos(); });
        m_HitNodes.erase(std::next(m_HitNodes.begin()), m_HitNodes.end());
    }
    return static_cast<int>(m_HitNodes.size());
}

ASelectNodeContext::ASelectNodeContext(ARenderTarget* target, ASceneManager* manager,
                                       const std::shared_ptr<ASceneNode>& node)
    : ASelectBBoxContext(target, manager), m_Node(node)
{
    // Replaces the pick filter that the base constructor put here, so that the visitors do not
    // look into entities.
    m_RenderFilter = WholeNodesFilter;
}

ASelectNodeContext::~ASelectNodeContext() {}

int ASelectNodeContext::HitTest(int x, int y)
{
    if (!CastRay(x, y))
        return 0;
    return AEntitySelector(*this).Select(m_Node);
}

} // namespace ZymCore
