// Scene-node, import and assembly elements: the cached node, files read through the named services,
// the assembly's group of instance nodes, its renumbering, regeneration hints and XML form.
#include "DataCoreTestUtil.h"
#include "PlacementTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/AGeometryImportElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/ASceneNodeImportElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AMeshFileServiceManager.h>
#include <ZymVizData/ASceneFileServiceManager.h>

using namespace ZymTest;

namespace
{

// A mesh service that answers every path with a group entity of two parts and keeps the paths asked.
class PartsMeshService : public AMeshFileService
{
public:
    PartsMeshService() { SetName(L"TestMesh"); }
    // Paths are kept in call order, so a test sees both the form in which a path arrived and how
    // often a file was opened.
    std::vector<std::wstring> opened;

protected:
    std::shared_ptr<AEntity> OnLoadFile(const std::wstring& fileName) override
    {
        opened.push_back(fileName);
        auto entity = std::make_shared<AGroupEntity>();
        // The two parts are empty, yet each becomes a child of the built node; this is where the
        // child count of 2 in the tests comes from.
        entity->AddEntity(std::make_shared<AGroupEntity>());
        entity->AddEntity(std::make_shared<AGroupEntity>());
        return entity;
    }
};

// A scene service that answers every path with an empty group node and keeps the paths asked.
class GroupSceneService : public ASceneFileService
{
public:
    GroupSceneService() { SetName(L"TestScene"); }
    std::vector<std::wstring> opened;

protected:
    std::shared_ptr<ASceneNode> OnLoadFile(const std::wstring& fileName) override
    {
        opened.push_back(fileName);
        // The node has no children, so a scene import can be checked only for being placed, not
        // for its contents.
        return std::make_shared<AGroupSceneNode>();
    }
};

// Files a fresh service of each kind for the life of a test.
struct FiledServices
{
    FiledServices() : mesh(std::make_shared<PartsMeshService>()), scene(std::make_shared<GroupSceneService>())
    {
        // An import finds its service by name in these process-wide managers, so the services have
        // to be filed before an import is regenerated.
        TSingleton<AMeshFileServiceManager>::Instance().AddObject(mesh);
        TSingleton<ASceneFileServiceManager>::Instance().AddObject(scene);
    }
    ~FiledServices()
    {
        // The managers outlive the test. Without this step a later test would still find these
        // services under their names.
        TSingleton<AMeshFileServiceManager>::Instance().RemoveObject(mesh->GetName());
        TSingleton<ASceneFileServiceManager>::Instance().RemoveObject(scene->GetName());
    }
    std::shared_ptr<PartsMeshService> mesh;
    std::shared_ptr<GroupSceneService> scene;
};

TEST(SceneNodeElement, BuildsOnFirstUseStampsItAndRebuildsOnTheGeometryHint)
{
    BoxType type;
    // The element is in no document, so it gets an id by hand to make the stamp on its node
    // visible.
    type.SetId(100007);
    AModelContext context;
    const std::shared_ptr<ASceneNode> first = type.GetSceneNode(context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 100007);
    // The second call returns the kept node, and the build count stays at 1.
    EXPECT_EQ(type.GetSceneNode(context), first);
    EXPECT_EQ(type.builds, 1);

    // These are the lowest five hint bits without Geometry (2). None of them may cost a rebuild.
    for (unsigned int hints : {1u, 4u, 8u, 16u})
        type.Regenerate(hints);
    EXPECT_EQ(type.builds, 1);

    type.Regenerate(ARegenHint::Geometry);
    const std::shared_ptr<ASceneNode> second = type.GetSceneNode(context);
    EXPECT_NE(second, first);
    // The node rebuilt after the hint has id -1, although the element is still 100007. Only the
    // node of the first use carries the stamp, so the node's id is no way back to this element
    // after a regeneration.
    EXPECT_EQ(second->GetId(), -1);
    EXPECT_EQ(type.builds, 2);
}

struct ImportCase
{
    const char* name;
    bool scene; // a scene import, else a geometry import
    const wchar_t* fileType;
    const wchar_t* fileName;
    // The paths as the service receives them, with forward slashes; empty when no service has the
    // name.
    std::vector<std::wstring> opened;
    // 0 means that nothing hangs under the instance's group. Any other value means one built node
    // there, whose own children are counted when the value is above 1.
    int children; // of the instance's group node
    std::vector<std::string> logged;
};

class ImportElement : public ::testing::TestWithParam<ImportCase>
{
};

// The import element and one instance of it, filed in a document and regenerated as after loading.
TEST_P(ImportElement, OpensTheFileThroughTheNamedService)
{
    const ImportCase& c = GetParam();
    // Declared before the document, so the services are filed before an import needs them and
    // removed only after the document is gone.
    FiledServices services;
    ADocument document;
    // The setter is given a pointer to the document, so it is declared after it and destroyed
    // first.
    AUndoSetter quiet(&document);
    std::shared_ptr<AInstanceElement> instance;
    if (c.scene)
    {
        auto import = std::make_shared<ASceneNodeImportElement>();
        import->SetFileType(c.fileType);
        import->SetFileName(c.fileName);
        // The import must be filed before its id is read, since the document assigns the id that
        // the instance refers to.
        document.AddElement(import, false);
        auto sceneInstance = std::make_shared<ASceneNodeInstanceElement>();
        sceneInstance->SetTypeElementId(import->GetId());
        instance = sceneInstance;
        // The element returns the name as it was written, backslashes included; the slashes change
        // only in the path handed to the service.
        EXPECT_EQ(import->GetFileName(), c.fileName);
    }
    else
    {
        auto import = std::make_shared<AGeometryImportElement>();
        import->SetFileType(c.fileType);
        import->SetFileName(c.fileName);
        document.AddElement(import, false);
        auto geometryInstance = std::make_shared<AGeometryInstanceElement>();
        geometryInstance->SetTypeElementId(import->GetId());
        instance = geometryInstance;
        EXPECT_EQ(import->GetFileName(), c.fileName);
    }
    document.AddElement(instance, false);

    // Capture starts after the set-up, so the expected messages belong to the regeneration alone.
    LogCapture log;
    // 30 is 2 + 4 + 8 + 16 and so includes Geometry. Only the instance is regenerated; it draws
    // the node, and with it the file, from its import.
    instance->Regenerate(30);
    EXPECT_TRUE(LoggedExactly(log, c.logged, LOG_CRITICAL));
    EXPECT_EQ(c.scene ? services.scene->opened : services.mesh->opened, c.opened);
    AModelContext context;
    const std::shared_ptr<AGroupSceneNode>& node = instance->GetSceneNode(context);
    // The instance has a group node even when its import failed; the group is then just empty.
    ASSERT_EQ(node->GetChildCount(), c.children == 0 ? 0 : 1);
    // The scene case has the value 1 and a built node without children, so it stops at the check
    // above.
    if (c.children > 1)
    {
        const auto built = std::dynamic_pointer_cast<AGroupSceneNode>(node->GetChildNodes().front());
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetChildCount(), c.children);
    }
}

