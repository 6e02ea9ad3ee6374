// Stock scene nodes: their geometry and texts, how they draw on a recording device, and how the
// frame drawer and the picker reach them.
#include "VizCoreTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymVizCore/AAnnotationTools.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ADistanceAnnotationNode.h>
#include <ZymVizCore/AFlagNode.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizCore/ARectangleWidget.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

using namespace ZymCore;
using AMath::Vector2;
using AMath::Vector3;
using ZymTest::RecordingWindow;

namespace
{

// Checks the stock scene nodes at three levels: the vertex buffers and texts they build, the calls
// they make on a recording device, and how a whole frame or a box pick reaches them. Geometry is
// compared as flat float lists, drawing as the text of the device log. The fixture ties one
// window, one scene and one context together, and its tests tag sub-entities so that the log can
// name them. Some nodes only store what their setters get, so Update has to run before their
// geometry or text is read.
typedef std::vector<float> Points;

// Lays points out as a vertex buffer does, three floats a point: (0, 5, 0) and (30, 7, 0) become
// 0, 5, 0, 30, 7, 0. The cast to float matters because the tests compare buffers with exact
// equality.
Points Flat(std::initializer_list<Vector3> points)
{
    Points flat;
    for (const Vector3& point : points)
        flat.insert(flat.end(), {float(point.x), float(point.y), float(point.z)});
    return flat;
}

// The display style bit that lets annotations show. The default style 21 is 16 + 4 + 1 and lacks
// it; 21 | 0x20 gives 53.
const int kAnnotations = 0x20;

class StockNode : public ::testing::Test
{
protected:
    StockNode() : m_Context(&m_Window, &m_Scene)
    {
        // Puts the eye at z = 100 looking at the origin, so that the middle of the window shows
        // the origin. The picking test relies on this.
        ACameraOperator(m_Scene.GetCamera(), m_Window.GetViewport())
            .InitializeCamera(Vector3(0, 0, 100), Vector3(0, 0, 0));
    }

    // Works even though m_Context already exists: the nodes see the new style at their next
    // Render.
    void SetDisplayStyle(int style) { m_Window.GetRenderState().m_DisplayStyle = style; }

    // Moves the log out and leaves it empty, so each expectation sees only the calls made since
    // the last take.
    std::string TakeLog()
    {
        std::string log;
        log.swap(m_Window.Recorder().Log);
        return log;
    }

    // Keep this order: members are built from top to bottom, and the context's constructor is
    // given the addresses of the window and the scene.
    RecordingWindow m_Window;
    ASceneManager m_Scene;
    ARenderContext m_Context;
};

// A distance annotation from (0, 0, 0) to (30, 0, 0) pointing along +y, by offset.
struct AnnotationCase
{
    std::string name;
    Vector3 start, end;
    // x shifts the dimension line at the start point, y at the end point, both along the
    // direction; they may differ, which makes the line slant.
    Vector2 offset;
    // Each as the flat list that Flat builds, two points a line.
    Points dimension, firstWitness, secondWitness;
    Vector3 textAt;
    AMath::AxisAlignedBox box;
};

class DistanceAnnotation : public ::testing::TestWithParam<AnnotationCase>
{
};

TEST_P(DistanceAnnotation, LinesTextAndBoxStandAsTheOffsetSays)
{
    const AnnotationCase& c = GetParam();
    // The factory's result is cast to the concrete node to reach its lines. The direction goes in
    // with length 5 and must come out with length 1. The 30 is the value to show and is not
    // measured: the FarAway case has points 10000 apart and still reads 30.
    auto node = std::dynamic_pointer_cast<ADistanceAnnotationNode>(
        AAnnotationTools::MakeDistanceAnnotation(c.start, c.end, Vector3(0, 5, 0), c.offset, 30));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetDirection(), Vector3(0, 1, 0));
    EXPECT_EQ(node->GetDimensionLine()->VertexBuffer(), c.dimension);
    // Each witness line starts at the measured point and ends 10 beyond the dimension line:
    // offsets 5 and 7 give ends at y = 15 and y = 17.
    EXPECT_EQ(node->GetFirstWitnessLine()->VertexBuffer(), c.firstWitness);
    EXPECT_EQ(node->GetSecondWitnessLine()->VertexBuffer(), c.secondWitness);
    EXPECT_EQ(node->GetText()->GetText(), L"30");
    // The text stands at the middle of the dimension line, offsets included: (0, 5, 0) and (30, 7,
    // 0) give (15, 6, 0).
    EXPECT_EQ(node->GetText()->GetPosition(), c.textAt);
    EXPECT_EQ(node->GetBBox().getMinimum(), c.box.getMinimum());
    EXPECT_EQ(node->GetBBox().getMaximum(), c.box.getMaximum());
}

