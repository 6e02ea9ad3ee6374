// Picking: the pick contexts over a scene seen from above, the pick visitors, selection layers and
// hit rendering.
#include "VizCoreTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/AEntitySelector.h>
#include <ZymVizCore/AHitRenderSceneNodeVisitor.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizCore/ASelectContext.h>
#include <ZymVizCore/ASelectEntityVisitor.h>
#include <ZymVizCore/ASelectNodeContext.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizData/ATopoSceneNode.h>
#include <ZymVizData/AViewport.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace ZymCore;
using AMath::Vector3;
using ZymTest::LogCapture;
using ZymTest::RecordingWindow;

namespace
{

typedef std::list<std::shared_ptr<ASelectedNode>> RecordList;

// The pick ray of the window's centre pixel runs straight down the z axis.
const int kCentre = 50;

AMath::AxisAlignedBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return AMath::AxisAlignedBox(Vector3(x0, y0, z0), Vector3(x1, y1, z1));
}

// A box around the z axis from z0 to z1, or beside it (missed) when `onAxis` is false; `dx` moves it
// along x.
AMath::AxisAlignedBox Slab(double z0, double z1, bool onAxis = true, double dx = 0)
{
    // The slab is 2 units wide, so the shifted one covers x = 19 to 21 and stays clear of a ray at
    // x = 0.
    const double x = dx + (onAxis ? 0.0 : 20.0);
    return Box(x - 1, -1, z0, x + 1, 1, z1);
}

// Serves any sub-entity type that has SetTag and SetBBox; the tag is what Describe later prints to
// identify the part.
template <class T> std::shared_ptr<T> Part(int tag, const AMath::AxisAlignedBox& box)
{
    auto part = std::make_shared<T>();
    part->SetTag(tag);
    part->SetBBox(box);
    return part;
}

// The node gets a box but no entity, so a pick can only be decided by the box and its record has
// no parts to name.
std::shared_ptr<AEntitySceneNode> BoxNode(int id, const AMath::AxisAlignedBox& box)
{
    auto node = std::make_shared<AEntitySceneNode>();
    node->SetId(id);
    node->SetBBox(box);
    return node;
}

// A node whose entity has a mesh on the axis (tag 1), one beside it (2), an edge on the axis (3) and
// a polygon on the axis (4), all moved by dx along x.
std::shared_ptr<AEntitySceneNode> PartsNode(int id, double dx = 0)
{
    // The lists are added as meshes, edges, polygons, while picks are expected as edges, polygons,
    // meshes. The difference shows that the order of a picked entity comes from the pick and not
    // from this group.
    auto meshes = std::make_shared<AMeshListEntity>();
    meshes->AddItem(Part<ASubMesh>(1, Slab(0, 1, true, dx)));
    meshes->AddItem(Part<ASubMesh>(2, Slab(0, 1, false, dx)));
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Part<ASubEdge>(3, Slab(0, 1, true, dx)));
    auto polygons = std::make_shared<APolygonListEntity>();
    polygons->AddItem(Part<ASubPolygon>(4, Slab(0, 1, true, dx)));
    auto entity = std::make_shared<AGroupEntity>();
    entity->AddEntity(meshes);
    entity->AddEntity(edges);
    entity->AddEntity(polygons);
    auto node = std::make_shared<AEntitySceneNode>();
    node->SetId(id);
    node->SetEntity(entity);
    return node;
}

// The kinds and tags of a picked entity: "edges 3; meshes 1" ...
std::string Describe(const std::shared_ptr<AEntity>& entity)
{
    // Picked parts are expected inside a group even when there is only one kind. A null entity
    // gives "none", and a bare list gives "not a group", so a missing wrapper is told apart from
    // an empty pick.
    auto group = std::dynamic_pointer_cast<AGroupEntity>(entity);
    if (!group)
        return entity ? "not a group" : "none";
    std::string text;
    // Each tag brings its own leading space, so a kind's name can be put straight in front:
    // "meshes" and " 1 2" make "meshes 1 2". The parameter is generic because the three list types
    // hold different item types.
    auto tags = [](const auto& list)
    {
        std::string tags;
        for (const auto& item : list->GetItems())
            tags += " " + std::to_string(item->GetTag());
        return tags;
    };
    for (const std::shared_ptr<AEntity>& part : group->GetAll())
    {
        if (!text.empty())
            text += "; ";
        if (auto edges = std::dynamic_pointer_cast<AEdgeListEntity>(part))
            text += "edges" + tags(edges);
        else if (auto polygons = std::dynamic_pointer_cast<APolygonListEntity>(part))
            text += "polygons" + tags(polygons);
        else if (auto meshes = std::dynamic_pointer_cast<AMeshListEntity>(part))
            text += "meshes" + tags(meshes);
        else
            text += "?";
    }
    return text;
}

