// Component documents on screen through the doc manager: the 3D view in its child frame, drawn by the
// OpenGL renderer plug-in loaded by id, with input, commands, panel hints, files and print preview.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"

#include <UICoreTestUtil.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataUI/AuDocManager.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuStartView.h>
#include <ZymDataUI/AuTabView.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CChildFrame.h>
#include <ZymDataUI/CreateDocTemplate.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymVizCore/ARenderService.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>

#include <wx/aui/auibook.h>
#include <wx/docmdi.h>
#include <wx/glcanvas.h>
#include <wx/html/htmlwin.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

namespace ZymTest
{
namespace
{

using namespace ZymUITest;

// Ties the AUI notebook frame to the doc manager, so that menu events reach the manager through
// the frame.
typedef wxDocParentFrameAny<wxAuiMDIParentFrame> ParentFrame;

// A document of views that show no component: it holds nothing.
class EmptyDocument : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(EmptyDocument);
};

// Makes a new document of the template as the doc manager's File New does, without asking which.
wxDocument* NewOf(wxDocTemplate* docTemplate)
{
    // Creates the document together with its view; null means that one of them could not be made.
    wxDocument* document = docTemplate->CreateDocument("", wxDOC_NEW);
    if (!document)
        return nullptr;
    document->SetDocumentName(docTemplate->GetDocumentName());
    if (!document->OnNewDocument())
    {
        // A document deletes itself when its last view goes, so it must be neither used nor
        // deleted after this.
        document->DeleteAllViews();
        return nullptr;
    }
    // Activation makes the view the manager's current one.
    document->GetFirstView()->Activate(true);
    return document;
}

// Lets the server and the toolkit deliver what is pending (maps, exposes, simulated input).
void Settle(int rounds = 10)
{
    // Windows are mapped and exposed by the X server, a separate process, so one pass over the
    // queue could come too early. Ten rounds wait at least 200 ms.
    for (int i = 0; i < rounds; ++i)
    {
        // True keeps wxWidgets from complaining when a yield is already running.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Idle();
}

// An editor on top of the view's editors that writes each mouse event it gets with its flags.
class FlagRecorder : public AEditor
{
public:
    explicit FlagRecorder(Journal* journal) : m_pJournal(journal) {}
    int OnMouseMove(AContextEvent& event) override { return Note("move", event); }
    int OnRButtonDown(AContextEvent& event) override { return Note("rdown", event); }
    int OnRButtonUp(AContextEvent& event) override { return Note("rup", event); }

private:
    // Writes entries such as "rup 0", the kind of event and then its flags as a decimal number.
    // The answer says that the event was handled.
    int Note(const char* what, const AContextEvent& event)
    {
        m_pJournal->push_back(std::string(what) + " " + std::to_string(event.flags));
        return HandledFlag;
    }
    Journal* m_pJournal;
};

// A hint the panels heard, with whether the view it names still had its canvas and showed its
// document.
struct HeardHint
{
    unsigned int hint;
    wxObject* object;
    // Both flags are taken at the moment the hint arrives, since the view may be gone when a test
    // looks at them.
    bool canvasAlive;
    bool showsDocument;
};

// The doc manager with the component template, in an AUI MDI parent frame that is the top window.
// New documents get one listed box of 100 units at the origin, as a new component shows its body.
// The renderer plug-in is loaded by id; prompt and file dialogs are scripted.
class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        // The plug-in is registered under its id first, because the next line loads it by that id
        // alone.
        ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
        ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));
        AuPromptService::SetService(prompt);
        AFileDialogService::SetService(files);
        // The updater is shared by all documents and refers to this fixture, so TearDown has to
        // replace it before the fixture goes.
        AuDocument::SetPanelUpdater(
            [this](unsigned int hint, wxObject* object)
            {
                // A hint may carry no object or one that is not a view. The cast then gives null
                // and both flags are recorded as false.
                AuView* view = dynamic_cast<AuView*>(object);
                hints.push_back(
                    {hint, object, view && view->GetCanvas(), view && view->GetView()->GetDocument()});
            });
        // Set before the first document is made; every new document then gets its box through it.
        AuDocument::SetNewDocumentHandler([](AuDocument* document) { AddBox(*document->GetDocument()); });
        // Made with new because it has to outlive the frame, which refers to it; TearDown deletes
        // it.
        manager = new AuDocManager();
        ASSERT_NE(CreateDocTemplate(manager, wxCLASSINFO(AuEditDocument)), nullptr);
        frame = new ParentFrame(manager, nullptr, wxID_ANY, "Zymora", wxPoint(0, 0), wxSize(640, 480));
        wxTheApp->SetTopWindow(frame);
        ShowAndSettle(*frame);
    }

    void TearDown() override
    {
        // Still null when SetUp stopped before making it.
        if (manager)
        {
            // The documents close first, while their frames still have a parent. True closes them
            // even if they have changes.
            manager->CloseDocuments(true);
            frame->Destroy();
            // Destroy only marks the frame for deletion. It has to be really gone before the
            // manager it refers to is deleted.
            Settle(2);
            delete manager;
        }
        // Empty handlers replace the lambdas, one of which refers to this fixture.
        AuDocument::SetPanelUpdater(AuDocument::PanelUpdater());
        AuDocument::SetNewDocumentHandler(AuDocument::NewDocumentHandler());
        AuPromptService::SetService(nullptr);
        AFileDialogService::SetService(nullptr);
    }

    // Centred on the origin, where the view looks, unless placed elsewhere.
    static void AddBox(ADocument& document, const AMath::Vector3& at = AMath::Vector3(-50, -50, 0))
    {
        // The type goes in first, because the instance refers to it by the id that adding it
        // returns.
        const AObjectId typeId = document.AddElement(std::make_shared<BoxType>(), true);
        auto box = std::make_shared<ASceneNodeInstanceElement>();
        box->SetTypeElementId(typeId);
        box->SetTranslation(at);
        document.AddElement(box, true);
        // The first entry of the view table is taken as the view that lists the box. The table
        // must have at least one element, and that element must be an ADBView.
        std::shared_ptr<AElementTable> table = document.FindTable(ASystemId::DBViewTable);
        std::dynamic_pointer_cast<ADBView>(document.FindElement(*table->GetElementIds().begin()))
            ->AddInstance(box->GetId());
        box->Regenerate(14);
    }

    AuEditDocument* NewDocument()
    {
        auto* document = dynamic_cast<AuEditDocument*>(manager->CreateNewDocument());
        // Gives the frame and the canvas time to be shown and drawn, since the tests read pixels
        // and window ids right after this.
        Settle();
        return document;
    }
    static AuView* ViewOf(wxDocument* document)
    {
        // Takes null and answers null, also for a view of another class, so a test can assert on
        // the result.
        return document ? dynamic_cast<AuView*>(document->GetFirstView()) : nullptr;
    }
    static AView3d* View3dOf(wxDocument* document)
    {
        // Unlike ViewOf, this needs a document whose first view is an AuView.
        return dynamic_cast<AView3d*>(ViewOf(document)->GetView());
    }

    // Sends a menu command or an update-UI request to the parent frame, as its menu bar would.
    bool Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        // Answers whether any handler in the chain took the command.
        return frame->GetEventHandler()->ProcessEvent(event);
    }
    wxUpdateUIEvent UpdateUI(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        // The handlers write their answers into the event, which is then returned as a copy for
        // the test to read.
        frame->GetEventHandler()->ProcessEvent(event);
        return event;
    }
    // Compares the object by address only, so a view that has already been closed can still be
    // counted.
    size_t Count(unsigned int hint, wxObject* object) const
    {
        size_t n = 0;
        for (const HeardHint& heard : hints)
            n += heard.hint == hint && heard.object == object;
        return n;
    }

    std::shared_ptr<ScriptedPromptService> prompt = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedFileDialogService> files = std::make_shared<ScriptedFileDialogService>();
    std::vector<HeardHint> hints;
    AuDocManager* manager = nullptr;
    ParentFrame* frame = nullptr;
};

