// Placing packed models and assemblies through the placement editor manager, and the start-end editor.
#include "DataViewTestUtil.h"
#include "PlaceEditorTestUtil.h"
#include "PlaceEditor/PlaceSteps.h"

#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/APlaceAssemblyEditor.h>
#include <ZymDataView/APlaceEditor.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/AStartEndEditor.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/AViewport.h>

#include <cmath>
#include <filesystem>

namespace ZymTest
{
namespace
{

// Coordinates are compared as text rounded to three decimals, so picking and rotation noise does
// not matter: 107.0710678 becomes "107.071" and 100.0000001 becomes "100".
std::string Text(const AMath::Vector3& v)
{
    auto number = [](double value)
    {
        const double rounded = std::round(value * 1000) / 1000;
        // A tiny negative value such as -0.0001 rounds to minus zero, which would print as "-0".
        // Comparing with 0 catches it and prints a plain "0".
        std::string text = std::to_string(rounded == 0 ? 0.0 : rounded);
        // std::to_string writes six decimals, so "100.000000" is cut to "100." and then loses its
        // point. The point stops the cut, which keeps the zeros of the whole number.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    };
    return number(v.x) + " " + number(v.y) + " " + number(v.z);
}

// The answer "none" keeps a parameter that does not exist apart from one holding the origin, "0 0
// 0". An existing parameter must hold a PointValue.
std::string PointOf(const ATypeElement& type, const std::wstring& id)
{
    const std::shared_ptr<AParameterItem> item = type.GetParameter(id);
    return item ? Text(item->GetTypedValue<PointValue>()) : std::string("none");
}

// The scene view of SceneViewTest (one world unit to a pixel, pixel (200, 200) over the origin,
// looking down) with a box model "box.zsmm" named "ProGeom" in a temporary folder.
class PlaceEditorTest : public SceneViewTest
{
protected:
    // The steps already on the undo list are counted here, so Steps() can leave out whatever the
    // base fixture recorded while building its document.
    PlaceEditorTest() : m_BaseSteps(document.document.GetUndoManager()->GetUndoList().size())
    {
        // EXPECT is used because googletest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(SaveModel(Path("box.zsmm"), BoxModel(L"ProGeom")));
    }
    // The editors end with the view, while the scripts, files and journal are still there.
    ~PlaceEditorTest() override { view.reset(); }

    std::wstring Path(const std::string& name) const { return folder.WFile(name); }
    bool Place(const std::wstring& path)
    {
        return APlaceEditorManager::Instance().LoadComponentByEditor(view.get(), path);
    }
    // The result is null when the top editor is of another class or there is none. It is a bare
    // pointer that does not keep the editor alive, so it must not be used once the editor has
    // ended.
    template <class E> E* Top() { return dynamic_cast<E*>(Manager().TopEditor().get()); }
    // Comparing the runtime class name tells an editor from one of a related class, which a cast
    // to a common base would not. An empty editor stack gives "none".
    std::string TopClass()
    {
        auto* editor = dynamic_cast<AViewEditor*>(Manager().TopEditor().get());
        return editor ? AStringUtil::W2Utf8(editor->GetRuntimeClassId().GetName()) : std::string("none");
    }
    // The ground point under a pixel, and the pixel over a ground point.
    static AMath::Vector3 Ground(double x, double y) { return AMath::Vector3(x - 200, 200 - y, 0); }
    // Releasing the right button is how these tests finish a placement. The manager then answers
    // 4, against 8 for a click or move that the editor used and 2 for one that had no effect on
    // the placement.
    int RightUp()
    {
        AContextEvent event = MouseAt(200, 200, 0);
        return Manager().OnRButtonUp(event);
    }
    // The manager's answer is dropped and the result is always 0, so tests look at the editor's
    // state after a key instead.
    int Char(uint32_t code)
    {
        AContextEvent event = Key(code);
        Manager().OnChar(event);
        return 0;
    }
    // The instances of the document placing the type, in id order.
    std::vector<std::shared_ptr<AInstanceElement>> InstancesOf(AObjectId type)
    {
        std::vector<std::shared_ptr<AInstanceElement>> found;
        // The walk tries the ids from 100001 up to the document's current one. Ids of removed
        // elements find nothing, and the cast of a null pointer stays null, so gaps are skipped.
        for (long id = 100001; id <= long(document.document.GetId()); ++id)
        {
            auto instance = std::dynamic_pointer_cast<AInstanceElement>(document.document.FindElement(id));
            if (instance && instance->GetTypeElementId() == type)
                found.push_back(instance);
        }
        return found;
    }
    // The elements of the class named, in id order.
    template <class E> std::vector<std::shared_ptr<E>> ElementsOf()
    {
        std::vector<std::shared_ptr<E>> found;
        for (long id = 100001; id <= long(document.document.GetId()); ++id)
            if (auto element = std::dynamic_pointer_cast<E>(document.document.FindElement(id)))
                found.push_back(element);
        return found;
    }
    // The undo steps recorded since the fixture was made, " | " between steps: each item an "Add
    // <name>" or "set <parameter>".
    std::string Steps() const
    {
        // Two clicks with a plain box give "Add box, Add box | Add box": the first step holds the
        // type and its instance, the second only an instance.
        std::string text;
        size_t index = 0;
        for (const auto& step : document.document.GetUndoManager()->GetUndoList())
        {
            // The index advances for skipped steps too, so it stays the position in the whole undo
            // list. If undo goes below the base count, the result is simply empty.
            if (index++ < m_BaseSteps)
                continue;
            std::string items;
            const auto* group = dynamic_cast<const AUndoItemGroup*>(step.get());
            // A step that is not a group counts as having no items. The range-based for keeps the
            // list chosen here alive for the whole loop, even when it is a temporary.
            for (const auto& item : group ? group->GetItems() : AUndoItemGroup::ItemList())
            {
                const auto* modify = dynamic_cast<const AUndoModifyElement*>(item.get());
                items += (items.empty() ? "" : ", ") +
                         (modify ? "set " + AStringUtil::W2Utf8(modify->GetItem()->GetId())
                                 : AStringUtil::W2Utf8(item->GetName()));
            }
            text += (text.empty() ? "" : " | ") + items;
        }
        return text;
    }

    // These members belong to the derived fixture and would be destroyed before the inherited
    // view. That is why the destructor resets the view first.
    ScopedTestScripts scripts;
    TempFolder folder;
    Journal journal;

private:
    size_t m_BaseSteps;
};

TEST_F(PlaceEditorTest, TwoClicksPlaceTwoInstancesOfOneTypeEachInItsOwnUndoStep)
{
    // The tail and the capture start before Place, so they see what the start of the placement
    // writes.
    LogFileTail tail;
    LogCapture log;
    ASSERT_TRUE(Place(Path("box.zsmm")));
    EXPECT_EQ(tail.Text(), "[Command] Place " + folder.File("box.zsmm") + "\n");
    APlaceEditor* editor = Top<APlaceEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetTypeName(), L"box");
    ASSERT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).front(), editor->GetPreviewNode());
    EXPECT_NE(editor->GetPreviewNode()->GetEntity(), nullptr);
    // No mouse move has arrived yet, so the preview still sits untransformed at the origin.
    EXPECT_EQ(editor->GetPreviewNode()->GetTransform(), AMath::Matrix4::IDENTITY);
    const AObjectId type = editor->GetTypeElementId();

