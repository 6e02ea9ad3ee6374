// The base product type between a real parameter grid and the current editor of a view, and the wx
// form of the choice sink.
#include "DataViewTestUtil.h"
#include "UICoreTestUtil.h"

#include <ZymDataUI/AuChoiceSink.h>
#include <ZymDataUI/AuProductTypeZymora.h>
#include <ZymDataUI/AuPropertyContext.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/propgrid/props.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZymTest
{
namespace
{

using namespace ZymCore;

typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

// An editor that lists two parameters and records the items it is asked to apply; applying one
// requests a frame, as regenerating an element does.
class ParameterListingEditor : public AEditor
{
public:
    // One entry for each ListParameters call, so {2} proves both that the editor was asked once
    // and that the context's property type was passed through.
    std::vector<int> listedKinds;
    // Item id and property type of each change request. It stays empty when the product refuses a
    // change before it reaches the editor.
    std::vector<std::pair<std::wstring, int>> changes;

    // Fills the set the caller passes in and dereferences it unchecked, so the caller must supply
    // one. Id and caption are the same text for both parameters, which lets the tests find a grid
    // property by label and expect the same word back as the item id.
    void ListParameters(std::shared_ptr<AParameterItemSet>& set, int kind) override
    {
        listedKinds.push_back(kind);
        AParameterItemSet::AddParameterValue<IntValue>(*set, L"count", 3)->GetParamDef().SetCaption(L"count");
        AParameterItemSet::AddParameterValue<StringValue>(*set, L"name", L"box")
            ->GetParamDef()
            .SetCaption(L"name");
    }
    // Accepts whatever it is given and records the id, not the value.
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item, int kind) override
    {
        changes.emplace_back(item->GetId(), kind);
        // The changed-property test counts the frame that this request leads to.
        GetViewContext()->RequestDraw();
        return true;
    }
};

class ProductParameterTest : public SceneViewTest
{
protected:
    // Relies on view and boxes from the base fixture, which must exist before this body runs, as
    // the override calls no base SetUp.
    void SetUp() override
    {
        // Has to precede the first window. If SetUp ends here, frame stays null and TearDown has
        // nothing to destroy.
        ZYM_REQUIRE_WX();
        frame = new wxFrame(nullptr, wxID_ANY, "Properties", wxPoint(40, 40), wxSize(300, 240));
        grid = new AuParameterGridCtrl();
        grid->Create(frame, 4100, wxDefaultPosition, frame->GetClientSize());
        context.m_ViewContext = view->GetViewContext();
        context.m_GridCtrl = grid;
        // The starting context is a complete one: an element the document holds, property type 2
        // and a real parameter grid. Each refusal test then spoils one part of it.
        context.m_ElementId = boxes[0]->GetId();
        context.m_PropertyType = 2;
    }
    void TearDown() override
    {
        // Destroying the frame also destroys its child windows, so the grid, and the plain grid or
        // choice control some tests add, must not be deleted separately.
        if (frame != nullptr)
            frame->Destroy();
    }

    // The grid's top-level labels, comma-separated.
    std::string Labels() const
    {
        // An empty grid gives an empty string, which is how a test sees that the grid was cleared.
        std::string text;
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it)
            text += (text.empty() ? "" : ",") + (*it)->GetLabel().ToStdString();
        return text;
    }

    // Makes the new editor the view's current one. The returned pointer keeps the recorder alive,
    // so its records can still be read after ClearAllEditors.
    std::shared_ptr<ParameterListingEditor> PushEditor()
    {
        auto editor = std::make_shared<ParameterListingEditor>();
        Manager().PushEditor(editor);
        return editor;
    }

    wxFrame* frame = nullptr;
    AuParameterGridCtrl* grid = nullptr;
    AuPropertyContext context;
    AuProductTypeZymora product;
};

