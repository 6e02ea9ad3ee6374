// The copy editor through the editor manager: the source it takes, the preview on the ground, one
// copy and one undo step per click, and cursors whose ray misses the ground.
#include "EditorViewFixture.h"

#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/ACopyEditor.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/AViewport.h>

#include <functional>

namespace ZymTest
{
namespace
{

// These two positions are the order in which the tests expect the copy editor's nodes in the
// overlay: the preview group first, then the line. OverlayNode looks a node up by position and
// type, so swapping the two breaks the lookups.
const size_t GroupAt = 0;
const size_t LineAt = 1;

// A geometry type and one instance "A" of it standing at (0, 0, 50), selected.
class CopyEditorTest : public EditorViewTest
{
protected:
    // The type is added before the source because Place reads the type's id. Clearing the undo
    // list after the commit makes Steps() count only what the editor does, so three clicks give
    // exactly 3.
    CopyEditorTest()
    {
        AUndoTransaction add(&boxes.document, L"Add");
        add.Start();
        type = std::make_shared<BoxGeometry>();
        boxes.document.AddElement(type, true);
        source = Place(AMath::Vector3(0, 0, 50), L"A");
        add.Commit();
        boxes.document.GetUndoManager()->Clear();
        SelectNodes({source});
    }

    // Starts no transaction of its own. The constructor wraps its call in one, while the tests
    // that place a second instance call it bare.
    std::shared_ptr<AGeometryInstanceElement> Place(const AMath::Vector3& at, const std::wstring& name)
    {
        auto instance = std::make_shared<AGeometryInstanceElement>();
        instance->SetTypeElementId(type->GetId());
        instance->SetTranslation(at);
        instance->SetName(name);
        boxes.document.AddElement(instance, true);
        return instance;
    }
    // Sends no move first, so a copy must land at the click's own position even when the cursor
    // was last reported elsewhere.
    void Click(double x, double y)
    {
        Down(x, y);
        Up(x, y);
    }
    // The geometry instances named as copies, in id order, as "name @ x y z".
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> copies;
        // The walk starts just after the source, so the source itself is not listed. An id whose
        // element is gone, as after an undo, or is of another type fails the cast and is skipped.
        for (long id = long(source->GetId()) + 1; id <= long(boxes.document.GetId()); ++id)
        {
            auto copy = std::dynamic_pointer_cast<AGeometryInstanceElement>(boxes.document.FindElement(id));
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "Copy of A" passes and "A" does not.
            if (copy && copy->GetName().rfind(L"Copy", 0) == 0)
                copies.push_back(AStringUtil::W2Utf8(copy->GetName()) + " @ " + Text(copy->GetTranslation()));
        }
        return copies;
    }

