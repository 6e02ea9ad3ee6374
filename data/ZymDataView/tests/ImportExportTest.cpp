// Import and export through a scripted file dialog: what each dialog asks, cancelling, the services
// each operation reaches, and the elements an import adds.
#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AGeometryImportElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASceneNodeImportElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataCore/ATopoShapeElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AExportCommand.h>
#include <ZymDataView/AImportCommand.h>
#include <ZymDataView/AImportProceduralElemCommand.h>
#include <ZymDataView/AView3d.h>
#include <ZymDataView/AViewContext.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/AMeshFileServiceManager.h>
#include <ZymVizData/ASceneFileServiceManager.h>
#include <ZymVizGeom/AEntityTools.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

// Answers every dialog with `answer` (an empty answer cancels) and keeps what each was asked.
class ScriptedDialog : public AFileDialogService
{
public:
    bool Show(const Request& request, std::wstring& path) override
    {
        // Recorded before the answer is decided, so a cancelled dialog counts as asked too. On
        // cancel the path is left untouched.
        asked.push_back(request);
        if (answer.empty())
            return false;
        path = answer;
        return true;
    }
    std::wstring answer;
    std::vector<Request> asked;
};

// A B-rep format that keeps what it was asked to write and answers `result`; it reads every file
// as a box.
class RecordingBrepService : public ABrepFileService
{
public:
    // The name is the key in the registry. The title also matters: the dialogs derive their
    // default extension from it.
    RecordingBrepService(const std::wstring& name, const std::wstring& title, const std::wstring& filter)
    {
        SetName(name);
        SetTitle(title);
        SetFileFilter(filter);
    }
    bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path) override
    {
        // Recorded even when the result is false, so a test can tell a failing service from one
        // that was not called.
        saved.push_back(shapes);
        paths.push_back(path);
        return result;
    }
    bool result = true;
    std::vector<std::list<std::shared_ptr<ATopoShape>>> saved;
    std::vector<std::wstring> paths;

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring&) override
    {
        // The path is ignored, so tests can import files that do not exist on disk.
        return ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(1, 2, 3));
    }
};

class BoxMeshService : public AMeshFileService
{
public:
    BoxMeshService(const std::wstring& name, const std::wstring& title, const std::wstring& filter)
    {
        SetName(name);
        SetTitle(title);
        SetFileFilter(filter);
    }

protected:
    std::shared_ptr<AEntity> OnLoadFile(const std::wstring&) override
    {
        // As with the B-rep service, the path is ignored and no file is needed.
        return AEntityTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(1, 2, 3));
    }
};

class GroupSceneService : public ASceneFileService
{
public:
    GroupSceneService(const std::wstring& name, const std::wstring& title, const std::wstring& filter)
    {
        SetName(name);
        SetTitle(title);
        SetFileFilter(filter);
    }

protected:
    std::shared_ptr<ASceneNode> OnLoadFile(const std::wstring&) override
    {
        // An empty group is enough, since the tests look only at which kind of element the import
        // creates.
        return std::make_shared<AGroupSceneNode>();
    }
};

// Files the service in the registry while it lives.
template <class Manager, class Service> class Filed
{
public:
    explicit Filed(std::shared_ptr<Service> service) : service(std::move(service))
    {
        // The member must be named through this: the parameter of the same name has been moved
        // from and is empty by now.
        TSingleton<Manager>::Instance().AddObject(this->service);
    }
    // Removal goes by name, so the registry is as before for the next test. Copying is deleted
    // because a second holder would remove the name while the first still relies on it.
    ~Filed() { TSingleton<Manager>::Instance().RemoveObject(service->GetName()); }
    Filed(const Filed&) = delete;
    Filed& operator=(const Filed&) = delete;
    std::shared_ptr<Service> service;
};

// A topo-shape element holding the shapes it is given.
class ShapeElement : public ATopoShapeElement
{
    ZYM_OBJECT_IDENTITY_INLINE(ShapeElement, ATopoShapeElement, L"ShapeElement")

public:
    // Fills the inherited list directly, so a test can hold exact shapes without modelling them.
    void AddShape(const std::shared_ptr<ATopoShape>& shape) { m_TopoShapes.push_back(shape); }
};

