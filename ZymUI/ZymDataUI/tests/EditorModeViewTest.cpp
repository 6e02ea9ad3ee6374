// The program's first picture: in the editor mode, File New makes the default component, whose Lua
// script builds the box of 100 units that the 3D view shows. Drawn by the OpenGL renderer plug-in
// and run by the Lua plug-in, both loaded by id as the program loads them.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"

#include <UICoreTestUtil.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuDocManager.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CreateDocTemplate.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/TestPlugin.h>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/glcanvas.h>

#include <chrono>
#include <thread>

namespace ZymTest
{
namespace
{

using namespace ZymUITest;

typedef wxDocParentFrameAny<wxAuiMDIParentFrame> ParentFrame;

// Lets the server and the toolkit deliver what is pending (maps, exposes).
void Settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Idle();
}

TEST(EditorModeView, ANewComponentDrawsTheBoxItsScriptBuilds)
{
    ZYM_REQUIRE_WX();
    ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));
    ASSERT_NE(RegisterTestPlugin(L"ZymScriptLua", "ZymScriptLua"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymScriptLua"));
    // As the program's start-up does: the editor is the current product and answers File New.
    AuProductManager::Instance().SetCurrentProduct(ProductType::Editor);
    AuDocument::SetNewDocumentHandler(
        [](AuDocument* document)
        { AuProductManager::Instance().GetCurrentProduct()->OnNewDocument(document); });
    AuDocManager* manager = new AuDocManager();
    ASSERT_NE(CreateDocTemplate(manager, wxCLASSINFO(AuEditDocument)), nullptr);
    ParentFrame* frame =
        new ParentFrame(manager, nullptr, wxID_ANY, "Zymora", wxPoint(0, 0), wxSize(640, 480));
    wxTheApp->SetTopWindow(frame);
    ShowAndSettle(*frame);

    LogCapture log;
    AuEditDocument* document = dynamic_cast<AuEditDocument*>(manager->CreateNewDocument());
    Settle();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    const auto element = std::dynamic_pointer_cast<AProceduralElement>(
        document->GetDocument()->FindElement(AObjectId(document->m_TypeElementId)));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetTopoShapes().size(), 1u);

    AuView* view = dynamic_cast<AuView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCanvas(), nullptr);
    view->GetCanvas()->Refresh();
    Settle();
    // The box's corner lies at the origin, where the view looks: seen from above it covers the
    // quarter above and right of the centre and leaves the one below and left of it. Its grey is far
    // darker than the light background.
    const wxImage image = CaptureWindow(*view->GetCanvas());
    ASSERT_GT(image.GetWidth(), 100);
    ASSERT_GT(image.GetHeight(), 100);
    const wxPoint centre(image.GetWidth() / 2, image.GetHeight() / 2);
    const auto box = [&image](int x, int y) { return image.GetGreen(x, y) < 170; };
    EXPECT_TRUE(box(centre.x + 20, centre.y - 20));
    EXPECT_FALSE(box(centre.x - 20, centre.y + 20));
    ExpectImageNear(image, GoldenPath("editor_new_component.png"));

    manager->CloseDocuments(true);
    frame->Destroy();
    Settle(2);
    delete manager;
    AuDocument::SetNewDocumentHandler(AuDocument::NewDocumentHandler());
}

} // namespace
} // namespace ZymTest