// A stock node that claims a fixed number of hits and counts how often it was asked.
class ClaimingNode : public AStockSceneNode
{
public:
    explicit ClaimingNode(int claim) : m_Claim(claim) {}
    void Render(ARenderContext&) override {}
    // The record's hit position is written only when something is claimed. The value 42 lets a
    // test tell a distance given by the node from one computed from its box.
    int Select(ASelectBBoxContext&, ASelectedNode* record) override
    {
        ++Asked;
        if (m_Claim > 0)
            record->SetHitPos(42);
        return m_Claim;
    }
    // Counts calls that claim nothing as well, which is how the tests see the order and number of
    // queries.
    int Asked = 0;

private:
    int m_Claim;
};

class Pick : public ::testing::Test
{
protected:
    // The camera stands at z = 100 and looks down at the origin, so of two slabs on the axis the
    // one with the higher z is nearer.
    Pick()
    {
        ACameraOperator(m_Scene.GetCamera(), m_Window.GetViewport())
            .InitializeCamera(Vector3(0, 0, 100), Vector3(0, 0, 0));
    }

    void Add(const std::shared_ptr<ASceneNode>& node) { m_Scene.AddNode(node, ASceneManager::SceneLayer); }
    void SetPickFilter(int filter) { m_Window.GetRenderState().m_SelectFilter = filter; }

    // Gives the ids of the scene nodes that were hit, in record order. A record also has an id of
    // its own, which the tests read separately.
    static std::vector<int> Ids(const RecordList& records)
    {
        std::vector<int> ids;
        for (const auto& record : records)
            ids.push_back(record->GetSceneNode()->GetId());
        return ids;
    }

    RecordingWindow m_Window;
    ASceneManager m_Scene;
};

TEST_F(Pick, AllHitsComeInLayerOrderAndTheNearestWinsWithTheEarlierOnATie)
{
    Add(BoxNode(10, Slab(0, 1))); // farther from the camera above
    Add(BoxNode(20, Slab(5, 6))); // nearer
    Add(BoxNode(30, Slab(5, 6))); // as near as 20, later in the layer
    Add(BoxNode(40, Slab(5, 6, false)));

    ASelectBBoxContext all(&m_Window, &m_Scene);
    ASSERT_EQ(all.HitTest(kCentre, kCentre), 3);
    // The list follows the order of adding and not the distance: 10 is the farthest but comes
    // first. Node 40 lies beside the ray and is absent.
    EXPECT_EQ(Ids(all.GetHitedNodes()), (std::vector<int>{10, 20, 30}));
    std::vector<int> recordIds;
    for (const auto& record : all.GetHitedNodes())
        recordIds.push_back(record->GetId());
    // Records are numbered from 1 in the order of the hits.
    EXPECT_EQ(recordIds, (std::vector<int>{1, 2, 3}));
    const double far = all.GetHitedNodes().front()->GetHitPos();
    const double near = (*std::next(all.GetHitedNodes().begin()))->GetHitPos();
    // The slabs' upper faces are at z = 1 and z = 6, so their distances along the ray differ by 5.
    EXPECT_NEAR(far - near, 5.0, 1e-6);

    ASelectContext nearest(&m_Window, &m_Scene);
    ASSERT_EQ(nearest.HitTest(kCentre, kCentre), 1);
    // Nodes 20 and 30 are equally near. A later hit replaces the current one only if it is
    // strictly nearer, so 20 stays.
    EXPECT_EQ(Ids(nearest.GetHitedNodes()), (std::vector<int>{20}));
    // The single record left keeps the number it got as the second hit; it is not renumbered to 1.
    EXPECT_EQ(nearest.GetHitedNodes().front()->GetId(), 2);
    EXPECT_EQ(nearest.GetMousePos().x, kCentre);
}