    // Pixel (300, 100) is the ground point (300 - 200, 200 - 100) = (100, 100), and pixel (150,
    // 250) is (-50, -50).
    EXPECT_EQ(Down(300, 100), 8);
    EXPECT_EQ(Down(150, 250), 8);
    std::vector<std::shared_ptr<AInstanceElement>> placed = InstancesOf(type);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(Text(placed[0]->GetTranslation()), "100 100 0");
    EXPECT_EQ(Text(placed[1]->GetTranslation()), "-50 -50 0");
    for (const auto& instance : placed)
    {
        EXPECT_NE(std::dynamic_pointer_cast<AGeometryInstanceElement>(instance), nullptr);
        EXPECT_EQ(instance->GetName(), L"box");
        EXPECT_NE(LayerIds(Scene(), ASceneManager::SceneLayer).find(std::to_string(long(instance->GetId()))),
                  std::string::npos);
    }
    // Both items of the first step read "Add box" because the type and the instance carry the same
    // name. The second click reuses the type and adds an instance alone.
    EXPECT_EQ(Steps(), "Add box, Add box | Add box");

    EXPECT_EQ(RightUp(), 4);
    EXPECT_EQ(Manager().TopEditor(), nullptr);
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
    EXPECT_EQ(Steps(), "Add box, Add box | Add box");
    // The first undo takes back only the second instance, so the type must still be there. The
    // type goes with the second undo, because it was added in the first click's step.
    document.document.GetUndoManager()->Undo();
    EXPECT_EQ(InstancesOf(type).size(), 1u);
    EXPECT_NE(document.document.FindElement(type), nullptr);
    document.document.GetUndoManager()->Undo();
    EXPECT_TRUE(InstancesOf(type).empty());
    EXPECT_EQ(document.document.FindElement(type), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PlaceEditorTest, FinishingWithoutAClickLeavesTheSavedDocumentAsItWas)
{
    // The saved text is taken before the model is loaded, so anything that loading, moving or
    // restarting leaves behind would show as a difference.
    const std::string before = SavedText(document.document);
    ASSERT_TRUE(Place(Path("box.zsmm")));
    EXPECT_EQ(Move(250, 150), 8);
    // A restart loads the model again in place of the first load.
    Top<APlaceEditor>()->Restart();
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
    // Loading puts the type into the document before any click. A count of one after the restart
    // shows that the earlier type was removed, not joined by a second.
    EXPECT_EQ(ElementsOf<AProceduralElement>().size(), 1u);
    EXPECT_EQ(RightUp(), 4);
    EXPECT_EQ(SavedText(document.document), before);
    EXPECT_EQ(Steps(), "");
}

TEST_F(PlaceEditorTest, SpaceTurnsThePreviewAndThePlacedInstanceByFortyFiveDegrees)
{
    ASSERT_TRUE(Place(Path("box.zsmm")));
    APlaceEditor* editor = Top<APlaceEditor>();
    ASSERT_NE(editor, nullptr);
    // Only the blank turns the preview; another character leaves the angle at 0.
    Char('a');
    EXPECT_EQ(editor->GetTurnAngle(), 0);
    Char(' ');
    EXPECT_EQ(editor->GetTurnAngle(), 45);
    EXPECT_EQ(Move(300, 100), 8);
    const AMath::Matrix4& transform = editor->GetPreviewNode()->GetTransform();
    EXPECT_EQ(Text(transform * AMath::Vector3::ZERO), "100 100 0");
    // A point 10 along the box's x axis, turned by 45 degrees, lies 10 * 0.7071 = 7.071 away in
    // both x and y, and is then moved by (100, 100).
    EXPECT_EQ(Text(transform * AMath::Vector3(10, 0, 0)), "107.071 107.071 0");
    EXPECT_EQ(Down(300, 100), 8);
    // The angle survives the click, so seven more turns of 45 degrees make 360 in all, which wraps
    // to 0.
    for (int i = 0; i < 7; ++i)
        Char(' ');
    EXPECT_EQ(editor->GetTurnAngle(), 0);
    EXPECT_EQ(Down(200, 200), 8);
    std::vector<std::shared_ptr<AInstanceElement>> placed = InstancesOf(editor->GetTypeElementId());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(Text(placed[0]->GetRotation()), "0 0 45");
    // The first instance kept its 45 degrees while the editor turned on, so an instance holds the
    // angle of the moment it was clicked.
    EXPECT_EQ(Text(placed[1]->GetRotation()), "0 0 0");
    EXPECT_EQ(Move(300, 100), 8);
    EXPECT_EQ(Text(editor->GetPreviewNode()->GetTransform() * AMath::Vector3(10, 0, 0)), "110 100 0");
}

// Looking along the ground, every pick ray runs parallel to it: nothing may land at the eye.
TEST_F(PlaceEditorTest, AViewAlongTheGroundPlacesNothingAndKeepsThePreview)
{
    ASSERT_TRUE(Place(Path("box.zsmm")));
    APlaceEditor* editor = Top<APlaceEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Move(300, 100), 8);
    // The matrix is copied, not referenced, so it still holds the last good placement when it is
    // compared after the moves below.
    const AMath::Matrix4 shown = editor->GetPreviewNode()->GetTransform();
    view->SetStdView(1);
    // The answer is 2 here, not 8, for the move as well as the click, because neither yields a
    // ground point.
    EXPECT_EQ(Move(250, 150), 2);
    EXPECT_EQ(Down(250, 150), 2);
    EXPECT_TRUE(InstancesOf(editor->GetTypeElementId()).empty());
    EXPECT_EQ(editor->GetPreviewNode()->GetTransform(), shown);
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
    // A failed pick does not end the mode: the same editor stays on top and can go on once the
    // view is turned back.
    EXPECT_EQ(Top<APlaceEditor>(), editor);
    EXPECT_EQ(Steps(), "");
}

