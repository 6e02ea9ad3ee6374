// Tests of the plug-in as the system reaches it: loaded by id, its "skp" service used by the views'
// import command.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ASceneNodeImportElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataView/AImportCommand.h>
#include <ZymDataView/AView3d.h>
#include <ZymDataView/AViewContext.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneFileServiceManager.h>

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using namespace ZymCore;

// Answers in place of a user: Show accepts at once with the path set beforehand and keeps the
// filter it was given, so the test can compare that with the service's own filter.
class AnswerDialog : public AFileDialogService
{
public:
    bool Show(const Request& request, std::wstring& path) override
    {
        filter = request.filter;
        path = answer;
        return true;
    }
    std::wstring answer;
    std::wstring filter;
};

TEST(ZymVizSkpPlugin, LoadedByIdItImportsAModelAsAnElementAndItsInstance)
{
    ZymTest::LogCapture log;
    // The library is registered under its id first, because LoadDll is given nothing but that id.
    ASSERT_NE(ZymTest::RegisterTestPlugin(L"ZymVizSkp", "ZymVizSkp"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizSkp"));
    std::shared_ptr<ASceneFileService> service = ASceneFileServiceManager::Instance().GetObject(L"skp");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetFileFilter(), L"Sketchup Files (*.skp)|*.skp||");

    ZymTest::TempFolder folder;
    // One definition with a single face is placed twice, at x = 5 and x = 9. The unnamed stream is
    // closed at the end of the statement, so the file is complete before the import reads it.
    std::ofstream(folder.File("house.skp"))
        << "ZYMSKP 1\nmaterial m colour FF0000FF\n"
           "definition d\nface front m\nloop 0 0 0 1 0 0 1 1 0\nend\nend\n"
           "instance d 1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1\n"
           "instance d 1 0 0 0 0 1 0 0 0 0 1 0 9 0 0 1\n";
    auto dialog = std::make_shared<AnswerDialog>();
    dialog->answer = folder.WFile("house.skp");
    AFileDialogService::SetService(dialog);
    ADocument document;
    document.New();
    AView3d view;
    view.SetDocument(&document);
    const bool imported = ImportMeshFile(L"skp", view.GetViewContext().get());
    // The dialog service is shared by the whole process. It is reset before the first assertion
    // that could end the test, so that later tests do not meet this dialog.
    AFileDialogService::SetService(nullptr);
    ASSERT_TRUE(imported);
    EXPECT_EQ(dialog->filter, L"Sketchup Files (*.skp)|*.skp||");

    // The lookup by fixed ids also pins the order in which a new document numbers its elements:
    // the imported element at 100002, then its instance at 100003.
    auto element =
        std::dynamic_pointer_cast<ASceneNodeImportElement>(document.FindElement(AObjectId(100002)));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetName(), L"house.skp");
    EXPECT_NE(std::dynamic_pointer_cast<ASceneNodeInstanceElement>(document.FindElement(AObjectId(100003))),
              nullptr);
    AModelContext context;
    auto root = std::dynamic_pointer_cast<AGroupSceneNode>(element->GetSceneNode(context));
    ASSERT_NE(root, nullptr);
    // Both placements of the one-face definition count, so the root has two children although the
    // file holds one face.
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(log.Count("Failed to load skp file!"), 0);

    // Unloading removes the service.
    EXPECT_TRUE(ADllManager::Instance().UnloadDll(L"ZymVizSkp"));
    EXPECT_EQ(ASceneFileServiceManager::Instance().GetObject(L"skp"), nullptr);
}

} // namespace
