// The move, rotate and copy editors after Delete or Undo took away what they hold: nothing is
// committed on an element that is gone, and undoing every step brings the document back.
#include "EditorViewFixture.h"

#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/ACopyEditor.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/ARotateEditor.h>
#include <ZymTestSupport/CaseName.h>

#include <functional>

namespace ZymTest
{
namespace
{

enum class Removal
{
    Delete, // a step "Delete" removes the held instance, and with it its type
    Undo    // the step that added the instance and its type is undone
};

struct RemovalCase
{
    std::string name;
    std::function<std::shared_ptr<AEditor>()> make;
    Removal removal;
    bool copies; // the editor places copies by clicks rather than moving by drags
};

template <class Editor> std::function<std::shared_ptr<AEditor>()> Make()
{
    return [] { return std::make_shared<Editor>(); };
}

const RemovalCase RemovalCases[] = {
    {"MoveAfterDelete", Make<AMoveEditor>(), Removal::Delete, false},
    {"MoveAfterUndo", Make<AMoveEditor>(), Removal::Undo, false},
    {"RotateAfterDelete", Make<ARotateEditor>(), Removal::Delete, false},
    {"RotateAfterUndo", Make<ARotateEditor>(), Removal::Undo, false},
    {"CopyAfterDelete", Make<ACopyEditor>(), Removal::Delete, true},
    {"CopyAfterUndo", Make<ACopyEditor>(), Removal::Undo, true},
};

class EditorAfterRemoval : public EditorViewTest, public ::testing::WithParamInterface<RemovalCase>
{
protected:
    ADocument& Document() { return boxes.document; }

    // A geometry type of its own and its one instance at the origin, in one undo step "Add".
    std::shared_ptr<AGeometryInstanceElement> AddInstanceOfNewType()
    {
        AUndoTransaction add(&Document(), L"Add");
        add.Start();
        auto type = std::make_shared<BoxGeometry>();
        Document().AddElement(type, true);
        auto instance = std::make_shared<AGeometryInstanceElement>();
        instance->SetTypeElementId(type->GetId());
        instance->SetName(L"A");
        Document().AddElement(instance, true);
        add.Commit();
        return instance;
    }
    void Delete(const std::shared_ptr<AElement>& element)
    {
        AUndoTransaction remove(&Document(), L"Delete");
        remove.Start();
        Document().RemoveElement(element->GetId(), true);
        remove.Commit();
    }
};

TEST_P(EditorAfterRemoval, CommitsNothingOnTheGoneInstanceAndUndoingAllRestoresTheDocument)
{
    const RemovalCase& c = GetParam();
    size_t startSteps = Steps();
    std::string start = SavedElements(Document());
    const std::shared_ptr<AGeometryInstanceElement> held = AddInstanceOfNewType();
    if (c.removal == Removal::Delete)
    {
        startSteps = Steps();
        start = SavedElements(Document());
    }
    SelectNodes({held});
    Push(c.make());
    const std::shared_ptr<AEditor> editor = Manager().TopEditor();

    if (c.removal == Removal::Delete)
        Delete(held);
    else
        Undo();
    ASSERT_EQ(Document().FindElement(held->GetId()), nullptr);
    const size_t steps = Steps();

    // Free drags and clicks on the ground, away from any arrow.
    if (c.copies)
    {
        Move(60, 140);
        Down(60, 140);
        Up(60, 140);
    }
    else
    {
        Drag(60, 140, 110, 90);
    }
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Manager().TopEditor(), editor);

    UndoDownTo(Document(), startSteps);
    EXPECT_EQ(SavedElements(Document()), start);
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorAfterRemoval, ::testing::ValuesIn(RemovalCases), CaseName());

} // namespace
} // namespace ZymTest
