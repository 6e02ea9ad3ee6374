// The component view under X: through the doc manager, drawn by the renderer plug-in, fed input and menus.
#include "DataViewTestUtil.h"
#include "DocumentFiles.h"

#include <ZymDataUI/AuView.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView3d.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/ARenderWindow.h>

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/glcanvas.h>

namespace ZymTest
{
namespace
{

using namespace ZymCore;
typedef wxDocParentFrameAny<wxAuiMDIParentFrame> MainFrame;

// An AUI MDI main frame over a doc manager with the component template, the renderer loaded by id.
class ComponentViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ZymUITest::StartWxApp())
            GTEST_SKIP() << "no X display for wx";
        ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
        ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));
        manager = new wxDocManager;
        CreateDocTemplate(manager);
        frame = new MainFrame(manager, nullptr, wxID_ANY, "Zymora", wxDefaultPosition, wxSize(480, 400));
        wxTheApp->SetTopWindow(frame);
        ZymUITest::ShowAndSettle(*frame);
    }

    void TearDown() override
    {
        if (!manager)
            return;
        manager->CloseDocuments(true);
        frame->Destroy();
        ZymUITest::Idle();
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
    }

    AuView* NewView()
    {
        wxDocument* document = manager->CreateDocument("", wxDOC_NEW);
        return document ? wxDynamicCast(document->GetFirstView(), AuView) : nullptr;
    }

    // One box type and one listed instance at the origin.
    static void AddBox(ADocument& document)
    {
        const AObjectId type = document.AddElement(std::make_shared<BoxType>(), true);
        auto box = std::make_shared<ASceneNodeInstanceElement>();
        box->SetTypeElementId(type);
        document.AddElement(box, true);
    }

    wxDocManager* manager = nullptr;
    MainFrame* frame = nullptr;
};

TEST_F(ComponentViewTest, NewViewStartsInOrbitWithSelectAsDefaultAndRunsMenuCommands)
{
    ScopedPrompt prompt;
    AuView* view = NewView();
    ASSERT_NE(view, nullptr);
    ZymUITest::ShowAndSettle(*frame);
    AEditorMgr* editors = view->GetView()->GetEditorMgr();
    EXPECT_EQ(editors->GetCurCommandId(), 6001u);
    EXPECT_EQ(editors->GetDefaultCommand(), 6000u);

    LogFileTail tail;
    wxCommandEvent fit(wxEVT_MENU, 6006);
    frame->ProcessWindowEvent(fit);
    EXPECT_EQ(tail.Text(), "[Command] Fit\n");
}

TEST_F(ComponentViewTest, OneBoxDocumentDrawsOverTheBackground)
{
    AuView* view = NewView();
    ASSERT_NE(view, nullptr);
    AddBox(*view->GetDocument()->GetDocument());
    ZymUITest::ShowAndSettle(*frame);
    wxCommandEvent fit(wxEVT_MENU, 6006);
    frame->ProcessWindowEvent(fit);
    view->GetView()->Redraw();
    auto* view3d = dynamic_cast<AView3d*>(view->GetView());
    ASSERT_NE(view3d, nullptr);
    ASSERT_NE(view3d->GetRenderWindow(), nullptr);
    const wxSize size = view->GetCanvas()->GetClientSize();
    ASSERT_GT(size.GetWidth(), 50);
    const uint32_t corner = view3d->GetRenderWindow()->GetPixel(2, 2);
    const uint32_t centre = view3d->GetRenderWindow()->GetPixel(size.GetWidth() / 2, size.GetHeight() / 2);
    EXPECT_NE(centre, corner);
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*view->GetCanvas()), GoldenPath("one_box_view.png"),
                               24);
}

} // namespace
} // namespace ZymTest