TEST_F(ProductParameterTest, AGridThatIsNoParameterGridIsRefusedUntouched)
{
    // A second grid of the wx base class, holding one property whose survival can be checked
    // afterwards.
    wxPropertyGrid* plain = new wxPropertyGrid(frame, wxID_ANY);
    plain->Append(new wxStringProperty("kept", wxPG_LABEL, "x"));
    context.m_GridCtrl = plain;
    // With an editor in place, the type of the grid is the only thing left to refuse.
    PushEditor();
    // The capture must exist before the call it watches. The product call is an argument of
    // FailedWith, so it has finished by the time FailedWith looks at the log.
    LogCapture log;
    EXPECT_TRUE(FailedWith(!product.OnListParameters(context), log, {"Not ParamterGridCtrl"}));
    EXPECT_EQ(plain->GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(plain->GetPropertyByName("kept")->GetValueAsString(), "x");
}

TEST_F(ProductParameterTest, TheCurrentEditorListsItsParametersIntoTheGrid)
{
    auto editor = PushEditor();
    EXPECT_TRUE(product.OnListParameters(context));
    EXPECT_EQ(editor->listedKinds, std::vector<int>{2});
    EXPECT_EQ(Labels(), "count,name");
    ASSERT_NE(grid->GetParameterSet(), nullptr);
    EXPECT_EQ(grid->GetParameterSet()->GetSize(), 2);
}

// The two refusals differ: a missing editor is logged and leaves the old rows, while element id -1
// is silent and clears them.
TEST_F(ProductParameterTest, WithoutAnEditorTheGridKeepsWhatItShowedAndWithoutAnElementItEmpties)
{
    auto editor = PushEditor();
    ASSERT_TRUE(product.OnListParameters(context));
    Manager().ClearAllEditors();
    {
        // The inner scope ends this capture before the next one starts, so the editor message
        // cannot be mixed up with the silence expected below.
        LogCapture log;
        EXPECT_TRUE(FailedWith(!product.OnListParameters(context), log, {"Editor is NULL!"}));
        EXPECT_EQ(Labels(), "count,name");
    }
    // The editors are still gone here, yet no "Editor is NULL!" appears: the element id is
    // examined before an editor is looked for.
    context.m_ElementId = -1;
    LogCapture log;
    EXPECT_FALSE(product.OnListParameters(context));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(Labels(), "");
}

TEST_F(ProductParameterTest, AChangedPropertyReachesTheEditorAndDrawsOneFrame)
{
    auto editor = PushEditor();
    ASSERT_TRUE(product.OnListParameters(context));
    // Looked up after listing, since the grid has no such property until the editor's items are in
    // it.
    context.m_Property = grid->GetPropertyByLabel("name");
    ASSERT_NE(context.m_Property, nullptr);
    // Taken after the listing, so a frame drawn for that is not counted against the change.
    const int before = FramesDrawn();
    EXPECT_TRUE(product.OnChangeParameters(context));
    EXPECT_EQ(editor->changes, (std::vector<std::pair<std::wstring, int>>{{L"name", 2}}));
    EXPECT_EQ(FramesDrawn(), before + 1);
}

TEST_F(ProductParameterTest, AChangeIsRefusedWithoutElementPropertyOrEditor)
{
    auto editor = PushEditor();
    ASSERT_TRUE(product.OnListParameters(context));
    context.m_Property = grid->GetPropertyByLabel("count");
    {
        // An element the document does not hold: nothing asked, nothing said.
        AuPropertyContext unknown = context;
        // Property and editor are both still valid in this copy, so the id alone causes the
        // refusal.
        unknown.m_ElementId = 999999;
        LogCapture log;
        EXPECT_FALSE(product.OnChangeParameters(unknown));
        EXPECT_TRUE(log.Messages().empty());
    }
    {
        AuPropertyContext noProperty = context;
        noProperty.m_Property = nullptr;
        LogCapture log;
        EXPECT_TRUE(FailedWith(!product.OnChangeParameters(noProperty), log, {"Can't find ParameterItem"}));
    }
    const int before = FramesDrawn();
    // Cleared only now, because the two cases above need a current editor to show that something
    // else stopped them.
    Manager().ClearAllEditors();
    LogCapture log;
    EXPECT_TRUE(FailedWith(!product.OnChangeParameters(context), log, {"Editor is NULL!"}));
    // Covers all three attempts: none of them got as far as the editor.
    EXPECT_TRUE(editor->changes.empty());
    EXPECT_EQ(FramesDrawn(), before);
}

TEST_F(ProductParameterTest, ChoiceSinkPutsTheDataOnEachEntryOfAChoiceControl)
{
    wxChoice* choice = new wxChoice(frame, wxID_ANY);
    AuItemContainerSink sink(*choice);
    product.InitializePropertyTypes(sink);
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), "Type");
    // The data is separate from the position: entry 0 carries 2 and entry 1 carries 1.
    EXPECT_EQ(AuItemContainerSink::GetData(*choice, 0), 2);
    EXPECT_EQ(choice->GetString(1), "Instance");
    EXPECT_EQ(AuItemContainerSink::GetData(*choice, 1), 1);
    // Position 2 is one past the last entry and reads as 0.
    EXPECT_EQ(AuItemContainerSink::GetData(*choice, 2), 0);
}

} // namespace
} // namespace ZymTest