// Looking above the horizon, the pick ray meets the ground only behind the eye: that is no point the
// cursor shows.
TEST_F(PlaceEditorTest, AViewAboveTheHorizonPlacesNothingBehindTheEye)
{
    ASSERT_TRUE(Place(Path("box.zsmm")));
    APlaceEditor* editor = Top<APlaceEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Move(300, 100), 8);
    const AMath::Matrix4 shown = editor->GetPreviewNode()->GetTransform();
    AViewport* viewport = Window().GetViewport();
    viewport->SetType(AViewport::PT_PERSPECTIVE);
    // The eye is at height 100 and looks 45 degrees upwards. The line through the middle pixel
    // meets z = 0 at 100 + 1000t = 0, so t = -0.1, at (0, -100, 0) behind the eye. A plane
    // intersection that ignored the sign of t would place the box there.
    ACameraOperator(Scene().GetCamera(), viewport)
        .InitializeCamera(AMath::Vector3(0, 0, 100), AMath::Vector3(0, 1000, 1100));
    EXPECT_EQ(Move(200, 200), 2);
    EXPECT_EQ(Down(200, 200), 2);
    EXPECT_TRUE(InstancesOf(editor->GetTypeElementId()).empty());
    EXPECT_EQ(editor->GetPreviewNode()->GetTransform(), shown);
    EXPECT_EQ(Steps(), "");
}