TEST_F(Pick, AMissAddsNothingAndASecondHitTestAddsToTheFirst)
{
    Add(BoxNode(1, Slab(0, 1)));
    ASelectBBoxContext context(&m_Window, &m_Scene);
    // The corner pixel's ray passes well clear of a slab that reaches only 1 unit from the axis.
    EXPECT_EQ(context.HitTest(0, 0), 0);
    EXPECT_EQ(context.HitTest(kCentre, kCentre), 1);
    EXPECT_EQ(context.HitTest(kCentre, kCentre), 1);
    // HitTest returns the hits of that call alone, while the list keeps growing: two calls
    // returning 1 leave two records, both for the same node. A caller that wants only fresh hits
    // needs a new context.
    EXPECT_EQ(context.GetHitedNodes().size(), 2u);

    ASelectContext nearest(&m_Window, &m_Scene);
    EXPECT_EQ(nearest.HitTest(0, 0), 0);
    EXPECT_TRUE(nearest.GetHitedNodes().empty());
}

TEST_F(Pick, ARayStartingInsideABoxHitsItAtDistanceZero)
{
    // The box encloses the camera at z = 100, so the ray starts inside it. The distance is then 0
    // and not the way to the face where the ray leaves.
    Add(BoxNode(1, Box(-1e6, -1e6, -1e6, 1e6, 1e6, 1e6)));
    ASelectBBoxContext context(&m_Window, &m_Scene);
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    EXPECT_EQ(context.GetHitedNodes().front()->GetHitPos(), 0.0);

    // TestBox takes only a box; the ray it tests against is the one from the HitTest above, so
    // that call has to come first.
    const std::pair<bool, double> inside = context.TestBox(Box(-1e6, -1e6, -1e6, 1e6, 1e6, 1e6));
    EXPECT_TRUE(inside.first);
    EXPECT_EQ(inside.second, 0.0);
    // A null box is missed by the same ray that hits the huge one.
    EXPECT_FALSE(context.TestBox(AMath::AxisAlignedBox()).first);
}

// A camera that a broken matrix reached gives a pick ray of NaN, which must not hit every box at 0.
TEST_F(Pick, ANonFinitePickRayHitsNothing)
{
    // This box surrounds the camera, so any finite ray would hit it. That makes a count of 0 below
    // a result of the bad ray and not of a miss.
    Add(BoxNode(1, Box(-1e6, -1e6, -1e6, 1e6, 1e6, 1e6)));
    Add(BoxNode(2, Slab(0, 1)));
    AMath::Matrix4 broken = m_Scene.GetCamera()->ViewMatrix();
    // One bad element is enough; the rest of the view matrix stays as the fixture set it.
    broken[0][0] = std::numeric_limits<double>::quiet_NaN();
    m_Scene.GetCamera()->ViewMatrix(broken);
    ASelectBBoxContext context(&m_Window, &m_Scene);
    EXPECT_EQ(context.HitTest(kCentre, kCentre), 0);
    EXPECT_TRUE(context.GetHitedNodes().empty());
}

TEST_F(Pick, InvisibleNodesAreNotHitAtTheTopNorInsideAGroup)
{
    auto hidden = BoxNode(1, Slab(0, 1));
    hidden->SetVisible(false);
    auto shown = BoxNode(2, Slab(0, 1));
    auto hiddenChild = BoxNode(3, Slab(2, 3));
    hiddenChild->SetVisible(false);
    auto group = std::make_shared<AGroupSceneNode>();
    group->SetId(4);
    // The hidden child is nearer than the shown one and comes first, so it would show up in the
    // record if visibility were ignored inside groups.
    group->AddChildNode(hiddenChild);
    group->AddChildNode(shown);
    Add(hidden);
    Add(group);

    ASelectBBoxContext context(&m_Window, &m_Scene);
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    const std::shared_ptr<ASelectedNode> record = context.GetHitedNodes().front();
    // The hit is recorded for the group, which is the node in the layer, and the child hangs below
    // it as a nested record. The group therefore counts once and has no entity itself.
    EXPECT_EQ(record->GetSceneNode(), group);
    EXPECT_FALSE(record->GetEntity());
    ASSERT_EQ(record->GetChildNodes().size(), 1u);
    EXPECT_EQ(record->GetChildNodes().front()->GetSceneNode(), shown);
    // Numbering starts again at 1 within a group, and the hidden child before this one used up no
    // number.
    EXPECT_EQ(record->GetChildNodes().front()->GetId(), 1);
    // The leaf is found by following the nested records down, here one level from the group to the
    // shown child.
    EXPECT_EQ(record->GetLeafSceneNode(), shown);
}

