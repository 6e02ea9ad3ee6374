// Placing packed files that hold what no exporter writes: broken files, a "PlaceMethod" that is not a
// string, start and end points of another type.
#include "DataViewTestUtil.h"
#include "PlaceEditorTestUtil.h"

#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymDataView/APlaceEditor.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/AStartEndEditor.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

namespace ZymTest
{
namespace
{

// Saves deliberately odd or broken packed files into a temporary folder, asks a place editor
// manager to load them into the view, and checks the outcome through the view's editor stack, the
// document and the log. One helper turns a document into text so that two states can be compared;
// another is a reactor that reports placements and its own destruction through the test's
// counters. Loads that fail must leave no editor on the stack. Loads that succeed leave one there,
// which the tests then drive with mouse events in window coordinates.
class TextArchive : public AArchive
{
public:
    bool Save(ASerializationXML& xml) override
    {
        std::vector<char> bytes;
        xml.WriteMemory(bytes);
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    // Loading is refused, as this archive only serves to catch what a save writes.
    bool Load(ASerializationXML&) override { return false; }
    std::string text;
};

// Comparing the whole saved text catches leftovers that a check of single elements would miss,
// such as a type element added before a load failed.
std::string SavedText(ADocument& document)
{
    TextArchive archive;
    document.Save(archive);
    return archive.text;
}

// Tells the test of each placed instance and of its own end.
class CountingReactor : public APlaceReactor
{
public:
    // Both pointers are borrowed: the counter and the list must outlive the reactor, since its
    // destructor still writes to the counter.
    CountingReactor(int* gone, std::vector<AObjectId>* placed) : m_pGone(gone), m_pPlaced(placed) {}
    ~CountingReactor() override { ++*m_pGone; }
    void OnComponentPlaced(const std::shared_ptr<AViewContext>&,
                           const std::shared_ptr<AInstanceElement>& instance) override
    {
        m_pPlaced->push_back(instance->GetId());
    }

private:
    int* m_pGone;
    std::vector<AObjectId>* m_pPlaced;
};

// Makes OnLoadComponent callable from a test, which can then hand in its own reactor and watch
// what becomes of it.
class TestPlaceManager : public APlaceEditorManager
{
public:
    using APlaceEditorManager::OnLoadComponent;
};

class UntrustedPlacement : public SceneViewTest
{
protected:
    // Members of this class are destroyed before those of the base, so without the reset the view
    // would outlive the scripts and the folder.
    ~UntrustedPlacement() override { view.reset(); }