// A model that does not load leaves the current mode alone; an editor that refuses to start gives
// false and brings the mode it replaced back; finishing a placement brings it back too.
TEST_F(PlaceEditorTest, TheModeBeforePlacementComesBackAfterAFailedStartAndAfterFinishing)
{
    ACommandManager::Instance().registerCommand(L"Orbit", new ScriptedEditorCommand(&journal));
    ACommandManager::Instance().mapCommand(6001, L"Orbit");
    ASSERT_TRUE(ACommandRoute::Instance().OnCommand(6001, view->GetViewContext()));
    // The journal is emptied after the mode has started, so the comparisons below see only what
    // placement does to it.
    journal.clear();

    LogCapture log;
    EXPECT_FALSE(Place(Path("missing.zsmm")));
    EXPECT_TRUE(
        LoggedExactly(log, {"Cannot load " + folder.File("missing.zsmm") + ": the file cannot be opened",
                            "Failed to load Model!"}));
    // An empty journal shows that the model is loaded before the running mode is touched: a file
    // that cannot be opened neither aborts nor restarts it.
    EXPECT_EQ(journal, Journal());
    EXPECT_EQ(TopClass(), "AViewEditor");

    // The copy holds a readable model, so loading succeeds and the running mode is ended. The
    // editor then refuses the path because of its ending, which is the later of the two ways to
    // fail.
    std::filesystem::copy_file(folder.File("box.zsmm"), folder.File("box.zsmm.old"));
    LogCapture refused;
    EXPECT_TRUE(FailedWith(!Place(Path("box.zsmm.old")), refused, {"Failed to load type!"}));
    // The old editor is really gone after "abort" and "gone". "load Orbit" and "start 6001" show
    // that the command is loaded and started anew, not resumed.
    EXPECT_EQ(journal, (Journal{"abort 6001", "gone 6001", "load Orbit", "start 6001"}));
    EXPECT_EQ(Manager().GetEditorCount(), 1u);
    EXPECT_EQ(Manager().TopEditor()->GetId(), 6001u);
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());

    journal.clear();
    ASSERT_TRUE(Place(Path("box.zsmm")));
    // While placement runs, the replaced mode has only been ended. Its restart enters the journal
    // after the right button finishes the placement.
    EXPECT_EQ(journal, (Journal{"abort 6001", "gone 6001"}));
    EXPECT_EQ(RightUp(), 4);
    EXPECT_EQ(journal, (Journal{"abort 6001", "gone 6001", "load Orbit", "start 6001"}));
    EXPECT_EQ(Manager().TopEditor()->GetId(), 6001u);
}

// Only a string "PlaceMethod" chooses an editor, and only the exact texts; the extension decides
// whether the file is a packed model at all.
struct ChoiceCase
{
    const char* name;
    const char* file;
    // This says what kind of value the model's "PlaceMethod" gets. None leaves the parameter out,
    // String stores the value field, and Number stores the fixed number 3 and ignores that field.
    enum Method
    {
        None,
        String,
        Number
    } method;
    const wchar_t* value;
    // This is the class name expected on top after Place, "none" for a refused file. The name
    // "AStartEndEditor" also decides which model the test saves.
    const char* editor;
    // An empty list means that Place must succeed, so success and silence are checked from the
    // same field.
    std::vector<std::string> messages;
};

class PlaceEditorChoiceTest : public PlaceEditorTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(PlaceEditorChoiceTest, ChoosesTheEditorByPathAndPlaceMethod)
{
    const ChoiceCase& c = GetParam();
    std::shared_ptr<AProceduralElement> model =
        c.method == ChoiceCase::String   ? MethodModel(std::make_shared<StringValue>(c.value))
        : c.method == ChoiceCase::Number ? MethodModel(std::make_shared<DoubleValue>(3))
                                         : BoxModel(L"Box");
    // A start-end placement needs a model with start and end points, so these cases save
    // StartEndModel() in place of the one built above.
    if (std::string(c.editor) == "AStartEndEditor" || std::string(c.file) == "pipe.zsmm.old")
        model = StartEndModel();
    ASSERT_TRUE(SaveModel(Path(c.file), model));
    LogCapture log;
    const bool placed = Place(Path(c.file));
    // The expected result follows from the messages: a case that lists one must return false, a
    // case without must return true.
    EXPECT_EQ(placed, c.messages.empty());
    EXPECT_TRUE(LoggedExactly(log, c.messages));
    EXPECT_EQ(TopClass(), c.editor);
}

// The texts tell which editor refused: "Failed to load type!" comes with the plain models and
// "Failed to load model!" with the start-end model. The comparison with "StartEnd" is exact, so
// other case, a trailing blank or an extra character falls back to APlaceEditor. The extension
// must be ".zsmm" in small letters at the very end of the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceEditorChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoPlaceMethod", "m.zsmm", ChoiceCase::None, L"", "APlaceEditor", {}},
        ChoiceCase{"StartEnd", "m.zsmm", ChoiceCase::String, L"StartEnd", "AStartEndEditor", {}},
        ChoiceCase{"LowerCase", "m.zsmm", ChoiceCase::String, L"startend", "APlaceEditor", {}},
        ChoiceCase{"TrailingBlank", "m.zsmm", ChoiceCase::String, L"StartEnd ", "APlaceEditor", {}},
        ChoiceCase{"MoreCharacters", "m.zsmm", ChoiceCase::String, L"StartEnd2", "APlaceEditor", {}},
        ChoiceCase{"Empty", "m.zsmm", ChoiceCase::String, L"", "APlaceEditor", {}},
        ChoiceCase{"Number", "m.zsmm", ChoiceCase::Number, L"", "APlaceEditor", {}},
        ChoiceCase{
            "ModelExtensionMidPath", "m.zsmm.old", ChoiceCase::None, L"", "none", {"Failed to load type!"}},
        ChoiceCase{"StartEndModelMidPath",
                   "pipe.zsmm.old",
                   ChoiceCase::None,
                   L"",
                   "none",
                   {"Failed to load model!"}},
        ChoiceCase{"CapitalExtension", "m.ZSMM", ChoiceCase::None, L"", "none", {"Failed to load type!"}},
        ChoiceCase{"NoPoint", "mzsmm", ChoiceCase::None, L"", "none", {"Failed to load type!"}}),
    CaseName());