TEST_F(ViewTest, ANewComponentDrawsItsBoxInTheCanvasAndStartsInTheOrbitEditor)
{
    AuEditDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);
    AuView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCanvas(), nullptr);
    EXPECT_NE(dynamic_cast<CChildFrame*>(view->GetFrame()), nullptr);
    EXPECT_EQ(view->GetView()->GetDocument(), document->GetDocument());
    // The editor running at the start and the default command are two different things: orbit is
    // current, select is the default.
    EXPECT_EQ(view->GetView()->GetEditorMgr()->GetCurCommandId(), unsigned(ACommandIds::ConstrainedOrbitId));
    EXPECT_EQ(view->GetView()->GetEditorMgr()->GetDefaultCommand(), unsigned(ACommandIds::SelectId));

    AView3d* view3d = View3dOf(document);
    ASSERT_NE(view3d->GetRenderWindow(), nullptr);
    // Bound to the canvas's own X window, not to one that existed before the frame was shown.
    EXPECT_EQ(view3d->GetRenderWindow()->GetSafeHwnd()->m_Window, view->GetCanvas()->GetXWindow());
    // Forces a paint so that the pixels read below belong to a finished frame.
    view->GetCanvas()->Refresh();
    Settle();
    const wxSize size = view->GetCanvas()->GetClientSize();
    ASSERT_GT(size.x, 100);
    ASSERT_GT(size.y, 100);
    // The centre lies on the box and the point two pixels from the left edge on the background, so
    // the two must differ. An edge other than 0 rules out a canvas that was left black.
    const unsigned int centre = view3d->GetRenderWindow()->GetPixel(size.x / 2, size.y / 2);
    const unsigned int edge = view3d->GetRenderWindow()->GetPixel(2, size.y / 2);
    EXPECT_NE(centre, edge);
    EXPECT_NE(edge, 0u);
    ExpectImageNear(CaptureWindow(*view->GetCanvas()), GoldenPath("view_box.png"));
}

