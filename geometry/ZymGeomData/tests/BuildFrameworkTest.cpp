// Build framework: results, the builder factory, the manager, inputs, incremental builds and the
// manager's XML form.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuilderFactory.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/ACircleSource.h>
#include <ZymGeomData/AExtrudeMethod.h>
#include <ZymGeomData/ALineSource.h>
#include <ZymGeomData/AMultiSource.h>
#include <ZymGeomData/AVertexSource.h>
#include <ZymGeomData/TBuilderCreator.h>
#include <ZymGeomCore/ABrepTools.h>

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

using namespace ZymCore;
using namespace BuildTest;

namespace
{

// Serves as a position, as an expected box corner, and, when passed as both ends, as the way to
// get a line of zero length that cannot be built.
const AMath::Vector3 kOrigin(0.0, 0.0, 0.0);

// The graph of the worked example: a vertex at the origin (id 0) and its extrusion (id 1, height 100
// along Z), the builders counting their builds.
struct VertexExtrusion
{
    // The manager and the builders are held by shared pointers so that a test can change or count
    // a builder while the manager and the reading builder hold it too.
    std::shared_ptr<ABuildManager> manager = std::make_shared<ABuildManager>();
    std::shared_ptr<Counted<AVertexSource>> vertex = std::make_shared<Counted<AVertexSource>>();
    std::shared_ptr<Counted<AExtrudeMethod>> extrusion = std::make_shared<Counted<AExtrudeMethod>>();

    VertexExtrusion()
    {
        // The order of these two calls fixes the ids: the vertex gets 0 and the extrusion 1. The
        // extrusion must also come last, because the manager's output is that of its last builder.
        // Swapping them would change both the expected XML and what the manager yields.
        manager->AddBuilder(vertex);
        manager->AddBuilder(extrusion);
        extrusion->AddInput(vertex);
    }
};

} // namespace

TEST(BuildResult, KeepsShapesInOrderAndIgnoresEmptyPointers)
{
    ABuildResult result;
    const ShapePtr a = ABrepTools::MakeVertex(kOrigin),
                   b = ABrepTools::MakeLine(kOrigin, AMath::Vector3::UNIT_X);
    // Three adds with one empty pointer in the middle must leave two entries, so the gap neither
    // takes a place nor shifts the order of a and b.
    result.Add(a);
    result.Add(ShapePtr());
    result.Add(b);
    EXPECT_EQ(result.Size(), 2);
    EXPECT_EQ(std::vector<ShapePtr>(result.begin(), result.end()), (std::vector<ShapePtr>{a, b}));
    // Copied before the release, so the checks below show that emptying one result leaves the
    // other alone. The comparison is by pointer, which a deep copy of the shape would fail.
    ABuildResult copy(result);
    result.Release();
    EXPECT_EQ(result.Size(), 0);
    EXPECT_EQ(copy.GetTopoShapes().front(), a) << "a copy shares the shapes";
}

TEST(BuilderFactory, FilesCreatorsByNameOnce)
{
    // The factory is one object for the whole process, so what is filed here would stay visible to
    // later tests. That is why the test uses names of its own and takes its creator out again.
    ABuilderFactory& factory = TSingleton<ABuilderFactory>::Instance();
    const std::wstring name = L"TestFactoryName";
    // Allocated with new because the factory holds a plain pointer to it while the name is filed;
    // the test deletes it only after RemoveCreator.
    auto first = new TBuilderCreator<ALineSource>(name);
    // Can live on the stack because the factory is expected to refuse it, so no pointer to it
    // outlasts the test.
    TBuilderCreator<AVertexSource> second(name);

    // An assertion rather than an expectation: if the name were already taken, the lookups and the
    // removal below would concern another creator.
    ASSERT_TRUE(factory.AddCreator(name, first));
    EXPECT_FALSE(factory.AddCreator(name, &second)) << "a taken name keeps its first creator";
    EXPECT_FALSE(factory.AddCreator(L"TestNoCreator", nullptr));
    EXPECT_EQ(factory.GetCreator(name), first);
    EXPECT_EQ(factory.GetCreator(L"TestNoCreator"), nullptr);
    EXPECT_EQ(factory.GetCreator(L"testfactoryname"), nullptr) << "names compare case-sensitively";

    factory.RemoveCreator(name);
    // Removing a name that was never filed must be harmless; the lookup of ALineSource below shows
    // that the other creators survive both removals.
    factory.RemoveCreator(L"TestAbsentName");
    EXPECT_EQ(factory.GetCreator(name), nullptr);
    EXPECT_NE(factory.GetCreator(L"ALineSource"), nullptr);
    delete first; // given back by RemoveCreator
}

