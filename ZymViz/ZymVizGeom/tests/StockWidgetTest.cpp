// Stock shapes and the arrow and axes widgets: shared shapes, placement, picking and drawing.
#include "VizCoreTestUtil.h"
#include "VizGeomTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ASelectNodeContext.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizGeom/AAxesWidget.h>
#include <ZymVizGeom/AStockShapeFactory.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace ZymCore;
using namespace VizGeomTest;
using AMath::Vector3;

namespace
{

// Checks the arrow and axes widgets by their transforms and shared shapes, by picking and by
// drawing. A picking test aims the scene's camera, casts a ray through this pixel, used for both x
// and y, and reads the records made by the context or by the widget's own Select. A drawing test
// renders into the recording window, takes its text log and compares it with text put together by
// the helpers below. The axes widget scales itself by a tenth of the viewport's zoom, so tests
// that depend on size set the zoom first.
const int kCentre = 50;

AMath::AxisAlignedBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return AMath::AxisAlignedBox(Vector3(x0, y0, z0), Vector3(x1, y1, z1));
}

std::shared_ptr<AFaceStyle> FaceStyleOf(const ASceneNode& node)
{
    // The cast gives an empty pointer when the slot holds another kind of style, as it does in the
    // test that puts a line style there.
    return std::dynamic_pointer_cast<AFaceStyle>(node.GetStyle(FaceStyleIndex));
}

// The meshes of a picked entity (a group of lists) or of a stock shape (a topology entity).
std::vector<ASubMesh*> MeshesOf(const std::shared_ptr<AEntity>& entity)
{
    // Plain pointers, since callers compare meshes by identity; they stay valid only while the
    // entity keeps its meshes.
    std::vector<ASubMesh*> meshes;
    // The entity stands as its own only part unless it is a group, whose children then replace it.
    // Groups inside groups are not opened.
    std::vector<std::shared_ptr<AEntity>> parts{entity};
    if (auto group = std::dynamic_pointer_cast<AGroupEntity>(entity))
        parts.assign(group->GetAll().begin(), group->GetAll().end());
    for (const auto& part : parts)
    {
        std::shared_ptr<AMeshListEntity> list = std::dynamic_pointer_cast<AMeshListEntity>(part);
        if (auto topo = std::dynamic_pointer_cast<ATopoEntity>(part))
            list = topo->GetFaces();
        // Empty for parts that hold no faces, such as an edge list; these are passed over.
        if (list)
            for (const auto& mesh : list->GetItems())
                meshes.push_back(mesh.get());
    }
    return meshes;
}

// The device log with each run of drawn meshes written as one "Draw faces" line.
std::string Summary(const std::string& log)
{
    std::istringstream lines(log);
    std::string line, summary;
    bool inRun = false;
    while (std::getline(lines, line))
    {
        // A prefix test: rfind with position 0 can match only at the start of the line. For the
        // lines mesh, mesh, SetColor, mesh the summary is "Draw faces", SetColor, "Draw faces", so
        // expected texts do not depend on how many meshes a shape has.
        const bool mesh = line.rfind("Draw mesh ", 0) == 0;
        if (mesh && !inRun)
            summary += "Draw faces\n";
        else if (!mesh)
            summary += line + "\n";
        // Any other line ends the run, so meshes drawn after a change of state get a "Draw faces"
        // line of their own.
        inRun = mesh;
    }
    return summary;
}

std::string Matrix(const AMath::Matrix4& transform)
{
    // The device is handed the transposed matrix, so the expected text is transposed too. The
    // call's name has to match the recorder's spelling letter for letter.
    return "MulitMatrix " + ZymTest::FormatMatrix(transform.transpose()) + "\n";
}