    ScopedTestScripts scripts;
    TempFolder folder;
};

// A shared file may hold a "PlaceMethod" of any type: it places plainly, and the reactor handed over
// hears of the placement and is freed on every path.
TEST_F(UntrustedPlacement, APlaceMethodThatIsNotAStringPlacesPlainlyAndTheReactorIsAlwaysFreed)
{
    ASSERT_TRUE(SaveModel(folder.WFile("number.zsmm"), MethodModel(std::make_shared<DoubleValue>(3))));
    ASSERT_TRUE(SaveModel(folder.WFile("vector.zsmm"),
                          MethodModel(std::make_shared<PointValue>(AMath::Vector3(1, 2, 3)))));
    ASSERT_TRUE(WriteFileBytes(folder.File("broken.zsmm"), std::vector<char>(5, 'x')));
    // The content is a valid model, so only the name's ending can be the reason for the refusal.
    ASSERT_TRUE(SaveModel(folder.WFile("box.zsmm.old"), BoxModel(L"Box")));
    TestPlaceManager manager;
    int gone = 0;
    std::vector<AObjectId> placed;
    {
        LogCapture log;
        for (const char* file : {"missing.zsmm", "broken.zsmm", "box.zsmm.old"})
            EXPECT_FALSE(manager.OnLoadComponent(view.get(), folder.WFile(file),
                                                 std::make_unique<CountingReactor>(&gone, &placed)))
                << file;
        EXPECT_FALSE(manager.OnLoadComponent(nullptr, folder.WFile("number.zsmm"),
                                             std::make_unique<CountingReactor>(&gone, &placed)));
        // Three refused files and the call with a null context make four reactors, each already
        // destroyed when its call returned.
        EXPECT_EQ(gone, 4);
        EXPECT_EQ(Manager().TopEditor(), nullptr);
    }
    for (const char* file : {"number.zsmm", "vector.zsmm"})
    {
        SCOPED_TRACE(file);
        LogCapture log;
        ASSERT_TRUE(manager.OnLoadComponent(view.get(), folder.WFile(file),
                                            std::make_unique<CountingReactor>(&gone, &placed)));
        auto* editor = dynamic_cast<APlaceEditor*>(Manager().TopEditor().get());
        ASSERT_NE(editor, nullptr);
        // The list is shared by both rounds; emptied here, it must hold exactly one id after the
        // click.
        placed.clear();
        EXPECT_EQ(Down(300, 100), 8);
        ASSERT_EQ(placed.size(), 1u);
        auto instance = std::dynamic_pointer_cast<AInstanceElement>(document.document.FindElement(placed[0]));
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetTypeElementId(), editor->GetTypeElementId());
        // The editor is still active and holds its reactor; the right button's release ends it,
        // which must raise the count by one.
        const int before = gone;
        AContextEvent release = MouseAt(0, 0);
        EXPECT_EQ(Manager().OnRButtonUp(release), 4);
        EXPECT_EQ(gone, before + 1);
        EXPECT_TRUE(log.Messages().empty());
    }
}

// Files that do not load as what their names say place nothing and leave the document as it was.
TEST_F(UntrustedPlacement, BrokenFilesPlaceNothing)
{
    ASSERT_TRUE(WriteFileBytes(folder.File("empty.zsmm"), std::vector<char>()));
    ASSERT_TRUE(WriteFileBytes(folder.File("short.zsam"), std::vector<char>(3, 'x')));
    std::vector<char> garbage(64, '\x7f');
    ASSERT_TRUE(WriteFileBytes(folder.File("garbage.zsam"), garbage));
    // Taken once before the loop, so a change left by one file would also show up in the rounds
    // after it.
    const std::string before = SavedText(document.document);
    for (const char* file : {"empty.zsmm", "short.zsam", "garbage.zsam", "missing.zsam"})
    {
        SCOPED_TRACE(file);
        LogCapture log;
        EXPECT_FALSE(APlaceEditorManager::Instance().LoadComponentByEditor(view.get(), folder.WFile(file)));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(Manager().TopEditor(), nullptr);
        EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
        EXPECT_EQ(SavedText(document.document), before);
    }
}

// Points that are not vectors are refused by the parameter, and the component is still placed.
TEST_F(UntrustedPlacement, StartAndEndPointsOfAnotherTypeStillPlaceTheComponent)
{
    auto model = MethodModel(std::make_shared<StringValue>(L"StartEnd"));
    AddParameter(*model, L"$StartPt", std::make_shared<StringValue>(L"here"));
    // The end point is a proper vector starting at zero, so a written value can be told from the
    // initial one.
    AddParameter(*model, L"$EndPt", std::make_shared<PointValue>(AMath::Vector3::ZERO));
    ASSERT_TRUE(SaveModel(folder.WFile("odd.zsmm"), model));
    ASSERT_TRUE(APlaceEditorManager::Instance().LoadComponentByEditor(view.get(), folder.WFile("odd.zsmm")));
    auto* editor = dynamic_cast<AStartEndEditor*>(Manager().TopEditor().get());
    ASSERT_NE(editor, nullptr);
    // Read before the clicks, so the lookup below concerns the type this placement began with,
    // whatever the editor holds afterwards.
    const AObjectId type = editor->GetTypeElementId();
    Down(150, 250);
    Move(250, 250);
    // Capturing starts after the first click and the move, so the single expected message belongs
    // to the second click.
    LogCapture log;
    EXPECT_EQ(Down(250, 250), 8);
    EXPECT_TRUE(LoggedExactly(log, {"Different Parameter Type"}));
    auto element = std::dynamic_pointer_cast<ATypeElement>(document.document.FindElement(type));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetParameter(L"$StartPt")->GetStringValue(), L"here");
    // The second click, at window x 250, lies at x 50 in the scene: the refused start point did
    // not keep the end point from being written.
    EXPECT_NEAR(element->GetParameter(L"$EndPt")->GetTypedValue<PointValue>().x, 50, 1e-3);
    EXPECT_EQ(editor->GetStep(), 0);
}

} // namespace
} // namespace ZymTest