// An archive that keeps the document's text in memory.
class MemoryArchive : public AArchive
{
public:
    bool Save(ASerializationXML& xml) override
    {
        // What Save leaves in the bytes is what Load reads, so one archive object can save a
        // document and then open it as another.
        xml.WriteMemory(bytes);
        return true;
    }
    bool Load(ASerializationXML& xml) override
    {
        xml.ReadMemory(bytes);
        return true;
    }
    std::vector<char> bytes;
};

const wchar_t* const kBrepName = L"TestBrep";
// The mixed case is deliberate: exports turn it into "tst" while imports keep "Tst", and the
// dialog cases tell the two apart.
const wchar_t* const kBrepTitle = L"Tst";
const wchar_t* const kBrepFilter = L"Test Files (*.Tst)|*.Tst||";

// A document with its database view, seen by a 3D view (without a window), and a scripted dialog.
class ImportExportTest : public ::testing::Test
{
protected:
    ImportExportTest() : dialog(std::make_shared<ScriptedDialog>())
    {
        // The document is made new before the view is bound to it, so the first element a test
        // adds gets id 100002.
        document.New();
        view.SetDocument(&document);
        AFileDialogService::SetService(dialog);
    }
    // The dialog service is shared by the whole process, so it is taken out again for the tests
    // that follow.
    ~ImportExportTest() override { AFileDialogService::SetService(nullptr); }

public:
    // The view owns the context; the plain pointer is valid only while the view lives.
    AViewContext* Context() { return view.GetViewContext().get(); }
    // Derived from the document's id rather than by counting elements. A new document has id
    // 100001 and so gives 1, which is the value tests expect when nothing was added.
    int ElementCount() const { return int(document.GetId()) - 100000; }
    template <class T> std::shared_ptr<T> Element(AObjectId id) const
    {
        // Empty both when the id names nothing and when the element is of another class.
        return std::dynamic_pointer_cast<T>(document.FindElement(id));
    }
    // A topo-shape element with `shapes` boxes.
    AObjectId AddShapeElement(int shapes)
    {
        auto element = std::make_shared<ShapeElement>();
        // Each box is shifted by one along x, so the shapes differ. With 0 the element stays
        // empty, which is a case of its own.
        for (int i = 0; i < shapes; ++i)
            element->AddShape(ABrepTools::MakeBox(AMath::Vector3(i, 0, 0), AMath::Vector3::UNIT_Z,
                                                  AMath::Vector3(1, 1, 1)));
        return document.AddElement(element, true);
    }
    AObjectId AddNamed(const std::shared_ptr<AElement>& element, const std::wstring& name)
    {
        element->SetName(name);
        return document.AddElement(element, true);
    }

    ADocument document;
    AView3d view;
    std::shared_ptr<ScriptedDialog> dialog;
    ZymTest::TempFolder folder;
};

// ExportTopoElement: the service, the dialog and the element each decide the answer in turn.
struct TopoExportCase
{
    const char* name;
    const wchar_t* service; // the service asked for
    int shapes;             // -1: the element is of another class
    bool cancel;
    bool writes; // the service's answer
    bool result;
    // 0 when the operation gives up before asking, 1 when the dialog was shown, whether or not it
    // was cancelled.
    int dialogs;
    // The exact log output; an empty list means the operation must fail or succeed silently.
    std::vector<std::string> messages;
};

class TopoExportTest : public ImportExportTest, public ::testing::WithParamInterface<TopoExportCase>
{
};

TEST_P(TopoExportTest, AnswersAndWritesAsTheCaseSays)
{
    const TopoExportCase& c = GetParam();
    Filed<ABrepFileServiceManager, RecordingBrepService> brep(
        std::make_shared<RecordingBrepService>(kBrepName, kBrepTitle, kBrepFilter));
    brep.service->result = c.writes;
    // A count of -1 selects a procedural element, which has an id but is of the wrong class for
    // this export.
    const AObjectId id =
        c.shapes < 0 ? AddNamed(std::make_shared<AProceduralElement>(), L"P") : AddShapeElement(c.shapes);
    dialog->answer = c.cancel ? L"" : L"/out/part.Tst";

    ZymTest::LogCapture log;
    EXPECT_EQ(c.result, ExportTopoElement(c.service, Context(), id));
    EXPECT_TRUE(ZymTest::LoggedExactly(log, c.messages));
    EXPECT_EQ(size_t(c.dialogs), dialog->asked.size());
    // The service is called only after the dialog was shown and accepted and the element turned
    // out to hold shapes. The service's own answer plays no part, so "ServiceFails" still counts
    // as reached.
    const bool reached = !c.cancel && c.shapes > 0 && c.dialogs == 1;
    ASSERT_EQ(reached ? 1u : 0u, brep.service->saved.size());
    if (reached)
    {
        EXPECT_EQ(size_t(c.shapes), brep.service->saved[0].size());
        // Compares pointers: the service receives the element's own shapes and not copies of them.
        EXPECT_EQ(*Element<ShapeElement>(id)->GetTopoShapes().begin(), *brep.service->saved[0].begin());
        EXPECT_EQ(L"/out/part.Tst", brep.service->paths[0]);
    }
}