// With no offset the dimension line joins the measured points themselves, and the witness lines
// alone give the box its height of 10. The uneven case is the one that would show the two offsets
// being swapped.
INSTANTIATE_TEST_SUITE_P(
    StockNode, DistanceAnnotation,
    ::testing::Values(AnnotationCase{"NoOffset", Vector3(0, 0, 0), Vector3(30, 0, 0), Vector2(0, 0),
                                     Flat({Vector3(0, 0, 0), Vector3(30, 0, 0)}),
                                     Flat({Vector3(0, 0, 0), Vector3(0, 10, 0)}),
                                     Flat({Vector3(30, 0, 0), Vector3(30, 10, 0)}), Vector3(15, 0, 0),
                                     AMath::AxisAlignedBox(Vector3(0, 0, 0), Vector3(30, 10, 0))},
                      AnnotationCase{"UnevenOffset", Vector3(0, 0, 0), Vector3(30, 0, 0), Vector2(5, 7),
                                     Flat({Vector3(0, 5, 0), Vector3(30, 7, 0)}),
                                     Flat({Vector3(0, 0, 0), Vector3(0, 15, 0)}),
                                     Flat({Vector3(30, 0, 0), Vector3(30, 17, 0)}), Vector3(15, 6, 0),
                                     AMath::AxisAlignedBox(Vector3(0, 0, 0), Vector3(30, 17, 0))},
                      // The box starts from +-10000, so far points leave it reaching back to 10000.
                      AnnotationCase{"FarAway", Vector3(20000, 0, 0), Vector3(30000, 0, 0), Vector2(0, 0),
                                     Flat({Vector3(20000, 0, 0), Vector3(30000, 0, 0)}),
                                     Flat({Vector3(20000, 0, 0), Vector3(20000, 10, 0)}),
                                     Flat({Vector3(30000, 0, 0), Vector3(30000, 10, 0)}),
                                     Vector3(25000, 0, 0),
                                     AMath::AxisAlignedBox(Vector3(10000, 0, 0), Vector3(30000, 10, 0))}),
    ZymTest::CaseName());

struct NumberCase
{
    std::string name;
    double value;
    std::wstring text;
};

class AnnotationText : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(AnnotationText, ShowsTheValueInTheStreamsDefaultForm)
{
    ADistanceAnnotationNode node;
    node.SetValue(GetParam().value);
    // Update is what turns the value into text; until then the node shows the text it was built
    // with.
    EXPECT_EQ(node.GetText()->GetText(), L"0") << "the setter only stores";
    node.Update();
    EXPECT_EQ(node.GetText()->GetText(), GetParam().text);
}

// The default form keeps six significant digits, so 1234.5678 is rounded to 1234.57. It turns to
// an exponent once the decimal exponent reaches 6, as for 1000000, or falls below -4, as for 1e-7.
INSTANTIATE_TEST_SUITE_P(StockNode, AnnotationText,
                         ::testing::Values(NumberCase{"Zero", 0, L"0"}, NumberCase{"Half", 2.5, L"2.5"},
                                           NumberCase{"Negative", -3, L"-3"},
                                           NumberCase{"SixDigits", 1234.5678, L"1234.57"},
                                           NumberCase{"Large", 12345678, L"1.23457e+07"},
                                           NumberCase{"Small", 1e-7, L"1e-07"},
                                           NumberCase{"Thousands", 1000000, L"1e+06"}),
                         ZymTest::CaseName());