// What an arrow draws under the given node transform in the given colour.
std::string ArrowDrawing(const AMath::Matrix4& transform, const std::string& colour, bool transparent)
{
    // The cone is modelled from x = 0, so the head is drawn after a shift of 40, the length of the
    // shaft. The shift is multiplied onto the arrow's own matrix and goes away with the same
    // PopMatrix.
    const std::string head = Matrix(AMath::Matrix4::getTrans(40, 0, 0));
    const std::string open = "PushMatrix\n" + Matrix(transform) + "SetColor " + colour + "\n";
    if (!transparent)
        return open + "Draw faces\n" + head + "Draw faces\nPopMatrix\n";
    // A transparent arrow draws each part twice, under two settings of render function 2. Render
    // state 10 is switched on once before the shaft and off after the head, so it does not carry
    // over to whatever is drawn next.
    const std::string twice = "SetRenderFunction 2 0 0\nDraw faces\nSetRenderFunction 2 1 0\nDraw faces\n";
    return open + "SetRenderState 10 1\nSetRenderFunction 1 2 3\n" + twice + head + twice +
           "SetRenderState 10 0\nPopMatrix\n";
}

AMath::Matrix4 Turned(const Vector3& angles)
{
    // The matrix is taken from an arrow and not written out, so its rounding matches the widget's
    // digit for digit in the text comparison. That the turn itself is right is checked by the
    // ArrowDirection cases.
    AArrowWidget arrow;
    arrow.SetTransform(Vector3(0, 0, 0), angles);
    return arrow.GetTransform();
}

TEST(StockShapes, AreMadeOnceAndSharedByEveryArrow)
{
    AStockShapeFactory& factory = AStockShapeFactory::Instance();
    ASSERT_TRUE(factory.GetCone());
    ASSERT_TRUE(factory.GetCylinder());
    EXPECT_EQ(factory.GetCone(), factory.GetCone());
    // The boxes are compared with a tolerance of 0.2, as the display shapes need not fill the
    // exact cylinder and cone to the last digit.
    EXPECT_TRUE(Encloses(factory.GetCone()->GetBBox(), Box(0, -4, -4, 12, 4, 4), 0.2));
    EXPECT_TRUE(Encloses(factory.GetCylinder()->GetBBox(), Box(0, -2, -2, 40, 2, 2), 0.2));

    AArrowWidget first, second;
    EXPECT_EQ(first.GetCone(), second.GetCone());
    EXPECT_EQ(first.GetCylinder(), second.GetCylinder());
    EXPECT_EQ(first.GetCone(), factory.GetCone());
    // Shaft from 0 to 40 plus the head's 12 gives 52; the head's radius of 4 sets the width.
    EXPECT_TRUE(Encloses(first.GetBBox(), Box(0, -4, -4, 52, 4, 4), 0.2));
    const auto style = FaceStyleOf(first);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetColor(), AMath::ColourValue(1.0f, 0.0f, 0.0f, 0.3f));
    EXPECT_TRUE(style->IsTransparent());
    EXPECT_NE(FaceStyleOf(second), style) << "each arrow has a style of its own";
}

struct DirectionCase
{
    std::string name;
    Vector3 angles;
    Vector3 direction;
};

class ArrowDirection : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(ArrowDirection, IsTheRotatedXAxis)
{
    AArrowWidget arrow;
    arrow.SetTransform(Vector3(5, 6, 7), GetParam().angles);
    const Vector3 direction = arrow.GetDirection();
    // The arrow stands at (5, 6, 7), so a direction that took in the translation would be far off.
    // The small tolerance is for the rounding of a quarter turn, whose cosine is not exactly zero
    // in floating point.
    EXPECT_LT(direction.distance(GetParam().direction), 1e-12);
    EXPECT_LT(arrow.GetTransform().getTrans().distance(Vector3(5, 6, 7)), 1e-12);
}

// Angles are degrees about x, y and z. A turn of +90 about y takes +x to -z, hence the -90 for an
// arrow along +z. AboutZ and AboutY are the turns the axes widget gives its Y and Z arrows.
INSTANTIATE_TEST_SUITE_P(StockWidgets, ArrowDirection,
                         ::testing::Values(DirectionCase{"Unturned", Vector3(0, 0, 0), Vector3(1, 0, 0)},
                                           DirectionCase{"AboutZ", Vector3(0, 0, 90), Vector3(0, 1, 0)},
                                           DirectionCase{"AboutY", Vector3(0, -90, 0), Vector3(0, 0, 1)},
                                           DirectionCase{"AboutX", Vector3(90, 0, 0), Vector3(1, 0, 0)}),
                         ZymTest::CaseName());