TEST(BuildManager, AddsBuildersAtTheirPositions)
{
    ABuildManager manager;
    ZymTest::LogCapture log;
    // CreateBuilder makes the builder and also files it, so the line already holds position 0 and
    // the vertex added by hand gets 1.
    const BuilderPtr line = manager.CreateBuilder(L"ALineSource");
    auto vertex = std::make_shared<AVertexSource>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetId(), 0);
    EXPECT_EQ(manager.AddBuilder(vertex), 1);
    EXPECT_EQ(vertex->GetId(), 1);
    EXPECT_EQ(manager.GetSourceCount(), 2);
    EXPECT_EQ(manager.FindBuilder(0), line);
    EXPECT_EQ(manager.FindBuilder(1), vertex);
    // The ids -1 and 2 lie just outside the valid range 0 to 1 on either side; both must give null
    // without a log message, which the last check of the test confirms.
    EXPECT_EQ(manager.FindBuilder(-1), nullptr);
    EXPECT_EQ(manager.FindBuilder(2), nullptr);
    // The manager was not added to another manager, so its own id stays at -1, the value that also
    // appears in its XML form.
    EXPECT_EQ(manager.GetId(), -1);
    EXPECT_TRUE(log.Messages().empty());
}

// Covers an unknown class name, an empty pointer and a manager as builder. Each refusal has its
// own log capture in its own block, so a message from one attempt cannot satisfy the check of the
// next, and the final count shows that none left an entry behind.
TEST(BuildManager, RefusesWhatIsNotABuilder)
{
    ABuildManager manager;
    {
        ZymTest::LogCapture log;
        EXPECT_TRUE(ZymTest::FailedWith(manager.CreateBuilder(L"ANoSuchSource") == nullptr, log,
                                        {"Can't find BuilderSource"}));
    }
    {
        ZymTest::LogCapture log;
        EXPECT_TRUE(
            ZymTest::FailedWith(manager.AddBuilder(BuilderPtr()) == -1, log, {"Input BuildSource is NULL!"}));
    }
    {
        // A manager holding a manager could hold itself, and recurse without end.
        ZymTest::LogCapture log;
        EXPECT_TRUE(ZymTest::FailedWith(manager.AddBuilder(std::make_shared<ABuildManager>()) == -1, log,
                                        {"Invalid Build Source!"}));
    }
    EXPECT_EQ(manager.GetSourceCount(), 0);
}

TEST(BuildManager, EmptyManagerBuildsNothing)
{
    ABuildManager manager;
    // An empty manager returns false, unlike a manager whose last builder fails, which returns
    // true. A caller therefore has to look at the output, not only at the return value.
    EXPECT_FALSE(manager.Build(Context()));
    EXPECT_FALSE(manager.GetOutput());
}

TEST(BuildManager, FailedLastBuilderKeepsTheManagersOutput)
{
    ABuildManager manager;
    // The static cast is sound because the class name passed to the factory decides the type. The
    // line is used with its default ends, the origin and 100 along X, as the box check below
    // shows.
    auto line = std::static_pointer_cast<ALineSource>(manager.CreateBuilder(L"ALineSource"));
    ASSERT_TRUE(manager.Build(Context()));
    const std::shared_ptr<ABuildResult> first = manager.GetOutput();
    ASSERT_TRUE(BuiltOne(manager, TOPO_EDGE, kOrigin, AMath::Vector3(100.0, 0.0, 0.0)));

    // Equal ends give a line of zero length, which makes the build fail. The flag is then set by
    // hand so that the next build really tries the line instead of taking it as up to date.
    line->Initialize(kOrigin, kOrigin);
    line->SetModified(true);
    EXPECT_TRUE(manager.Build(Context())) << "the manager reports success although its last builder failed";
    EXPECT_FALSE(line->IsModified()) << "a failed build is not retried until the builder changes";
    // Compares pointers, so the result must be the same object as before the failure and not a new
    // one with equal content.
    EXPECT_EQ(manager.GetOutput(), first);
    EXPECT_EQ(line->GetOutput(), first);

    // The counterpart without an earlier success: Build still returns true, but there is no
    // previous output to keep, so the output stays null.
    ABuildManager neverBuilt;
    auto point = std::make_shared<ALineSource>();
    point->Initialize(kOrigin, kOrigin);
    neverBuilt.AddBuilder(point);
    EXPECT_TRUE(neverBuilt.Build(Context()));
    EXPECT_FALSE(neverBuilt.GetOutput());
}

