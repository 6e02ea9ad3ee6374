// Returned shapes with their style rows and annotation nodes, their process-wide cache, and the
// element script context.
#include "DataCoreTestUtil.h"

#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AReturnShapesCache.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ATopoEntity.h>

using namespace ZymTest;

namespace
{

// Checks the list that carries a script's shapes: one row of four style slots is kept in step with
// each shape, bad input is refused with a logged message, and a copy has its own lists but shares
// the objects in them. The helpers build a new box per call and turn the style rows into short
// strings, so a whole list is compared at once. The last two tests cover the cache, which keeps
// one result per name and outlives a test, and the script context, which starts with an empty
// result of its own.
std::shared_ptr<ATopoShape> Box()
{
    return ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(1, 2, 3));
}

// Each row has four slots; a slot is "F" (the face style), "L" (the line style) or "-" (empty).
std::vector<std::string> Rows(const AReturnShapes& shapes, const std::shared_ptr<ANodeStyle>& face,
                              const std::shared_ptr<ANodeStyle>& line)
{
    std::vector<std::string> rows;
    for (const AReturnShapes::StyleRow& row : shapes.GetStyleData())
    {
        std::string text;
        // Empty is tested before the two styles, so a caller that passes null for both still gets
        // "-" for an empty slot, while a filled one shows as "?".
        for (const auto& style : row)
            text += style == nullptr ? "-" : style == face ? "F" : style == line ? "L" : "?";
        rows.push_back(text);
    }
    return rows;
}

} // namespace

TEST(ReturnShapes, EachShapeGetsARowOfFourEmptySlots)
{
    AReturnShapes shapes;
    EXPECT_EQ(shapes.AddShape(Box()), 0);
    EXPECT_EQ(shapes.AddShape(Box()), 1);
    EXPECT_EQ(shapes.AddShape(Box()), 2);
    EXPECT_EQ(shapes.GetSize(), 3);
    EXPECT_EQ(shapes.GetShapes().size(), 3u);
    EXPECT_EQ(Rows(shapes, nullptr, nullptr), (std::vector<std::string>{"----", "----", "----"}));

    // Clearing must drop the rows along with the shapes: the next shape gets index 0 again and
    // would otherwise inherit an old row.
    shapes.ClearShapes();
    EXPECT_EQ(shapes.GetSize(), 0);
    EXPECT_TRUE(shapes.GetStyleData().empty());
    EXPECT_EQ(shapes.AddShape(Box()), 0);
    EXPECT_EQ(shapes.GetSize(), 1);
    EXPECT_EQ(Rows(shapes, nullptr, nullptr), (std::vector<std::string>{"----"}));
}

TEST(ReturnShapes, NullShapeIsRefused)
{
    AReturnShapes shapes;
    shapes.AddShape(Box());
    LogCapture log;
    EXPECT_TRUE(FailedWith(shapes.AddShape(nullptr) == -1, log, {"Shape is NULL!"}));
    // Shapes and rows both stay at one. A row left behind by the refused shape would shift the
    // styles of later shapes.
    EXPECT_EQ(shapes.GetSize(), 1);
    EXPECT_EQ(shapes.GetStyleData().size(), 1u);
}

TEST(ReturnShapes, StylesGoToTheirShapeAndSlot)
{
    AReturnShapes shapes;
    shapes.AddShape(Box());
    shapes.AddShape(Box());
    const auto face = std::make_shared<AFaceStyle>();
    const auto line = std::make_shared<ALineStyle>();
    shapes.SetStyle(1, FaceStyleIndex, face);
    shapes.SetStyle(0, LineStyleIndex, line);
    // Slot 3 is reached by a cast, and a face style is accepted there. Shape 0 then holds the line
    // style in slot 1 and the face style in slot 3, "-L-F"; shape 1 holds only slot 0, "F---".
    shapes.SetStyle(0, static_cast<AStyleIndex>(3), face);
    EXPECT_EQ(Rows(shapes, face, line), (std::vector<std::string>{"-L-F", "F---"}));
    EXPECT_EQ(shapes.GetStyles(1)[0], face);
}

