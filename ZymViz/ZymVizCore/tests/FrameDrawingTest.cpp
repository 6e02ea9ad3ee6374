// Frame drawing: call logs of the list drawer and the drawing visitors on a recording device.
#include "VizCoreTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizCore/AEntityDrawer.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderSceneNodeVisitor.h>
#include <ZymVizCore/ATickClock.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizData/ATopoSceneNode.h>

#include <gtest/gtest.h>

#include <functional>
#include <list>

using namespace ZymCore;
using ZymTest::LogCapture;
using ZymTest::RecordingWindow;

namespace
{

// The drawer's Render takes either scene nodes or selection records. Naming the list type at the
// call picks the overload, which a bare braced list would not make clear.
typedef std::list<std::shared_ptr<ASceneNode>> NodeList;
typedef std::list<std::shared_ptr<ASelectedNode>> RecordList;

AMath::AxisAlignedBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return AMath::AxisAlignedBox(AMath::Vector3(x0, y0, z0), AMath::Vector3(x1, y1, z1));
}

// The tag is what the recording device prints, as in "Draw mesh 1", so it identifies an item in a
// log. All items share one unit box.
template <class T> std::shared_ptr<T> Tagged(int tag)
{
    auto item = std::make_shared<T>();
    item->SetTag(tag);
    item->SetBBox(Box(0, 0, 0, 1, 1, 1));
    return item;
}

// Faces: one mesh tagged `tag`; edges: one edge tagged tag + 1.
std::shared_ptr<AEntity> Shape(int tag)
{
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(Tagged<ASubMesh>(tag));
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Tagged<ASubEdge>(tag + 1));
    auto shape = std::make_shared<ATopoEntity>();
    shape->SetFaces(faces);
    shape->SetEdges(edges);
    return shape;
}

// The node's mesh carries the tag and its edge the tag plus one, so tests number their nodes 1, 3,
// 5 to keep the log entries distinct. The default transform shows up in the logs as the identity
// matrix.
std::shared_ptr<AEntitySceneNode> Node(int tag, const AMath::Matrix4& transform = AMath::Matrix4())
{
    auto node = std::make_shared<AEntitySceneNode>();
    node->SetId(tag);
    node->SetEntity(Shape(tag));
    node->SetTransform(transform);
    return node;
}

std::shared_ptr<AFaceStyle> FaceStyle(const AMath::ColourValue& colour)
{
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(colour);
    return style;
}

// A model line is one that is drawn even when the render filter leaves edges out.
std::shared_ptr<ALineStyle> LineStyle(float width, const AMath::ColourValue& colour, bool modelLine = false)
{
    auto style = std::make_shared<ALineStyle>(width, colour);
    style->SetModelLine(modelLine);
    return style;
}

// An empty name gives a material without a texture, and mask is then ignored. The diffuse colour
// differs from the face style colours used in the tests, so a log tells which of the two was
// applied.
std::shared_ptr<AMaterial> Material(const std::wstring& texture, bool mask)
{
    auto material = std::make_shared<AMaterial>();
    material->SetDiffuse(AMath::ColourValue(0.25f, 0.5f, 0.75f, 1.0f));
    if (!texture.empty())
    {
        auto image = std::make_shared<ATexture>();
        image->SetName(texture);
        image->SetEnableMask(mask);
        material->SetDiffuseTexture(image);
    }
    return material;
}

// A frame's drawing state without the frame: the display style's render filter set as the frame sets
// it, and the clock stopped at 0 unless a test moves it.
class FrameDrawing : public ZymTest::FakeClockTest
{
protected:
    // Each call builds a new context and drawer on the same window, so state kept in a context
    // does not carry over, while the window's render state does. A renderFilter of 0 leaves out
    // faces and ordinary edges.
    std::string Draw(const NodeList& nodes, uint32_t renderFilter = 3)
    {
        ARenderContext context(&m_Window, nullptr);
        context.SetRenderFilter(renderFilter);
        AEntityDrawer drawer(context);
        drawer.Render(nodes);
        return TakeLog();
    }

    std::string TakeLog()
    {
        std::string log;
        // Swapping with an empty string also clears the recorder, so the next log holds only the
        // calls made since.
        log.swap(m_Window.Recorder().Log);
        return log;
    }