TEST_F(Pick, TransformsPlaceNodesChildrenAndSubEntities)
{
    // The parts sit 10 units off the axis; the child's and the group's transforms together bring
    // them back onto it.
    auto child = PartsNode(2, -10);
    child->SetTransform(AMath::Matrix4::getTrans(100, 0, 0));
    auto group = std::make_shared<AGroupSceneNode>();
    group->AddChildNode(child);
    // The mesh, edge and polygon on the axis were moved to x = -10, and -10 + 100 - 90 = 0 brings
    // them back. With only the child's transform they would be at 90, with only the group's at
    // -100. Mesh 2 ends at x = 20 and is still missed.
    group->SetTransform(AMath::Matrix4::getTrans(-90, 0, 0));
    Add(group);
    // Filter 1 picks faces, so edge 3 is left out although the ray meets it too.
    SetPickFilter(1);

    ASelectBBoxContext context(&m_Window, &m_Scene);
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    const auto& children = context.GetHitedNodes().front()->GetChildNodes();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(Describe(children.front()->GetEntity()), "polygons 4; meshes 1");
}

// What a node's record holds after a pick under each pick filter.
struct FilterCase
{
    std::string name;
    // Acts as a set of bits: 1 picks faces, 2 edges and 4 vertices, and 15 includes all three of
    // them.
    int pickFilter;
    std::string picked;
};

