// Scene manager, environment and sky box: layers, the scene box, selection records and sharing.
#include "VizDataTestUtil.h"

#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>

#include <vector>

using namespace ZymCore;
using namespace ZymTest;
using AMath::AxisAlignedBox;
using AMath::Vector3;

namespace
{

// The box is given in the node's own coordinates and the move goes into the transform, so where
// the node ends up in the scene depends on both.
std::shared_ptr<ASceneNode> Node(int id, const AxisAlignedBox& box, const Vector3& move = Vector3::ZERO)
{
    auto node = std::make_shared<AGroupSceneNode>();
    node->SetId(id);
    node->SetBBox(box);
    node->SetTransform(AMath::Matrix4::getTrans(move));
    return node;
}

// Keeps order and duplicates, so a test can check exactly which entries of a layer are left.
std::vector<int> Ids(const ASceneManager::NodeList& nodes)
{
    std::vector<int> ids;
    for (const auto& node : nodes)
        ids.push_back(node->GetId());
    return ids;
}

// The box of a new manager. Nodes added to the scene layer are merged into it, so it stays part of
// the result until ComputeBBox, ClearNodes or SetBBox replaces it.
const AxisAlignedBox kStartBox = Box(-100, -100, -100, 100, 100, 100);

} // namespace

TEST(SceneManager, NewManagerHasTheStartBoxAndEmptyLayers)
{
    const ASceneManager scene;
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(kStartBox));
    for (auto layer : {ASceneManager::SceneLayer, ASceneManager::OverlayLayer})
        EXPECT_TRUE(scene.GetNodes(layer).empty());
    for (auto layer : {ASceneManager::SelectionLayer, ASceneManager::HighlightLayer})
        EXPECT_TRUE(scene.GetSelectedNodes(layer).empty());
    // ASSERT and not EXPECT, because the next line dereferences the pointer; the same goes for the
    // environment below.
    ASSERT_NE(scene.GetCamera(), nullptr);
    EXPECT_EQ(scene.GetCamera()->ViewMatrix(), AMath::Matrix4::IDENTITY);
    ASSERT_NE(scene.GetEnviornment(), nullptr);
    EXPECT_NE(scene.GetEnviornment()->GetWorkingPlane(), nullptr);
    EXPECT_NE(scene.GetEnviornment()->GetSkyBox(), nullptr);
}

TEST(SceneManager, SceneBoxGrowsWithTheSceneLayerOnly)
{
    ASceneManager scene;
    const auto node = Node(1, Box(0, 0, 0, 500, 1, 1));
    // The node reaches to x = 500, well outside the start box, so any effect of the overlay layer
    // on the box would show.
    scene.AddNode(node, ASceneManager::OverlayLayer);
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(kStartBox));

    // The same node may sit in two layers at once; only this second call changes the box.
    scene.AddNode(node, ASceneManager::SceneLayer);
    // The merge keeps the start box and extends it: the largest x goes from 100 to 500 and the
    // other sides stay.
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(-100, -100, -100, 500, 100, 100)));
    // Recomputing uses the scene layer's nodes alone, which drops the start box and so can shrink
    // the result.
    scene.ComputeBBox();
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(0, 0, 0, 500, 1, 1)));

    // Boxes count under their node's transform; visibility plays no part.
    const auto moved = Node(2, Box(0, 0, 0, 1, 1, 1), Vector3(1000, -300, 0));
    moved->SetVisible(false);
    scene.AddNode(moved, ASceneManager::SceneLayer);
    // The move puts the second box at x 1000 to 1001 and y -300 to -299. Merged with x 0 to 500
    // and y 0 to 1, that gives x 0 to 1001 and y -300 to 1.
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(0, -300, 0, 1001, 1, 1)));
    // A box set by hand lasts only until the next ComputeBBox, which works it out from the nodes
    // again.
    scene.SetBBox(kStartBox);
    scene.ComputeBBox();
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(0, -300, 0, 1001, 1, 1)));

    scene.ClearNodes(ASceneManager::OverlayLayer);
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(0, -300, 0, 1001, 1, 1)));
    EXPECT_EQ(scene.GetNodes(ASceneManager::SceneLayer).size(), 2u);

    // Clearing the scene layer leaves a null box, not the start box of a new manager.
    scene.ClearNodes(ASceneManager::SceneLayer);
    EXPECT_TRUE(scene.GetBBox().isNull());
    EXPECT_TRUE(scene.GetNodes(ASceneManager::SceneLayer).empty());
    // Merging into a null box gives just the node's own box, with no trace of the start box or of
    // the origin.
    scene.AddNode(Node(3, Box(5, 5, 5, 6, 6, 6)), ASceneManager::SceneLayer);
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(5, 5, 5, 6, 6, 6)));

    scene.ClearNodes(ASceneManager::SceneLayer);
    // With no nodes to merge, recomputing also gives a null box.
    scene.ComputeBBox();
    EXPECT_TRUE(scene.GetBBox().isNull());
}