    // Tests set the display style, pick filter and waiting input on this window, and contexts
    // built on it see them. The fixture is new for each test, so nothing needs resetting.
    RecordingWindow m_Window;
};

TEST_F(FrameDrawing, EntityNodeWithAMaterialAndItsEdges)
{
    auto node = Node(1, AMath::Matrix4::getTrans(1, 2, 3));
    auto style = FaceStyle(AMath::ColourValue(1, 1, 0, 1));
    style->SetMaterial(Material(L"wood", false));
    node->SetStyle(FaceStyleIndex, style);
    ZymTest::ExpectMatchesGolden(Draw({node}), "material_node.log");
    // Drawing may change the flag on the shared style while it works, but must leave it as it was
    // found.
    EXPECT_TRUE(style->IsUseMaterial());
}

TEST_F(FrameDrawing, TransparentFacesDrawTwiceBackFirstAndMaskedTexturesBlend)
{
    auto transparent = Node(1);
    auto glass = FaceStyle(AMath::ColourValue(0, 0.5f, 1, 0.5f));
    // Transparency is switched on explicitly next to the alpha of 0.5. The masked node below has
    // an opaque style and gets its blending from the texture's mask alone.
    glass->SetTransparent(true);
    transparent->SetStyle(FaceStyleIndex, glass);
    auto masked = Node(3);
    auto leaves = FaceStyle(AMath::ColourValue(0, 1, 0, 1));
    leaves->SetMaterial(Material(L"leaves", true));
    masked->SetStyle(FaceStyleIndex, leaves);
    ZymTest::ExpectMatchesGolden(Draw({transparent, masked}), "transparent_and_masked.log");
}

TEST_F(FrameDrawing, GroupStylesReachItsChildrenOnlyWhileTheGroupIsDrawn)
{
    auto group = std::make_shared<AGroupSceneNode>();
    group->SetTransform(AMath::Matrix4::getTrans(10, 0, 0));
    group->SetStyle(FaceStyleIndex, FaceStyle(AMath::ColourValue(1, 0, 0, 1)));
    group->SetStyle(LineStyleIndex, LineStyle(3, AMath::ColourValue(1, 0, 1, 1)));
    // Node 1 has no style and should take the group's, while node 3 brings its own face style.
    // Together with the hidden node and the topology node, they cover the ways a group style can
    // meet a child.
    group->AddChildNode(Node(1));
    auto ownStyle = Node(3);
    ownStyle->SetStyle(FaceStyleIndex, FaceStyle(AMath::ColourValue(0, 1, 0, 1)));
    group->AddChildNode(ownStyle);
    auto hidden = Node(5);
    hidden->SetVisible(false);
    group->AddChildNode(hidden);
    auto topo = std::make_shared<ATopoSceneNode>();
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(Tagged<ASubMesh>(7));
    topo->SetFaces(faces);
    group->AddChildNode(topo);

    // Node 9 comes after the group at the top level, so a group style that was not taken back
    // would show in its part of the log. The empty group between them checks that having no
    // children is harmless to that order.
    auto after = Node(9);
    auto empty = std::make_shared<AGroupSceneNode>();
    ZymTest::ExpectMatchesGolden(Draw({group, empty, after}), "group_styles.log");
}