    std::shared_ptr<BoxGeometry> type;
    std::shared_ptr<AGeometryInstanceElement> source;
};

TEST_F(CopyEditorTest, EveryClickPlacesACopyOnTheGroundInItsOwnStep)
{
    Push(std::make_shared<ACopyEditor>());
    auto group = OverlayNode<AGroupSceneNode>(GroupAt);
    auto line = OverlayNode<ALineNode>(LineAt);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(line, nullptr);

    // The preview is the type's entity, translucent yellow, following the cursor on z = 0; the line
    // starts at the source.
    EXPECT_EQ(Move(150, 50), AEditor::DrawFlag);
    // This has to be an ASSERT, since the next line takes the front of the child list, which must
    // not be empty.
    ASSERT_EQ(group->GetChildCount(), 1);
    auto preview = std::dynamic_pointer_cast<AEntitySceneNode>(group->GetChildNodes().front());
    ASSERT_NE(preview, nullptr);
    AModelContext context;
    EXPECT_EQ(preview->GetEntity(), type->GetEntity(context));
    auto style = std::dynamic_pointer_cast<AFaceStyle>(preview->GetStyle(FaceStyleIndex));
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->IsTransparent());
    EXPECT_EQ(style->GetColor(), AMath::ColourValue(1.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_TRUE(group->IsVisible());
    // The view is centred on pixel (100, 100) with two world units to a pixel and y pointing up,
    // so pixel (150, 50) is x = 2 * (150 - 100) = 100 and y = 2 * (100 - 50) = 100.
    EXPECT_EQ(Text(group->GetTransform().getTrans()), "100.000 100.000 0.000");
    EXPECT_EQ(Text(line->GetStartPt()), "0.000 0.000 50.000");
    EXPECT_EQ(Text(line->GetEndPt()), "100.000 100.000 0.000");

    // The three clicks fall in different quadrants, so a swapped axis or a wrong sign shows up in
    // the expected positions. Each copy lies at z = 0 although the source stands at z = 50.
    Click(150, 50);
    Click(50, 50);
    Click(50, 150);
    EXPECT_EQ(Copies(), (std::vector<std::string>{"Copy of A @ 100.000 100.000 0.000",
                                                  "Copy of A @ -100.000 100.000 0.000",
                                                  "Copy of A @ -100.000 -100.000 0.000"}));
    EXPECT_EQ(Steps(), 3u);
    // The view shows every copy; the line now starts at the last one.
    EXPECT_EQ(Scene().GetNodes(ASceneManager::SceneLayer).size(), 4u);
    Move(100, 100);
    EXPECT_EQ(Text(line->GetStartPt()), "-100.000 -100.000 0.000");

    // One undo takes back one click's copy, from three to two, and must leave the source where it
    // stood.
    Undo();
    EXPECT_EQ(Copies().size(), 2u);
    EXPECT_EQ(Text(source->GetTranslation()), "0.000 0.000 50.000");
}

// The prefix is added to the whole source name, even when that name already starts with it. The
// hand-placed instance is listed too, because Copies() goes by name alone.
TEST_F(CopyEditorTest, ACopyOfACopyIsPrefixedAgain)
{
    auto copy = Place(AMath::Vector3(-100, -100, 0), L"Copy of A");
    SelectNodes({copy});
    Push(std::make_shared<ACopyEditor>());
    Click(150, 150);
    EXPECT_EQ(Copies(), (std::vector<std::string>{"Copy of A @ -100.000 -100.000 0.000",
                                                  "Copy of Copy of A @ 100.000 -100.000 0.000"}));
}

TEST_F(CopyEditorTest, WithoutExactlyOneGeometryInstanceTheEditorPicks)
{
    auto other = Place(AMath::Vector3(-100, -100, 0), L"B");
    SelectNodes({source, other});
    Push(std::make_shared<ACopyEditor>());
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer),
              std::to_string(long(source->GetId())) + " " + std::to_string(long(other->GetId())));
    // Picking: the move pre-selects what is under the cursor, and no preview shows.
    Move(125, 75);
    // Pixel (125, 75) is world (50, 50), which is over the source and away from the other instance
    // at (-100, -100).
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::HighlightLayer), std::to_string(long(source->GetId())));
    EXPECT_FALSE(OverlayNode<AGroupSceneNode>(GroupAt)->IsVisible());
    EXPECT_EQ(OverlayNode<AGroupSceneNode>(GroupAt)->GetChildCount(), 0);

    // Clicking the source takes it; the next click copies it.
    Click(125, 75);
    // Only this second click may place something. If the picking click also copied, the list would
    // hold a further entry at 50 50.
    Click(150, 50);
    EXPECT_EQ(Copies(), (std::vector<std::string>{"Copy of A @ 100.000 100.000 0.000"}));
}

