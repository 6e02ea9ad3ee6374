// The host's 3D view: a document shown in an X window of the host's own with the renderer plug-in that
// the application set-up loads, driven by the window's mouse; and a view that was never created.
#include "GLTestUtil.h"
#include "TestScriptService.h"

#include <ZymoraFoundation/Application.h>
#include <ZymoraFoundation/ContextEvent.h>
#include <ZymoraFoundation/Document.h>
#include <ZymoraFoundation/View3d.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataView/ACameraEditorConstraiedObit.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView3d.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymVizCore/ARenderWindow.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace Zymora::API;
using ZymTest::LogCapture;
using ZymTest::TempFolder;

namespace
{

// A new document holding a 10 x 20 x 30 box model, not yet placed: a view lists the instances added
// while it shows the document.
Document BoxDocument(const TempFolder& folder, int* type = nullptr)
{
    auto model = std::make_shared<ZymCore::AProceduralElement>();
    model->GetGeometryScript()->m_Language = ZymTest::kTestLanguage;
    model->GetGeometryScript()->m_Content = L"box 0";
    EXPECT_TRUE(ZymCore::AProceduralElemSerializer().Save(folder.WFile("box.zsmm"), model));
    Document document;
    document.Create();
    document.NewDocument();
    const int id = document.LoadComponent(folder.File("box.zsmm").c_str(), false);
    EXPECT_GE(id, 1);
    if (type)
        *type = id;
    return document;
}

// The renderer and the view commands, as a host sets them up.
bool SetUpHost()
{
    Application().Initialize(false);
    const auto renderer = ZymCore::ADllManager::Instance().FindDll(L"ZymVizCoreGL");
    return renderer && renderer->IsLoaded();
}

ContextEvent Mouse(double x, double y, std::int32_t flags)
{
    ContextEvent event;
    event.x = x;
    event.y = y;
    event.flags = flags;
    return event;
}

// Draws the view over a window painted black, then saves what the window shows.
void DrawAndSave(View3d& view, ZymTestGL::TestWindow& x11, const std::string& path)
{
    x11.PaintOver();
    view.GetImpl()->Redraw();
    XSync(static_cast<Display*>(x11.Handle()->m_pDisplay), False);
    auto* core = dynamic_cast<ZymCore::AView3d*>(view.GetImpl().get());
    ASSERT_NE(core, nullptr);
    core->GetRenderWindow()->SaveAsFile(ZymCore::AStringUtil::Utf82W(path));
}

} // namespace

TEST(View3dGL, ShowsTheDocumentInTheHostsWindowAndOrbitsWithTheMouse)
{
    ZYM_REQUIRE_DISPLAY();
    ZymTest::ScopedTestScripts scripts;
    ASSERT_TRUE(SetUpHost());
    const TempFolder folder;
    int type = 0;
    Document document = BoxDocument(folder, &type);
    ZymTestGL::TestWindow x11(160, 120);
    LogCapture log;
    View3d view;
    view.Create();
    ASSERT_TRUE(view.Initialize(x11.Handle(), document));
    EXPECT_EQ(view.GetDocument().GetImpl(), document.GetImpl());
    EXPECT_EQ(view.GetImpl()->GetDocument(), document.GetImpl().get());
    // Initialize has started the orbit editor.
    EXPECT_NE(std::dynamic_pointer_cast<ZymCore::ACameraEditorConstraiedObit>(
                  view.GetImpl()->GetEditorMgr()->TopEditor()),
              nullptr);

    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    // Placed while shown, so the view lists it. (The view records the listing for undo, which a host's
    // placement outside an undo step does not open: the core says so.)
    ASSERT_GE(document.AddElement(document.CreateInstance(type).AsElement()), 1);
    log.Clear();
    view.Resize(160, 120);
    view.SetStandardView(3);
    view.ComputeBBox();
    EXPECT_TRUE(view.ExecuteCommand("Fit"));
    DrawAndSave(view, x11, folder.File("front.png"));
    EXPECT_TRUE(
        ZymTestGL::ImageMatchesGoldenFile(folder.File("front.png"), ZymTest::GoldenPath("view3d_box.png")));

    // A drag with the left button orbits: each move asks for a frame, and the frame shows the box
    // from elsewhere. A move with no button down asks for nothing.
    ContextEvent down = Mouse(80, 60, ContextEvent::LeftButton);
    view.OnLButtonDown(down);
    ContextEvent move = Mouse(120, 40, ContextEvent::LeftButton);
    EXPECT_EQ(view.OnMouseMove(move), 1);
    view.OnLButtonUp(move);
    DrawAndSave(view, x11, folder.File("orbited.png"));
    EXPECT_TRUE(ZymTestGL::ImageMatchesGoldenFile(folder.File("orbited.png"),
                                                  ZymTest::GoldenPath("view3d_box_orbited.png")));
    EXPECT_NE(ZymTest::ReadFileBytes(folder.File("orbited.png")),
              ZymTest::ReadFileBytes(folder.File("front.png")));
    ContextEvent hover = Mouse(100, 50, 0);
    EXPECT_EQ(view.OnMouseMove(hover), 0);

    EXPECT_FALSE(view.ExecuteCommand("NoSuchCommand"));
    EXPECT_TRUE(view.ExecuteCommand("ConstrainedOrbit"));
    view.Destroy();
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
}

