// The export of the current element: each exchange format writes the element the product type names
// and reads back as its box; a missing format, a cancelled dialog and no element.
#include <ZymCoreUI/ExportActive.h>

#include "UICoreTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ATopoShapeElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataView/AView3d.h>
#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>

#include <wx/docview.h>

#include <filesystem>

namespace
{

using namespace ZymCore;

// OnDraw is pure virtual in wxView, so this empty override is what makes the class usable. The
// view exists to make its document the current one of the doc manager; nothing is ever painted
// through it.
class BareView : public wxView
{
public:
    void OnDraw(wxDC*) override {}
};

class HeldDocument : public AuEditDocument
{
public:
    // wxDocument's own version deletes the document once its last view is gone. Doing nothing here
    // leaves the document to the fixture, which deletes it itself after the view.
    void OnChangedViewList() override {}
};

// A topo-shape element holding the shapes it is given.
class BoxElement : public ATopoShapeElement
{
    ZYM_OBJECT_IDENTITY_INLINE(BoxElement, ATopoShapeElement, L"ExportTestBoxElement")

public:
    void AddShape(const std::shared_ptr<ATopoShape>& shape) { m_TopoShapes.push_back(shape); }
};

// The exchange plug-ins of the program folder, loaded once (never unloaded).
void LoadFormats()
{
    // Set before the loading starts, so a plug-in that fails to load is not tried again by later
    // tests. The format test then stops at its check for a null service.
    static bool s_Loaded = false;
    if (s_Loaded)
        return;
    s_Loaded = true;
    ADllManager& manager = ADllManager::Instance();
    for (const wchar_t* name : {L"ZymGeomStl", L"ZymGeomStep", L"ZymGeomIges"})
    {
        // Registering is skipped for a plug-in the manager already knows, while LoadDll below is
        // called in either case.
        if (!manager.FindDll(name))
            manager.RegisterDll(std::make_shared<ADllObject>(std::wstring(name) + L".dll", name));
        manager.LoadDll(name);
    }
}

// In the assembly mode the product's element is the current document's type element: here a 10 x 20
// x 30 box element in a document current in a doc manager.
class ExportActiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        LoadFormats();
        // Kept before the switch to Assembly, because the product manager is shared by the whole
        // program and TearDown has to put the former type back.
        m_Previous = AuProductManager::Instance().GetCurrentType();
        AuProductManager::Instance().SetCurrentProduct(ProductType::Assembly);
        m_pManager = new wxDocManager();
        m_pDocument = new HeldDocument();
        m_pManager->AddDocument(m_pDocument);
        m_pDocument->GetDocument()->New();
        auto element = std::make_shared<BoxElement>();
        element->AddShape(
            ABrepTools::MakeBox(AMath::Vector3(0, 0, 0), AMath::Vector3::UNIT_Z, AMath::Vector3(10, 20, 30)));
        // The id AddElement returns becomes the document's type element, which is what the
        // assembly product answers with. A test sets it to 0 to stand for no element.
        m_pDocument->m_TypeElementId = long(m_pDocument->GetDocument()->AddElement(element, true));
        m_pBare = new BareView();
        m_pBare->SetDocument(m_pDocument);
        // Activating the view makes m_pDocument the manager's current document. The view context
        // handed to the exports comes from m_View instead, a separate view set on the same inner
        // document.
        m_pManager->ActivateView(m_pBare, true);
        m_View.SetDocument(m_pDocument->GetDocument());
        // Answers the save dialog from its list of paths and records each request in asked. A test
        // that queues no path gets a cancelled dialog.
        m_pDialog = std::make_shared<ZymUITest::ScriptedFileDialogService>();
        AFileDialogService::SetService(m_pDialog);
    }

    void TearDown() override
    {
        AFileDialogService::SetService(nullptr);
        // The view goes first because a wxView's destructor takes it out of its document's view
        // list, so the document must still exist.
        delete m_pBare;
        delete m_pDocument;
        delete m_pManager;
        // TearDown also runs when SetUp stopped at its first line. The pointers above are then
        // still null, which delete accepts, and without an application the product type was never
        // switched.
        if (wxTheApp)
            AuProductManager::Instance().SetCurrentProduct(m_Previous);
    }

    AViewContext* Context() { return m_View.GetViewContext().get(); }

    ProductType::Enum m_Previous = ProductType::Editor;
    wxDocManager* m_pManager = nullptr;
    HeldDocument* m_pDocument = nullptr;
    BareView* m_pBare = nullptr;
    AView3d m_View;
    std::shared_ptr<ZymUITest::ScriptedFileDialogService> m_pDialog;
    ZymTest::TempFolder m_Folder;
};