// A model named "ProGeom" or nothing is named after its file, whichever separator its folders use.
struct BaseNameCase
{
    const char* name;
    // The path is relative to the temporary folder and may name subfolders, which the test creates
    // first.
    const char* file;
    const wchar_t* modelName;
    const wchar_t* expected;
};

class PlaceBaseNameTest : public ::testing::TestWithParam<BaseNameCase>
{
};

TEST_P(PlaceBaseNameTest, NamesAnUnnamedModelAfterItsFile)
{
    const BaseNameCase& c = GetParam();
    ScopedTestScripts scripts;
    TempFolder folder;
    const std::string file = folder.File(c.file);
    // Where only "/" separates folders, as on Linux, the name with backslashes is one single file
    // name and its parent is the temporary folder itself. The editor therefore has to cut at the
    // backslash on its own.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(SaveModel(AStringUtil::Utf82W(file), BoxModel(c.modelName)));
    // The base editor is used without a view or a manager, since loading and naming a component
    // needs neither.
    APlaceEditorBase editor(AStringUtil::Utf82W(file));
    const std::shared_ptr<AGeometryElement> element = editor.LoadComponent(false);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetName(), c.expected);
    // With false the component is loaded but not put into a document.
    EXPECT_EQ(element->GetDocument(), nullptr);
}

// Only the last extension is cut, so "Valve.v2.zsmm" gives "Valve.v2", and a point in a folder
// name has no effect. "ProGeom" is compared with its case, so a model called "progeom" keeps its
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceBaseNameTest,
    ::testing::Values(BaseNameCase{"Slashes", "lib/Valve.zsmm", L"ProGeom", L"Valve"},
                      BaseNameCase{"Backslashes", "C:\\lib\\Valve.zsmm", L"", L"Valve"},
                      BaseNameCase{"PointInName", "lib/Valve.v2.zsmm", L"ProGeom", L"Valve.v2"},
                      BaseNameCase{"PointInFolder", "lib.d/Pipe.zsmm", L"", L"Pipe"},
                      BaseNameCase{"OwnName", "lib/Valve.zsmm", L"Elbow", L"Elbow"},
                      BaseNameCase{"OtherCase", "lib/Valve.zsmm", L"progeom", L"progeom"}),
    CaseName());

// The assembly product places into an assembly of its own, which records every placed instance.
TEST_F(PlaceEditorTest, AnAssemblyIsMergedOnceAndItsInstancesRecordedByTheTargetAssembly)
{
    ASSERT_TRUE(SaveTableAssembly(Path("table.zsam")));
    auto group = std::make_shared<AAssemblyElement>();
    {
        // The setter spans only this block, and the group's addition is not among the steps
        // expected below.
        AUndoSetter quiet(&document.document);
        document.document.AddElement(group, true);
    }
    LogCapture log;
    // The target here is a box, not an assembly, so the start is refused and no editor is left.
    // The log is already being captured and must be empty at the end, so this refusal is silent.
    EXPECT_FALSE(APlaceEditorManager::Instance().LoadComponentByPlaceEditor(view.get(), Path("table.zsam"),
                                                                            boxes[0]->GetId()));
    EXPECT_EQ(TopClass(), "none");

    ASSERT_TRUE(APlaceEditorManager::Instance().LoadComponentByPlaceEditor(view.get(), Path("table.zsam"),
                                                                           group->GetId()));
    APlaceAssemblyEditor* editor = Top<APlaceAssemblyEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetTypeName(), L"Table");
    EXPECT_EQ(editor->GetPreviewNode()->GetChildCount(), 1);
    EXPECT_EQ(Down(300, 100), 8);
    EXPECT_EQ(Down(100, 300), 8);
    std::vector<std::shared_ptr<AInstanceElement>> placed = InstancesOf(editor->GetTypeElementId());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<AAssemblyInstanceElement>(placed[1]), nullptr);
    EXPECT_EQ(Text(placed[1]->GetTranslation()), "-100 -100 0");
    // The target assembly must hold exactly the two placed ids, so a missing record or a leftover
    // one would both fail.
    EXPECT_EQ(group->GetInstanceIds(), (std::set<AObjectId>{placed[0]->GetId(), placed[1]->GetId()}));
    // The first click's step holds the merged parts, one of them without a name, and then the
    // instance. The second step has the instance alone, which shows that the assembly was merged
    // once for both clicks.
    EXPECT_EQ(Steps(), "Add Leg, Add , Add Table, Add Table | Add Table");
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(RightUp(), 4);

    // Without a click the merge is taken back with the step.
    const std::string before = SavedText(document.document);
    ASSERT_TRUE(APlaceEditorManager::Instance().LoadComponentByPlaceEditor(view.get(), Path("table.zsam"),
                                                                           group->GetId()));
    EXPECT_EQ(RightUp(), 4);
    // The steps are those of the first placement, so starting and finishing without a click
    // records nothing.
    EXPECT_EQ(Steps(), "Add Leg, Add , Add Table, Add Table | Add Table");
    EXPECT_EQ(SavedText(document.document), before);
}

