// The select editors over three boxes seen from above: pre-selection under the cursor, commit on
// click with the selection event, and the rubber band against the projections taken at start.
#include "DataViewTestUtil.h"

#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymDataView/ASelectEditorByRect.h>
#include <ZymDataView/NodePrj2d.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymVizCore/ARectangleWidget.h>
#include <ZymVizData/AViewport.h>

#include <algorithm>

namespace ZymTest
{
namespace
{

const uint32_t L = AContextEvent::LeftButton;
const uint32_t Ctrl = AContextEvent::Control;
const uint32_t M = AContextEvent::MiddleButton;

// Records every selection event raised while it lives, as text ("100003 100004").
class SelectionEvents
{
public:
    SelectionEvents()
        : m_Handle(ASelectElementEvent::RegisterObserver(
              [this](ASelectElementEvent& event)
              {
                  std::string text;
                  for (AObjectId id : event.GetElementIds())
                      text += (text.empty() ? "" : " ") + std::to_string(long(id));
                  raised.push_back(text);
              }))
    {
    }
    ~SelectionEvents() { m_Handle.Disconnect(); }

    std::vector<std::string> raised;

private:
    AEventHandle m_Handle;
};

class ClickSelectTest : public SceneViewTest
{
protected:
    ClickSelectTest() { Manager().PushEditor(std::make_shared<ASelectEditor>()); }

    std::string Selected() { return SelectedIds(Scene(), ASceneManager::SelectionLayer); }
    std::string PreSelected() { return SelectedIds(Scene(), ASceneManager::HighlightLayer); }
    // Hovers over the box's centre, then clicks there with the flags.
    int Click(int box, uint32_t flags = L)
    {
        Move(kCentreX[box], kCentreY);
        return Down(kCentreX[box], kCentreY, flags);
    }

    SelectionEvents events;
};

TEST_F(ClickSelectTest, HoverPreSelectsTheBoxUnderTheCursorAndDraws)
{
    const int before = FramesDrawn();
    EXPECT_EQ(Move(kCentreX[1], kCentreY), 8);
    EXPECT_EQ(PreSelected(), IdOf(1));
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Move(kCentreX[2], kCentreY + 40), 8);
    EXPECT_EQ(PreSelected(), IdOf(2));
    EXPECT_EQ(Move(135, kCentreY), 8);
    EXPECT_EQ(PreSelected(), "");
    EXPECT_EQ(FramesDrawn() - before, 3);
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(ClickSelectTest, ClickCommitsAndCtrlClickAppends)
{
    EXPECT_EQ(Click(0), 8);
    EXPECT_EQ(Selected(), IdOf(0));
    EXPECT_EQ(PreSelected(), "");
    ASSERT_EQ(events.raised, std::vector<std::string>{IdOf(0)});

    Click(2, L | Ctrl);
    EXPECT_EQ(Selected(), IdOf(0) + " " + IdOf(2));
    // Again with Ctrl: the record is appended a second time, the id announced once.
    Click(2, L | Ctrl);
    EXPECT_EQ(Selected(), IdOf(0) + " " + IdOf(2) + " " + IdOf(2));
    EXPECT_EQ(events.raised.back(), IdOf(0) + " " + IdOf(2));

    // Without Ctrl the click replaces the selection.
    Click(1);
    EXPECT_EQ(Selected(), IdOf(1));
    EXPECT_EQ(events.raised.size(), 4u);
}

TEST_F(ClickSelectTest, ClickOnEmptySpaceEmptiesOrKeepsTheSelectionAndAnnounces)
{
    Click(1);
    Move(200, 50);
    Down(200, 50, L | Ctrl);
    EXPECT_EQ(Selected(), IdOf(1));
    EXPECT_EQ(events.raised.back(), IdOf(1));
    Down(200, 50);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(events.raised.back(), "");
    EXPECT_EQ(events.raised.size(), 3u);
}

TEST_F(ClickSelectTest, AClickWithoutHoverCommitsWhatWasPreSelected)
{
    Move(kCentreX[0], kCentreY);
    // The click lands elsewhere: no pick is made there.
    Down(kCentreX[2], kCentreY);
    EXPECT_EQ(Selected(), IdOf(0));
}

TEST_F(ClickSelectTest, MiddleDragPansWithoutPicking)
{
    Move(kCentreX[1], kCentreY);
    const std::string before = FormatMatrix(Scene().GetCamera()->ViewMatrix());
    EXPECT_EQ(Move(kCentreX[0], kCentreY, M), 8);
    EXPECT_NE(FormatMatrix(Scene().GetCamera()->ViewMatrix()), before);
    EXPECT_EQ(PreSelected(), IdOf(1));
}

TEST_F(SceneViewTest, SelectEditorsCarryTheirClassNames)
{
    EXPECT_EQ(ASelectEditor().GetRuntimeClassId().GetName(), L"ASelectEditor");
    EXPECT_EQ(ASelectEditorByRect().GetRuntimeClassId().GetName(), L"ASelectEditorByRect");
}

// The band editor, started over the three boxes.
class BandSelectTest : public SceneViewTest
{
protected:
    BandSelectTest() : band(std::make_shared<ASelectEditorByRect>()) { Manager().PushEditor(band); }