class AxesWidget : public ::testing::Test
{
protected:
    AxesWidget() : m_Context(&m_Window, &m_Scene) {}

    // A context over the node that picks with the centre pixel's ray from the eye towards the target.
    std::shared_ptr<ASelectNodeContext> PickContext(const Vector3& eye, const Vector3& target,
                                                    const std::shared_ptr<ASceneNode>& node)
    {
        // The camera belongs to the fixture's scene, so each call aims it anew for whatever uses
        // the scene afterwards.
        ACameraOperator(m_Scene.GetCamera(), m_Window.GetViewport()).InitializeCamera(eye, target);
        return std::make_shared<ASelectNodeContext>(&m_Window, &m_Scene, node);
    }

    // A context whose ray is cast as above, by a pick of an empty node elsewhere.
    std::shared_ptr<ASelectNodeContext> CastRay(const Vector3& eye, const Vector3& target)
    {
        auto context = PickContext(eye, target, std::make_shared<AEntitySceneNode>());
        // The pick is made for its side effect: HitTest leaves its ray in the context, which can
        // then be passed straight to a widget's Select. An empty node gives no hits, so no record
        // is left behind.
        EXPECT_EQ(context->HitTest(kCentre, kCentre), 0);
        return context;
    }

    std::string TakeLog()
    {
        std::string log;
        // The swap empties the recorder, so each call gives only what was drawn since the one
        // before.
        log.swap(m_Window.Recorder().Log);
        return log;
    }

    // Window and scene have to be declared before the context: members are initialised in this
    // order, and the context is given pointers to both.
    ZymTest::RecordingWindow m_Window;
    ASceneManager m_Scene;
    ARenderContext m_Context;
};

TEST_F(AxesWidget, HitAlongZReportsTheZArrowAsItsOneChild)
{
    auto axes = std::make_shared<AAxesWidget>();
    auto context = PickContext(Vector3(100, 0, 30), Vector3(0, 0, 30), axes);
    ASSERT_EQ(context->HitTest(kCentre, kCentre), 1);
    const std::shared_ptr<ASelectedNode> record = context->GetHitedNodes().front();
    EXPECT_EQ(record->GetSceneNode(), axes);
    // Record ids count hits from 1, while an arrow's scene node id is its place in the widget from
    // 0. The Z arrow is therefore node 2 in a record with id 1.
    EXPECT_EQ(record->GetId(), 1);
    ASSERT_EQ(record->GetChildNodes().size(), 1u);
    const std::shared_ptr<ASelectedNode> child = record->GetChildNodes().front();
    EXPECT_EQ(child->GetId(), 1);
    EXPECT_EQ(child->GetSceneNode()->GetId(), 2);
    EXPECT_EQ(record->GetLeafSceneNode()->GetId(), 2);
    // The parent record must not lie behind the child it was made from.
    EXPECT_GE(child->GetHitPos(), record->GetHitPos());
}

// What the widget's own Select finds for the centre ray from an eye towards a target.
struct AxesPickCase
{
    std::string name;
    Vector3 eye, target;
    float zoom; // the view scale is a tenth of it
    std::vector<int> arrows;
    std::string picked; // "shaft", "head" or "" for what the first arrow's record holds
};

class AxesPick : public AxesWidget, public ::testing::WithParamInterface<AxesPickCase>
{
};