// The checks run in the order service, dialog, element. A missing service fails with a message and
// no dialog. A cancel returns true, as it is not an error. An element without shapes, or of
// another class, fails silently and only after the user has chosen a path.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopoExportTest,
    ::testing::Values(TopoExportCase{"Written", kBrepName, 2, false, true, true, 1, {}},
                      TopoExportCase{"ServiceFails", kBrepName, 2, false, false, false, 1, {}},
                      TopoExportCase{"CancelledWritesNothing", kBrepName, 2, true, true, true, 1, {}},
                      TopoExportCase{"NoShapesAfterTheDialog", kBrepName, 0, false, true, false, 1, {}},
                      TopoExportCase{"NotATopoShapeElement", kBrepName, -1, false, true, false, 1, {}},
                      TopoExportCase{
                          "NoService", L"Nothing", 2, false, true, false, 0, {"BrepFileService is NULL"}}),
    ZymTest::CaseName());

TEST_F(ImportExportTest, ExportOfAnIdThatNamesNothingAsksAndFails)
{
    Filed<ABrepFileServiceManager, RecordingBrepService> brep(
        std::make_shared<RecordingBrepService>(kBrepName, kBrepTitle, kBrepFilter));
    dialog->answer = L"/out/part.Tst";
    // The id is looked up after the dialog, so the user is asked although there is nothing to
    // export.
    EXPECT_FALSE(ExportTopoElement(kBrepName, Context(), AObjectId(999999)));
    EXPECT_EQ(1u, dialog->asked.size());
    EXPECT_TRUE(brep.service->saved.empty());
}

// Every operation refuses a view without document before it shows a dialog.
TEST(ImportExportWithoutDocument, EveryOperationAssertsAndFails)
{
    auto dialog = std::make_shared<ScriptedDialog>();
    // A non-empty answer would accept a dialog, so an operation that wrongly asked would carry on
    // instead of looking cancelled.
    dialog->answer = L"/x/y.z";
    AFileDialogService::SetService(dialog);
    Filed<ABrepFileServiceManager, RecordingBrepService> brep(
        std::make_shared<RecordingBrepService>(kBrepName, kBrepTitle, kBrepFilter));
    // No document is set on this view. The last operation in the list passes no context at all and
    // must fail with the same message.
    AView3d view;
    AViewContext* context = view.GetViewContext().get();
    const std::vector<std::function<bool()>> operations = {
        [&] { return ExportTopoElement(kBrepName, context, AObjectId(100001)); },
        [&] { return ExportProceduralElement(context, AObjectId(100001)); },
        [&] { return ExportAssemblyElement(context, AObjectId(100001)); },
        [&] { return ImportMeshFile(kBrepName, context); },
        [&] { return ExportTopoElement(kBrepName, nullptr, AObjectId(100001)); },
    };
    for (size_t i = 0; i < operations.size(); ++i)
    {
        // A fresh capture for each operation, so one operation's message cannot stand in for
        // another's.
        ZymTest::LogCapture log;
        EXPECT_TRUE(ZymTest::FailedWith(!operations[i](), log, {"Document is NULL!"})) << "operation " << i;
    }
    EXPECT_TRUE(dialog->asked.empty());
    // This test has no fixture to do it, so it takes its dialog out of the shared slot itself.
    AFileDialogService::SetService(nullptr);
}

// What each dialog asks: mode, default extension, initial name and filter. The dialog cancels, so
// nothing is added or written.
struct DialogCase
{
    const char* name;
    // Makes the element the operation works on.
    std::function<AObjectId(ImportExportTest&)> prepare;
    // Receives the id from prepare. The import cases ignore it, as they have no element to start
    // from.
    std::function<bool(AViewContext*, AObjectId)> run;
    AFileDialogService::Mode mode;
    std::wstring extension;
    std::wstring initialName;
    // A function, so that the expected text is produced while the test runs and not while the
    // table of cases is built.
    std::function<std::wstring()> filter;
};