TEST(SceneManager, RemoveNodesByIdentityOrId)
{
    ASceneManager scene;
    // This node goes into the scene layer twice, and other nodes share its id of 7, so removal by
    // pointer and removal by id give different results.
    const auto twice = Node(7, Box(0, 0, 0, 300, 1, 1));
    scene.AddNode(twice, ASceneManager::SceneLayer);
    scene.AddNode(Node(3, Box(0, 0, 0, 1, 1, 1)), ASceneManager::SceneLayer);
    scene.AddNode(twice, ASceneManager::SceneLayer);
    scene.AddNode(Node(7, Box(0, 0, 0, 1, 1, 1)), ASceneManager::SceneLayer);
    scene.AddNode(Node(7, Box(0, 0, 0, 1, 1, 1)), ASceneManager::OverlayLayer);
    EXPECT_EQ(Ids(scene.GetNodes(ASceneManager::SceneLayer)), (std::vector<int>{7, 3, 7, 7}));

    // Removal by pointer takes out both entries of this node but leaves the other node with id 7:
    // from 7, 3, 7, 7 to 3, 7.
    scene.RemoveNode(twice, ASceneManager::SceneLayer);
    EXPECT_EQ(Ids(scene.GetNodes(ASceneManager::SceneLayer)), (std::vector<int>{3, 7}));
    // Removing a node or an id that is not in the layer changes nothing.
    scene.RemoveNode(twice, ASceneManager::SceneLayer);
    scene.RemoveNode(42, ASceneManager::SceneLayer);
    EXPECT_EQ(Ids(scene.GetNodes(ASceneManager::SceneLayer)), (std::vector<int>{3, 7}));

    // Removal by id needs no pointer, but it works on the given layer only: the overlay node with
    // the same id stays.
    scene.RemoveNode(7, ASceneManager::SceneLayer);
    EXPECT_EQ(Ids(scene.GetNodes(ASceneManager::SceneLayer)), (std::vector<int>{3}));
    EXPECT_EQ(Ids(scene.GetNodes(ASceneManager::OverlayLayer)), (std::vector<int>{7}));
    // Removing nodes does not shrink the box. It still reaches x = 300 for a node that is gone,
    // until ComputeBBox is called.
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(-100, -100, -100, 300, 100, 100)));
    scene.ComputeBBox();
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(Box(0, 0, 0, 1, 1, 1)));
}

TEST(SceneManager, SelectionLayersHoldTheirRecordsInOrder)
{
    ASceneManager scene;
    const auto node = Node(1, Box(0, 0, 0, 1, 1, 1));
    // Three separate records for one node. The lists are compared by pointer, so the checks cover
    // identity and order, and records of the same node are not merged.
    const ASceneManager::SelectedNodeList three = {std::make_shared<ASelectedNode>(node),
                                                   std::make_shared<ASelectedNode>(node),
                                                   std::make_shared<ASelectedNode>(node)};
    const auto picked = std::make_shared<ASelectedNode>(node);
    scene.AddSelectedNode(picked, ASceneManager::SelectionLayer);
    scene.SetSelectedNodes(three, ASceneManager::HighlightLayer);
    EXPECT_EQ(scene.GetSelectedNodes(ASceneManager::HighlightLayer), three);
    EXPECT_EQ(scene.GetSelectedNodes(ASceneManager::SelectionLayer), ASceneManager::SelectedNodeList{picked});

    // Hands the layer its own list. If the argument refers to the stored list, a setter that
    // emptied it before copying would lose the records.
    scene.SetSelectedNodes(scene.GetSelectedNodes(ASceneManager::HighlightLayer),
                           ASceneManager::HighlightLayer);
    EXPECT_EQ(scene.GetSelectedNodes(ASceneManager::HighlightLayer), three);

    scene.ClearSelectedNodes(ASceneManager::HighlightLayer);
    EXPECT_TRUE(scene.GetSelectedNodes(ASceneManager::HighlightLayer).empty());
    EXPECT_EQ(scene.GetSelectedNodes(ASceneManager::SelectionLayer).size(), 1u);
}