class PickFilter : public Pick, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(PickFilter, PicksTheSubEntitiesOfTheFilteredKindsThatTheRayMeets)
{
    Add(PartsNode(1));
    SetPickFilter(GetParam().pickFilter);
    ASelectBBoxContext context(&m_Window, &m_Scene);
    // The node is hit under each filter, even when none of its parts qualifies. The filter decides
    // only what the record's entity holds, so "Vertices" gives a hit with no entity.
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    // Mesh 2 never appears in the expected text because it lies beside the ray; a part has to pass
    // the filter and be met by the ray.
    EXPECT_EQ(Describe(context.GetHitedNodes().front()->GetEntity()), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Pick, PickFilter,
                         ::testing::Values(FilterCase{"Faces", 1, "polygons 4; meshes 1"},
                                           FilterCase{"Edges", 2, "edges 3"},
                                           FilterCase{"WholeNodes", 15, "edges 3; polygons 4; meshes 1"},
                                           FilterCase{"Vertices", 4, "none"}),
                         ZymTest::CaseName());

TEST_F(Pick, ANodeHitWhoseOnlyHitPartsArePolygonsGetsAPolygonList)
{
    auto polygons = std::make_shared<APolygonListEntity>();
    polygons->AddItem(Part<ASubPolygon>(7, Slab(0, 1)));
    auto node = std::make_shared<AEntitySceneNode>();
    // The polygon list is the node's entity directly, without a group around it. Describe would
    // answer "not a group" for a bare list, so the expected text also shows that the pick wraps
    // its result.
    node->SetEntity(polygons);
    Add(node);
    ASelectBBoxContext context(&m_Window, &m_Scene);
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    EXPECT_EQ(Describe(context.GetHitedNodes().front()->GetEntity()), "polygons 7");
}

TEST_F(Pick, ATopoNodeIsPickedByItsFacesOnly)
{
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(Part<ASubMesh>(1, Slab(0, 1)));
    auto edges = std::make_shared<AEdgeListEntity>();
    // The edge lies on the ray just like the face, so its absence from the result is due to the
    // node's type and not to a miss.
    edges->AddItem(Part<ASubEdge>(2, Slab(0, 1)));
    auto node = std::make_shared<ATopoSceneNode>();
    node->SetFaces(faces);
    node->SetEdges(edges);
    node->SetBBox(Slab(0, 1));
    Add(node);
    ASelectBBoxContext context(&m_Window, &m_Scene);
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    EXPECT_EQ(Describe(context.GetHitedNodes().front()->GetEntity()), "meshes 1");
}

TEST_F(Pick, TheNodeContextRecordsAPlainNodeWithoutPickedParts)
{
    auto node = PartsNode(5);
    // The node is handed to the context and never added to the scene: this context tests that one
    // node instead of walking the layers.
    ASelectNodeContext context(&m_Window, &m_Scene, node);
    EXPECT_EQ(context.GetRenderFilter(), 16u);
    EXPECT_EQ(context.HitTest(0, 0), 0);
    ASSERT_EQ(context.HitTest(kCentre, kCentre), 1);
    const std::shared_ptr<ASelectedNode> record = context.GetHitedNodes().front();
    EXPECT_EQ(record->GetSceneNode(), node);
    EXPECT_EQ(record->GetId(), 1);
    // The ray meets three of the node's parts, yet the record names the node only. Code that needs
    // the part has to pick with another context.
    EXPECT_FALSE(record->GetEntity());
}

TEST_F(Pick, TheNodeContextAsksAStockNodeFirstAndFallsBackToItsBox)
{
    auto claiming = std::make_shared<ClaimingNode>(2);
    ASelectNodeContext first(&m_Window, &m_Scene, claiming);
    // The node has no box and pixel (0, 0) is off the axis, so the hit comes from the claim alone.
    // A claim of 2 still counts as one hit, since the result counts nodes.
    ASSERT_EQ(first.HitTest(0, 0), 1);
    // After a claim the node is not asked again.
    EXPECT_EQ(claiming->Asked, 1);
    EXPECT_EQ(first.GetHitedNodes().front()->GetId(), 1);
    EXPECT_EQ(first.GetHitedNodes().front()->GetHitPos(), 42.0);

    // Claims nothing: its box decides, and the record is then offered to it once more.
    auto silent = std::make_shared<ClaimingNode>(0);
    silent->SetBBox(Slab(0, 1));
    ASelectNodeContext second(&m_Window, &m_Scene, silent);
    EXPECT_EQ(second.HitTest(0, 0), 0);
    // On a miss the node is asked once, claims nothing, and its box is then missed too.
    EXPECT_EQ(silent->Asked, 1);
    ASSERT_EQ(second.HitTest(kCentre, kCentre), 1);
    // The hit adds two calls to the one from the miss, 1 + 2 = 3: one before the box test and one
    // with the record after it. A Select override must therefore cope with being called twice for
    // one pick.
    EXPECT_EQ(silent->Asked, 3);
    EXPECT_GT(second.GetHitedNodes().front()->GetHitPos(), 0.0);
}

TEST_F(Pick, PreSelectAndSelectMoveTheHitsThroughTheSelectionLayers)
{
    Add(BoxNode(1, Slab(0, 1)));
    ASelectBBoxContext context(&m_Window, &m_Scene);
    // One hit test serves the whole test: the context keeps its hits, so PreSelect can put them in
    // the highlight layer again and again.
    context.HitTest(kCentre, kCentre);
    context.PreSelect();
    EXPECT_EQ(Ids(m_Scene.GetSelectedNodes(ASceneManager::HighlightLayer)), std::vector<int>{1});

    // Select empties the highlight layer into the selection. With false it adds to what is
    // selected, without looking for duplicates, which is why node 1 is listed twice further down.
    context.Select(false);
    EXPECT_TRUE(m_Scene.GetSelectedNodes(ASceneManager::HighlightLayer).empty());
    context.PreSelect();
    context.Select(false);
    EXPECT_EQ(Ids(m_Scene.GetSelectedNodes(ASceneManager::SelectionLayer)), (std::vector<int>{1, 1}));

    // Select reads the pre-selection, not the hit list: with none, replacing empties the selection.
    context.Select(true);
    // The previous Select had used up the pre-selection, so replacing put nothing in place of the
    // two entries.
    EXPECT_TRUE(m_Scene.GetSelectedNodes(ASceneManager::SelectionLayer).empty());
    context.PreSelect();
    context.Select(true);
    // With a fresh pre-selection, replacing leaves exactly the new hit.
    EXPECT_EQ(Ids(m_Scene.GetSelectedNodes(ASceneManager::SelectionLayer)), std::vector<int>{1});
}

TEST_F(Pick, AContextWithoutATargetOrSceneIsAssertedAndHitsNothing)
{
    Add(BoxNode(1, Slab(0, 1)));
    // Capturing starts before the contexts are built, so a message is caught whether the
    // constructor or HitTest logs it.
    LogCapture log;
    ASelectContext noScene(&m_Window, nullptr);
    ASelectNodeContext noTarget(nullptr, &m_Scene, BoxNode(1, Slab(0, 1)));
    EXPECT_EQ(noScene.HitTest(kCentre, kCentre), 0);
    EXPECT_EQ(noTarget.HitTest(kCentre, kCentre), 0);
    // A missing scene and a missing window give the same text, one message per context.
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Render Target is NULL!", "Render Target is NULL!"}));
}

TEST_F(Pick, HitRenderingColoursNameTheRecordTheKindAndThePart)
{
    auto meshes = std::make_shared<AMeshListEntity>();
    meshes->AddItem(Part<ASubMesh>(1, Slab(0, 1)));
    meshes->AddItem(Part<ASubMesh>(2, Slab(0, 1)));
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Part<ASubEdge>(3, Slab(0, 1)));
    auto polygons = std::make_shared<APolygonListEntity>();
    polygons->AddItem(Part<ASubPolygon>(4, Slab(0, 1)));
    auto picked = std::make_shared<AGroupEntity>();
    picked->AddEntity(edges);
    picked->AddEntity(polygons);
    picked->AddEntity(meshes);
    auto child = std::make_shared<ASelectedNode>(BoxNode(9, Slab(0, 1)));
    // The id becomes the red part of the colour, divided by 255: 51 / 255 = 0.2.
    child->SetId(51);
    child->SetEntity(picked);
    auto record = std::make_shared<ASelectedNode>(BoxNode(8, Slab(0, 1)));
    // The outer record has no entity and draws nothing itself, but its matrix is still pushed
    // around the child's. That gives the two nested PushMatrix and PopMatrix pairs.
    record->AddChildNode(child);