// Two documents open at once, each with its own model: the centred box and a box whose corner lies at
// the origin, above and right of the centre. Whichever tab was drawn last, each view's frame (as the
// renderer kept it) and its canvas on screen show its own model. A second view's screen capture once
// showed the first view's picture.
TEST_F(ViewTest, TwoOpenViewsEachShowTheirOwnModel)
{
    // Made while the fixture's handler is still set. The handler is replaced before the second
    // document, so the two get different boxes.
    AuEditDocument* centred = NewDocument();
    AuDocument::SetNewDocumentHandler([](AuDocument* document)
                                      { AddBox(*document->GetDocument(), AMath::Vector3::ZERO); });
    AuEditDocument* corner = NewDocument();
    ASSERT_NE(centred, nullptr);
    ASSERT_NE(corner, nullptr);
    const struct
    {
        AuEditDocument* document;
        const char* golden;
        // Whether the box covers a point below and left of the centre, which is what tells the two
        // models apart.
        bool belowLeft;
    } models[] = {{centred, "view_box.png", true}, {corner, "view_corner_box.png", false}};

    TempFolder folder;
    int round = 0;
    // The views are drawn in turn: centred, corner, centred, corner. From the second step on, each
    // is drawn right after the other one.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const auto& model : models)
        {
            SCOPED_TRACE(model.golden + std::string(" pass ") + std::to_string(pass));
            AuView* view = ViewOf(model.document);
            dynamic_cast<CChildFrame*>(view->GetFrame())->Activate();
            Settle(3);
            view->GetCanvas()->Refresh();
            Settle();
            ASSERT_TRUE(view->GetCanvas()->IsShownOnScreen());

            // The running number gives each picture its own name, frame0.png to frame3.png, so an
            // old picture cannot stand in for one that was not written.
            const std::string kept = "frame" + std::to_string(round++) + ".png";
            View3dOf(model.document)->GetRenderWindow()->SaveAsFile(folder.WFile(kept));
            const wxImage frameImage(folder.File(kept), wxBITMAP_TYPE_PNG);
            const wxImage screen = CaptureWindow(*view->GetCanvas());
            // The frame saved by the renderer and the capture of the screen have to pass the same
            // checks.
            for (const wxImage* image : {&frameImage, &screen})
            {
                ASSERT_TRUE(image->IsOk());
                ASSERT_GT(image->GetWidth(), 100);
                ASSERT_GT(image->GetHeight(), 100);
                // The box's grey is far darker than the light background.
                const wxPoint centre(image->GetWidth() / 2, image->GetHeight() / 2);
                const auto box = [image](int x, int y) { return image->GetGreen(x, y) < 170; };
                // Image rows count downwards, so this point is above and right of the centre,
                // where both boxes are. The next point, below and left, is covered by the centred
                // box alone.
                EXPECT_TRUE(box(centre.x + 20, centre.y - 20));
                EXPECT_EQ(box(centre.x - 20, centre.y + 20), model.belowLeft);
            }
            ExpectImageNear(screen, GoldenPath(model.golden));
        }
    }
}