TEST(SceneManager, CopiesShareCameraEnvironmentAndNodes)
{
    ASceneManager scene;
    const auto node = Node(1, Box(0, 0, 0, 500, 1, 1));
    scene.AddNode(node, ASceneManager::SceneLayer);

    ASceneManager copy(scene);
    // Starts with its own camera and environment, so the checks show that assignment replaces them
    // with the source's.
    ASceneManager assigned;
    assigned = scene;
    for (const ASceneManager* other : {&copy, &assigned})
    {
        EXPECT_EQ(other->GetCamera(), scene.GetCamera());
        EXPECT_EQ(other->GetEnviornment(), scene.GetEnviornment());
        EXPECT_EQ(other->GetNodes(ASceneManager::SceneLayer).front(), node);
        EXPECT_EQ(DescribeBox(other->GetBBox()), DescribeBox(scene.GetBBox()));
    }
    // The lists themselves are the copy's own.
    copy.ClearNodes(ASceneManager::SceneLayer);
    EXPECT_EQ(scene.GetNodes(ASceneManager::SceneLayer).size(), 1u);
    // Clearing the copy's layer made the copy's box null; the source keeps its own box as well as
    // its list.
    EXPECT_FALSE(scene.GetBBox().isNull());
}

TEST(SceneManager, EmptyNodesAndUnknownLayersAreReported)
{
    ASceneManager scene;
    const auto node = Node(1, Box(0, 0, 0, 500, 1, 1));
    // One bad value lies above the valid layers and the other below, so both ends of the range
    // check are tried, each on its own kind of layer.
    const auto badLayer = static_cast<ASceneManager::NodeLayer>(2);
    const auto badSelection = static_cast<ASceneManager::SelectedLayer>(-1);

    LogCapture log;
    scene.AddNode(nullptr, ASceneManager::SceneLayer);
    scene.AddNode(node, badLayer);
    scene.RemoveNode(1, badLayer);
    scene.ClearNodes(badLayer);
    // Asking for an unknown layer gives an empty list that can still be used, besides the log
    // message.
    EXPECT_TRUE(scene.GetNodes(badLayer).empty());
    scene.AddSelectedNode(std::make_shared<ASelectedNode>(node), badSelection);
    EXPECT_TRUE(scene.GetSelectedNodes(badSelection).empty());
    EXPECT_EQ(log.Count("SceneNode is NULL!"), 1);
    // One message for each call with a bad layer: AddNode, RemoveNode, ClearNodes, GetNodes,
    // AddSelectedNode and GetSelectedNodes. With the null node that makes the seven messages in
    // all.
    EXPECT_EQ(log.Count("Scene layer out of range!"), 6);
    EXPECT_EQ(log.Messages().size(), 7u);

    // The rejected node reaches to x = 500, so an unchanged box shows that it was turned away
    // before any merging.
    EXPECT_EQ(DescribeBox(scene.GetBBox()), DescribeBox(kStartBox));
    EXPECT_TRUE(scene.GetNodes(ASceneManager::SceneLayer).empty());
    EXPECT_TRUE(scene.GetNodes(ASceneManager::OverlayLayer).empty());
}

TEST(SkyBox, DefaultImagesInSideOrder)
{
    const ASkyBox sky;
    EXPECT_EQ(sky.GetName(), L"");
    // The order is part of the contract, because a side's enum value is used as its index into the
    // texture list.
    const std::vector<std::wstring> images = {L"#skybox\\cloudy_noon_FR.jpg", L"#skybox\\cloudy_noon_BK.jpg",
                                              L"#skybox\\cloudy_noon_LF.jpg", L"#skybox\\cloudy_noon_RT.jpg",
                                              L"#skybox\\cloudy_noon_UP.jpg", L"#skybox\\cloudy_noon_DN.jpg"};
    ASSERT_EQ(sky.GetTextures().size(), 6u);
    for (size_t side = 0; side < images.size(); ++side)
    {
        const auto& texture = sky.GetTextures()[side];
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetName(), images[side]);
        EXPECT_EQ(texture->GetFileName(), images[side]);
        EXPECT_EQ(texture, sky.GetTexture(static_cast<ASkyBox::SkyBoxSide>(side)));
    }
    // Ties the named constant to the last image; the loop above checks only positions.
    EXPECT_EQ(sky.GetTexture(ASkyBox::SideDown)->GetFileName(), L"#skybox\\cloudy_noon_DN.jpg");
}