class DialogTest : public ImportExportTest, public ::testing::WithParamInterface<DialogCase>
{
};

TEST_P(DialogTest, AsksWithTheOperationsTexts)
{
    const DialogCase& c = GetParam();
    Filed<ABrepFileServiceManager, RecordingBrepService> brep(
        std::make_shared<RecordingBrepService>(kBrepName, kBrepTitle, kBrepFilter));
    Filed<AMeshFileServiceManager, BoxMeshService> mesh(
        std::make_shared<BoxMeshService>(L"TestMesh", L"Msh", L"Mesh Files (*.Msh)|*.Msh||"));
    const AObjectId id = c.prepare ? c.prepare(*this) : AObjectId();
    // Counted after prepare, so the element made for an export is not taken for a change by the
    // operation.
    const int before = ElementCount();
    // The dialog's answer is empty here, and a cancelled operation must still report true.
    EXPECT_TRUE(c.run(Context(), id));
    // ImportBrepFile files a mesh service under the name it is given, even when the dialog is
    // cancelled. The registry outlives the test, so both names are cleared, and before the ASSERT
    // below, which could leave the function early.
    TSingleton<AMeshFileServiceManager>::Instance().RemoveObject(kBrepName);
    TSingleton<AMeshFileServiceManager>::Instance().RemoveObject(L"NoBrep");

    // Must stop the test when it fails, since the first request is read next.
    ASSERT_EQ(1u, dialog->asked.size());
    const AFileDialogService::Request& asked = dialog->asked[0];
    EXPECT_EQ(c.mode, asked.mode);
    EXPECT_EQ(c.extension, asked.defaultExtension);
    EXPECT_EQ(c.initialName, asked.initialName);
    EXPECT_EQ(c.filter(), asked.filter);
    EXPECT_EQ(before, ElementCount());
    EXPECT_TRUE(brep.service->saved.empty());
}

std::wstring ModelFilter()
{
    return AProceduralElemSerializer().GetFileFilter();
}

std::function<AObjectId(ImportExportTest&)> Make(std::function<std::shared_ptr<AElement>()> make,
                                                 const std::wstring& name)
{
    // Captures by value, because the returned function is called long after the arguments here are
    // gone.
    return [make, name](ImportExportTest& test) { return test.AddNamed(make(), name); };
}

// Topo exports lower the case of the service's title and filter and append the extension to the
// element's name: "S" gives "S.tst", and an unnamed element takes the title, "Tst.tst". Procedural
// and assembly exports pass the bare name. Mesh and B-rep imports use the title unchanged for both
// texts. Without a B-rep service the import still asks, with empty texts.
INSTANTIATE_TEST_SUITE_P(
    Operations, DialogTest,
    ::testing::Values(
        DialogCase{"ExportTopo", Make([] { return std::make_shared<ShapeElement>(); }, L"S"),
                   [](AViewContext* c, AObjectId id) { return ExportTopoElement(kBrepName, c, id); },
                   AFileDialogService::Save, L"tst", L"S.tst",
                   [] { return std::wstring(L"Test Files (*.tst)|*.tst||"); }},
        DialogCase{"ExportTopoUnnamed", Make([] { return std::make_shared<ShapeElement>(); }, L""),
                   [](AViewContext* c, AObjectId id) { return ExportTopoElement(kBrepName, c, id); },
                   AFileDialogService::Save, L"tst", L"Tst.tst",
                   [] { return std::wstring(L"Test Files (*.tst)|*.tst||"); }},
        DialogCase{"ExportProcedural", Make([] { return std::make_shared<AProceduralElement>(); }, L"Valve"),
                   [](AViewContext* c, AObjectId id) { return ExportProceduralElement(c, id); },
                   AFileDialogService::Save, L"zsmm", L"Valve", ModelFilter},
        DialogCase{"ExportAssembly", Make([] { return std::make_shared<AAssemblyElement>(); }, L"Rack"),
                   [](AViewContext* c, AObjectId id) { return ExportAssemblyElement(c, id); },
                   AFileDialogService::Save, L"zsam", L"Rack",
                   [] { return AAssemblyElemSerializer().GetFileFilter(); }},
        DialogCase{"ImportMesh", nullptr,
                   [](AViewContext* c, AObjectId) { return ImportMeshFile(L"TestMesh", c); },
                   AFileDialogService::Open, L"Msh", L"Msh",
                   [] { return std::wstring(L"Mesh Files (*.Msh)|*.Msh||"); }},
        DialogCase{
            "ImportBrep", nullptr, [](AViewContext* c, AObjectId) { return ImportBrepFile(kBrepName, c); },
            AFileDialogService::Open, kBrepTitle, kBrepTitle, [] { return std::wstring(kBrepFilter); }},
        DialogCase{"ImportBrepWithoutBrepService", nullptr,
                   [](AViewContext* c, AObjectId) { return ImportBrepFile(L"NoBrep", c); },
                   AFileDialogService::Open, L"", L"", [] { return std::wstring(); }},
        DialogCase{"ImportProcedural", nullptr,
                   [](AViewContext* c, AObjectId)
                   {
                       AImportProceduralElemCommand command;
                       // The command takes its document from the view context, so this has to come
                       // before Execute.
                       command.SetViewContext(c);
                       return command.Execute();
                   },
                   AFileDialogService::Open, L"model", L"Smart Model", ModelFilter}),
    ZymTest::CaseName());