// One row of the format test: name becomes the test's suffix and picks the STL size check, service
// is the key in the file service manager, and file is the name written in the temporary folder.
struct FormatCase
{
    const char* name;
    const wchar_t* service;
    const char* file;
};

class ExportFormatTest : public ExportActiveTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(ExportFormatTest, WritesTheElementsBoxThatReadsBack)
{
    const FormatCase& c = GetParam();
    const std::shared_ptr<ABrepFileService> service =
        ABrepFileServiceManager::Instance().GetObject(c.service);
    // Must stop the test here, since the service is used below to read the file back.
    ASSERT_NE(service, nullptr) << "the format plug-in did not load";
    const std::string path = m_Folder.File(c.file);
    m_pDialog->paths.push_back(std::filesystem::path(path).wstring());
    ASSERT_TRUE(ExportActiveTopoElement(c.service, Context()));
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    // STL is binary: the 80-byte header, the count, and 50 bytes for each of the box's 12 triangles.
    if (std::string(c.name) == "Stl")
    {
        // 84 + 50 * 12 = 684 bytes: each of the six faces is split into two triangles, and a text
        // file or a finer mesh would give another size.
        EXPECT_EQ(std::filesystem::file_size(path), 84u + 50u * 12u);
    }

    const std::shared_ptr<ATopoShape> shape = service->LoadFile(std::filesystem::path(path).wstring());
    ASSERT_NE(shape, nullptr);
    const AMath::AxisAlignedBox box = shape->GetBBox();
    const AMath::Vector3 size = box.getMaximum() - box.getMinimum();
    EXPECT_NEAR(size.x, 10, 1e-3);
    EXPECT_NEAR(size.y, 20, 1e-3);
    EXPECT_NEAR(size.z, 30, 1e-3);
    // The size alone would not notice a box that was moved, so one corner coordinate is checked as
    // well.
    EXPECT_NEAR(box.getMinimum().x, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFormatTest,
                         ::testing::Values(FormatCase{"Stl", L"Stl", "box.stl"},
                                           FormatCase{"Step", L"Step", "box.step"},
                                           FormatCase{"Iges", L"Iges", "box.igs"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST_F(ExportActiveTest, AMissingFormatIsReportedAndWritesNothing)
{
    // Holding the pointer keeps the service alive while it is out of the manager, so that it can
    // be put back for the tests that follow.
    const std::shared_ptr<ABrepFileService> stl = ABrepFileServiceManager::Instance().GetObject(L"Stl");
    ABrepFileServiceManager::Instance().RemoveObject(L"Stl");
    const std::string path = m_Folder.File("none.stl");
    // A path is queued although no file is expected: the missing file is then due to the missing
    // service and not to a cancelled dialog.
    m_pDialog->paths.push_back(std::filesystem::path(path).wstring());
    ZymTest::LogCapture log;
    EXPECT_FALSE(ExportActiveTopoElement(L"Stl", Context()));
    // Put back before the remaining checks, and nothing above returns early, so a failing check
    // cannot leave the format missing.
    if (stl)
        ABrepFileServiceManager::Instance().AddObject(stl);
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"BrepFileService is NULL"}));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportActiveTest, CancelWritesAndSaysNothing)
{
    ZymTest::LogCapture log;
    // Cancelling counts as success: the answer is true with no path queued, while a missing format
    // or element gives false.
    EXPECT_TRUE(ExportActiveTopoElement(L"Stl", Context()));
    EXPECT_EQ(m_pDialog->asked.size(), 1u);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder.Path()));
}

TEST_F(ExportActiveTest, NoElementAnswersFalseWithoutADialog)
{
    m_pDocument->m_TypeElementId = 0;
    ZymTest::LogCapture log;
    EXPECT_FALSE(ExportActiveTopoElement(L"Stl", Context()));
    EXPECT_FALSE(ExportActiveSmartModel(Context()));
    EXPECT_FALSE(ExportActiveSmartAssembly(Context()));
    // The element is looked up before the dialog opens, so none of the three exports may have
    // asked for a path.
    EXPECT_TRUE(m_pDialog->asked.empty());
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