// Undo right after the first click takes the placed instance back and, with it, the type its step
// added; the next click must not place an instance of a type that is gone.
struct UndoneTypeCase
{
    std::string name;
    std::string file;
};

class PlaceAfterUndoTest : public PlaceEditorTest, public ::testing::WithParamInterface<UndoneTypeCase>
{
};

TEST_P(PlaceAfterUndoTest, TheNextClickPlacesOnATypeThatIsThereAndUndoingAllRestoresTheDocument)
{
    ASSERT_TRUE(SaveTableAssembly(Path("table.zsam")));
    // Count and text are taken before placement starts, as the state that undoing everything must
    // reach again.
    const size_t startSteps = document.document.GetUndoManager()->GetUndoList().size();
    const std::string start = SavedElements(document.document);
    ASSERT_TRUE(Place(Path(GetParam().file)));
    EXPECT_EQ(Down(300, 100), 8);
    document.document.GetUndoManager()->Undo();
    // The document starts with three instances of its own, so three means that the one just placed
    // is gone.
    EXPECT_EQ(ElementsOf<AInstanceElement>().size(), 3u);

    EXPECT_EQ(Down(150, 350), 8);
    EXPECT_NE(Manager().TopEditor(), nullptr);
    size_t placed = 0;
    // An instance whose type is no longer in the document would be left dangling, so the type of
    // each instance found is looked up, not only that of the new one.
    for (const auto& instance : ElementsOf<AInstanceElement>())
    {
        EXPECT_NE(document.document.FindElement(instance->GetTypeElementId()), nullptr)
            << long(instance->GetId()) << " names the type " << long(instance->GetTypeElementId());
        // The comparison adds 1 for a match and 0 otherwise. Pixel (150, 350) is the ground point
        // (-50, -150), and exactly one instance must stand there.
        placed += Text(instance->GetTranslation()) == "-50 -150 0";
    }
    EXPECT_EQ(placed, 1u);

    EXPECT_EQ(RightUp(), 4);
    // The editor is finished first, so nothing it still holds in the document is mistaken for
    // something that undo failed to remove.
    UndoDownTo(document.document, startSteps);
    EXPECT_EQ(SavedElements(document.document), start);
}

// Models and assemblies go through different editors, so the undone type is checked for both.
INSTANTIATE_TEST_SUITE_P(Files, PlaceAfterUndoTest,
                         ::testing::Values(UndoneTypeCase{"Model", "box.zsmm"},
                                           UndoneTypeCase{"Assembly", "table.zsam"}),
                         CaseName());

// The start-end model "pipe.zsmm" beside the box model.
class StartEndTest : public PlaceEditorTest
{
protected:
    StartEndTest()
    {
        EXPECT_TRUE(SaveModel(Path("pipe.zsmm"), StartEndModel()));
        // This variant is used to see what the editor does when a type has no end point to write.
        EXPECT_TRUE(SaveModel(Path("noend.zsmm"), StartEndModel(false)));
    }
    // The pipes come in id order, so the first entries are the completed components in the order
    // of their clicks. While the editor runs, the last is the type loaded for the next component.
    std::vector<std::shared_ptr<AProceduralElement>> Pipes()
    {
        std::vector<std::shared_ptr<AProceduralElement>> pipes;
        for (const auto& element : ElementsOf<AProceduralElement>())
            if (element->GetName() == L"Pipe")
                pipes.push_back(element);
        return pipes;
    }
};