TEST_P(AxesPick, CountsTheArrowsUnderTheRayAndRecordsEachInOrder)
{
    const AxesPickCase& c = GetParam();
    // Set before Select, which takes the widget's scale from it: zoom 20 gives scale 2, so an
    // arrow 52 long ends at 104.
    m_Window.GetViewport()->SetZoom(c.zoom);
    AAxesWidget axes;
    auto context = CastRay(c.eye, c.target);
    ASelectedNode record(nullptr);
    // Fatal on a mismatch, since the lines below take the first child record whenever a picked
    // part is named.
    ASSERT_EQ(axes.Select(*context, &record), int(c.arrows.size()));
    std::vector<int> arrows, ids;
    for (const auto& child : record.GetChildNodes())
    {
        arrows.push_back(child->GetSceneNode()->GetId());
        ids.push_back(child->GetId());
    }
    EXPECT_EQ(arrows, c.arrows);
    // Ids run on in the order of the hits: a ray through all three arrows gives nodes 0, 1, 2 and
    // ids 1, 2, 3.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], int(i) + 1);
    if (c.arrows.empty())
        EXPECT_EQ(record.GetHitPos(), 0.0);
    else
        EXPECT_GT(record.GetHitPos(), 0.0);
    EXPECT_EQ(context->WorldMatrix(), AMath::Matrix4()) << "the matrices are restored";

    // Also taken by the ray through the origin, which does hit arrows but names no part to check.
    if (c.picked.empty())
        return;
    const std::vector<ASubMesh*> picked = MeshesOf(record.GetChildNodes().front()->GetEntity());
    // Without this an empty selection would pass, as the loop below would have nothing to compare.
    ASSERT_FALSE(picked.empty());
    const auto& shape = c.picked == "head" ? AStockShapeFactory::Instance().GetCone()
                                           : AStockShapeFactory::Instance().GetCylinder();
    // Compared by address: the picked entity has to hold the shared stock shape's own mesh
    // objects, not copies, and none from the arrow's other part.
    const std::vector<ASubMesh*> parts = MeshesOf(shape);
    for (ASubMesh* mesh : picked)
        EXPECT_NE(std::find(parts.begin(), parts.end(), mesh), parts.end())
            << "a mesh not of the " << c.picked;
}

// Each ray is parallel to an axis. At z = 45 it meets the head, which spans 40 to 52. Through (1,
// 1) it passes about 1.41 from the Z axis and 1 from the X and Y axes, inside all three shafts of
// radius 2. At zoom 2 the Z arrow ends at 10.4; at zoom 20 its head spans 80 to 104.
INSTANTIATE_TEST_SUITE_P(
    StockWidgets, AxesPick,
    ::testing::Values(
        // Zoom 10: the widget at its own size, each arrow 52 long.
        AxesPickCase{"ShaftOfZ", Vector3(100, 0, 30), Vector3(0, 0, 30), 10, {2}, "shaft"},
        AxesPickCase{"HeadOfZ", Vector3(100, 0, 45), Vector3(0, 0, 45), 10, {2}, "head"},
        AxesPickCase{"ShaftOfX", Vector3(30, 0, 100), Vector3(30, 0, 0), 10, {0}, "shaft"},
        // The half of a shaft on the negative side of the widget's corner is drawn, so it picks.
        AxesPickCase{"LowerHalfOfTheXShaft", Vector3(30, -1, 100), Vector3(30, -1, 0), 10, {0}, "shaft"},
        AxesPickCase{"ThroughTheOrigin", Vector3(1, 1, 100), Vector3(1, 1, 0), 10, {0, 1, 2}, ""},
        AxesPickCase{"BesideTheWidget", Vector3(200, 200, 100), Vector3(200, 200, 0), 10, {}, ""},
        // Zoom 2: a fifth of the size, so z = 30 is above the Z arrow's tip.
        AxesPickCase{"ZoomedOut", Vector3(100, 0, 30), Vector3(0, 0, 30), 2, {}, ""},
        // Zoom 20: twice the size, so z = 90 is on the Z arrow's head.
        AxesPickCase{"ZoomedIn", Vector3(100, 0, 90), Vector3(0, 0, 90), 20, {2}, "head"}),
    ZymTest::CaseName());

TEST_F(AxesWidget, SetTransformMovesTheWidgetAndKeepsTheArrowsTurned)
{
    m_Window.GetViewport()->SetZoom(10);
    AAxesWidget axes;
    // A ray along -y at x = 11, z = 30 passes beside the Z arrow until the widget moves to x = 10.
    const Vector3 eye(11, 100, 30), target(11, 0, 30);
    ASelectedNode before(nullptr);
    EXPECT_EQ(axes.Select(*CastRay(eye, target), &before), 0);
    // The Z shaft has radius 2: its axis at x = 0 is 11 from the ray, at x = 10 only 1. The X and
    // Y arrows lie around z = 0, far below the ray, so exactly one hit is expected afterwards.
    axes.SetTransform(Vector3(10, 0, 0), Vector3(0, 0, 0));
    EXPECT_EQ(axes.GetTransform(), AMath::Matrix4::getTrans(10, 0, 0));
    std::vector<Vector3> directions;
    for (const auto& arrow : axes.GetArrows())
        directions.push_back(arrow->GetTransform() * Vector3(1, 0, 0));
    ASSERT_EQ(directions.size(), 3u);
    EXPECT_LT(directions[1].distance(Vector3(0, 1, 0)), 1e-12);
    EXPECT_LT(directions[2].distance(Vector3(0, 0, 1)), 1e-12);

    ASelectedNode after(nullptr);
    EXPECT_EQ(axes.Select(*CastRay(eye, target), &after), 1);
    EXPECT_EQ(after.GetLeafSceneNode()->GetId(), 2);
}