// A decimal comma with '.' grouping.
class CommaNumpunct : public std::numpunct<wchar_t>
{
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The string holds one byte of value 3, not the digit '3': digits are grouped by three from
    // the right. A stream using this facet would write 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(AnnotationTexts, KeepTheClassicFormUnderADecimalCommaLocale)
{
    // New streams take up the global locale, so the swap must come before the nodes format
    // anything. The locale object owns the facet and deletes it, hence the bare new.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    ADistanceAnnotationNode annotation;
    annotation.SetValue(1234.5);
    annotation.Update();
    ALineNode line;
    line.Set(Vector3(0, 0, 0), Vector3(0, 0, 2.5));
    // Put back before the checks. The texts are already built by then, and other tests in the
    // process must not inherit the comma.
    std::locale::global(saved);
    EXPECT_EQ(annotation.GetText()->GetText(), L"1234.5");
    // The line formats its length inside Set, without an Update call; under the swapped locale a
    // plain stream would have given 2,5.
    EXPECT_EQ(line.GetText()->GetText(), L"2.5");
}

TEST_F(StockNode, ADistanceAnnotationDrawsGreenOnlyWhileTheViewShowsAnnotations)
{
    ADistanceAnnotationNode node;
    // The device logs only kind and tag, so distinct tags are what proves which line is drawn and
    // in what order.
    node.GetDimensionLine()->SetTag(1);
    node.GetFirstWitnessLine()->SetTag(2);
    node.GetSecondWitnessLine()->SetTag(3);
    node.GetText()->SetTag(4);

    SetDisplayStyle(21);
    node.Render(m_Context);
    // Without the annotation bit the node must not touch the device at all, not even its state or
    // colour.
    EXPECT_EQ(TakeLog(), "");

    SetDisplayStyle(21 | kAnnotations);
    node.Render(m_Context);
    // The colour is set once for all four parts. The state under flag 4 goes to 0 before drawing
    // and back to 1 after it, so what is drawn next does not inherit the change.
    EXPECT_EQ(TakeLog(), "SetRenderState 4 0\nSetColor (0, 1, 0, 1)\nDraw edge 1\nDraw edge 2\nDraw edge 3\n"
                         "Draw text 4\nSetRenderState 4 1\n");
}

TEST_F(StockNode, AFlagHangsFromItsPoleAndDrawsInItsFaceStyleColour)
{
    AFlagNode flag;
    flag.SetPosition(Vector3(1, 2, 3));
    flag.SetHeight(5);
    EXPECT_EQ(flag.GetPole()->VertexBuffer(), Flat({Vector3(0, 0, 0), Vector3(0, 0, 20)})) << "only stored";
    flag.Update();
    // The pole's top is position plus height plus the flag's default width of 10: 3 + 5 + 10 = 18.
    EXPECT_EQ(flag.GetPole()->VertexBuffer(), Flat({Vector3(1, 2, 3), Vector3(1, 2, 18)}));
    // The triangle runs from the pole's top down by the width, 18 to 8, and then out along x by
    // the width, 1 to 11.
    EXPECT_EQ(flag.GetFlag()->VertexBuffer(), Flat({Vector3(1, 2, 18), Vector3(1, 2, 8), Vector3(11, 2, 8)}));
    EXPECT_EQ(flag.GetFlag()->IndexBuffer(), (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_TRUE(flag.GetFlag()->NormalBuffer().empty());

    // With width 0 the pole ends at 3 + 5 = 8 and the triangle shrinks to one point given three
    // times. Its three vertices remain, and the mesh is still drawn below.
    flag.SetWidth(0);
    flag.Update();
    EXPECT_EQ(flag.GetPole()->VertexBuffer(), Flat({Vector3(1, 2, 3), Vector3(1, 2, 8)}));
    EXPECT_EQ(flag.GetFlag()->VertexBuffer(), Flat({Vector3(1, 2, 8), Vector3(1, 2, 8), Vector3(1, 2, 8)}));

    flag.GetPole()->SetTag(1);
    flag.GetFlag()->SetTag(2);
    flag.Render(m_Context);
    EXPECT_EQ(TakeLog(), "Draw edge 1\nDraw mesh 2\n") << "no face style: the current colour";
    // Any style can be stored under the face index, so the flag has to check the type when it
    // draws; here it sets no colour and draws as before.
    flag.SetStyle(FaceStyleIndex, std::make_shared<ALineStyle>());
    flag.Render(m_Context);
    EXPECT_EQ(TakeLog(), "Draw edge 1\nDraw mesh 2\n") << "a line style is no face style";
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(0.25f, 0.5f, 0.75f, 1.0f));
    flag.SetStyle(FaceStyleIndex, style);
    flag.Render(m_Context);
    // The colour comes before both draw calls, so it applies to the pole as well as to the cloth.
    EXPECT_EQ(TakeLog(), "SetColor (0.25, 0.5, 0.75, 1)\nDraw edge 1\nDraw mesh 2\n");
}

TEST_F(StockNode, ALineShowsItsLengthAtItsMiddleUnlessTheTextIsOff)
{
    ALineNode line;
    // A 3-4-5 triangle, so the length is exactly 5; the text goes to the midpoint (1.5, 2, 0).
    line.Set(Vector3(0, 0, 0), Vector3(3, 4, 0));
    EXPECT_EQ(line.GetLine()->VertexBuffer(), Flat({Vector3(0, 0, 0), Vector3(3, 4, 0)}));
    EXPECT_EQ(line.GetText()->GetText(), L"5");
    EXPECT_EQ(line.GetText()->GetPosition(), Vector3(1.5, 2, 0));

    // Equal ends are valid input: the length reads 0 and the text stands on the point itself.
    line.Set(Vector3(1, 2, 3), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetText()->GetText(), L"0");
    EXPECT_EQ(line.GetText()->GetPosition(), Vector3(1, 2, 3));

    line.GetLine()->SetTag(1);
    line.GetText()->SetTag(2);
    line.Render(m_Context);
    EXPECT_EQ(TakeLog(), "Draw edge 1\nDraw text 2\n");
    line.SetShowText(false);
    line.Render(m_Context);
    EXPECT_EQ(TakeLog(), "Draw edge 1\n");
}

TEST_F(StockNode, ACopySharesTheSubEntitiesOfItsOriginal)
{
    ALineNode line;
    // Copied before Set, so the 7 can reach the copy only through shared sub-entities. Changing
    // either node changes what both show.
    ALineNode copy(line);
    line.Set(Vector3(0, 0, 0), Vector3(0, 0, 7));
    EXPECT_EQ(copy.GetText()->GetText(), L"7");
    EXPECT_EQ(copy.GetLine(), line.GetLine());
}

TEST_F(StockNode, ARectangleIsAClosedOutlineDrawnInWindowPixels)
{
    ARectangleWidget rectangle;
    // Two opposite corners go in. The depth comes from the first one, 0.5, and the 9 of the second
    // is ignored. The outline has five points because the first is repeated to close it.
    rectangle.Resize(Vector3(10, 20, 0.5), Vector3(30, 40, 9));
    EXPECT_EQ(rectangle.GetOutline()->VertexBuffer(),
              Flat({Vector3(10, 20, 0.5), Vector3(30, 20, 0.5), Vector3(30, 40, 0.5), Vector3(10, 40, 0.5),
                    Vector3(10, 20, 0.5)}));
    // A rectangle without area keeps its five points, so the buffer's size does not depend on the
    // corners.
    rectangle.Resize(Vector3(5, 5, 0), Vector3(5, 5, 0));
    EXPECT_EQ(
        rectangle.GetOutline()->VertexBuffer(),
        Flat({Vector3(5, 5, 0), Vector3(5, 5, 0), Vector3(5, 5, 0), Vector3(5, 5, 0), Vector3(5, 5, 0)}));

    rectangle.GetOutline()->SetTag(1);
    rectangle.Render(m_Context);
    const AViewport& viewport = *m_Window.GetViewport();
    // The widget puts its own projection and view in place, draws, and then sets those of the
    // viewport and the camera again. Without that last step, whatever is drawn next would land in
    // window pixels instead of the scene. The 100s match the window's default viewport size.
    EXPECT_EQ(TakeLog(),
              "SetProjectionMatrix " +
                  ZymTest::FormatMatrix(GrphUtil::ComputeOrthoProjection(0, 100, 100, 0, 0, 1000)) +
                  "\nSetViewMatrix " + ZymTest::FormatMatrix(AMath::Matrix4()) +
                  "\nDraw edge 1\nSetProjectionMatrix " + ZymTest::FormatMatrix(viewport.ProjectionMatrix()) +
                  "\nSetViewMatrix " + ZymTest::FormatMatrix(m_Scene.GetCamera()->ViewMatrix()) + "\n");
}

TEST_F(StockNode, TheFrameDrawsStockNodesOfBothLayersThroughTheirOwnRender)
{
    auto annotation = std::make_shared<ADistanceAnnotationNode>();
    annotation->GetText()->SetTag(7);
    auto line = std::make_shared<ALineNode>();
    line->GetText()->SetTag(8);
    // The annotation goes to the scene layer and the line to the overlay; tags 7 and 8 tell their
    // texts apart in the log.
    m_Scene.AddNode(annotation, ASceneManager::SceneLayer);
    m_Scene.AddNode(line, ASceneManager::OverlayLayer);
    SetDisplayStyle(21 | kAnnotations);
    ARenderContext frame(&m_Window, &m_Scene);
    frame.Render();
    const std::string log = TakeLog();
    // A frame logs much more than these nodes, so the test searches for lines instead of comparing
    // the whole log. Each search starts where the last one matched, which also proves the order:
    // green, annotation text, then the overlay's line text.
    const size_t green = log.find("SetColor (0, 1, 0, 1)\n");
    ASSERT_NE(green, std::string::npos) << log;
    const size_t annotationText = log.find("Draw text 7\n", green);
    const size_t lineText = log.find("Draw text 8\n", annotationText);
    EXPECT_NE(annotationText, std::string::npos) << log;
    EXPECT_NE(lineText, std::string::npos) << log;
}

TEST_F(StockNode, AStockNodeThatClaimsNoHitsIsPickedByItsBox)
{
    // The dimension line runs from x = -5 to 5 through the origin, which the fixture's camera
    // shows at the middle of the window.
    auto annotation =
        std::dynamic_pointer_cast<ADistanceAnnotationNode>(AAnnotationTools::MakeDistanceAnnotation(
            Vector3(-5, 0, 0), Vector3(5, 0, 0), Vector3(0, 1, 0), Vector2(0, 0), 10));
    m_Scene.AddNode(annotation, ASceneManager::SceneLayer);
    ASelectBBoxContext context(&m_Window, &m_Scene);
    // Pixel (50, 50) is the centre of the 100 by 100 viewport. This has to be an ASSERT, since
    // front() below needs a hit to exist.
    ASSERT_EQ(context.HitTest(50, 50), 1);
    EXPECT_EQ(context.GetHitedNodes().front()->GetSceneNode(), annotation);
    // A pick by box names the node but no sub-entity, so users of a hit must expect an empty
    // entity.
    EXPECT_FALSE(context.GetHitedNodes().front()->GetEntity());
}

} // namespace