// Imported files: the element keeps the type and the whole path; element and instance take the
// file name, whichever separator the path uses.
struct ImportNameCase
{
    const char* name;
    std::wstring path;
};

class ImportNameTest : public ImportExportTest, public ::testing::WithParamInterface<ImportNameCase>
{
};

TEST_P(ImportNameTest, ElementAndInstanceAreNamedAfterTheFile)
{
    Filed<ABrepFileServiceManager, RecordingBrepService> brep(
        std::make_shared<RecordingBrepService>(kBrepName, kBrepTitle, kBrepFilter));
    dialog->answer = GetParam().path;
    ASSERT_TRUE(ImportBrepFile(kBrepName, Context()));
    // The import filed a mesh service under this name, which the holder above does not remove, as
    // it works on the B-rep registry.
    TSingleton<AMeshFileServiceManager>::Instance().RemoveObject(kBrepName);

    // In a new document the import adds the type element first, as 100002, and then the instance
    // that refers to it, as 100003.
    const auto element = Element<AGeometryImportElement>(AObjectId(100002));
    const auto instance = Element<AGeometryInstanceElement>(AObjectId(100003));
    ASSERT_TRUE(element && instance);
    EXPECT_EQ(L"bolt.stp", element->GetName());
    EXPECT_EQ(L"bolt.stp", instance->GetName());
    // Only the names are shortened. The path is kept exactly as the dialog gave it, with its
    // separators.
    EXPECT_EQ(GetParam().path, element->GetFileName());
    EXPECT_EQ(kBrepName, element->GetFileType());
    EXPECT_EQ(element->GetId(), instance->GetTypeElementId());
}

// In the mixed path the last separator is a backslash and an earlier one a slash, so looking for
// slashes alone would give "parts\bolt.stp" as the name.
INSTANTIATE_TEST_SUITE_P(Paths, ImportNameTest,
                         ::testing::Values(ImportNameCase{"Slashes", L"/data/bolt.stp"},
                                           ImportNameCase{"Backslashes", L"C:\\data\\bolt.stp"},
                                           ImportNameCase{"Mixed", L"C:\\data/parts\\bolt.stp"},
                                           ImportNameCase{"NoFolder", L"bolt.stp"}),
                         ZymTest::CaseName());