    ARenderContext context(&m_Window, &m_Scene);
    AHitRenderSceneNodeVisitor visitor(context);
    record->Visit(&visitor);
    const std::string identity = "[1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1]";
    // Green tells the kind, 1 / 255 for edges and 0 for faces. Blue is a running number from 1,
    // not the tag: edge 3 gets 1 / 255. Polygons and meshes share one count, so polygon 4 gets 1,
    // mesh 1 gets 2 (0.00784314) and mesh 2 gets 3 (0.0117647). Whoever reads a colour back has to
    // count faces in that same order.
    EXPECT_EQ(m_Window.Recorder().Log, "PushMatrix\nMulitMatrix " + identity + "\nPushMatrix\nMulitMatrix " +
                                           identity +
                                           "\n"
                                           "SetColor (0.2, 0.00392157, 0.00392157, 1)\nDraw edge 3\n"
                                           "SetColor (0.2, 0, 0.00392157, 1)\nDraw polygon 4\n"
                                           "SetColor (0.2, 0, 0.00784314, 1)\nDraw mesh 1\n"
                                           "SetColor (0.2, 0, 0.0117647, 1)\nDraw mesh 2\n"
                                           "PopMatrix\nPopMatrix\n");

    LogCapture log;
    // The visitor is meant for selection records. Each of the four kinds of scene node visited
    // directly logs one critical message.
    for (const std::shared_ptr<ASceneNode>& node : std::vector<std::shared_ptr<ASceneNode>>{
             BoxNode(1, Slab(0, 1)), std::make_shared<AGroupSceneNode>(), std::make_shared<ATopoSceneNode>(),
             std::make_shared<ClaimingNode>(0)})
        node->Visit(&visitor);
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, std::vector<std::string>(4, "Should not call this!"), LOG_CRITICAL));
}

} // namespace