// The view shows another document; the wrapper still names the one it was initialised with.
TEST(View3dGL, SetDocumentLeavesGetDocumentAsInitialised)
{
    ZYM_REQUIRE_DISPLAY();
    ZymTest::ScopedTestScripts scripts;
    ASSERT_TRUE(SetUpHost());
    const TempFolder folder;
    Document first = BoxDocument(folder);
    ZymTestGL::TestWindow x11(80, 60);
    View3d view;
    view.Create();
    ASSERT_TRUE(view.Initialize(x11.Handle(), first));
    {
        Document second;
        second.Create();
        second.NewDocument();
        view.SetDocument(second);
        EXPECT_EQ(view.GetImpl()->GetDocument(), second.GetImpl().get());
    }
    // The shown document outlives the host's wrapper of it.
    EXPECT_NE(view.GetImpl()->GetDocument(), nullptr);
    EXPECT_EQ(view.GetDocument().GetImpl(), first.GetImpl());
    view.UpdateView();
    View3d copy = view;
    EXPECT_EQ(copy.GetImpl(), view.GetImpl());
    EXPECT_EQ(copy.GetDocument().GetImpl(), first.GetImpl());
    view.Destroy();
}

// A window the renderer cannot draw into: false, and the view shows nothing (the wrapper keeps the
// document all the same).
TEST(View3dGL, AWindowTheViewCannotUseGivesFalse)
{
    ZYM_REQUIRE_DISPLAY();
    ZymTest::ScopedTestScripts scripts;
    ASSERT_TRUE(SetUpHost());
    const TempFolder folder;
    Document document = BoxDocument(folder);
    ZymTestGL::TestWindow x11(80, 60);
    ZymCore::AWindowRecord unusable[2];
    unusable[0].m_pDisplay = nullptr;
    unusable[0].m_Window = 12345;
    unusable[1].m_pDisplay = x11.Handle()->m_pDisplay;
    unusable[1].m_Window = 0;
    for (ZymCore::AWindowRecord& window : unusable)
    {
        SCOPED_TRACE(window.m_Window);
        View3d view;
        view.Create();
        LogCapture log;
        EXPECT_FALSE(view.Initialize(&window, document));
        EXPECT_EQ(view.GetImpl()->GetDocument(), nullptr);
        EXPECT_EQ(view.GetDocument().GetImpl(), document.GetImpl());
    }
}

// Before Create every call reports and gives the neutral result; GetDocument needs no view.
TEST(View3dTest, AnEmptyViewReportsAndGivesNeutralResults)
{
    const std::string nil = "Attempt to call nil object in Zymora::API::View3d::";
    LogCapture log;
    View3d view;
    Document document;
    document.Create();
    ContextEvent event;
    EXPECT_FALSE(view.Initialize(nullptr, document));
    EXPECT_EQ(view.GetDocument().GetImpl(), document.GetImpl());
    view.SetDocument(document);
    view.UpdateView();
    view.ComputeBBox();
    view.Resize(10, 10);
    view.SetStandardView(1);
    EXPECT_FALSE(view.ExecuteCommand("ConstrainedOrbit"));
    EXPECT_FALSE(view.PlaceComponent("a.zsmm"));
    int (View3d::*handlers[])(ContextEvent&) = {
        &View3d::OnLButtonDown, &View3d::OnLButtonUp,  &View3d::OnRButtonDown,
        &View3d::OnRButtonUp,   &View3d::OnMouseWheel, &View3d::OnKeyDown,
        &View3d::OnKeyUp,       &View3d::OnChar,       &View3d::OnMouseMove};
    for (auto handler : handlers)
        EXPECT_EQ((view.*handler)(event), 0);
    view.Destroy();
    EXPECT_EQ(log.Count(nil + "Initialize"), 1);
    EXPECT_EQ(log.Count(nil + "OnMouseMove"), 1);
    EXPECT_EQ(log.Count(nil + "Destroy"), 1);
    EXPECT_EQ(log.Messages().size(), 18u);
}