TEST_F(ViewTest, AnExposeShowsAWholeFrameAgain)
{
    AuEditDocument* document = NewDocument();
    AuView* view = ViewOf(document);
    AView3d* view3d = View3dOf(document);
    ASSERT_NE(view3d->GetRenderWindow(), nullptr);
    const wxSize size = view->GetCanvas()->GetClientSize();
    // Taken before the cover appears, to be compared with the same pixel after the cover has gone.
    const unsigned int centre = view3d->GetRenderWindow()->GetPixel(size.x / 2, size.y / 2);
    // Another window over the canvas, then gone: the uncovered pixels are drawn again though no
    // draw was requested.
    wxFrame* cover = new wxFrame(nullptr, wxID_ANY, "cover", view->GetCanvas()->GetScreenPosition(), size,
                                 wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    cover->SetBackgroundColour(*wxBLACK);
    ShowAndSettle(*cover);
    // Reads 0, the black of the cover, which proves that the canvas was really hidden; without
    // that the last comparison would mean nothing.
    EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(size.x / 2, size.y / 2), 0u);
    cover->Destroy();
    Settle();
    EXPECT_EQ(view3d->GetDrawCount(), 0);
    EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(size.x / 2, size.y / 2), centre);
}

TEST_F(ViewTest, MenuIdsReachTheCommandRouteAndUnknownIdsTheDocManager)
{
    AuEditDocument* document = NewDocument();
    AuView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);

    // Opened before the command so that it catches the line the command logs.
    LogFileTail log;
    EXPECT_TRUE(Menu(ACommandIds::FitId));
    EXPECT_NE(log.Text().find("[Command] Fit"), std::string::npos) << log.Text();

    // The display style's edge bit is shown as the check of 6042.
    const struct
    {
        unsigned int style;
        bool checked;
    } styles[] = {{5, true}, {1, false}, {4, true}};
    // The edge bit is 4: 5 is 4 + 1 and 4 has it, 1 does not.
    for (const auto& row : styles)
    {
        ARenderStateCommand::SetDisplayStyle(row.style, view->GetView()->GetViewContext().get());
        const wxUpdateUIEvent update = UpdateUI(ACommandIds::VizEdgeId);
        // The check must have been set explicitly; an event that nobody answered would also read
        // as unchecked.
        EXPECT_TRUE(update.GetSetChecked()) << row.style;
        EXPECT_EQ(update.GetChecked(), row.checked) << row.style;
    }

    // File Open is no command of the route: the doc manager asks for a file.
    EXPECT_TRUE(Menu(wxID_OPEN));
    // No path was queued, so the dialog gives none and the number of documents stays at one.
    ASSERT_EQ(files->asked.size(), 1u);
    EXPECT_EQ(files->asked[0].mode, AFileDialogService::Open);
    EXPECT_EQ(files->asked[0].filter, L"Component (*.zcmp)|*.zcmp||");
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
}