TEST(SkyBox, SetTextureReplacesOneSide)
{
    ASkyBox sky;
    const ASkyBox before = sky;
    // Setting a side by string makes a new texture that has the string as both its name and its
    // file name.
    sky.SetTexture(ASkyBox::SideUp, std::wstring(L"sky.png"));
    EXPECT_EQ(sky.GetTexture(ASkyBox::SideUp)->GetName(), L"sky.png");
    EXPECT_EQ(sky.GetTexture(ASkyBox::SideUp)->GetFileName(), L"sky.png");
    // The slot got a new texture and the old one was not changed, so the earlier copy still shows
    // the default image.
    EXPECT_EQ(before.GetTexture(ASkyBox::SideUp)->GetFileName(), L"#skybox\\cloudy_noon_UP.jpg");
    for (auto side :
         {ASkyBox::SideFront, ASkyBox::SideBack, ASkyBox::SideLeft, ASkyBox::SideRight, ASkyBox::SideDown})
        EXPECT_EQ(sky.GetTexture(side), before.GetTexture(side)) << "copies share the textures";

    const auto texture = std::make_shared<ATexture>();
    sky.SetTexture(ASkyBox::SideLeft, texture);
    EXPECT_EQ(sky.GetTexture(ASkyBox::SideLeft), texture);
    // The empty pointer is given its full type to pick the texture overload over the string one.
    // It empties the slot, but the list keeps its six entries.
    sky.SetTexture(ASkyBox::SideLeft, std::shared_ptr<ATexture>());
    EXPECT_FALSE(sky.GetTexture(ASkyBox::SideLeft));
    EXPECT_EQ(sky.GetTextures().size(), 6u);

    LogCapture log;
    // Valid sides run from 0 to 5, so 6 is the first value out of range.
    const auto badSide = static_cast<ASkyBox::SkyBoxSide>(6);
    sky.SetTexture(badSide, std::wstring(L"x.png"));
    sky.SetTexture(badSide, texture);
    EXPECT_FALSE(sky.GetTexture(badSide));
    // Both setters and the getter report the bad side, one critical message each.
    EXPECT_TRUE(LoggedExactly(log, std::vector<std::string>(3, "Sky box side out of range!"), LOG_CRITICAL));
    EXPECT_EQ(sky.GetTextures().size(), 6u);
}

TEST(Environment, DefaultsAndSharing)
{
    AEnvironment environment;
    EXPECT_EQ(environment.GetPosition(), Vector3::ZERO);
    EXPECT_EQ(environment.GetDirection(), Vector3::UNIT_Z);
    ASSERT_NE(environment.GetWorkingPlane(), nullptr);
    EXPECT_EQ(environment.GetWorkingPlane()->GetCellCount(), Vector3(10, 10, 0));
    ASSERT_TRUE(environment.GetSkyBox());
    environment.SetDirection(Vector3(0, -1, 0));
    environment.SetPosition(Vector3(1, 2, 3));

    // Position and direction are copied as values, while the working plane and the sky box are
    // shared pointers to the same objects.
    AEnvironment copy(environment);
    EXPECT_EQ(copy.GetDirection(), Vector3(0, -1, 0));
    EXPECT_EQ(copy.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy.GetWorkingPlane(), environment.GetWorkingPlane());
    // Renames the shared sky box, so the change made through the copy shows in the original too.
    copy.GetSkyBox()->SetName(L"dusk");
    EXPECT_EQ(environment.GetSkyBox()->GetName(), L"dusk");

    // Replaces the copy's pointer only; the original keeps the sky box named "dusk".
    copy.SetSkyBox(std::make_shared<ASkyBox>());
    EXPECT_EQ(environment.GetSkyBox()->GetName(), L"dusk");
    AEnvironment assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetSkyBox(), copy.GetSkyBox());
    // A null sky box is accepted, so code that reads it has to allow for an environment without
    // one.
    assigned.SetSkyBox(nullptr);
    EXPECT_FALSE(assigned.GetSkyBox());
}
