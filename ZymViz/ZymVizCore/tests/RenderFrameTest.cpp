// Whole frames: the ordered steps of a render over a scene manager, as call logs of a recording device.
#include "VizCoreTestUtil.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/AScopedScreenView.h>
#include <ZymVizCore/ATickClock.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizData/GrphUtil.h>

#include <gtest/gtest.h>

using namespace ZymCore;
using ZymTest::RecordingWindow;

namespace
{

AMath::AxisAlignedBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return AMath::AxisAlignedBox(AMath::Vector3(x0, y0, z0), AMath::Vector3(x1, y1, z1));
}

// An entity node showing one mesh tagged `tag` and one edge tagged tag + 1.
std::shared_ptr<AEntitySceneNode> Node(int tag, const AMath::AxisAlignedBox& box = Box(0, 0, 0, 1, 1, 1))
{
    // The edge takes the tag after the mesh, so callers step their tags by two to keep every draw
    // line in the log distinct.
    auto mesh = std::make_shared<ASubMesh>();
    mesh->SetTag(tag);
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(mesh);
    auto edge = std::make_shared<ASubEdge>();
    edge->SetTag(tag + 1);
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(edge);
    auto shape = std::make_shared<ATopoEntity>();
    shape->SetFaces(faces);
    shape->SetEdges(edges);
    // The same box goes to the shape and to the node, so both report the same extent.
    shape->SetBBox(box);
    auto node = std::make_shared<AEntitySceneNode>();
    node->SetId(tag);
    node->SetEntity(shape);
    node->SetBBox(box);
    return node;
}

class RenderFrame : public ZymTest::FakeClockTest
{
protected:
    void SetUp() override
    {
        ZymTest::FakeClockTest::SetUp();
        // Set after the base class's SetUp, so that nothing done there can overwrite the starting
        // time.
        s_Now = 1000;
        // The screen view test below relies on this size for its 200 x 100 pixel projection.
        m_Window.OnSize(200, 100);
    }

    // Renders through a new context each time, so no state of an earlier context carries over, and
    // checks that the frame ends with a pass count of 1. Swapping the log out leaves the recorder
    // empty, so each returned text covers one frame.
    std::string Frame()
    {
        ARenderContext context(&m_Window, &m_Scene);
        context.Render();
        EXPECT_EQ(context.GetRenderPass(), 1u);
        std::string log;
        log.swap(m_Window.Recorder().Log);
        return log;
    }

    RecordingWindow m_Window;
    ASceneManager m_Scene;
};

TEST_F(RenderFrame, AnEmptySceneStillClearsDrawsBackgroundAndGridAndSwaps)
{
    ZymTest::ExpectMatchesGolden(Frame(), "frame_empty_scene.log");
}

