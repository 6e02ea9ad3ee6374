// The views library's test fixtures.
#include "DataViewTestUtil.h"

#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizGeom/AEntityTools.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace ZymTest
{

namespace
{

// A recording window that also records its destruction.
class ViewWindow : public RecordingWindow
{
public:
    // Goes into the same log that Frames() searches. The line does not contain "BeginRender", so
    // it leaves the frame count alone.
    void Destroy() override { Recorder().Log += "Destroy\n"; }
};

// Ignores the window handle and makes a new recording window per call, which is why a view can be
// initialized with a null handle. It offers no render device and no occlusion test, so code under
// test gets null for both.
class RecordingService : public ARenderService
{
public:
    std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle) override
    {
        return std::make_shared<ViewWindow>();
    }
    std::shared_ptr<ARenderDevice> CreateRenderDevice() override { return nullptr; }
    std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera*, const AViewport*) override
    {
        return nullptr;
    }
};

std::string ReadLogFile()
{
    ALog& log = ALog::Instance();
    // Without the flush, lines still in the stream's buffer would be missing from the file.
    // Reading in binary keeps the text length equal to the byte count, which LogFileTail uses as
    // an offset.
    log.GetStream().flush();
    std::ifstream in(AStringUtil::W2Utf8(log.GetFileName()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The destructor removes the service by name, so the name set here and the one used there must
// stay the same.
ScopedRecordingService::ScopedRecordingService()
{
    auto service = std::make_shared<RecordingService>();
    service->SetName(L"RenderServiceGL");
    ARenderServiceManager::Instance().AddObject(service);
}

ScopedRecordingService::~ScopedRecordingService()
{
    ARenderServiceManager::Instance().RemoveObject(L"RenderServiceGL");
}

int Frames(const AView3d& view)
{
    auto window = std::dynamic_pointer_cast<RecordingWindow>(view.GetRenderWindow());
    if (!window)
        return 0;
    const std::string& log = window->Recorder().Log;
    int frames = 0;
    // Each search starts one character past the last hit, so every occurrence is counted once. A
    // window that is not a recording window counts as 0, like a missing one.
    for (std::string::size_type at = log.find("BeginRender"); at != std::string::npos;
         at = log.find("BeginRender", at + 1))
        ++frames;
    return frames;
}

// The tag keeps the id given at construction for the "gone" entry, while the other entries read
// the current id. The journal may be null, but otherwise it must outlive the editor, whose
// destructor writes to it.
ScriptedEditor::ScriptedEditor(Journal* journal, unsigned int id) : m_pJournal(journal), m_Tag(id)
{
    SetId(id);
}

ScriptedEditor::~ScriptedEditor()
{
    if (m_pJournal)
        m_pJournal->push_back("gone " + std::to_string(m_Tag));
}

// The order matters: the entry is written first, so whatever the action journals comes after it,
// and the answer is looked up last, so the action can still change it. The action must leave this
// editor alive, since its members are read afterwards.
int ScriptedEditor::Answer(const std::string& event)
{
    if (m_pJournal)
        m_pJournal->push_back(event + " " + std::to_string(GetId()));
    auto action = actions.find(event);
    if (action != actions.end())
        action->second();
    auto found = answers.find(event);
    const int answer = found == answers.end() ? HandledFlag : found->second;
    if ((answer & DrawFlag) && GetViewContext())
        GetViewContext()->RequestDraw();
    return answer;
}

int ScriptedEditor::OnLButtonDown(AContextEvent& event)
{
    // The base handler runs for its effect only. Its result is dropped, and the press is still
    // journalled and answered by the script.
    if (useViewHandlers)
        AViewEditor::OnLButtonDown(event);
    return Answer("ldown");
}

int ScriptedEditor::OnLButtonUp(AContextEvent&)
{
    return Answer("lup");
}

int ScriptedEditor::OnMouseMove(AContextEvent& event)
{
    // Unlike a button press, a move handled by the base class returns the base's answer and leaves
    // no journal entry. The wheel handler does the same.
    if (useViewHandlers)
        return AViewEditor::OnMouseMove(event);
    return Answer("move");
}

int ScriptedEditor::OnRButtonDown(AContextEvent&)
{
    return Answer("rdown");
}
int ScriptedEditor::OnRButtonUp(AContextEvent&)
{
    return Answer("rup");
}

int ScriptedEditor::OnMouseWheel(AContextEvent& event)
{
    if (useViewHandlers)
        return AViewEditor::OnMouseWheel(event);
    return Answer("wheel");
}

int ScriptedEditor::OnKeyDown(AContextEvent&)
{
    return Answer("key");
}
int ScriptedEditor::OnChar(AContextEvent&)
{
    return Answer("char");
}
int ScriptedEditor::OnKeyUp(AContextEvent&)
{
    return Answer("keyup");
}

std::shared_ptr<AEditor> ScriptedEditorCommand::LoadEditor()
{
    // Written before the check, so a command that gives no editor still leaves its "load" entry.
    // The editor takes the command's id, which ties its entries to the command. The journal must
    // not be null here.
    m_pJournal->push_back("load " + AStringUtil::W2Utf8(GetName()));
    if (!m_GiveEditor)
        return nullptr;
    return std::make_shared<ScriptedEditor>(m_pJournal, GetId());
}

ProbeCommand::~ProbeCommand()
{
    if (m_pDestroyed)
        ++*m_pDestroyed;
}

bool ProbeCommand::IsEnabled()
{
    // IsEnabled and IsChecked share this counter, so asking each once gives 2.
    ++asked;
    return enabled;
}

bool ProbeCommand::IsChecked()
{
    ++asked;
    return checked;
}

bool ProbeCommand::Execute()
{
    m_pJournal->push_back("run " + AStringUtil::W2Utf8(GetName()) + " " + std::to_string(GetId()));
    return result;
}

// The command manager is a single instance shared by the whole test program. GoogleTest runs this
// after the fixture's constructor, so commands registered in a constructor are gone by the time
// the test body starts.
void CommandTest::SetUp()
{
    ACommandManager::Instance().clear();
}

void CommandTest::TearDown()
{
    ACommandManager::Instance().clear();
}

LogFileTail::LogFileTail() : m_Start(ReadLogFile().size()) {}

std::string LogFileTail::Text() const
{
    // Counts on the log file only growing: substr throws if the file has become shorter than the
    // recorded start.
    return ReadLogFile().substr(m_Start);
}

std::shared_ptr<ASceneNode> BoxType::CreateSceneNode(AModelContext&)
{
    auto node = std::make_shared<AEntitySceneNode>();
    node->SetEntity(
        AEntityTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(100, 100, 100)));
    return node;
}

BoxDocument::BoxDocument()
{
    document.New();
    AUndoTransaction transaction(&document, L"Add");
    transaction.Start();
    typeId = document.AddElement(std::make_shared<BoxType>(), true);
    transaction.Commit();
    // Drops the step that added the type, so undo steps count from zero and undoing everything in
    // a test leaves the type in place.
    document.GetUndoManager()->Clear();
}

std::shared_ptr<ASceneNodeInstanceElement> BoxDocument::AddBox(const AMath::Vector3& at, bool list)
{
    auto box = std::make_shared<ASceneNodeInstanceElement>();
    box->SetTypeElementId(typeId);
    box->SetTranslation(at);
    AUndoTransaction transaction(&document, L"Add");
    transaction.Start();
    document.AddElement(box, true);
    transaction.Commit();
    if (list)
    {
        // Listing and building the node come after the commit, so they are not part of the "Add"
        // step.
        DBView()->AddInstance(box->GetId());
        box->Regenerate(14);
    }
    return box;
}

std::shared_ptr<ADBView> BoxDocument::DBView() const
{
    std::shared_ptr<AElementTable> table = document.FindTable(ASystemId::DBViewTable);
    // Takes the first id in the table without checking, so the table must exist and hold at least
    // one view.
    return std::dynamic_pointer_cast<ADBView>(document.FindElement(*table->GetElementIds().begin()));
}

std::string BoxDocument::Listed() const
{
    std::string text;
    for (AObjectId id : DBView()->GetAllInstance())
        text += (text.empty() ? "" : " ") + std::to_string(long(id));
    return text;
}

std::string LayerIds(const ASceneManager& scene, ASceneManager::NodeLayer layer)
{
    std::string text;
    for (const auto& node : scene.GetNodes(layer))
        text += (text.empty() ? "" : " ") + std::to_string(node->GetId());
    return text;
}

// A record without a scene node appears as "-" instead of being skipped, so the text still shows
// how many records there are: a node with id 7 followed by an empty record gives "7 -".
std::string SelectedIds(const ASceneManager& scene, ASceneManager::SelectedLayer layer)
{
    std::string text;
    for (const auto& record : scene.GetSelectedNodes(layer))
        text += (text.empty() ? "" : " ") +
                (record->GetSceneNode() ? std::to_string(record->GetSceneNode()->GetId()) : std::string("-"));
    return text;
}

namespace
{

// Collects the written XML in a string instead of a file. It only saves; loading reports failure.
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
    bool Load(ASerializationXML&) override { return false; }
    std::string text;
};

} // namespace

std::string SavedText(ADocument& document)
{
    TextArchive archive;
    document.Save(archive);
    return archive.text;
}

std::string SavedElements(ADocument& document)
{
    // The group keeps the name and the non-digits after it, and the digits that follow are
    // dropped: "m_ObjectId=12" becomes "m_ObjectId=". Only the first match is replaced, so this
    // relies on the document's counter coming before any other m_ObjectId in the text.
    static const std::regex counter("(m_ObjectId[^0-9]*)[0-9]+");
    return std::regex_replace(SavedText(document), counter, "$1", std::regex_constants::format_first_only);
}

void UndoDownTo(ADocument& document, size_t steps)
{
    // Does nothing when the list is already at or below the wanted length.
    while (document.GetUndoManager()->GetUndoList().size() > steps)
        document.GetUndoManager()->Undo();
}

AContextEvent MouseAt(double x, double y, uint32_t flags)
{
    AContextEvent event;
    event.x = x;
    event.y = y;
    event.flags = flags;
    return event;
}

AContextEvent Key(uint32_t code)
{
    AContextEvent event;
    event.keyCode = code;
    return event;
}

// Each centre is the box's left edge plus half its width, shifted by half the view: -180 + 50 +
// 200 = 70, and likewise 200 and 330. These must change together with the left edges in the
// constructor.
const double SceneViewTest::kCentreX[3] = {70, 200, 330};

SceneViewTest::SceneViewTest() : view(new AView3d())
{
    const double left[3] = {-180, -50, 80};
    for (int i = 0; i < 3; ++i)
        boxes[i] = document.AddBox(AMath::Vector3(left[i], -50, 0), true);
    view->SetDocument(&document.document);
    view->Initialize(nullptr);
    view->OnSize(400, 400);
    AViewport* viewport = view->GetRenderWindow()->GetViewport();
    viewport->SetZoom(8.0f);
    // Brings the projection in line with the new zoom before the first draw and before any pixel
    // is turned into a world position.
    viewport->UpdateProjectionMatrix();
    view->Draw();
}

SceneViewTest::~SceneViewTest()
{
    // Ends the view while the document it points to and the service that made its window still
    // exist.
    view.reset();
}

int SceneViewTest::Down(double x, double y, uint32_t flags)
{
    // The handlers take the event by non-const reference, so it needs a named local. Changes made
    // to it are lost, and only the manager's answer is passed back.
    AContextEvent event = MouseAt(x, y, flags);
    return Manager().OnLButtonDown(event);
}

int SceneViewTest::Move(double x, double y, uint32_t flags)
{
    AContextEvent event = MouseAt(x, y, flags);
    return Manager().OnMouseMove(event);
}

int SceneViewTest::Up(double x, double y, uint32_t flags)
{
    AContextEvent event = MouseAt(x, y, flags);
    return Manager().OnLButtonUp(event);
}

int SceneViewTest::KeyDown(uint32_t code)
{
    AContextEvent event = Key(code);
    return Manager().OnKeyDown(event);
}

} // namespace ZymTest