TEST_F(CopyEditorTest, ARecordThatIsNoGeometryInstanceIsUnselected)
{
    auto box = AddBox(AMath::Vector3(-100, -100, 0)); // a scene-node type, not a geometry one
    auto stray = std::make_shared<AGroupSceneNode>();
    stray->SetId(5);
    struct Case
    {
        std::string name;
        std::shared_ptr<ASceneNode> node;
        std::vector<std::string> messages;
    };
    AModelContext context;
    // An empty message list still checks something: the second case must log nothing at the
    // critical level, while the first must log exactly its one message.
    for (const Case& c : {Case{"NotAnElement", stray, {"InstanceElement is NULL!"}},
                          Case{"NotAGeometryType", box->GetSceneNode(context), {}}})
    {
        SCOPED_TRACE(c.name);
        Scene().ClearSelectedNodes(ASceneManager::SelectionLayer);
        Scene().AddSelectedNode(std::make_shared<ASelectedNode>(c.node), ASceneManager::SelectionLayer);
        // The capture has to exist before the push, because the editor examines the selection
        // while it is being started.
        LogCapture log;
        auto copy = std::make_shared<ACopyEditor>();
        Push(copy);
        EXPECT_TRUE(LoggedExactly(log, c.messages, ZymCore::LOG_CRITICAL));
        EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
        Move(10, 10);
        // Pixel (10, 10) is world (-180, 180), clear of both instances. An editor that had kept a
        // source would place a copy there, so an empty list shows that it is picking.
        Click(10, 10);
        EXPECT_TRUE(Copies().empty());
        // Removes this case's editor so that the next case does not start on top of it.
        Manager().ClearAllEditors();
    }
}

TEST_F(CopyEditorTest, ARightReleaseGoesBackToPicking)
{
    auto copy = std::make_shared<ACopyEditor>();
    Push(copy);
    Move(150, 50);
    EXPECT_EQ(RightUp(150, 50), AEditor::DrawFlag);
    // The right release drops only the source. The editor stays on top and keeps both overlay
    // nodes, hiding the preview, and the nodes go when the editors are cleared.
    EXPECT_EQ(Manager().TopEditor(), copy);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
    ASSERT_EQ(Overlay().size(), 2u);
    EXPECT_FALSE(OverlayNode<AGroupSceneNode>(GroupAt)->IsVisible());
    Move(10, 10);
    Click(10, 10);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(Steps(), 0u);
    Manager().ClearAllEditors();
    EXPECT_TRUE(Overlay().empty());
}

// Views whose ray through the cursor does not meet the ground in front of the eye.
struct MissCase
{
    std::string name;
    AMath::Vector3 eye;
    AMath::Vector3 target;
    AViewport::ProjectionType projection;
};

class GroundMiss : public CopyEditorTest, public ::testing::WithParamInterface<MissCase>
{
};

TEST_P(GroundMiss, PlacesNothingAndKeepsThePreview)
{
    Push(std::make_shared<ACopyEditor>());
    Move(150, 50);
    auto group = OverlayNode<AGroupSceneNode>(GroupAt);
    // Taken while the cursor still meets the ground, so the later comparison shows that a miss
    // leaves the last good position in place.
    const std::string shown = Text(group->GetTransform().getTrans());

    const MissCase& c = GetParam();
    AViewport* viewport = view->GetRenderWindow()->GetViewport();
    viewport->SetType(c.projection);
    // The camera changes under the running editor, so the source and preview from the old view are
    // still active when the ray misses.
    ACameraOperator(Scene().GetCamera(), viewport).InitializeCamera(c.eye, c.target);
    Move(120, 60);
    Click(120, 60);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(Steps(), 0u);
    EXPECT_EQ(Text(group->GetTransform().getTrans()), shown);
    EXPECT_TRUE(group->IsVisible());
}

// In the first view the rays run along -x with no z part, so they never cross z = 0. In the second
// the eye is at z = 100 and looks up along (0, 1, 1): 100 + t = 0 gives t = -100, behind the eye.
// Pixel y = 60 lies above the centre, which tilts the ray further up.
INSTANTIATE_TEST_SUITE_P(Views, GroundMiss,
                         ::testing::Values(MissCase{"AlongTheGround", AMath::Vector3(1000, 0, 0),
                                                    AMath::Vector3::ZERO, AViewport::PT_ORTHOGRAPHIC},
                                           MissCase{"PerspectiveAboveTheHorizon", AMath::Vector3(0, 0, 100),
                                                    AMath::Vector3(0, 1000, 1100),
                                                    AViewport::PT_PERSPECTIVE}),
                         CaseName());

} // namespace
} // namespace ZymTest