TEST_F(ViewTest, AMiddleDragReachesTheEditorsAndARightClickOpensNoMenu)
{
    AuEditDocument* document = NewDocument();
    AuView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);
    Journal journal;
    // Pushed last, so it gets the events ahead of the orbit editor.
    view->GetView()->GetEditorMgr()->PushEditor(std::make_shared<FlagRecorder>(&journal));
    int menus = 0;
    // Context menu events travel up from child to parent. Counting at the frame and at the
    // canvas's parent catches one that stops halfway.
    frame->Bind(wxEVT_CONTEXT_MENU, [&menus](wxContextMenuEvent&) { ++menus; });
    view->GetCanvas()->GetParent()->Bind(wxEVT_CONTEXT_MENU, [&menus](wxContextMenuEvent&) { ++menus; });

    // A point 100 pixels in from the canvas's corner, in screen coordinates as the simulator needs
    // them.
    const wxPoint centre = view->GetCanvas()->GetScreenRect().GetPosition() + wxPoint(100, 100);
    wxUIActionSimulator input;
    input.MouseMove(centre);
    Settle(3);
    input.MouseDown(wxMOUSE_BTN_MIDDLE);
    Settle(3);
    // Moves while the button is down, so the flags of this move have to name the middle button.
    input.MouseMove(centre + wxPoint(20, 10));
    Settle(3);
    input.MouseUp(wxMOUSE_BTN_MIDDLE);
    Settle(3);
    const std::string middle = "move " + std::to_string(AContextEvent::MiddleButton);
    EXPECT_NE(std::find(journal.begin(), journal.end(), middle), journal.end())
        << ::testing::PrintToString(journal);
    // Drops the entries of the drag so that only the click is searched.
    journal.clear();
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle(5);
    EXPECT_EQ(menus, 0);
    const std::string right = "rdown " + std::to_string(AContextEvent::RightButton);
    EXPECT_NE(std::find(journal.begin(), journal.end(), right), journal.end())
        << ::testing::PrintToString(journal);
    // On release the button is no longer held, so the flags are 0.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "rup 0"), journal.end())
        << ::testing::PrintToString(journal);
}

TEST_F(ViewTest, EachActivationTellsThePanelsAndClosingTellsThemBeforeTheWindowGoes)
{
    AuEditDocument* first = NewDocument();
    AuEditDocument* second = NewDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    AuView* view = ViewOf(first);
    // The panels heard of each new view once it showed its document, never before.
    EXPECT_GE(Count(101, view), 1u);
    EXPECT_GE(Count(101, ViewOf(second)), 1u);
    // Reads as: if the hint is 101, the view showed its document. Other hints pass.
    for (const HeardHint& heard : hints)
        EXPECT_TRUE(heard.hint != 101 || heard.showsDocument);
    auto* firstFrame = dynamic_cast<CChildFrame*>(view->GetFrame());
    auto* secondFrame = dynamic_cast<CChildFrame*>(ViewOf(second)->GetFrame());
    ASSERT_NE(firstFrame, nullptr);
    ASSERT_NE(secondFrame, nullptr);
    // Forgets what was heard while the documents were made, so that the counts below are exact.
    hints.clear();
    firstFrame->Activate();
    Settle(3);
    secondFrame->Activate();
    Settle(3);
    firstFrame->Activate();
    Settle(3);
    // The second document was made last and is the active one at the start. Activating first,
    // second, first therefore tells the panels of this view twice.
    EXPECT_EQ(Count(101, view), 2u);
    EXPECT_EQ(manager->GetCurrentView(), view);

    hints.clear();
    ASSERT_TRUE(manager->CloseDocument(first));
    // Hint 100 must come exactly once for the closed view. The next line looks at the first hint
    // since the clear and expects the canvas to be still there when it came.
    ASSERT_EQ(Count(100, view), 1u);
    EXPECT_TRUE(hints[0].canvasAlive);
    Settle(3);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
}