TEST(BuildMethod, RefusesItselfAndEmptyInputs)
{
    AExtrudeMethod method;
    // The method lives on the stack, so the deleter does nothing; an ordinary shared pointer would
    // delete it a second time. Sharing the same address is what lets AddInput recognise the method
    // as its own input. The manager below is declared later and so destroyed earlier, which means
    // its copy of the pointer never outlives the method.
    std::shared_ptr<AExtrudeMethod> shared(&method, [](AExtrudeMethod*) {});
    ZymTest::LogCapture log;
    method.AddInput(shared);
    method.AddInput(BuilderPtr());
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, {"Invalid Build Source!", "Invalid Build Source!"}, LOG_CRITICAL));
    ABuildManager manager;
    manager.AddBuilder(shared);
    manager.SetOwner(nullptr);
    EXPECT_TRUE(manager.Build(Context()));
    EXPECT_FALSE(method.GetOutput()) << "a method without inputs builds nothing";
}

TEST(BuildGraph, BuildsTheVertexExtrusion)
{
    VertexExtrusion graph;
    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_TRUE(BuiltOne(*graph.vertex, TOPO_VERTEX, kOrigin, kOrigin));
    // Extruding a vertex gives an edge, here from the origin to 100 along Z with the default
    // height and direction.
    EXPECT_TRUE(BuiltOne(*graph.manager, TOPO_EDGE, kOrigin, AMath::Vector3(0.0, 0.0, 100.0)));
    EXPECT_EQ(graph.manager->GetOutput(), graph.extrusion->GetOutput())
        << "the manager shares its last builder's output";
    EXPECT_EQ(graph.vertex->m_Builds, 1);
    EXPECT_EQ(graph.extrusion->m_Builds, 1);
}

// The counts are listed as vertex, extrusion, unread, top. The manager builds its last builder,
// top, and reaches the others through the inputs, so a change must raise the counts of the changed
// builder and of those that read it, directly or through another method, and leave the rest alone.
TEST(BuildGraph, RebuildsOnlyWhatAChangeReaches)
{
    VertexExtrusion graph;
    auto unread = std::make_shared<Counted<ALineSource>>();
    graph.manager->AddBuilder(unread);
    auto top = CountedExtrusion(10.0, AMath::Vector3::UNIT_X);
    graph.manager->AddBuilder(top);
    // Makes the chain vertex, extrusion, top. The unread line sits between them in the manager but
    // is nobody's input, so nothing leads to it.
    top->AddInput(graph.extrusion);
    // Captures by reference, so each call reads the counts as they are at that moment.
    auto builds = [&]
    {
        return std::vector<int>{graph.vertex->m_Builds, graph.extrusion->m_Builds, unread->m_Builds,
                                top->m_Builds};
    };

    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_EQ(builds(), (std::vector<int>{1, 1, 0, 1})) << "a builder nobody reads, not last, is never built";
    EXPECT_FALSE(top->IsModified());

    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_EQ(builds(), (std::vector<int>{1, 1, 0, 1})) << "nothing changed, nothing rebuilt";

    // A change to a builder that nobody reads must not cause any build, not even its own.
    EXPECT_TRUE(unread->ModifyParameter(Item<Vector3Value>(Line::EndPoint, AMath::Vector3(5.0, 0.0, 0.0))));
    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_EQ(builds(), (std::vector<int>{1, 1, 0, 1}));

    // Halves the height in the middle of the chain: the extrusion and top go from 1 to 2 builds,
    // while the vertex below them stays at 1.
    EXPECT_TRUE(graph.extrusion->ModifyParameter(Item<DoubleValue>(Extrude::Height, 50.0)));
    EXPECT_TRUE(top->IsModified()) << "a change below a method makes it modified";
    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_EQ(builds(), (std::vector<int>{1, 2, 0, 2}));

    // Moving the vertex reaches the whole chain: the vertex goes from 1 to 2, the extrusion and
    // top from 2 to 3. The vertex at y 7 is swept 50 along Z and then 10 along X, giving a face
    // from (0, 7, 0) to (10, 7, 50).
    EXPECT_TRUE(
        graph.vertex->ModifyParameter(Item<Vector3Value>(Vertex::Position, AMath::Vector3(0.0, 7.0, 0.0))));
    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_EQ(builds(), (std::vector<int>{2, 3, 0, 3}));
    EXPECT_TRUE(
        BuiltOne(*graph.manager, TOPO_FACE, AMath::Vector3(0.0, 7.0, 0.0), AMath::Vector3(10.0, 7.0, 50.0)));
}