TEST_F(FrameDrawing, DisplayStylesWithoutMaterialsKeepTheStylesFlag)
{
    auto node = Node(1);
    auto style = FaceStyle(AMath::ColourValue(1, 1, 0, 1));
    style->SetMaterial(Material(L"", false));
    node->SetStyle(FaceStyleIndex, style);
    // This display style draws without materials although the node's style has one.
    m_Window.GetRenderState().m_DisplayStyle = 5;
    const std::string log = Draw({node});
    // The style's colour stands in for the material. The flag is off while the style is being
    // unset and must be on again once drawing is over, because the style object belongs to the
    // scene.
    EXPECT_NE(log.find("SetColor (1, 1, 0, 1)\nDraw mesh 1\nUnsetStyle use-material off\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("SetMaterial"), std::string::npos) << log;
    EXPECT_TRUE(style->IsUseMaterial());
}

TEST_F(FrameDrawing, ModelLinesShowWithoutEdgesAndOtherLinesDoNot)
{
    auto modelLine = Node(1);
    modelLine->SetStyle(LineStyleIndex, LineStyle(2, AMath::ColourValue(0, 0, 0, 1), true));
    auto plainLine = Node(3);
    plainLine->SetStyle(LineStyleIndex, LineStyle(2, AMath::ColourValue(0, 0, 0, 1)));
    // With filter 0 no mesh is drawn. Node 1 still gets its edge, tagged 2, and the line width is
    // put back to 1 afterwards; node 3 leaves just its matrix push and pop.
    EXPECT_EQ(Draw({modelLine, plainLine}, 0), "PushMatrix\n"
                                               "MulitMatrix [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1]\n"
                                               "SetColor (0, 0, 0, 1)\n"
                                               "SetLineWidth 2\n"
                                               "Draw edge 2\n"
                                               "SetLineWidth 1\n"
                                               "PopMatrix\n"
                                               "PushMatrix\n"
                                               "MulitMatrix [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1]\n"
                                               "PopMatrix\n");
}

TEST_F(FrameDrawing, NodesWithoutAFaceStyleOrOfUnknownKindAreSkippedWithAnAssertion)
{
    // A node that sends itself to OnCustomVisit without being a stock node, so the visitor has no
    // way to draw it.
    class Stranger : public ASceneNode
    {
    public:
        void Visit(ASceneNodeVisitor* visitor) override { visitor->OnCustomVisit(this); }
    };
    ARenderContext context(&m_Window, nullptr);
    ARenderSceneNodeVisitor visitor(&context);
    // Takes away the visitor's current face style. The nodes have none of their own, so drawing
    // their faces finds no style at all.
    visitor.SetStyle(FaceStyleIndex, nullptr);
    LogCapture log;
    for (const std::shared_ptr<ASceneNode>& node : NodeList{Node(1), std::make_shared<Stranger>(), Node(3)})
        node->Visit(&visitor);
    EXPECT_TRUE(ZymTest::LoggedExactly(
        log, {"FaceStyle is NULL!", "Unknown Scene Node Type!", "FaceStyle is NULL!"}, LOG_CRITICAL));
    // The two entity nodes still push and pop their matrix, so a skipped node leaves the matrix
    // stack balanced. The unknown node reaches the device with no call.
    EXPECT_EQ(TakeLog(), "PushMatrix\nMulitMatrix [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1]\nPopMatrix\n"
                         "PushMatrix\nMulitMatrix [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1]\nPopMatrix\n");
}

// The selection as the frame draws it: the pass colour, then the records.
struct SelectionCase
{
    // Serves both as the test's name and as the ending of the golden file's name, so renaming a
    // case also means renaming its file.
    const char* name;
    int pickFilter;
};

class SelectionDrawing : public FrameDrawing, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(SelectionDrawing, PickedPartsOrBoxOutlines)
{
    auto picked = Node(1, AMath::Matrix4::getTrans(0, 0, 5));
    picked->SetBBox(Box(-1, -1, -1, 1, 1, 1));
    auto record = std::make_shared<ASelectedNode>(picked);
    auto polygons = std::make_shared<APolygonListEntity>();
    // The picked parts are tagged 11 and 12, apart from the nodes' own items 1 to 6. The log thus
    // shows whether a picked part or the node's whole shape was drawn.
    polygons->AddItem(Tagged<ASubPolygon>(11));
    record->SetEntity(polygons);

    auto group = std::make_shared<AGroupSceneNode>();
    group->SetTransform(AMath::Matrix4::getTrans(7, 0, 0));
    auto child = Node(3);
    group->AddChildNode(child);
    auto parent = std::make_shared<ASelectedNode>(group);
    auto leaf = std::make_shared<ASelectedNode>(child);
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Tagged<ASubEdge>(12));
    leaf->SetEntity(edges);
    // The child's record hangs below the group's record, so drawing it needs the group's shift of
    // 7 along x as well as the child's own transform.
    parent->AddChildNode(leaf);

    auto hidden = Node(5);
    hidden->SetVisible(false);
    // A record can outlive the visibility of its node; this one checks how a selected but hidden
    // node is treated.
    auto hiddenRecord = std::make_shared<ASelectedNode>(hidden);

    m_Window.GetRenderState().m_SelectFilter = GetParam().pickFilter;
    ARenderContext context(&m_Window, nullptr);
    AEntityDrawer drawer(context);
    context.GetDevice()->SetColor(255, 0, 0);
    drawer.Render(RecordList{record, parent, hiddenRecord});
    ZymTest::ExpectMatchesGolden(TakeLog(), std::string("selection_pick_filter_") + GetParam().name + ".log");
}

INSTANTIATE_TEST_SUITE_P(PickFilters, SelectionDrawing,
                         ::testing::Values(SelectionCase{"1", 1}, SelectionCase{"15", 15}),
                         ZymTest::CaseName());

TEST_F(FrameDrawing, ANodeLayerStopsAfter200msWhenInputWaits)
{
    // Every abort test reads the clock once: 0, 150, 300 ms... The third node of the first layer ends
    // it; the second layer draws its first node before the same test ends it too.
    s_Step = 150;
    m_Window.InputWaiting = true;
    ARenderContext context(&m_Window, nullptr);
    context.SetRenderFilter(1);
    AEntityDrawer drawer(context);
    // One context serves both layers, so the time of the first counts against the second. Nodes 15
    // and 9 are the ones cut off by the limit.
    drawer.Render(NodeList{Node(1), Node(3), Node(5), Node(15)});
    drawer.Render(NodeList{Node(7), Node(9)});
    context.GetDevice()->SetColor(255, 0, 0);
    drawer.Render(
        RecordList{std::make_shared<ASelectedNode>(Node(11)), std::make_shared<ASelectedNode>(Node(13))});
    ZymTest::ExpectMatchesGolden(TakeLog(), "abort_after_200ms.log");
}

TEST_F(FrameDrawing, ALongFrameWithoutWaitingInputDrawsEverything)
{
    // Far more than 200 ms pass between clock readings, yet the last node must appear, since time
    // alone does not end a frame.
    s_Step = 1000;
    const std::string log = Draw({Node(1), Node(3), Node(5)}, 1);
    EXPECT_NE(log.find("Draw mesh 5"), std::string::npos) << log;
}

TEST(TickClock, ElapsedTimeSurvivesTheWrapAround)
{
    // Static because the clock source is a plain function pointer: a lambda converts to one only
    // when it captures nothing.
    static uint32_t s_Reading;
    // The clock is shared by the whole process, so the earlier source is kept and put back below
    // for the tests that follow.
    ATickClock::Source previous = ATickClock::SetSource([]() { return s_Reading; });
    RecordingWindow window;
    window.InputWaiting = true;
    struct StartedContext : ARenderContext
    {
        StartedContext(ARenderTarget* target, uint32_t start) : ARenderContext(target, nullptr)
        {
            // Overwrites the start time after the base constructor has run, placing the frame's
            // start 16 ms before the counter wraps.
            m_FrameStart = start;
        }
    };
    StartedContext context(&window, 0xFFFFFFF0u);
    // The sum wraps to 183, and 183 - 0xFFFFFFF0 in unsigned 32-bit arithmetic is 199 again. A
    // signed or wider subtraction would give a negative number.
    s_Reading = 0xFFFFFFF0u + 199u; // wraps past zero, 199 ms in
    EXPECT_FALSE(context.ShouldAbort());
    s_Reading = 0xFFFFFFF0u + 200u;
    // The limit is inclusive: 199 ms goes on and 200 ms stops. The same reading without waiting
    // input does not stop the frame.
    EXPECT_TRUE(context.ShouldAbort());
    window.InputWaiting = false;
    EXPECT_FALSE(context.ShouldAbort());
    ATickClock::SetSource(previous);

    const uint32_t first = ATickClock::Now();
    const uint32_t second = ATickClock::Now();
    // If the clock ran backwards, the unsigned difference would be close to 2^32 and fail the
    // bound, so this one comparison checks direction and size together.
    EXPECT_LT(static_cast<uint32_t>(second - first), 1000u) << "the monotonic clock runs forwards";
}

} // namespace