TEST_F(ViewTest, NewSaveAsOpenRoundTripAndAChangedDocumentAsksBeforeClosing)
{
    TempFolder folder;
    const std::wstring path = folder.WFile("round.zcmp");
    AuEditDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);
    document->m_TypeElementId = 100001;
    document->m_ScriptText = L"-- a box\n";
    // Adding an element is what makes the document count as modified.
    document->GetDocument()->AddElement(std::make_shared<AElement>(), true);
    EXPECT_TRUE(document->IsModified());

    // Cancel on close keeps it open; Save As asks for the file.
    EXPECT_FALSE(manager->CloseDocument(document));
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    // Queues the answer for the next file dialog; it is queued again further down for the open.
    files->paths.push_back(path);
    EXPECT_TRUE(Menu(wxID_SAVEAS));
    ASSERT_EQ(files->asked.size(), 1u);
    EXPECT_EQ(files->asked[0].mode, AFileDialogService::Save);
    EXPECT_EQ(files->asked[0].defaultExtension, L"zcmp");
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetFilename(), wxString(path));
    // Closes without a question now, since the save cleared the modified state.
    ASSERT_TRUE(manager->CloseDocument(document));
    Settle(3);

    files->paths.push_back(path);
    EXPECT_TRUE(Menu(wxID_OPEN));
    Settle();
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    auto* opened = dynamic_cast<AuEditDocument*>(manager->GetDocumentsVector()[0]);
    ASSERT_NE(opened, nullptr);
    // The script and the type id were set before the save, so they can only have come from the
    // file.
    EXPECT_EQ(opened->m_ScriptText, L"-- a box\n");
    EXPECT_EQ(opened->m_TypeElementId, 100001);
    EXPECT_FALSE(opened->IsModified());
    AuView* view = ViewOf(opened);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetView()->GetDocument(), opened->GetDocument());
    // A document opened from a file starts in the same editor as a new one.
    EXPECT_EQ(view->GetView()->GetEditorMgr()->GetCurCommandId(), unsigned(ACommandIds::ConstrainedOrbitId));
    EXPECT_NE(View3dOf(opened)->GetRenderWindow(), nullptr);
}

TEST_F(ViewTest, AFileThatCannotBeReadOpensNoViewAndLeavesTheOpenDocumentAlone)
{
    TempFolder folder;
    const std::string bad = folder.File("bad.zcmp");
    // Gives an XML length of 16 and a block length of 64, then a single byte of the block. The two
    // lengths take 8 bytes, so the file would need at least 8 + 64 = 72 but ends after 9, the
    // numbers in the expected message.
    ASSERT_TRUE(WriteFileBytes(bad, std::vector<char>{'\x10', 0, 0, 0, '\x40', 0, 0, 0, 'x'}));
    AuEditDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);
    // Counted before the failed open, to show that no tab was added for it.
    const size_t frames = frame->GetClientWindow()->GetPageCount();
    files->paths.push_back(folder.WFile("bad.zcmp"));
    EXPECT_TRUE(Menu(wxID_OPEN));
    Settle();
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(frame->GetClientWindow()->GetPageCount(), frames);
    ASSERT_EQ(prompt->asked.size(), 1u);
    // The message names the file and why it was refused, which the log alone told before.
    EXPECT_EQ(prompt->asked[0], L"Failed to load document \"" + folder.WFile("bad.zcmp") +
                                    L"\": it is cut short: it ends after 9 of at least 72 bytes.");
    EXPECT_EQ(manager->GetCurrentDocument(), document);
}