TEST(BuildGraph, ABuilderReadByTwoMethodsIsBuiltOnceAndBothReadersFollowIt)
{
    // vertex -> two extrusions -> one extrusion of both: when the vertex moves, the second reader must
    // rebuild too, although the first reader's build already cleared the vertex's flag.
    ABuildManager manager;
    auto vertex = std::make_shared<Counted<AVertexSource>>();
    auto up = CountedExtrusion(10.0, AMath::Vector3::UNIT_Z);
    auto along = CountedExtrusion(20.0, AMath::Vector3::UNIT_X);
    auto both = CountedExtrusion(5.0, AMath::Vector3::UNIT_Y);
    for (const BuilderPtr& builder : std::vector<BuilderPtr>{vertex, up, along, both})
        manager.AddBuilder(builder);
    up->AddInput(vertex);
    along->AddInput(vertex);
    // The order of these inputs decides the order of the output: the shape made from up comes
    // first, the one made from along second.
    both->AddInput(up);
    both->AddInput(along);
    ASSERT_TRUE(manager.Build(Context()));

    ASSERT_TRUE(vertex->ModifyParameter(Item<Vector3Value>(Vertex::Position, AMath::Vector3(0.0, 0.0, 1.0))));
    ASSERT_TRUE(manager.Build(Context()));
    EXPECT_EQ(vertex->m_Builds, 2) << "built once per build, however many read it";
    EXPECT_EQ(up->m_Builds, 2);
    EXPECT_EQ(along->m_Builds, 2);
    EXPECT_EQ(both->m_Builds, 2);
    EXPECT_TRUE(BuiltOne(*along, TOPO_EDGE, AMath::Vector3(0.0, 0.0, 1.0), AMath::Vector3(20.0, 0.0, 1.0)));
    // The second shape comes from the edge that runs from (0, 0, 1) to (20, 0, 1); swept 5 along Y
    // it becomes a face of 20 by 5 at z 1.
    const std::vector<ShapePtr> shapes = OutputOf(manager);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(IsShape(shapes[1], TOPO_FACE, AMath::Vector3(0.0, 0.0, 1.0), AMath::Vector3(20.0, 5.0, 1.0)));
}

TEST(BuildGraph, SourceBuiltOnItsOwnStillRebuildsItsReaders)
{
    VertexExtrusion graph;
    ASSERT_TRUE(graph.manager->Build(Context()));
    ASSERT_TRUE(
        graph.vertex->ModifyParameter(Item<Vector3Value>(Vertex::Position, AMath::Vector3(3.0, 0.0, 0.0))));
    // Built directly and not through the manager, so the vertex is already up to date when the
    // manager runs. The extrusion must still notice that its input has moved on, or the manager
    // would keep the old edge at x 0.
    ASSERT_TRUE(graph.vertex->Build(Context()));
    EXPECT_TRUE(graph.extrusion->IsModified());
    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_EQ(graph.extrusion->m_Builds, 2);
    EXPECT_TRUE(
        BuiltOne(*graph.manager, TOPO_EDGE, AMath::Vector3(3.0, 0.0, 0.0), AMath::Vector3(3.0, 0.0, 100.0)));
}