TEST_F(AxesWidget, DrawsTheArrowsInRedGreenAndBlueAtTheViewScale)
{
    m_Window.GetViewport()->SetZoom(30);
    AAxesWidget axes;
    axes.Render(m_Context);
    // Zoom 30 gives a scale of 3. It is multiplied once in the widget's own PushMatrix, around the
    // three arrows, each of which pushes and pops its own turn inside it.
    const AMath::Matrix4 scale = AMath::Matrix4::getScale(Vector3(3, 3, 3));
    EXPECT_EQ(Summary(TakeLog()),
              "PushMatrix\n" + Matrix(scale) + ArrowDrawing(AMath::Matrix4(), "(1, 0, 0, 0.3)", true) +
                  ArrowDrawing(Turned(Vector3(0, 0, 90)), "(0, 1, 0, 0.3)", true) +
                  ArrowDrawing(Turned(Vector3(0, -90, 0)), "(0, 0, 1, 0.3)", true) + "PopMatrix\n");

    // The editors make every arrow transparent, then clear the flag of the one under the cursor.
    axes.SetTransparent(true);
    // The last arrow is Z, so only the blue drawing changes to the opaque form. Its colour keeps
    // the alpha of 0.3: the flag alone picks the way of drawing.
    FaceStyleOf(*axes.GetArrows().back())->SetTransparent(false);
    axes.Render(m_Context);
    EXPECT_EQ(Summary(TakeLog()),
              "PushMatrix\n" + Matrix(scale) + ArrowDrawing(AMath::Matrix4(), "(1, 0, 0, 0.3)", true) +
                  ArrowDrawing(Turned(Vector3(0, 0, 90)), "(0, 1, 0, 0.3)", true) +
                  ArrowDrawing(Turned(Vector3(0, -90, 0)), "(0, 0, 1, 0.3)", false) + "PopMatrix\n");
    // Setting the flag on the widget reaches every arrow, whatever was set on one of them before.
    axes.SetTransparent(false);
    for (const auto& arrow : axes.GetArrows())
        EXPECT_FALSE(FaceStyleOf(*arrow)->IsTransparent());
}

TEST_F(AxesWidget, AnArrowWithoutAFaceStyleDrawsNothing)
{
    AArrowWidget arrow;
    // A line style in the face style's slot: the slot is filled, but not with a face style.
    arrow.SetStyle(FaceStyleIndex, std::make_shared<ALineStyle>());
    ZymTest::LogCapture log;
    arrow.Render(m_Context);
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"FaceStyle is NULL!"}, LOG_CRITICAL));
    // The matrix is pushed and multiplied even so, and popped again, so the stack stays balanced
    // for whatever is drawn next.
    EXPECT_EQ(TakeLog(), "PushMatrix\n" + Matrix(AMath::Matrix4()) + "PopMatrix\n");
}

TEST_F(AxesWidget, TheFrameDrawsTheWidgetFromTheOverlayLayer)
{
    m_Scene.AddNode(std::make_shared<AAxesWidget>(), ASceneManager::OverlayLayer);
    ARenderContext frame(&m_Window, &m_Scene);
    frame.Render();
    const std::string log = Summary(TakeLog());
    // Only a fragment is searched for, since a whole frame may write other calls around the
    // widget's. Blue followed at once by state 10 is the start of the transparent Z arrow, the
    // last of the three.
    EXPECT_NE(log.find("SetColor (0, 0, 1, 0.3)\nSetRenderState 10 1\n"), std::string::npos) << log;
}

} // namespace