TEST_F(ViewTest, AViewMovedToAnotherNotebookDrawsIntoItsNewWindow)
{
    AuEditDocument* document = NewDocument();
    AuView* view = ViewOf(document);
    AView3d* view3d = View3dOf(document);
    ASSERT_NE(view3d->GetRenderWindow(), nullptr);
    wxGLCanvas* canvas = view->GetCanvas();
    // Kept because the move gives the canvas a new X window; a renderer still bound to this old
    // one would draw into nothing.
    const unsigned long before = canvas->GetXWindow();

    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(660, 0), wxSize(420, 360));
    wxAuiNotebook* notebook = new wxAuiNotebook(other, wxID_ANY);
    wxPanel* page = new wxPanel(notebook);
    notebook->AddPage(page, "Model");
    ShowAndSettle(*other);
    // The old sizer has to let go of the canvas first, or it would go on laying out a window that
    // has another parent.
    view->GetFrame()->GetSizer()->Detach(canvas);
    canvas->Reparent(page);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND);
    page->SetSizer(sizer);
    page->Layout();
    Settle();
    ASSERT_NE(canvas->GetXWindow(), 0ul);
    EXPECT_NE(canvas->GetXWindow(), before);
    // The render window followed the canvas without being told by the test.
    EXPECT_EQ(view3d->GetRenderWindow()->GetSafeHwnd()->m_Window, canvas->GetXWindow());
    view->GetView()->Redraw();
    const wxSize size = canvas->GetClientSize();
    EXPECT_NE(view3d->GetRenderWindow()->GetPixel(size.x / 2, size.y / 2),
              view3d->GetRenderWindow()->GetPixel(2, size.y / 2));

    // And back, so that the frame closes it with the document.
    page->GetSizer()->Detach(canvas);
    // A window is destroyed along with its parent, so the canvas has to leave the other frame
    // before that frame is destroyed.
    canvas->Reparent(view->GetFrame());
    view->GetFrame()->GetSizer()->Add(canvas, 1, wxEXPAND);
    view->GetFrame()->Layout();
    Settle();
    EXPECT_EQ(view3d->GetRenderWindow()->GetSafeHwnd()->m_Window, canvas->GetXWindow());
    other->Destroy();
    Settle(2);
}

