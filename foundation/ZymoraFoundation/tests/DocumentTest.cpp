// The host program's road through documents: create, load packed models, place, listen, regenerate,
// list, save and open again; and saves that fail without harming the earlier file.
#include "TestScriptService.h"

#include <ZymoraFoundation/Application.h>
#include <ZymoraFoundation/Document.h>
#include <ZymoraFoundation/ElementTable.h>
#include <ZymoraFoundation/EventListener.h>
#include <ZymoraFoundation/InstanceElement.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

using namespace Zymora::API;
using ZymTest::LogCapture;
using ZymTest::TempFolder;

namespace
{

// Records what it hears, as a host would.
class Recorder : public EventListener
{
public:
    // The base receives the document, and this ties the Recorder to it: the host test changes a
    // second document and expects none of those events in the lists below.
    explicit Recorder(const Document& document) : EventListener(document) {}
    void OnElementAdded(Element& element) override { added.push_back(element.GetId()); }
    void OnElementRemoved(Element& element) override { removed.push_back(element.GetId()); }
    void OnElementUpdated(Element& element) override { updated.push_back(element.GetId()); }
    // The ids are copied into a vector, so the record does not depend on how long the caller's
    // array lives. A null array is recorded as an empty vector rather than used as a range.
    void OnElementsSelected(long* ids, int count) override
    {
        selections.push_back(ids ? std::vector<long>(ids, ids + count) : std::vector<long>());
        // An empty vector alone cannot tell a null array with count 0 from a non-null array with
        // count 0, so the exact form is kept beside it. Entry i belongs to selections[i].
        nullWithZero.push_back(ids == nullptr && count == 0);
    }
    // Ids are kept in order of arrival and duplicates stay, so comparing a whole vector checks the
    // order of the events and that none came twice.
    std::vector<int> added, removed, updated;
    std::vector<std::vector<long>> selections;
    std::vector<bool> nullWithZero;
};

// A packed model file of one box of the test script language.
std::string WritePackedModel(const TempFolder& folder, const std::string& name)
{
    auto model = std::make_shared<ZymCore::AProceduralElement>();
    model->GetGeometryScript()->m_Language = ZymTest::kTestLanguage;
    model->GetGeometryScript()->m_Content = L"box 0";
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. After a
    // failed save the path is still returned, and the caller then fails when it loads the file.
    EXPECT_TRUE(ZymCore::AProceduralElemSerializer().Save(folder.WFile(name), model));
    return folder.File(name);
}

// A packed model of one box with connect points named `points` and, when given, the place method.
std::string WriteConnectModel(const TempFolder& folder, const std::string& name,
                              const std::vector<std::wstring>& points, const wchar_t* placeMethod)
{
    // A connect point holds a Vector3 like a plain vector parameter; the trait is what makes it a
    // different value type.
    typedef ZymCore::AGenericValueT<AMath::Vector3, ZymCore::AdConnectPointTrait> ConnectValue;
    typedef ZymCore::AGenericValueT<std::wstring, ZymCore::AdStringTrait> StringValue;
    auto model = std::make_shared<ZymCore::AProceduralElement>();
    // Point i lies at (i, 0, 0), so {L"In", L"Out"} puts In at (0, 0, 0) and Out at (1, 0, 0), and
    // no two points of a model coincide.
    for (size_t i = 0; i < points.size(); ++i)
        model->GetParameters()->AddParameter(std::make_shared<ZymCore::AParameterItem>(
            points[i], std::make_shared<ConnectValue>(AMath::Vector3(double(i), 0, 0)),
            ZymCore::AdParamDef()));
    // With null the parameter is left out altogether instead of being added empty. The two devices
    // are written that way, and so is the connector model that must be refused for lacking it.
    if (placeMethod)
        model->GetParameters()->AddParameter(std::make_shared<ZymCore::AParameterItem>(
            L"PlaceMethod", std::make_shared<StringValue>(placeMethod), ZymCore::AdParamDef()));
    model->GetGeometryScript()->m_Language = ZymTest::kTestLanguage;
    model->GetGeometryScript()->m_Content = L"box 0";
    EXPECT_TRUE(ZymCore::AProceduralElemSerializer().Save(folder.WFile(name), model));
    return folder.File(name);
}

std::vector<long> Ids(const ElementTable& table)
{
    // The buffer is sized from GetCount and its size is passed as the capacity, so the whole table
    // is read. An empty table passes capacity 0 and gives an empty vector.
    std::vector<long> ids(table.GetCount());
    table.GetElementIds(ids.data(), static_cast<int>(ids.size()));
    return ids;
}

std::string Bytes(const std::string& path)
{
    // Binary mode keeps the content untranslated, which a byte for byte comparison needs. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(DocumentTest, HostRoadFromCreateToSaveAndOpen)
{
    // Declared before the application and the documents, so it is destroyed after them and the
    // test language outlives each document whose models use it.
    ZymTest::ScopedTestScripts scripts;
    const TempFolder folder;
    const std::string model = WritePackedModel(folder, "door.zsmm");

    // The host's set-up loads the script engine and no renderer.
    Application application;
    EXPECT_TRUE(application.Initialize(true));
    EXPECT_EQ(ZymCore::ADllManager::Instance().FindDll(L"ZymVizCoreGL"), nullptr);
    ASSERT_NE(ZymCore::AScriptServiceManager::Instance().GetObject(L"Lua"), nullptr);

    Document document;
    // Create has to come first: it gives the wrapper the object that NewDocument works on. Without
    // it NewDocument returns false, as EmptyWrappersReportAndGiveNeutralResults shows.
    document.Create();
    ASSERT_TRUE(document.NewDocument());
    Document other;
    other.Create();
    other.NewDocument();
    // Listening starts before the first load, so the record begins with the type element. Being
    // declared after both documents, the recorder is also destroyed before them.
    Recorder heard(document);

    // Loading through the cache reads the file once; without it a second type element comes in.
    const int type = document.LoadComponent(model.c_str(), true);
    ASSERT_GE(type, 1);
    EXPECT_EQ(document.LoadComponent(model.c_str(), true), type);
    // The table is looked up once and read again later: its count goes from 1 to 2 without a new
    // look-up, so the wrapper shows the live table and not a snapshot.
    ElementTable types = document.FindElementTable(ElementTable::TypeElementTableId);
    EXPECT_EQ(types.GetCount(), 1);
    const int second = document.LoadComponent(model.c_str(), false);
    EXPECT_GT(second, type);
    EXPECT_EQ(types.GetCount(), 2);
    // Two type elements now come from the same path, and the cached load gives the later one: the
    // load without the cache has also replaced what the cache answers with.
    EXPECT_EQ(document.LoadComponent(model.c_str(), true), second);
    EXPECT_EQ(heard.added, (std::vector<int>{type, second}));
    // The extension is matched case-sensitively; other formats are not components.
    for (const char* name : {"DOOR.ZSMM", "door.step", ""})
        EXPECT_EQ(document.LoadComponent(folder.File(name).c_str(), false), 0) << name;
    EXPECT_EQ(document.LoadComponent(nullptr, false), 0);

    // An instance is placed first and filed by AddElement.
    InstanceElement placed = document.CreateInstance(type);
    ASSERT_FALSE(placed.IsNull());
    EXPECT_EQ(placed.GetTypeElementId(), type);
    placed.SetPosition(Vector3(5, 0, 0));
    ElementTable instances = document.FindElementTable(ElementTable::InstanceElementTableId);
    // CreateInstance gives a working instance that can already be positioned, yet the table stays
    // empty until AddElement.
    EXPECT_EQ(instances.GetCount(), 0);
    const int first = document.AddElement(placed.AsElement());
    ASSERT_GE(first, 1);
    const int next = document.AddElement(document.CreateInstance(type).AsElement());
    // An instance can be made only from a type element. The id `first` exists but belongs to an
    // instance, and 12345 belongs to nothing; both give a null wrapper.
    EXPECT_TRUE(document.CreateInstance(first).IsNull());
    EXPECT_TRUE(document.CreateInstance(12345).IsNull());
    // An element that is already in the document is refused with -1. The list of added ids checked
    // below has no second entry for it.
    EXPECT_EQ(document.AddElement(placed.AsElement()), -1);

    // Only the listened document is heard; the selection comes sorted, and empty as null and 0.
    other.AddElement(other.CreateInstance(other.LoadComponent(model.c_str(), false)).AsElement());
    EXPECT_EQ(heard.added, (std::vector<int>{type, second, first, next}));
    const std::set<ZymCore::AObjectId> selected{ZymCore::AObjectId(next), ZymCore::AObjectId(first)};
    // The events are raised on the core objects behind the wrappers. Three are raised and two
    // recorded: the one for `other` leaves no trace, and the empty set gives the {} entry.
    ZymCore::ASelectElementEvent(document.GetImpl().get(), selected).Raise();
    ZymCore::ASelectElementEvent(other.GetImpl().get(), selected).Raise();
    ZymCore::ASelectElementEvent(document.GetImpl().get(), {}).Raise();
    EXPECT_EQ(heard.selections, (std::vector<std::vector<long>>{{first, next}, {}}));
    EXPECT_EQ(heard.nullWithZero, (std::vector<bool>{false, true}));

    // Regeneration announces the update once for hints other than 0.
    document.Regenerate(document.FindElement(first), 0);
    EXPECT_TRUE(heard.updated.empty());
    document.Regenerate(document.FindElement(first), 8);
    EXPECT_EQ(heard.updated, std::vector<int>{first});
    EXPECT_EQ(Ids(instances), (std::vector<long>{first, next}));
    // The table holds two ids but the capacity is 1, so only slot 0 may change. The marker -7 is
    // none of the ids, so slot 1 would reveal a write past the capacity.
    long smallest[2] = {-7, -7};
    instances.GetElementIds(smallest, 1);
    EXPECT_EQ(smallest[0], first);
    EXPECT_EQ(smallest[1], -7);

    // A new wrapper opens the saved file with the same ids.
    const std::string saved = folder.File("road.zdoc");
    ASSERT_TRUE(document.SaveDocument(saved.c_str()));
    Document reopened;
    reopened.Create();
    ASSERT_TRUE(reopened.OpenDocument(saved.c_str()));
    EXPECT_EQ(Ids(reopened.FindElementTable(ElementTable::InstanceElementTableId)), Ids(instances));
    EXPECT_EQ(Ids(reopened.FindElementTable(ElementTable::TypeElementTableId)), Ids(types));
    // Equal id lists do not prove that the links survived, so the reopened instance is also asked
    // for its type.
    EXPECT_EQ(reopened.FindElement(first).AsInstanceElement().GetTypeElementId(), type);

    document.RemoveElement(next);
    EXPECT_EQ(heard.removed, std::vector<int>{next});
    EXPECT_EQ(Ids(instances), std::vector<long>{first});
    application.Destroy();
}

// A connector model joins two placed devices by the points each supplies; a connection the model or
// the devices do not allow adds nothing.
TEST(DocumentTest, AddConnectorElementJoinsTwoPlacedDevices)
{
    ZymTest::ScopedTestScripts scripts;
    const TempFolder folder;
    Document document;
    document.Create();
    document.NewDocument();
    // Each device supplies one point, In on the plug and Out on the socket. The connector models
    // below carry both names, and it is by name that the ends are joined.
    const int plug =
        document.LoadComponent(WriteConnectModel(folder, "plug.zsmm", {L"In"}, nullptr).c_str(), false);
    const int socket =
        document.LoadComponent(WriteConnectModel(folder, "socket.zsmm", {L"Out"}, nullptr).c_str(), false);
    const int a = document.AddElement(document.CreateInstance(plug).AsElement());
    const int b = document.AddElement(document.CreateInstance(socket).AsElement());
    ASSERT_GE(a, 1);
    ASSERT_GE(b, 1);
    const std::string cable = WriteConnectModel(folder, "cable.zsmm", {L"In", L"Out"}, L"Connect2");
    ElementTable instances = document.FindElementTable(ElementTable::InstanceElementTableId);
    ElementTable types = document.FindElementTable(ElementTable::TypeElementTableId);

    struct Refused
    {
        const char* name;
        int first;
        int second;
        std::string file;
    };
    // Each row changes one thing in the call that succeeds further down, (a, b, cable): the model
    // loses its place method, the first end is a type or an unknown id, or the file does not
    // exist. A refusal therefore has a single cause.
    const Refused refused[] = {
        {"no place method", a, b, WriteConnectModel(folder, "rope.zsmm", {L"In", L"Out"}, nullptr)},
        {"a type is no device", plug, b, cable},
        {"no such element", a, 99999, cable},
        {"no model file", a, b, folder.File("missing.zsmm")},
    };
    for (const Refused& c : refused)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(document.AddConnectorElement(c.first, c.second, c.file.c_str()), -1);
        EXPECT_EQ(instances.GetCount(), 2);
        // The type count matters as much as the instance count: a refused connection must not
        // leave the connector's type element behind, even when the model file itself is the good
        // one.
        EXPECT_EQ(types.GetCount(), 2);
    }

    const int id = document.AddConnectorElement(a, b, cable.c_str());
    ASSERT_GE(id, 1);
    // Success adds two elements: the connector instance, listed after a and b, and the type
    // element of the cable, which joins those of plug and socket and makes three.
    EXPECT_EQ(Ids(instances), (std::vector<long>{a, b, id}));
    EXPECT_EQ(types.GetCount(), 3);
    // The connect references are read from the core element behind the document. The cast gives
    // null for an element of another class, and the assertion then stops the test before the
    // pointer is used.
    const auto connector = std::dynamic_pointer_cast<ZymCore::AGeometryInstanceElement>(
        document.GetImpl()->FindElement(ZymCore::AObjectId(id)));
    ASSERT_NE(connector, nullptr);
    // Each point name of the connector leads to the device that supplies a point of that name: In
    // to the plug instance a, Out to the socket instance b.
    const std::map<std::wstring, ZymCore::AObjectId> expected{{L"In", ZymCore::AObjectId(a)},
                                                              {L"Out", ZymCore::AObjectId(b)}};
    EXPECT_TRUE(connector->GetConnectReferences() == expected);
}

TEST(DocumentTest, TableConstantsAreTheDocumentsSystemIds)
{
    EXPECT_EQ(ElementTable::InstanceElementTableId, -102);
    EXPECT_EQ(ElementTable::TypeElementTableId, -103);
    Document document;
    // NewDocument is left out on purpose of the checks below: Create alone provides the system
    // tables, while element 100001, which a later test names after NewDocument, is not found.
    document.Create();
    EXPECT_FALSE(document.FindElementTable(ElementTable::InstanceElementTableId).IsNull());
    EXPECT_TRUE(document.FindElementTable(1).IsNull());
    EXPECT_TRUE(document.FindElement(100001).IsNull());
}

// Capacities that leave nothing to write, and a null array, write nothing at all.
TEST(DocumentTest, GetElementIdsWritesNothingWithoutRoom)
{
    Document document;
    document.Create();
    document.NewDocument();
    ElementTable views = document.FindElementTable(-100);
    // The table must hold an id, or the loop would pass simply because there was nothing to write.
    ASSERT_EQ(views.GetCount(), 1);
    for (int capacity : {0, -1, -1000})
    {
        long id = -7;
        views.GetElementIds(&id, capacity);
        EXPECT_EQ(id, -7) << capacity;
    }
    // There is no value to compare here. The call passes by returning, although the table has an
    // id to write and the capacity would allow it.
    views.GetElementIds(nullptr, 5);
}

// A save that cannot complete gives false and leaves the earlier file byte for byte.
TEST(DocumentTest, AFailedSaveKeepsTheEarlierFile)
{
    struct Case
    {
        const char* name;
        // The path is computed from the folder because each case gets a fresh folder inside the
        // loop, after this table has been built.
        std::string (*target)(const TempFolder&);
        bool limitFileSize;
    };
    // A name of 250 characters still fits the 255 bytes that common file systems allow, so the
    // target can exist, but only five bytes are left for anything a temporary name adds.
    const Case cases[] = {
        {"no room for the temporary name beside the target",
         [](const TempFolder& f) { return f.File(std::string(250, 'd')); }, false},
        {"the write fails midway", [](const TempFolder& f) { return f.File("doc.zdoc"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::string target = c.target(folder);
        Document small;
        small.Create();
        small.NewDocument();
        ASSERT_TRUE(small.SaveDocument(folder.File("first").c_str()));
        // The earlier file is saved under a short name and then renamed. Saving straight to the
        // long name would meet the very failure that the first case provokes.
        ASSERT_EQ(std::rename(folder.File("first").c_str(), target.c_str()), 0);
        const std::string earlier = Bytes(target);

        Document large;
        large.Create();
        large.NewDocument();
        // The last round, i = 49, leaves a name of 200 times 'x' (49 % 26 = 23), so the large
        // document differs from the small one and a replaced target could not match the earlier
        // bytes.
        for (int i = 0; i < 50; ++i)
            large.FindElement(100001).SetName(std::string(200, char('a' + i % 26)).c_str());
        LogCapture log;
        bool saved = true;
        if (c.limitFileSize)
        {
            // Writing past the file size limit raises SIGXFSZ, which ends the process by default.
            // With the signal ignored the write fails with an error instead, and the save gets the
            // chance to report it.
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            struct sigaction oldAction = {};
            ::sigaction(SIGXFSZ, &ignore, &oldAction);
            struct rlimit oldLimit = {};
            ::getrlimit(RLIMIT_FSIZE, &oldLimit);
            struct rlimit limit = oldLimit;
            // Only the soft limit drops to 16 bytes. The hard limit keeps its old value, so the
            // process may raise the soft limit again afterwards without special rights.
            limit.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The result is only stored here and checked after the limit and the signal action are
            // restored. Both hold for the whole process, so test output written to a file would be
            // hit by the limit too.
            saved = large.SaveDocument(target.c_str());
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
            ::sigaction(SIGXFSZ, &oldAction, nullptr);
        }
        else
            saved = large.SaveDocument(target.c_str());
        EXPECT_FALSE(saved);
        EXPECT_EQ(Bytes(target), earlier);
        // Only the target may remain. The name "first" went away with the rename, so a second
        // entry would be something the failed save left behind.
        EXPECT_EQ(folder.Names().size(), 1u);
    }
}

// Before Create the wrappers hold nothing: each call reports and gives the neutral result.
TEST(DocumentTest, EmptyWrappersReportAndGiveNeutralResults)
{
    const std::string nil = "Attempt to call nil object in Zymora::API::";
    LogCapture log;
    Document document;
    EXPECT_FALSE(document.NewDocument());
    EXPECT_FALSE(document.SaveDocument("/tmp/never.zdoc"));
    EXPECT_FALSE(document.OpenDocument("/tmp/never.zdoc"));
    // The neutral result depends on the call: -1 where an added element's id is expected, 0 for
    // LoadComponent and counts, false for file operations, and a null wrapper for look-ups.
    EXPECT_EQ(document.AddElement(Element()), -1);
    EXPECT_EQ(document.LoadComponent("a.zsmm", true), 0);
    EXPECT_TRUE(document.CreateInstance(1).IsNull());
    EXPECT_TRUE(document.FindElementTable(-102).IsNull());
    EXPECT_TRUE(document.FindElement(1).IsNull());
    EXPECT_EQ(document.AddConnectorElement(1, 2, "c.zsmm"), -1);
    document.CloseDocument();
    document.RemoveElement(1);
    document.Regenerate(Element(), 2);
    ElementTable table;
    EXPECT_EQ(table.GetCount(), 0);
    long id = -7;
    table.GetElementIds(&id, 1);
    EXPECT_EQ(id, -7);
    EventHandle handle;
    handle.Disconnect();
    EXPECT_EQ(log.Count(nil + "Document::NewDocument"), 1);
    EXPECT_EQ(log.Count(nil + "ElementTable::GetElementIds"), 1);
    EXPECT_EQ(log.Count(nil + "EventHandle::Disconnect"), 1);
    // One message for each call: twelve on the document, two on the table and one on the handle.
    // The null Element arguments add none of their own.
    EXPECT_EQ(log.Messages().size(), 15u);
}