TEST_F(StartEndTest, EachComponentIsATypeOfItsOwnHoldingItsFirstClickAndTheBandsEnd)
{
    LogCapture log;
    ASSERT_TRUE(Place(Path("pipe.zsmm")));
    AStartEndEditor* editor = Top<AStartEndEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->GetLineNode()->IsVisible());
    // The first row ends with a click at a pixel other than the last move. The component must end
    // at the band's (300, 100), ground point (100, 100), and not at the clicked (310, 90), ground
    // point (110, 110).
    struct
    {
        double start[2], band[2], end[2];
    } clicks[3] = {{{100, 100}, {300, 100}, {310, 90}},
                   {{200, 200}, {200, 50}, {0, 0}},
                   {{50, 350}, {60, 360}, {60, 360}}};
    for (const auto& click : clicks)
    {
        // Before the first click there is no band to draw, so the move answers 2. The first click
        // also answers 2, because it only stores the start and places nothing yet.
        EXPECT_EQ(Move(click.start[0], click.start[1]), 2);
        EXPECT_EQ(Down(click.start[0], click.start[1]), 2);
        EXPECT_EQ(editor->GetStep(), 1);
        EXPECT_TRUE(editor->GetLineNode()->IsVisible());
        EXPECT_EQ(Move(click.band[0], click.band[1]), 8);
        EXPECT_EQ(Down(click.end[0], click.end[1]), 8);
        // Completing a component returns the editor to step 0 with the band hidden, ready for the
        // next start without being started again.
        EXPECT_EQ(editor->GetStep(), 0);
        EXPECT_FALSE(editor->GetLineNode()->IsVisible());
    }
    std::vector<std::shared_ptr<AProceduralElement>> pipes = Pipes();
    // Three components are complete and a fourth type is already loaded for the next one, since
    // each component needs points of its own.
    ASSERT_EQ(pipes.size(), 4u);
    EXPECT_EQ(pipes[3]->GetId(), editor->GetTypeElementId());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(PointOf(*pipes[i], L"$StartPt"), Text(Ground(clicks[i].start[0], clicks[i].start[1])));
        EXPECT_EQ(PointOf(*pipes[i], L"$EndPt"), Text(Ground(clicks[i].band[0], clicks[i].band[1])));
        std::vector<std::shared_ptr<AInstanceElement>> placed = InstancesOf(pipes[i]->GetId());
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->GetName(), L"Pipe");
        // The position lies in the two point parameters of the type, so the instance itself must
        // stay at the origin without rotation. Otherwise the offset would count twice.
        EXPECT_EQ(Text(placed[0]->GetTranslation()), "0 0 0");
        EXPECT_EQ(Text(placed[0]->GetRotation()), "0 0 0");
    }
    // The type and instance are added before the points are set. Undo runs backwards, so it resets
    // the points while their type still exists.
    const std::string step = "Add Pipe, Add Pipe, set $StartPt, set $EndPt";
    EXPECT_EQ(Steps(), step + " | " + step + " | " + step);

    EXPECT_EQ(RightUp(), 4);
    // The right button removes the waiting fourth type, which had no undo step, and leaves the
    // three recorded steps alone.
    EXPECT_EQ(Pipes().size(), 3u);
    EXPECT_EQ(Steps(), step + " | " + step + " | " + step);
    EXPECT_TRUE(log.Messages().empty());
    // Undo takes the points back while the type is there, then the instance with its type.
    document.document.GetUndoManager()->Undo();
    EXPECT_EQ(Pipes().size(), 2u);
    // The pointer in pipes keeps the removed type alive, so its id can still be asked for after
    // the undo.
    EXPECT_TRUE(InstancesOf(pipes[2]->GetId()).empty());
    EXPECT_TRUE(log.Messages().empty());
}

// With Shift the band runs parallel to X or, on a tie, to Y.
struct ShiftCase
{
    const char* name;
    // The offsets are in pixels from the first click, with dy counted upwards like the ground's y.
    // The test therefore subtracts it from the screen y.
    double dx, dy;
    uint32_t flags;
    AMath::Vector3 end;
};

class StartEndShiftTest : public StartEndTest, public ::testing::WithParamInterface<ShiftCase>
{
};

TEST_P(StartEndShiftTest, ShiftKeepsTheBandParallelToAnAxis)
{
    const ShiftCase& c = GetParam();
    ASSERT_TRUE(Place(Path("pipe.zsmm")));
    AStartEndEditor* editor = Top<AStartEndEditor>();
    ASSERT_NE(editor, nullptr);
    Down(150, 250); // the ground point (-50, -50)
    EXPECT_EQ(Move(150 + c.dx, 250 - c.dy, c.flags), 8);
    EXPECT_EQ(Text(editor->GetLineNode()->GetStartPt()), "-50 -50 0");
    EXPECT_EQ(Text(editor->GetLineNode()->GetEndPt()), Text(c.end));
}

// For MostlyX the band goes 30 along x from -50 to -20 and keeps y at -50. NegativeX shows that
// sizes are compared without their sign, 30 against 5. Without Shift both offsets apply, giving
// (-20, -40).
INSTANTIATE_TEST_SUITE_P(
    Cases, StartEndShiftTest,
    ::testing::Values(ShiftCase{"MostlyX", 30, 10, AContextEvent::Shift, AMath::Vector3(-20, -50, 0)},
                      ShiftCase{"MostlyY", 10, 30, AContextEvent::Shift, AMath::Vector3(-50, -20, 0)},
                      ShiftCase{"NegativeX", -30, 5, AContextEvent::Shift, AMath::Vector3(-80, -50, 0)},
                      ShiftCase{"WithoutShift", 30, 10, 0, AMath::Vector3(-20, -40, 0)}),
    CaseName());

// Picked points carry rounding, so the tie is shown on exact points.
TEST(StartEndSnap, ATieKeepsTheBandParallelToY)
{
    const AMath::Vector3 start(-50, -50, 0);
    // The offsets are 20 in x and -20 in y, equal in size. The tie puts x back to the start's -50
    // and keeps y at -70, while z keeps the picked 5.
    EXPECT_EQ(Text(SnapToAxis(start, AMath::Vector3(-30, -70, 5))), "-50 -70 5");
    // A band without length is a tie as well and stays at the start point.
    EXPECT_EQ(Text(SnapToAxis(start, AMath::Vector3(-50, -50, 0))), "-50 -50 0");
}

TEST_F(StartEndTest, TwoClicksWithoutAMoveEndAtTheOrigin)
{
    ASSERT_TRUE(Place(Path("pipe.zsmm")));
    Down(150, 250);
    Down(300, 300);
    ASSERT_EQ(Pipes().size(), 2u);
    EXPECT_EQ(PointOf(*Pipes()[0], L"$StartPt"), "-50 -50 0");
    // The end is taken from the band, which only a move sets. The second click, at the ground
    // point (100, -100), therefore does not count and the end stays at the origin.
    EXPECT_EQ(PointOf(*Pipes()[0], L"$EndPt"), "0 0 0");
}