TEST_F(ViewTest, WithoutTheRendererTheViewPaintsPlainSaysSoOnceAndTheDocumentStaysUsable)
{
    // Fetches the service when it is constructed, before the removal below, and files it again
    // when the test ends, even if an assertion leaves early. Later tests need the renderer.
    struct Restore
    {
        std::shared_ptr<ARenderService> service =
            ARenderServiceManager::Instance().GetObject(L"RenderServiceGL");
        ~Restore() { ARenderServiceManager::Instance().AddObject(service); }
    } restore;
    ARenderServiceManager::Instance().RemoveObject(L"RenderServiceGL");
    LogCapture log;
    AuEditDocument* document = NewDocument();
    ASSERT_NE(document, nullptr);
    AuView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);
    // Paints twice more, so a message logged at every paint would be counted more than once.
    for (int i = 0; i < 2; ++i)
    {
        view->GetCanvas()->Refresh();
        Settle(3);
    }
    EXPECT_EQ(log.Count("The 3D view has no render window; the view stays empty"), 1);
    // The canvas's own pixels: the plain paint, no frame of a renderer.
    wxClientDC canvas(view->GetCanvas());
    wxBitmap bitmap(120, 120, 24);
    wxMemoryDC copy(bitmap);
    copy.Blit(0, 0, 120, 120, &canvas, 0, 0);
    // Takes the bitmap out of the drawing context, which has to be done before the bitmap is used
    // elsewhere.
    copy.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    // The pixel at (100, 100) lies within the copied square of 120 by 120.
    const wxColour pixel(image.GetRed(100, 100), image.GetGreen(100, 100), image.GetBlue(100, 100));
    EXPECT_EQ(pixel.GetAsString(wxC2S_CSS_SYNTAX), wxLIGHT_GREY->GetAsString(wxC2S_CSS_SYNTAX));

    TempFolder folder;
    // The rest of the test changes and saves the document, which must work with nothing drawn.
    document->GetDocument()->AddElement(std::make_shared<AElement>(), true);
    EXPECT_TRUE(document->IsModified());
    files->paths.push_back(folder.WFile("plain.zcmp"));
    EXPECT_TRUE(Menu(wxID_SAVEAS));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ViewTest, PreviewIsTheDocManagersOwn)
{
    AuEditDocument* document = NewDocument();
    ASSERT_NE(ViewOf(document), nullptr);
    // The printout belongs to the caller, so the test deletes it after looking at its class.
    wxPrintout* printout = ViewOf(document)->OnCreatePrintout();
    ASSERT_NE(printout, nullptr);
    EXPECT_NE(dynamic_cast<wxDocPrintout*>(printout), nullptr);
    delete printout;
    EXPECT_TRUE(Menu(wxID_PREVIEW));
    Settle(3);
    wxPreviewFrame* preview = nullptr;
    // The preview command does not hand back its frame, so it is looked for among the top-level
    // windows.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (wxPreviewFrame* found = dynamic_cast<wxPreviewFrame*>(window))
            preview = found;
    }
    ASSERT_NE(preview, nullptr);
    preview->Destroy();
    Settle(2);
}

TEST_F(ViewTest, TheStartPageIsTitledHelpAndShowsTheHomeAddress)
{
    TempFolder folder;
    const std::string page = folder.File("start.html");
    const std::string html = "<html><body><h1>Welcome</h1></body></html>";
    ASSERT_TRUE(WriteFileBytes(page, std::vector<char>(html.begin(), html.end())));
    wxDocTemplate* start =
        new wxDocTemplate(manager, "Start", "*.none", "", "none", "Start", "Start",
                          wxCLASSINFO(EmptyDocument), wxCLASSINFO(AuStartView), wxTEMPLATE_INVISIBLE);
    AuStartView::m_urlHome = folder.WFile("start.html");
    wxDocument* document = NewOf(start);
    ASSERT_NE(document, nullptr);
    Settle();
    EXPECT_EQ(document->GetUserReadableName(), "Help");
    auto* view = dynamic_cast<AuStartView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetHtmlWindow(), nullptr);
    EXPECT_NE(view->GetHtmlWindow()->ToText().Find("Welcome"), wxNOT_FOUND);
    AuStartView::m_urlHome.clear();
}

TEST_F(ViewTest, TheTabViewHasModelEditAndReportTabs)
{
    wxDocTemplate* tabs =
        new wxDocTemplate(manager, "Tabs", "*.none", "", "none", "Tabs", "Tabs", wxCLASSINFO(EmptyDocument),
                          wxCLASSINFO(AuTabView), wxTEMPLATE_INVISIBLE);
    wxDocument* document = NewOf(tabs);
    ASSERT_NE(document, nullptr);
    Settle(3);
    auto* view = dynamic_cast<AuTabView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    wxAuiNotebook* notebook = view->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    const char* labels[] = {"Model", "Edit", "Report"};
    for (size_t i = 0; i < 3; ++i)
    {
        wxString label;
        EXPECT_TRUE(view->GetViewLabel(notebook->GetPage(i), label));
        EXPECT_EQ(label, labels[i]);
    }
    wxString untouched = "none";
    EXPECT_FALSE(view->GetViewLabel(frame, untouched));
    EXPECT_EQ(untouched, "none");
}

} // namespace
} // namespace ZymTest

wxIMPLEMENT_DYNAMIC_CLASS(ZymTest::EmptyDocument, wxDocument);