TEST_F(ImportExportTest, ImportBrepFileFilesItsMeshServiceOnce)
{
    Filed<ABrepFileServiceManager, RecordingBrepService> brep(
        std::make_shared<RecordingBrepService>(kBrepName, kBrepTitle, kBrepFilter));
    AMeshFileServiceManager& meshes = TSingleton<AMeshFileServiceManager>::Instance();
    // The size is taken before the first import, so the check below shows that two imports add one
    // service between them.
    const int before = meshes.size();
    dialog->answer = L"/data/a.Tst";
    ASSERT_TRUE(ImportBrepFile(kBrepName, Context()));
    const std::shared_ptr<AMeshFileService> first = meshes.GetObject(kBrepName);
    dialog->answer = L"/data/b.Tst";
    ASSERT_TRUE(ImportBrepFile(kBrepName, Context()));
    // The same object after the second import: the service already filed is reused, not replaced
    // by an equal one.
    EXPECT_EQ(first, meshes.GetObject(kBrepName));
    EXPECT_EQ(before + 1, meshes.size());
    ASSERT_TRUE(first);
    // The mesh service made for the import takes its title from the B-rep service of the same
    // name.
    EXPECT_EQ(kBrepTitle, first->GetTitle());
    // The imported box is shown through the B-rep service.
    const auto element = Element<AGeometryImportElement>(AObjectId(100004));
    ASSERT_TRUE(element);
    EXPECT_EQ(L"b.Tst", element->GetName());
    AModelContext context;
    // The file does not exist, so an entity can come only from the box the B-rep service returns
    // for any path.
    EXPECT_TRUE(element->GetEntity(context));
    // No holder guards this entry, so the test removes it, after the last use that may look the
    // service up.
    meshes.RemoveObject(kBrepName);
}

TEST_F(ImportExportTest, AMeshServiceWinsOverASceneServiceOfTheSameName)
{
    // Mesh and scene services live in separate registries, so both can carry the name "Both" at
    // the same time.
    Filed<ASceneFileServiceManager, GroupSceneService> scene(
        std::make_shared<GroupSceneService>(L"Both", L"Scn", L"Scenes (*.Scn)|*.Scn||"));
    dialog->answer = L"/data/room.Scn";
    ASSERT_TRUE(ImportMeshFile(L"Both", Context()));
    // With only the scene service filed, the import falls back to it and creates the scene node
    // kinds of element and instance.
    EXPECT_TRUE(Element<ASceneNodeImportElement>(AObjectId(100002)));
    EXPECT_TRUE(Element<ASceneNodeInstanceElement>(AObjectId(100003)));
    EXPECT_EQ(L"Scn", dialog->asked.back().defaultExtension);

    // From here the mesh service hides the scene service, which is still filed. The second import
    // therefore asks with "Msh" and creates geometry elements with the next two ids.
    Filed<AMeshFileServiceManager, BoxMeshService> mesh(
        std::make_shared<BoxMeshService>(L"Both", L"Msh", L"Meshes (*.Msh)|*.Msh||"));
    ASSERT_TRUE(ImportMeshFile(L"Both", Context()));
    EXPECT_TRUE(Element<AGeometryImportElement>(AObjectId(100004)));
    EXPECT_TRUE(Element<AGeometryInstanceElement>(AObjectId(100005)));
    EXPECT_EQ(L"Msh", dialog->asked.back().defaultExtension);
}

TEST_F(ImportExportTest, AnUnknownTypeAssertsWithoutDialog)
{
    dialog->answer = L"/data/a.x";
    ZymTest::LogCapture log;
    EXPECT_TRUE(
        ZymTest::FailedWith(!ImportMeshFile(L"Unknown", Context()), log, {"Can't find file service!"}));
    // The service is looked up before the dialog, so the user is not asked for a file that nothing
    // could read.
    EXPECT_TRUE(dialog->asked.empty());
    EXPECT_EQ(1, ElementCount());
}

TEST_F(ImportExportTest, AnImportIsOneUndoStepOfTheCallerAndSurvivesSaveAndLoad)
{
    Filed<AMeshFileServiceManager, BoxMeshService> mesh(
        std::make_shared<BoxMeshService>(L"TestMesh", L"Msh", L"Meshes (*.Msh)|*.Msh||"));
    dialog->answer = L"C:\\parts\\bolt.Msh";
    {
        // The import joins the step its caller has opened, so the caller decides when it is
        // committed and what else belongs to it.
        AUndoTransaction step(&document, L"Import");
        step.Start();
        ASSERT_TRUE(ImportMeshFile(L"TestMesh", Context()));
        step.Commit();
    }

    MemoryArchive archive;
    ASSERT_TRUE(document.Save(archive));
    // A separate document, so what is found below must have come from the saved text and not from
    // the objects still in memory.
    ADocument reopened;
    ASSERT_TRUE(reopened.Load(archive));
    const auto element =
        std::dynamic_pointer_cast<AGeometryImportElement>(reopened.FindElement(AObjectId(100002)));
    const auto instance =
        std::dynamic_pointer_cast<AGeometryInstanceElement>(reopened.FindElement(AObjectId(100003)));
    ASSERT_TRUE(element && instance);
    // The file type and the path must survive saving, because the entity is loaded again from them
    // through the service.
    EXPECT_EQ(L"TestMesh", element->GetFileType());
    EXPECT_EQ(L"C:\\parts\\bolt.Msh", element->GetFileName());
    EXPECT_EQ(L"bolt.Msh", element->GetName());
    EXPECT_EQ(L"bolt.Msh", instance->GetName());
    EXPECT_EQ(element->GetId(), instance->GetTypeElementId());
    AModelContext context;
    // Works only while the mesh service is still filed: the reopened element finds it by its file
    // type.
    EXPECT_TRUE(element->GetEntity(context));

    // A single undo must remove both element and instance, which shows that they share one step.
    document.GetUndoManager()->Undo();
    EXPECT_FALSE(document.FindElement(AObjectId(100002)));
    EXPECT_FALSE(document.FindElement(AObjectId(100003)));
}