TEST_F(StartEndTest, FinishingAfterOneClickTakesItsTypeBackAndKeepsTheComponentsBefore)
{
    ASSERT_TRUE(Place(Path("pipe.zsmm")));
    Down(150, 250);
    Move(250, 250);
    Down(250, 250);
    // This click begins a second component that is never completed, so only its type exists when
    // the right button is released.
    Down(100, 100);
    Move(120, 100);
    EXPECT_EQ(RightUp(), 4);
    ASSERT_EQ(Pipes().size(), 1u);
    EXPECT_EQ(InstancesOf(Pipes()[0]->GetId()).size(), 1u);
    // Pixel (250, 250) is the ground point (50, -50). The completed component keeps it although
    // the unfinished one moved the band elsewhere.
    EXPECT_EQ(PointOf(*Pipes()[0], L"$EndPt"), "50 -50 0");
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
}

TEST_F(StartEndTest, ARestartAfterTheFirstClickTakesItsTypeBackAndLoadsAFreshOne)
{
    const std::string before = SavedText(document.document);
    ASSERT_TRUE(Place(Path("pipe.zsmm")));
    AStartEndEditor* editor = Top<AStartEndEditor>();
    ASSERT_NE(editor, nullptr);
    Down(150, 250);
    LogCapture log;
    // The restart comes between the two clicks, when the start is stored but nothing is recorded
    // yet.
    editor->Restart();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(editor->GetStep(), 0);
    ASSERT_EQ(Pipes().size(), 1u);
    // The single remaining pipe is the one the editor now works on, so the type from before the
    // restart is not left beside it.
    EXPECT_EQ(Pipes()[0]->GetId(), editor->GetTypeElementId());
    EXPECT_EQ(Steps(), "");
    EXPECT_EQ(RightUp(), 4);
    // The restart left no trace of the first click either, since the saved document is the same as
    // before placement.
    EXPECT_EQ(SavedText(document.document), before);
}

TEST_F(StartEndTest, AModelWithoutAnEndPointPlacesNothingAndWaitsForTheEnd)
{
    ASSERT_TRUE(Place(Path("noend.zsmm")));
    AStartEndEditor* editor = Top<AStartEndEditor>();
    ASSERT_NE(editor, nullptr);
    Down(150, 250);
    Move(250, 250);
    LogCapture log;
    Down(250, 250);
    EXPECT_TRUE(LoggedExactly(log, {"Invalid Start End Type!"}));
    // The failed click does not go back to step 0, so the start is kept and the editor still waits
    // for an end.
    EXPECT_EQ(editor->GetStep(), 1);
    EXPECT_TRUE(InstancesOf(editor->GetTypeElementId()).empty());
    // The start is still the model's own value, not the clicked (-50, -50, 0). The missing end is
    // noticed before either point is written, so no half-changed type remains.
    EXPECT_EQ(PointOf(*Pipes()[0], L"$StartPt"), "1 2 3");
    EXPECT_EQ(Steps(), "");
    EXPECT_EQ(RightUp(), 4);
    EXPECT_TRUE(Pipes().empty());
}

// When the next model no longer loads, the click that completed a component ends the editor, so no
// later click can write into the type that component uses.
TEST_F(StartEndTest, ARestartThatCannotLoadTheModelFinishesTheEditor)
{
    ASSERT_TRUE(Place(Path("pipe.zsmm")));
    Down(150, 250);
    Move(250, 250);
    // The file is spoiled while the editor still holds the type loaded earlier. The current
    // component can therefore be completed, and only loading the next one fails.
    ASSERT_TRUE(WriteFileBytes(folder.File("pipe.zsmm"), std::vector<char>{'n', 'o'}));
    LogCapture log;
    // The answer combines the 8 of a click that placed something with the 4 of a finished editor:
    // 8 + 4 = 12.
    EXPECT_EQ(Down(250, 250), 12);
    EXPECT_TRUE(LoggedExactly(
        log, {"Cannot load " + folder.File("pipe.zsmm") + ": the file is shorter than its header",
              "Failed to load Model!", "Failed to load model!"}));
    EXPECT_EQ(Manager().TopEditor(), nullptr);
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
    ASSERT_EQ(Pipes().size(), 1u);
    EXPECT_EQ(PointOf(*Pipes()[0], L"$StartPt"), "-50 -50 0");
    EXPECT_EQ(PointOf(*Pipes()[0], L"$EndPt"), "50 -50 0");
    // The component was recorded as usual, so the failed load that followed it does not take it
    // back.
    EXPECT_EQ(Steps(), "Add Pipe, Add Pipe, set $StartPt, set $EndPt");
    // Two more clicks would make a whole component if an editor were still listening. The stored
    // start must not change.
    Down(100, 100);
    Down(120, 100);
    EXPECT_EQ(PointOf(*Pipes()[0], L"$StartPt"), "-50 -50 0");
}

} // namespace
} // namespace ZymTest