TEST_F(RenderFrame, PerspectiveDrawsTheSkyBoxAtTheEyeAndAHiddenGridIsSkipped)
{
    m_Window.GetViewport()->SetType(AViewport::PT_PERSPECTIVE);
    m_Window.GetRenderState().m_WorkplaneOn = false;
    // The eye is at (0, -50, 0) and looks along +y with z up; these are the values the environment
    // must hold after the frame.
    const AMath::Matrix4 view = GrphUtil::ComputeViewMatrix(AMath::Vector3(0, -50, 0),
                                                            AMath::Vector3(0, 1, 0), AMath::Vector3(0, 0, 1));
    m_Scene.GetCamera()->ViewMatrix(view);
    const std::string log = Frame();
    EXPECT_NE(log.find("SetEnviornment\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("DrawWorkingPlane"), std::string::npos) << log;
    const AEnvironment& environment = *m_Scene.GetEnviornment();
    // The environment is not set by the test, so its position and direction must have been taken
    // from the camera during the frame.
    EXPECT_NEAR(environment.GetPosition().y, -50.0, 1e-9);
    EXPECT_NEAR(environment.GetDirection().y, 1.0, 1e-9);
}

TEST_F(RenderFrame, TheGridFollowsTheZoomAndWidensToTheScene)
{
    m_Window.GetViewport()->SetZoom(4.0f);
    m_Scene.AddNode(Node(1, Box(-1000, 0, 0, 0, 1, 1)), ASceneManager::SceneLayer);
    const std::string log = Frame();
    EXPECT_NE(log.find("DrawWorkingPlane zoom 4\n"), std::string::npos) << log;
    // The grid's start lies 100 units beyond the box's lower x of -1000.
    EXPECT_NEAR(m_Scene.GetEnviornment()->GetWorkingPlane()->GetStartPos().x, -1100.0, 1e-9);

    // Adjustment is switched off only after a frame has set the start to -1100. The larger box at
    // -5000 must then leave that value as it is.
    m_Scene.GetEnviornment()->GetWorkingPlane()->SetDynamicAdjust(false);
    m_Scene.AddNode(Node(3, Box(-5000, 0, 0, 0, 1, 1)), ASceneManager::SceneLayer);
    Frame();
    EXPECT_NEAR(m_Scene.GetEnviornment()->GetWorkingPlane()->GetStartPos().x, -1100.0, 1e-9);
}

// Both node layers in grey, the selection in red and the pre-selection in green.
TEST_F(RenderFrame, LayersAndSelectionsInTheirPassColours)
{
    m_Window.GetRenderState().m_SelectFilter = 1;
    auto model = Node(1);
    m_Scene.AddNode(model, ASceneManager::SceneLayer);
    m_Scene.AddNode(Node(3), ASceneManager::OverlayLayer);
    // The record refers to a node that is also in the scene layer, so the model is met both as
    // plain content and as a selection.
    auto selected = std::make_shared<ASelectedNode>(model);
    auto picked = std::make_shared<AMeshListEntity>();
    auto face = std::make_shared<ASubMesh>();
    // The model has no mesh tagged 21, so the log can tell the picked part from the model's own
    // mesh 1.
    face->SetTag(21);
    picked->AddItem(face);
    selected->SetEntity(picked);
    m_Scene.AddSelectedNode(selected, ASceneManager::SelectionLayer);
    // No entity is set on this record, unlike the selected one, so the two cover a picked part and
    // a whole node.
    auto hovered = std::make_shared<ASelectedNode>(Node(5));
    m_Scene.AddSelectedNode(hovered, ASceneManager::HighlightLayer);
    ZymTest::ExpectMatchesGolden(Frame(), "frame_layers_and_selection.log");
}

struct DisplayStyleCase
{
    uint32_t displayStyle;
    // An empty string means that neither a mesh nor an edge may be drawn.
    const char* drawn; // the sub-entities drawn, in order
};

TEST_F(RenderFrame, TheDisplayStyleChoosesFacesAndEdges)
{
    // The style is a set of bits: 0x10 and 0x1 each draw faces, 0x4 draws edges. 0x15 has all
    // three set and still draws the mesh once, before the edge. 0x20 alone draws nothing.
    const DisplayStyleCase cases[] = {
        {0x10, "Draw mesh 1\n"},
        {0x4, "Draw edge 2\n"},
        {0x1, "Draw mesh 1\n"},
        {0x15, "Draw mesh 1\nDraw edge 2\n"},
        {0x0, ""},
        {0x20, ""},
    };
    m_Scene.AddNode(Node(1), ASceneManager::SceneLayer);
    for (const DisplayStyleCase& entry : cases)
    {
        m_Window.GetRenderState().m_DisplayStyle = static_cast<int>(entry.displayStyle);
        std::string drawn;
        std::istringstream lines(Frame());
        for (std::string line; std::getline(lines, line);)
        {
            // The space after "Draw" matters: it keeps out calls such as DrawWorkingPlane, which
            // are in the same log.
            if (line.rfind("Draw ", 0) == 0)
                drawn += line + "\n";
        }
        EXPECT_EQ(drawn, entry.drawn) << "display style " << entry.displayStyle;
    }
}

TEST_F(RenderFrame, ASlowFrameWithInputWaitingCutsTheNodeLayersButNotTheSelection)
{
    // With each reading the clock moves on by 150, so elapsed time depends only on how often it is
    // read. An added or removed reading in the render code would shift the point where the frame
    // is cut.
    s_Step = 150; // the frame start reads the clock, then every abort test
    m_Window.InputWaiting = true;
    // Style 1 draws faces only, so each node that gets drawn adds a single mesh line to the log.
    m_Window.GetRenderState().m_DisplayStyle = 1;
    for (int tag : {1, 3, 5})
        m_Scene.AddNode(Node(tag), ASceneManager::SceneLayer);
    for (int tag : {7, 9})
        m_Scene.AddNode(Node(tag), ASceneManager::OverlayLayer);
    for (int tag : {11, 13})
        m_Scene.AddSelectedNode(std::make_shared<ASelectedNode>(Node(tag)), ASceneManager::SelectionLayer);
    ZymTest::ExpectMatchesGolden(Frame(), "frame_abort.log");
}

TEST_F(RenderFrame, AFrameWithoutADeviceIsRefused)
{
    ZymTest::LogCapture log;
    RecordingWindow window;
    window.SetDevice(nullptr);
    ARenderContext context(&window, &m_Scene);
    // Called directly because Frame() renders m_Window, which does have a device.
    context.Render();
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Render Device is NULL!"}, LOG_CRITICAL));
}

TEST_F(RenderFrame, AScopedScreenViewDrawsInPixelsAndRestoresTheView)
{
    // Not the identity, so that the restored view differs in the log from the one used for drawing
    // in pixels.
    const AMath::Matrix4 view = AMath::Matrix4::getTrans(1, 2, 3);
    m_Scene.GetCamera()->ViewMatrix(view);
    ARenderContext context(&m_Window, &m_Scene);
    {
        // The constructor switches to the pixel view and the destructor restores the camera's
        // matrices. The block around it makes that happen before the log is compared.
        AScopedScreenView screen(context);
        context.GetDevice()->SetColor(1, 2, 3);
    }
    // The top is 0 and the bottom 100, so y runs downwards from the upper left corner. Projection
    // comes before view both on entry and on exit, and the colour call in between shows that
    // drawing falls inside the switched view.
    const std::string expected =
        "SetProjectionMatrix " +
        ZymTest::FormatMatrix(GrphUtil::ComputeOrthoProjection(0.0, 200.0, 100.0, 0.0, 0.0, 1000.0)) +
        "\nSetViewMatrix " + ZymTest::FormatMatrix(AMath::Matrix4()) +
        "\nSetColor 1 2 3\nSetProjectionMatrix " +
        ZymTest::FormatMatrix(m_Window.GetViewport()->ProjectionMatrix()) + "\nSetViewMatrix " +
        ZymTest::FormatMatrix(view) + "\n";
    EXPECT_EQ(m_Window.Recorder().Log, expected);
}

} // namespace