TEST(ReturnShapes, IndexesOutsideTheShapesOrSlotsAreRefused)
{
    struct Case
    {
        int index;
        int slot;
        const char* message;
    };
    // With two shapes and four slots, 2 and 4 are the first values past the end. Each case breaks
    // one index only, so the message tells which check refused it.
    const Case cases[] = {
        {-1, 0, "Invalid Shape index!"},
        {2, 0, "Invalid Shape index!"},
        {0, 4, "Invalid Style index!"},
        {0, -1, "Invalid Style index!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.slot));
        AReturnShapes shapes;
        shapes.AddShape(Box());
        shapes.AddShape(Box());
        LogCapture log;
        shapes.SetStyle(c.index, static_cast<AStyleIndex>(c.slot), std::make_shared<AFaceStyle>());
        EXPECT_TRUE(LoggedExactly(log, {c.message}, LOG_CRITICAL));
        EXPECT_EQ(Rows(shapes, nullptr, nullptr), (std::vector<std::string>{"----", "----"}));
    }
    for (int index : {-1, 2})
    {
        AReturnShapes shapes;
        shapes.AddShape(Box());
        shapes.AddShape(Box());
        LogCapture log;
        // A bad index still yields a full row of four null styles, so a caller may index its
        // slots.
        EXPECT_EQ(shapes.GetStyles(index), AReturnShapes::StyleRow(4));
        EXPECT_TRUE(LoggedExactly(log, {"Invalid Shape index!"}, LOG_CRITICAL));
    }
}

TEST(ReturnShapes, AnnotationNodesAreTheChildrenOfOneGroup)
{
    AReturnShapes shapes;
    const std::shared_ptr<AGroupSceneNode> group = shapes.GetAnnotationNodes();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(shapes.GetAnnotationNodeCount(), 0);
    shapes.AddAnnotationNode(std::make_shared<AEntitySceneNode>());
    shapes.AddAnnotationNode(std::make_shared<AEntitySceneNode>());
    {
        LogCapture log;
        shapes.AddAnnotationNode(nullptr);
        EXPECT_TRUE(LoggedExactly(log, {"SceneNode is NULL!"}, LOG_CRITICAL));
    }
    EXPECT_EQ(shapes.GetAnnotationNodeCount(), 2);
    EXPECT_EQ(group->GetChildCount(), 2);
    shapes.ClearAnnotations();
    EXPECT_EQ(shapes.GetAnnotationNodeCount(), 0);
    // Clearing empties the group and keeps the object, so a pointer taken earlier stays valid for
    // nodes added later.
    EXPECT_EQ(shapes.GetAnnotationNodes(), group);
}

TEST(ReturnShapes, CopiesCopyTheListsAndShareWhatTheyHold)
{
    AReturnShapes shapes;
    shapes.SetName(L"guid");
    shapes.AddShape(Box());
    const auto face = std::make_shared<AFaceStyle>();
    shapes.SetStyle(0, FaceStyleIndex, face);
    const auto entity = std::make_shared<ATopoEntity>();
    shapes.SetEntity(entity);

    AReturnShapes copy(shapes);
    EXPECT_EQ(copy.GetName(), L"guid");
    EXPECT_EQ(copy.GetEntity(), entity);
    EXPECT_EQ(copy.GetShapes().front(), shapes.GetShapes().front());
    EXPECT_EQ(copy.GetStyles(0)[0], face);
    EXPECT_EQ(copy.GetAnnotationNodes(), shapes.GetAnnotationNodes());

    // A new shape and a style in slot 1 of the copy leave the source at one shape with that slot
    // null. The annotation group is one object for both, so a node added through either shows in
    // the other.
    copy.AddShape(Box());
    copy.SetStyle(0, LineStyleIndex, std::make_shared<ALineStyle>());
    EXPECT_EQ(shapes.GetSize(), 1);
    EXPECT_EQ(shapes.GetStyles(0)[1], nullptr);

    AReturnShapes assigned;
    assigned = shapes;
    EXPECT_EQ(assigned.GetSize(), 1);
    EXPECT_EQ(assigned.GetAnnotationNodes(), shapes.GetAnnotationNodes());
}

TEST(ReturnShapesCache, OneCacheKeepsTheFirstResultOfEachName)
{
    AReturnShapesCache& cache = AReturnShapesCache::Instance();
    // The cache is shared by the whole process, so entries left by other code would upset the size
    // of 1 expected below.
    cache.Clear();
    EXPECT_EQ(&cache, &TSingleton<AReturnShapesCache>::Instance());

    auto first = std::make_shared<AReturnShapes>();
    first->SetName(L"{A}");
    auto second = std::make_shared<AReturnShapes>();
    second->SetName(L"{A}");
    EXPECT_TRUE(cache.AddObject(first));
    // The second result differs only as an object; its equal name is enough for a refusal, and the
    // stored result is not replaced.
    EXPECT_FALSE(cache.AddObject(second));
    EXPECT_EQ(cache.GetObject(L"{A}"), first);
    EXPECT_EQ(cache.GetObject(L"{B}"), nullptr);
    EXPECT_EQ(cache.size(), 1);
    cache.RemoveObject(L"{A}");
    EXPECT_EQ(cache.GetObject(L"{A}"), nullptr);
    cache.Clear();
}

TEST(ElementScriptContext, IsTheElementKindWithItsOwnEmptyResult)
{
    AElementScriptContext context;
    EXPECT_EQ(context.GetType(), AScriptContext::ELEMENT_CONTEXT);
    // The number is checked apart from the name, so a reordered enum fails here.
    EXPECT_EQ(static_cast<int>(context.GetType()), 1);
    EXPECT_TRUE(context.m_bResult);
    EXPECT_EQ(context.m_pParameterSet, nullptr);
    ASSERT_NE(context.m_pReturnShapes, nullptr);
    EXPECT_EQ(context.m_pReturnShapes->GetSize(), 0);
    // The first context is still alive, so the two results cannot share an address by reuse.
    EXPECT_NE(AElementScriptContext().m_pReturnShapes, context.m_pReturnShapes);

    AElementScriptContext copy(context);
    // A copied context writes to the same result object, unlike a newly made one.
    EXPECT_EQ(copy.m_pReturnShapes, context.m_pReturnShapes);
}