TEST(BuildGraph, CycleOfInputsEndsWithFailedSources)
{
    ABuildManager manager;
    auto first = std::make_shared<AExtrudeMethod>();
    auto second = std::make_shared<AExtrudeMethod>();
    manager.AddBuilder(first);
    manager.AddBuilder(second);
    first->AddInput(second);
    second->AddInput(first);
    ZymTest::LogCapture log;
    // Returning at all is the main point, since each method asks the other for its output. Both
    // report a failure, the manager still returns true as it does for any failed last builder, and
    // there is no output.
    EXPECT_TRUE(manager.Build(Context()));
    EXPECT_FALSE(manager.GetOutput());
    EXPECT_EQ(log.Count("Failed to build source"), 2);
    // Asking a cycle whether it changed ends as well; each side was rebuilt after the other read it.
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(second->IsModified());
    *first = AExtrudeMethod(); // drops the shared input list, and with it the cycle
}

TEST(BuildInput, UpdateRefusesMissingBuildersAndTheReaderItself)
{
    ABuildManager manager;
    const BuilderPtr line = manager.CreateBuilder(L"ALineSource");
    const BuilderPtr circle = manager.CreateBuilder(L"ACircleSource");
    // Holds id 2, the id given to Update below as that of the reader, so the stored 2 stands for a
    // builder reading itself.
    const BuilderPtr vertex = manager.CreateBuilder(L"AVertexSource");
    ABuildInput input;
    ASSERT_TRUE(
        ReadForm("<In type=\"ABuildInput\"><AObject/><ABuildInput><m_SourceIds type=\"list\">"
                 "<Item><Value type=\"int\">1</Value></Item><Item><Value type=\"int\">7</Value></Item>"
                 "<Item><Value type=\"int\">0</Value></Item><Item><Value type=\"int\">2</Value></Item>"
                 "</m_SourceIds></ABuildInput></In>",
                 input, L"In"));
    ZymTest::LogCapture log;
    // The stored ids are 1, 7, 0 and 2. Id 7 has no builder and 2 is the reader, which gives two
    // messages; 1 and 0 resolve to the circle and the line, kept in the stored order and not
    // sorted.
    input.Update(&manager, 2);
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, {"Failed to find source", "Failed to find source"}, LOG_CRITICAL));
    EXPECT_EQ(std::vector<BuilderPtr>(input.begin(), input.end()), (std::vector<BuilderPtr>{circle, line}));
    EXPECT_TRUE(input.IsValid());
    // Ids that could not be resolved are still written, so loading and saving loses nothing. The
    // temporary fresh input lives until the end of this statement, long enough for the comparison.
    EXPECT_TRUE(RoundTripsToSameText(input, *std::make_shared<ABuildInput>())) << "unresolved ids are kept";
}

TEST(BuildManagerXml, WritesTheDocumentedForm)
{
    VertexExtrusion graph;
    // The graph was not built before writing, so the text depends only on the builders' settings
    // and input ids. The counting builders appear under the names of their base classes.
    const std::string written = WriteManager(*graph.manager);
    const std::string expected =
        "<m_BuildManager type=\"ABuildManager\"><AObject/><ABuildSource><m_BuildId "
        "type=\"int\">-1</m_BuildId>"
        "</ABuildSource><ABuildManager><m_BuildMethods type=\"vector\"><Item><Value type=\"AVertexSource\">"
        "<AObject/><ABuildSource><m_BuildId type=\"int\">0</m_BuildId></ABuildSource><AVertexSource>"
        "<m_Vertex type=\"Vector3\">0 0 0</m_Vertex></AVertexSource></Value></Item><Item>"
        "<Value type=\"AExtrudeMethod\"><AObject/><ABuildSource><m_BuildId type=\"int\">1</m_BuildId>"
        "</ABuildSource><ABuildMethod><m_pInput type=\"ABuildInput\"><AObject/><ABuildInput>"
        "<m_SourceIds type=\"list\"><Item><Value type=\"int\">0</Value></Item></m_SourceIds></ABuildInput>"
        "</m_pInput></ABuildMethod><AExtrudeMethod><m_Height type=\"double\">100</m_Height>"
        "<m_Dir type=\"Vector3\">0 0 1</m_Dir></AExtrudeMethod></Value></Item></m_BuildMethods>"
        "</ABuildManager></m_BuildManager>";
    EXPECT_EQ(written, expected);
    ZymTest::ExpectMatchesGolden(written, "BuildManagerExample.xml");
}