// A stored "C:\parts\pump.stl" is opened as "C:/parts/pump.stl". With an unknown service each
// stage reports the null it got: service, entity and node for a mesh, but only service and node
// for a scene, which has no entity stage.
const ImportCase kImportCases[] = {
    {"Mesh", false, L"TestMesh", L"parts/pump.stl", {L"parts/pump.stl"}, 2, {}},
    {"MeshStoredWithBackslashes", false, L"TestMesh", L"C:\\parts\\pump.stl", {L"C:/parts/pump.stl"}, 2, {}},
    {"MeshOfUnknownService",
     false,
     L"Mesh3000",
     L"pump.stl",
     {},
     0,
     {"MeshFileService is NULL", "Entity is NULL!", "Scene Node is NULL!"}},
    {"Scene", true, L"TestScene", L"rooms\\hall.3ds", {L"rooms/hall.3ds"}, 1, {}},
    {"SceneOfUnknownService",
     true,
     L"Scene3000",
     L"hall.3ds",
     {},
     0,
     {"SceneFileService is NULL", "SceneNode is NULL!"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ImportElement, ::testing::ValuesIn(kImportCases), CaseName());

// Documents that hold imports read them back: both classes are made by name.
TEST(ImportElement, IsMadeByItsClassName)
{
    for (const wchar_t* name : {L"AGeometryImportElement", L"ASceneNodeImportElement"})
    {
        const auto object = TSingleton<AClassFactory>::Instance().CreateObject(name);
        ASSERT_NE(object, nullptr) << name;
        // Comparing the class name as well catches a class filed under another's name, which the
        // null check would miss.
        EXPECT_EQ(object->GetRuntimeClassId().GetName(), name);
    }
}

TEST(ImportElement, XmlKeepsTheServiceAndTheNameAsWritten)
{
    ASceneNodeImportElement scene;
    scene.SetFileType(L"3ds");
    scene.SetFileName(L"rooms\\hall.3ds");
    ASceneNodeImportElement sceneRead;
    ASSERT_TRUE(ReadObjectText(ObjectText(scene), sceneRead));
    EXPECT_EQ(sceneRead.GetFileType(), L"3ds");
    // The backslash survives the round trip, so the path is not converted on writing or reading.
    EXPECT_EQ(sceneRead.GetFileName(), L"rooms\\hall.3ds");

    AGeometryImportElement mesh;
    mesh.SetFileType(L"Stl");
    mesh.SetFileName(L"pump.stl");
    const std::string text = ObjectText(mesh);
    AGeometryImportElement meshRead;
    ASSERT_TRUE(ReadObjectText(text, meshRead));
    EXPECT_EQ(meshRead.GetFileType(), L"Stl");
    EXPECT_EQ(meshRead.GetFileName(), L"pump.stl");
    // Both texts form one golden file, scene import first, so their order here is part of the
    // expected result.
    ExpectMatchesGolden(ObjectText(scene) + "\n" + text, "ImportElements.xml");
}

// A box type, an assembly and two assembly-less instances of the box filed after it; the assembly
// lists the instances in the order given.
struct Assembled
{
    Assembled()
        : quiet(&document), box(std::make_shared<BoxType>()), assembly(std::make_shared<AAssemblyElement>())
    {
        // The filing order sets the ids: box, assembly, "Left", "Right", each higher than the one
        // before. Tests rely on instances[0] having a lower id than instances[1].
        document.AddElement(box, false);
        document.AddElement(assembly, false);
        for (const wchar_t* name : {L"Left", L"Right"})
        {
            auto instance = std::make_shared<ASceneNodeInstanceElement>();
            instance->SetName(name);
            instance->SetTypeElementId(box->GetId());
            document.AddElement(instance, false);
            // Gives each instance its node before the assembly asks for it.
            instance->Regenerate(ARegenHint::Geometry);
            instances.push_back(instance);
        }
    }
    // Members are initialised in this order. The document must come before the setter that points
    // to it, and it outlives the setter on destruction.
    ADocument document;
    AUndoSetter quiet;
    std::shared_ptr<BoxType> box;
    std::shared_ptr<AAssemblyElement> assembly;
    std::vector<std::shared_ptr<ASceneNodeInstanceElement>> instances;
};

TEST(AssemblyElement, GroupsTheInstanceNodesInAscendingIdOrder)
{
    Assembled a;
    // The higher id goes in first and an id without an element sits between the two, so neither
    // the order of adding nor a gap may affect the group.
    a.assembly->AddInstance(a.instances[1]->GetId());
    a.assembly->AddInstance(999999);
    a.assembly->AddInstance(a.instances[0]->GetId());
    AModelContext context;
    LogCapture log;
    const auto group = std::dynamic_pointer_cast<AGroupSceneNode>(a.assembly->GetSceneNode(context));
    // The id 999999 costs one message and is skipped; the group is still built from the other two.
    EXPECT_TRUE(LoggedExactly(log, {"pInstanceElem is NULL!"}));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetId(), a.assembly->GetId());
    std::vector<int> ids;
    for (const auto& child : group->GetChildNodes())
        ids.push_back(child->GetId());
    EXPECT_EQ(ids, (std::vector<int>{int(a.instances[0]->GetId()), int(a.instances[1]->GetId())}));
    // The child is the instance's own node and not a copy of it.
    EXPECT_EQ(group->GetChildNodes().front(), a.instances[0]->GetSceneNode(context));

    Assembled empty;
    // Without ids there is no group at all, not an empty one, so callers have to expect null.
    EXPECT_EQ(empty.assembly->GetSceneNode(context), nullptr);
}

// An assembly placed inside itself would make the scene a cycle: its instance refuses the node.
TEST(AssemblyElement, InstanceOfItselfIsRefused)
{
    Assembled a;
    auto self = std::make_shared<AAssemblyInstanceElement>();
    self->SetTypeElementId(a.assembly->GetId());
    a.document.AddElement(self, false);
    a.assembly->AddInstance(a.instances[0]->GetId());
    // The assembly's group would now hold this instance's node, which in turn would hold the
    // assembly's group.
    a.assembly->AddInstance(self->GetId());
    LogCapture log;
    self->Regenerate(ARegenHint::Geometry);
    EXPECT_TRUE(LoggedExactly(log, {"Scene node would contain itself!"}));
    AModelContext context;
    // Only the looping link is dropped: the instance keeps its group node, without children.
    EXPECT_EQ(self->GetSceneNode(context)->GetChildCount(), 0);
}

TEST(AssemblyElement, ParametersOfItsOwnNeedGeometryAndStyle)
{
    AAssemblyElement assembly;
    assembly.GetParameters()->AddParameter(
        std::make_shared<AParameterItem>(L"Gap", std::make_shared<ConnectValue>(), AdParamDef()));
    const auto item = [](const wchar_t* id)
    { return std::make_shared<AParameterItem>(id, std::make_shared<ConnectValue>(), AdParamDef()); };
    // The item passed is a new object, so an own parameter is recognised by its id. 6 is 2 + 4,
    // the geometry and style hints; ids that were not added to the assembly give 0.
    EXPECT_EQ(assembly.GetRegenHint(item(L"Gap")), 6u);
    EXPECT_EQ(assembly.GetRegenHint(item(L"Name")), 0u);
    EXPECT_EQ(assembly.GetRegenHint(item(L"Other")), 0u);
}

TEST(AssemblyElement, RemapFollowsTheMapAndDropsWhatItLacks)
{
    AAssemblyElement assembly;
    for (long id : {100003, 100004, 100005})
        assembly.AddInstance(id);
    // 100003 and 100005 become 200001 and 200002. 100004 has no entry and is dropped without an
    // exception, and the entry for 100009 adds nothing, as the assembly never held that id.
    EXPECT_NO_THROW(assembly.RemapElementId({{100003, 200001}, {100005, 200002}, {100009, 200003}}));
    EXPECT_EQ(assembly.GetInstanceIds(), (std::set<AObjectId>{200001, 200002}));
}

TEST(AssemblyElement, XmlKeepsTheIdsAndTheScript)
{
    AAssemblyElement assembly;
    assembly.SetName(L"Skid");
    // The ids are added in descending order but kept in a sorted set, so the order of adding does
    // not show when they are read.
    assembly.AddInstance(100004);
    assembly.AddInstance(100003);
    assembly.GetGeometryScript()->m_Language = L"Lua";
    assembly.GetGeometryScript()->m_Content = L"arrange()";
    const std::string text = ObjectText(assembly);
    AAssemblyElement read;
    ASSERT_TRUE(ReadObjectText(text, read));
    EXPECT_EQ(read.GetInstanceIds(), assembly.GetInstanceIds());
    EXPECT_EQ(read.GetGeometryScript()->m_Language, L"Lua");
    EXPECT_EQ(read.GetGeometryScript()->m_Content, L"arrange()");
    // Writing the read object again must give the same text, which also covers values that the
    // checks above do not ask for.
    EXPECT_EQ(ObjectText(read), text);

    AAssemblyInstanceElement instance;
    instance.SetTypeElementId(100002);
    ExpectMatchesGolden(text + "\n" + ObjectText(instance), "AssemblyElements.xml");
}

struct AssemblyScriptCase
{
    const char* name;
    bool withIds;
    const wchar_t* language;
    const wchar_t* script;
    // Counts runs that started, so a script that fails midway still counts as 1.
    int runs;
    double movedTo; // the x of every instance afterwards
    // False only for the case without ids; a failed script does not prevent the group.
    bool grouped;
    std::vector<std::string> logged; // the last one, when there is one, a failure (level 2 or 3)
};

class AssemblyScript : public ::testing::TestWithParam<AssemblyScriptCase>
{
};

TEST_P(AssemblyScript, RunsOnTheInstancesAndGroupsThemWhateverItsResult)
{
    const AssemblyScriptCase& c = GetParam();
    // Files the test script service before the assembly looks for it.
    ScopedTestScripts scripts;
    Assembled a;
    if (c.withIds)
        for (const auto& instance : a.instances)
            a.assembly->AddInstance(instance->GetId());
    a.assembly->GetGeometryScript()->m_Language = c.language;
    a.assembly->GetGeometryScript()->m_Content = c.script;
    AModelContext context;
    LogCapture log;
    // Asking for the node does all the work: the script runs on the instances first, then their
    // nodes are grouped.
    const auto group = std::dynamic_pointer_cast<AGroupSceneNode>(a.assembly->GetSceneNode(context));
    EXPECT_TRUE(LoggedExactly(log, c.logged));
    if (!c.logged.empty())
    {
        // Only the last message has its level checked; those before it may be of any level.
        EXPECT_GE(log.Levels().back(), LOG_ERROR);
    }
    EXPECT_EQ(scripts.Runs(), c.runs);
    // The instances are checked even when the assembly does not list them; in that case they must
    // stay at x = 0.
    for (const auto& instance : a.instances)
        EXPECT_EQ(instance->GetTranslation(), AMath::Vector3(c.movedTo, 0, 0));
    EXPECT_EQ(group != nullptr, c.grouped);
    if (group)
    {
        EXPECT_EQ(group->GetChildCount(), 2);
    }
}

// In "move 5; fail" and "move 5; explode" the move comes before the failure and is not undone, so
// x stays 5. An empty script is not run and logs nothing. For an unknown language the lookup fails
// first, which leaves 0 runs and x = 0.
const AssemblyScriptCase kAssemblyScripts[] = {
    {"Moves", true, kTestLanguage, L"move 5", 1, 5, true, {}},
    {"ReportsFailure",
     true,
     kTestLanguage,
     L"move 5; fail",
     1,
     5,
     true,
     {"the script declared its run failed"}},
    {"FailsToRun", true, kTestLanguage, L"move 5; explode", 1, 5, true, {"Faild to run assembly script!"}},
    {"EmptyScript", true, kTestLanguage, L"", 0, 0, true, {}},
    {"NoIds", false, kTestLanguage, L"move 5", 0, 0, false, {}},
    {"UnknownLanguage",
     true,
     L"Klingon",
     L"move 5",
     0,
     0,
     true,
     {"Can't find script service!", "Script Engine is NULL", "Faild to run assembly script!"}},
};

INSTANTIATE_TEST_SUITE_P(Table, AssemblyScript, ::testing::ValuesIn(kAssemblyScripts), CaseName());

TEST(AssemblyScriptContext, FindsTheFirstInstanceOfANameAndElementsOfItsDocument)
{
    Assembled a;
    // Both instances now have the same name, so the search below has to choose between them.
    a.instances[1]->SetName(L"Left");
    AAssemblyScriptContext context;
    EXPECT_EQ(context.GetType(), AScriptContext::ASSEMBLY_CONTEXT);
    // Without a document the lookup answers null and does not fail.
    EXPECT_EQ(context.FindElement(a.box->GetId()), nullptr);
    context.SetDocument(&a.document);
    context.AddInstance(a.instances[0]);
    context.AddInstance(a.instances[1]);
    // The instance added first wins, and the next check shows that the case of letters counts.
    EXPECT_EQ(context.FindInstance(L"Left"), a.instances[0]);
    EXPECT_EQ(context.FindInstance(L"left"), nullptr);
    EXPECT_EQ(context.FindElement(a.box->GetId()), a.box);
    EXPECT_EQ(context.FindElement(999999), nullptr);

    const AAssemblyScriptContext copy(context);
    // A copy carries both the instance list and the document pointer. It does not own the
    // document, which has to outlive it.
    EXPECT_EQ(std::distance(copy.begin(), copy.end()), 2);
    EXPECT_EQ(copy.FindElement(a.box->GetId()), a.box);
}

// A document with a geometry import and its instance, an import of an unknown service, and an
// assembly of two instances of a procedural box with a script, placed once; saved as a component
// file and reopened.
TEST(AssemblyDocument, ImportsAndAssembliesSurviveSaveAndReopen)
{
    ScopedTestScripts scripts;
    FiledServices services;
    ADocument saved;
    // A new document already holds a view, which takes 100001, so the elements added below start
    // at 100002. The lookups after loading depend on this order; an element inserted in between
    // shifts the later ids.
    saved.New();
    {
        AUndoSetter quiet(&saved);
        auto import = std::make_shared<AGeometryImportElement>();
        import->SetName(L"Pump");
        import->SetFileType(L"TestMesh");
        import->SetFileName(L"parts\\pump.stl");
        saved.AddElement(import, true);
        auto placed = std::make_shared<AGeometryInstanceElement>();
        placed->SetTypeElementId(import->GetId());
        saved.AddElement(placed, true);
        // This import gets no instance. It tests that an element whose service is unknown is still
        // kept in the file.
        auto lost = std::make_shared<AGeometryImportElement>();
        lost->SetFileType(L"Mesh3000");
        lost->SetFileName(L"gone.stl");
        saved.AddElement(lost, true);

        auto box = std::make_shared<AProceduralElement>();
        box->GetGeometryScript()->m_Language = kTestLanguage;
        box->GetGeometryScript()->m_Content = L"box 0";
        saved.AddElement(box, true);
        auto assembly = std::make_shared<AAssemblyElement>();
        for (int i = 0; i < 2; ++i)
        {
            auto part = std::make_shared<AGeometryInstanceElement>();
            part->SetTypeElementId(box->GetId());
            // Each part is filed before the assembly lists it, because it has no usable id until
            // then.
            saved.AddElement(part, true);
            assembly->AddInstance(part->GetId());
        }
        assembly->GetGeometryScript()->m_Language = kTestLanguage;
        assembly->GetGeometryScript()->m_Content = L"move 1";
        saved.AddElement(assembly, true);
        auto skid = std::make_shared<AAssemblyInstanceElement>();
        skid->SetTypeElementId(assembly->GetId());
        saved.AddElement(skid, true);
    }
    ExpectMatchesGolden(SavedText(saved), "AssemblyDocument.xml");

    TempFolder folder;
    AArchiveZip out;
    out.SetFile(folder.WFile("skid.zcmp"));
    ASSERT_TRUE(saved.Save(out));
    ADocument loaded;
    // Capture starts after saving, so only messages from the reload count.
    LogCapture log;
    AArchiveZip in;
    in.SetFile(folder.WFile("skid.zcmp"));
    ASSERT_TRUE(loaded.Load(in));
    // The lost import logs only the missing service. The unknown service case above, which has an
    // instance, logs two more messages.
    EXPECT_TRUE(LoggedExactly(log, {"MeshFileService is NULL"}, LOG_CRITICAL));

    // Ids as in the saved document: view 100001, import 100002 placed by 100003, the lost import
    // 100004, the box 100005 with its parts 100006 and 100007, the assembly 100008 placed by 100009.
    const auto import = std::dynamic_pointer_cast<AGeometryImportElement>(loaded.FindElement(100002));
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->GetFileName(), L"parts\\pump.stl");
    // The service was filed before the first document was filled, so the single entry means one
    // opening over both documents.
    EXPECT_EQ(services.mesh->opened, (std::vector<std::wstring>{L"parts/pump.stl"}));
    AModelContext context;
    const auto placed = std::dynamic_pointer_cast<AGeometryInstanceElement>(loaded.FindElement(100003));
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->GetSceneNode(context)->GetChildCount(), 1);
    // The instance's group holds one built node, and that node holds the two parts from the mesh
    // service.
    EXPECT_EQ(std::dynamic_pointer_cast<AGroupSceneNode>(placed->GetBuiltNode())->GetChildCount(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<AGeometryImportElement>(loaded.FindElement(100004)), nullptr);

    const auto assembly = std::dynamic_pointer_cast<AAssemblyElement>(loaded.FindElement(100008));
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->GetInstanceIds(), (std::set<AObjectId>{100006, 100007}));
    EXPECT_EQ(assembly->GetGeometryScript()->m_Content, L"move 1");
    const auto skid = std::dynamic_pointer_cast<AAssemblyInstanceElement>(loaded.FindElement(100009));
    ASSERT_NE(skid, nullptr);
    // The nodes are nested: the placed assembly's group, then the assembly's group, then one group
    // per part, then the box built by its script.
    ASSERT_EQ(skid->GetSceneNode(context)->GetChildCount(), 1);
    const auto group =
        std::dynamic_pointer_cast<AGroupSceneNode>(skid->GetSceneNode(context)->GetChildNodes().front());
    ASSERT_NE(group, nullptr);
    std::vector<int> ids;
    for (const auto& child : group->GetChildNodes())
    {
        // The part nodes carry the ids of their instances after loading, in ascending order as the
        // assembly groups them.
        ids.push_back(child->GetId());
        EXPECT_EQ(std::dynamic_pointer_cast<AGroupSceneNode>(child)->GetChildCount(), 1);
    }
    EXPECT_EQ(ids, (std::vector<int>{100006, 100007}));
    // The script ran once while the document was rebuilt.
    for (long id : {100006, 100007})
        EXPECT_EQ(std::dynamic_pointer_cast<AInstanceElement>(loaded.FindElement(id))->GetTranslation(),
                  AMath::Vector3(1, 0, 0));
}

} // namespace