TEST_F(ImportExportTest, PackedFilesRoundTripThroughExportAndImport)
{
    const AObjectId valve = AddNamed(std::make_shared<AProceduralElement>(), L"Valve");
    const std::wstring model = folder.WFile("valve.zsmm");
    // The same path answers both the export and the import that follows, so the import reads the
    // file just written.
    dialog->answer = model;
    ASSERT_TRUE(ExportProceduralElement(Context(), valve));
    // Reads the file directly first, so a bad export is told apart from a failing import.
    ASSERT_TRUE(AProceduralElemSerializer().Load(model));

    AImportProceduralElemCommand command;
    command.SetViewContext(Context());
    ASSERT_TRUE(command.Execute());
    // The exported element has id 100002, so the imported one is 100003 and its instance 100004.
    const auto imported = Element<AProceduralElement>(AObjectId(100003));
    const auto instance = Element<AGeometryInstanceElement>(AObjectId(100004));
    ASSERT_TRUE(imported && instance);
    // The type keeps the name stored in the file, while the instance is named after the file
    // itself.
    EXPECT_EQ(L"Valve", imported->GetName());
    EXPECT_EQ(L"valve.zsmm", instance->GetName());
    EXPECT_EQ(imported->GetId(), instance->GetTypeElementId());

    const AObjectId rack = AddNamed(std::make_shared<AAssemblyElement>(), L"Rack");
    const std::wstring assembly = folder.WFile("rack.zsam");
    dialog->answer = assembly;
    ASSERT_TRUE(ExportAssemblyElement(Context(), rack));
    std::shared_ptr<ADocument> read;
    AObjectId readId;
    ASSERT_TRUE(AAssemblyElemSerializer().Load(assembly, read, readId));
    // The file stores the assembly under the id it has in the source document, and loading reports
    // that id back.
    EXPECT_EQ(rack, readId);
}

TEST_F(ImportExportTest, ExportsOfTheWrongClassFailBeforeTheDialog)
{
    const AObjectId shapes = AddShapeElement(1);
    const AObjectId valve = AddNamed(std::make_shared<AProceduralElement>(), L"Valve");
    // Any dialog shown would be accepted with this path and could leave a file behind, which the
    // last check would find.
    dialog->answer = folder.WFile("x");
    // Unlike the topo export, these two check the element first, so a wrong class or an unknown id
    // fails without a dialog.
    EXPECT_FALSE(ExportProceduralElement(Context(), shapes));
    EXPECT_FALSE(ExportAssemblyElement(Context(), valve));
    EXPECT_FALSE(ExportProceduralElement(Context(), AObjectId(999999)));
    EXPECT_TRUE(dialog->asked.empty());
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(ImportExportTest, AFileThatIsNoPackedModelImportsNothing)
{
    const std::string path = folder.File("broken.zsmm");
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    fputs("not a model", file);
    // Closing writes the buffered text to disk; the command would otherwise find an empty file.
    fclose(file);
    dialog->answer = folder.WFile("broken.zsmm");
    AImportProceduralElemCommand command;
    command.SetViewContext(Context());
    // A cancelled dialog would give true, so false here means that the file was chosen and then
    // failed to load.
    EXPECT_FALSE(command.Execute());
    // Still 1, the value of a new document: a failed load must leave neither an element nor an
    // instance.
    EXPECT_EQ(1, ElementCount());
}

} // namespace