    std::string Selected() { return SelectedIds(Scene(), ASceneManager::SelectionLayer); }
    std::string PreSelected() { return SelectedIds(Scene(), ASceneManager::HighlightLayer); }
    // Drags a band from one point to the other and releases it there.
    void Drag(double x0, double y0, double x1, double y1)
    {
        Move(x0, y0);
        Down(x0, y0);
        Move((x0 + x1) / 2, (y0 + y1) / 2, L);
        Move(x1, y1, L);
        Up(x1, y1);
    }
    // The window rectangle of the box's projected corners: left, top, right, bottom.
    std::vector<double> Bounds(int box)
    {
        for (const auto& projection : band->GetProjections())
        {
            if (projection->m_pNode->GetId() != long(boxes[box]->GetId()))
                continue;
            std::vector<double> b{1e9, 1e9, -1e9, -1e9};
            for (const AMath::Vector2& p : projection->m_Points)
                b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
            return b;
        }
        return {};
    }

    std::shared_ptr<ASelectEditorByRect> band;
    SelectionEvents events;
};

TEST_F(BandSelectTest, StartProjectsEveryBoxOnce)
{
    ASSERT_EQ(band->GetProjections().size(), 3u);
    const std::vector<double> b = Bounds(1);
    ASSERT_EQ(b.size(), 4u);
    // The box's mesh bounds carry the mesher's small margin.
    EXPECT_NEAR(b[0], 150, 0.2);
    EXPECT_NEAR(b[1], 150, 0.2);
    EXPECT_NEAR(b[2], 250, 0.2);
    EXPECT_NEAR(b[3], 250, 0.2);
}

struct BandCase
{
    std::string name;
    double x0, y0, x1, y1;
};

class BandDirectionTest : public BandSelectTest, public ::testing::WithParamInterface<BandCase>
{
};

// The band holds box 0 wholly and box 1 partly, whichever way it is dragged.
TEST_P(BandDirectionTest, SelectsOnlyWhollyInsideBoxesWithoutEvent)
{
    const BandCase& c = GetParam();
    Move(c.x0, c.y0);
    Down(c.x0, c.y0);
    EXPECT_EQ(Move(c.x1, c.y1, L), 8);
    EXPECT_EQ(PreSelected(), IdOf(0));
    ASSERT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).front(), band->GetBand());
    EXPECT_EQ(Up(c.x1, c.y1), 8);
    EXPECT_EQ(Selected(), IdOf(0));
    EXPECT_EQ(PreSelected(), "");
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
    EXPECT_TRUE(events.raised.empty());
}

INSTANTIATE_TEST_SUITE_P(Directions, BandDirectionTest,
                         ::testing::Values(BandCase{"LeftToRightDown", 10, 140, 200, 260},
                                           BandCase{"RightToLeftUp", 200, 260, 10, 140},
                                           BandCase{"RightToLeftDown", 200, 140, 10, 260},
                                           BandCase{"LeftToRightUp", 10, 260, 200, 140}),
                         CaseName());

TEST_F(BandSelectTest, ACornerOnTheBandsEdgeCounts)
{
    const std::vector<double> b = Bounds(2);
    ASSERT_EQ(b.size(), 4u);
    Drag(b[2], b[3], b[0], b[1]);
    EXPECT_EQ(Selected(), IdOf(2));
    // A hair smaller on one side and the box is out.
    Drag(b[0] + 1e-6, b[1], b[2], b[3]);
    EXPECT_EQ(Selected(), "");
}

TEST_F(BandSelectTest, MovesWithoutBandOnlyMoveTheAnchor)
{
    const int before = FramesDrawn();
    EXPECT_EQ(Move(10, 10), 2);
    EXPECT_EQ(Move(390, 390), 2);
    EXPECT_EQ(FramesDrawn(), before);
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
}

TEST_F(BandSelectTest, AClickWithoutDragEmptiesTheSelection)
{
    Drag(10, 10, 395, 395);
    EXPECT_EQ(Selected(), IdOf(0) + " " + IdOf(1) + " " + IdOf(2));
    Move(5, 5);
    EXPECT_EQ(Down(5, 5), 8);
    EXPECT_EQ(Up(5, 5), 8);
    EXPECT_EQ(Selected(), "");
}

TEST_F(BandSelectTest, ABandAfterAPanStillUsesTheProjectionsOfTheStart)
{
    Move(100, 100);
    EXPECT_EQ(Move(300, 100, M), 8);
    Drag(10, 140, 130, 260);
    EXPECT_EQ(Selected(), IdOf(0));
}

// Instances that leave the document while the band editor is active must not come back through the
// projections it took at start.
TEST_F(BandSelectTest, InstancesUndoneOrDeletedMeanwhileAreNotSelected)
{
    document.document.GetUndoManager()->Undo();
    ASSERT_EQ(document.document.FindElement(boxes[2]->GetId()), nullptr);
    Drag(10, 10, 395, 395);
    EXPECT_EQ(Selected(), IdOf(0) + " " + IdOf(1));

    document.document.RemoveElement(boxes[0]->GetId(), true);
    Drag(10, 10, 395, 395);
    EXPECT_EQ(Selected(), IdOf(1));
}

TEST_F(BandSelectTest, RemovingTheEditorLeavesBothLayersAsTheyAre)
{
    Move(10, 140);
    Down(10, 140);
    Move(200, 260, L);
    Manager().ClearAllEditors();
    EXPECT_EQ(PreSelected(), IdOf(0));
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
}

} // namespace
} // namespace ZymTest