TEST(BuildManagerXml, RoundTripsByteForByteAndBuildsTheSameShapes)
{
    VertexExtrusion graph;
    ASSERT_TRUE(graph.manager->Build(Context()));
    const std::string written = WriteManager(*graph.manager);

    std::shared_ptr<ABuildManager> loaded = LoadManager(written);
    ASSERT_TRUE(loaded);
    // Written again before any build, so the text must come from what was read, including input
    // ids that by now have been resolved to builders.
    EXPECT_EQ(WriteManager(*loaded), written);
    ASSERT_EQ(loaded->GetSourceCount(), 2);
    EXPECT_EQ(loaded->FindBuilder(1)->GetId(), 1);
    EXPECT_TRUE(loaded->FindBuilder(1)->IsModified()) << "a builder read back builds at the next build";
    ASSERT_TRUE(loaded->Build(Context()));
    EXPECT_TRUE(SameShapes(OutputOf(*loaded), OutputOf(*graph.manager)));
    EXPECT_TRUE(BuiltOne(*loaded, TOPO_EDGE, kOrigin, AMath::Vector3(0.0, 0.0, 100.0)));
}

// Reading restores only the ids of the inputs; SetOwner is the step that turns them into builders.
// Without it the extrusion finds nothing to extrude, and the manager returns true with no output.
TEST(BuildManagerXml, WithoutSetOwnerMethodsHaveNoInputs)
{
    VertexExtrusion graph;
    ABuildManager loaded;
    ASSERT_TRUE(ReadForm(WriteManager(*graph.manager), loaded, L"m_BuildManager"));
    EXPECT_TRUE(loaded.Build(Context()));
    EXPECT_FALSE(loaded.GetOutput());
}

namespace
{

// A graph built in memory whose readers may take builders added after them: each row names the class
// of each builder in id order and the ids each one reads.
struct StoredGraphCase
{
    std::string name;
    std::vector<std::wstring> classes;
    // Indexed by reader: {{}, {2}, {0}, {1}} means that builder 1 reads 2, builder 2 reads 0 and
    // builder 3 reads 1. It must not have more rows than there are classes.
    std::vector<std::vector<int>> inputs;
};

// Lets GoogleTest print the case by its name in failure messages instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const StoredGraphCase& c)
{
    return out << c.name;
}

class StoredGraph : public ::testing::TestWithParam<StoredGraphCase>
{
};

} // namespace

TEST_P(StoredGraph, BuildsAfterLoadingAsInMemory)
{
    const StoredGraphCase& c = GetParam();
    ABuildManager manager;
    std::vector<BuilderPtr> builders;
    // The builders are created in a first pass and connected in a second, because a row may name
    // an id that is only created later.
    for (const std::wstring& className : c.classes)
        builders.push_back(manager.CreateBuilder(className));
    for (std::size_t reader = 0; reader < c.inputs.size(); ++reader)
        for (int input : c.inputs[reader])
            builders[reader]->AddInput(builders[static_cast<std::size_t>(input)]);
    ASSERT_TRUE(manager.Build(Context()));
    // Guards the comparison below, since two empty outputs would also count as the same shapes.
    ASSERT_FALSE(OutputOf(manager).empty());

    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> loaded = LoadManager(WriteManager(manager));
    ASSERT_TRUE(loaded);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    ASSERT_TRUE(loaded->Build(Context()));
    EXPECT_TRUE(SameShapes(OutputOf(*loaded), OutputOf(manager)));
    EXPECT_EQ(WriteManager(*loaded), WriteManager(manager));
}

// In the first case builder 1 is read from the text before builder 2, its input, exists. In the
// second the chain runs 3, 1, 2, 0, so it points both backward and forward. Resolving the ids
// during reading, instead of after it, would fail in both.
INSTANTIATE_TEST_SUITE_P(
    Graphs, StoredGraph,
    ::testing::Values(
        // The extrusion reads a line added after it; the multi source gathers the extrusion.
        StoredGraphCase{"InputAddedAfterReader",
                        {L"AVertexSource", L"AExtrudeMethod", L"ALineSource", L"AMultiSource"},
                        {{}, {2}, {}, {1}}},
        // The last builder reads the one before, which reads a later one.
        StoredGraphCase{"ReadersInBothDirections",
                        {L"ALineSource", L"AMultiSource", L"AExtrudeMethod", L"AMultiSource"},
                        {{}, {2}, {0}, {1}}}),
    [](const ::testing::TestParamInfo<StoredGraphCase>& info) { return info.param.name; });
