// Shape and node wrappers, their lists, and the result a script hands back.
#include "FoundationTestUtil.h"

#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/SceneNode.h>
#include <ZymoraFoundation/SceneNodeList.h>

#include <ZymDataCore/AReturnShapes.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using namespace Zymora::API;
using namespace FoundationTest;
using ZymTest::LogCapture;
using ZymTest::LoggedExactly;

namespace
{

// Exercises the shape, node, list and result wrappers against the core objects they hold, reading
// the core side through GetImpl() or a kept pointer to confirm that objects are shared rather than
// copied. Message checks run on a LogCapture that gathers lines from its creation on, so a quiet
// path shows as an empty log and a refusal as an exact list of lines. Two kinds of nothing are
// kept apart: a wrapper with no kernel object, and a wrapper around a kernel shape that is itself
// null.
const Vector3 O(0, 0, 0);

// The wrapper does hold a kernel object, so IsNull() gets its answer there and posts nothing,
// unlike on a default TopoShape.
TopoShape NullKernelShape()
{
    return TopoShape(std::make_shared<ZymCore::ATopoShape>());
}

} // namespace

TEST(TopoShapeTest, NullTestsAndBoxes)
{
    LogCapture log;
    EXPECT_TRUE(NullKernelShape().IsNull());
    EXPECT_TRUE(log.Messages().empty());

    // Box takes two opposite corners, not a corner and a size: the expected maximum y is 5, where
    // a size would give 2 + 5 = 7.
    const TopoShape cube = Box(Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_FALSE(cube.IsNull());
    const AABox box = cube.GetBBox();
    EXPECT_NEAR(box.minPt.x, 1, 1e-3);
    EXPECT_NEAR(box.minPt.z, 3, 1e-3);
    EXPECT_NEAR(box.maxPt.y, 5, 1e-3);
    EXPECT_NEAR(box.maxPt.z, 6, 1e-3);

    // Any node, whatever it holds, is not null; its box is the stored one, not recomputed.
    auto group = std::make_shared<ZymCore::AGroupSceneNode>();
    group->SetBBox(AMath::AxisAlignedBox(AMath::Vector3(-1, -2, -3), AMath::Vector3(7, 8, 9)));
    const SceneNode node(group);
    EXPECT_FALSE(node.IsNull());
    EXPECT_EQ(node.GetBBox().minPt.y, -2.0);
    EXPECT_EQ(node.GetBBox().maxPt.z, 9.0);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(TopoShapeListTest, AddSkipsNullShapesAndSharesTheRest)
{
    const TopoShape cube = Box(O, Vector3(1, 1, 1));
    TopoShapeList list;
    EXPECT_EQ(list.Size(), 0);
    LogCapture log;
    list.Add(TopoShape());
    list.Add(NullKernelShape());
    EXPECT_EQ(list.Size(), 0);
    // Two refused adds leave two lines in total, one from the empty wrapper's IsNull and one from
    // the list itself.
    EXPECT_TRUE(LoggedExactly(log, {"Attempt to call nil object in Zymora::API::TopoShape::IsNull",
                                    "TopoShapeList:Add: the shape is empty"}));

    // Duplicates are kept: the same cube added twice takes two places, which makes the size 3 with
    // the other box.
    list.Add(cube);
    list.Add(cube);
    list.Add(Box(O, Vector3(2, 2, 2)));
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list.GetImpl().front(), cube.GetImpl());
    EXPECT_EQ(*std::next(list.GetImpl().begin()), cube.GetImpl());

    // A copy shares the kernel shapes and outlives the original.
    std::unique_ptr<TopoShapeList> original(new TopoShapeList(list));
    TopoShapeList copy = *original;
    original.reset();
    ASSERT_EQ(copy.Size(), 3);
    EXPECT_EQ(copy.GetImpl().back(), list.GetImpl().back());
    EXPECT_FALSE(copy.GetImpl().back()->IsNull());

    SceneNodeList nodes;
    EXPECT_EQ(nodes.Size(), 0);
    nodes.Add(SceneNode());
    nodes.Add(SceneNode(std::make_shared<ZymCore::AGroupSceneNode>()));
    EXPECT_EQ(nodes.Size(), 1);
}

TEST(ReturnShapesTest, IndicesStylesAndAnnotations)
{
    auto core = std::make_shared<ZymCore::AReturnShapes>();
    ReturnShapes result(core);
    LogCapture log;
    EXPECT_EQ(result.AddShape(Box(O, Vector3(1, 1, 1))), 0);
    // A refused shape uses up no index, so the next accepted one gets 1 and the sequence is 0, -1,
    // 1, 2.
    EXPECT_EQ(result.AddShape(NullKernelShape()), -1);
    EXPECT_EQ(result.AddShape(Box(O, Vector3(2, 2, 2))), 1);
    EXPECT_EQ(result.AddShape(Box(O, Vector3(3, 3, 3))), 2);
    // A null shape is left out with a line, not without a word.
    EXPECT_TRUE(LoggedExactly(log, {"AddShape: the shape is empty"}));
    EXPECT_EQ(core->GetSize(), 3);

    FaceStyle face;
    LineStyle line;
    result.SetFaceStyle(1, face);
    result.SetLineStyle(1, line);
    EXPECT_EQ(core->GetStyles(1)[ZymCore::FaceStyleIndex], face.GetImpl());
    EXPECT_EQ(core->GetStyles(1)[ZymCore::LineStyleIndex], line.GetImpl());
    EXPECT_EQ(core->GetStyles(0)[ZymCore::FaceStyleIndex], nullptr);
    // Shared: a later change shows in the result.
    face.SetColor(ColorValue(1, 0, 0, 1));
    EXPECT_EQ(core->GetStyles(1)[ZymCore::FaceStyleIndex]->GetColor(), AMath::ColourValue(1, 0, 0, 1));

    // Three shapes give valid indices 0 to 2, so 5 is refused. The log still holds the earlier
    // AddShape line, which is why the expected list repeats it.
    result.SetFaceStyle(5, face);
    EXPECT_TRUE(LoggedExactly(log, {"AddShape: the shape is empty", "Invalid Shape index!"}));

    result.AddAnnotation(SceneNode(std::make_shared<ZymCore::AGroupSceneNode>()));
    EXPECT_EQ(core->GetAnnotationNodeCount(), 1);
}
