// B-rep import, multi and script sources: what each builds, how the script source reports a failed
// script, and a manager holding a script source and a transform saved and loaded whole.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/AGeometryScriptContext.h>
#include <ZymGeomData/AImportBrepSource.h>
#include <ZymGeomData/ALineSource.h>
#include <ZymGeomData/AMultiSource.h>
#include <ZymGeomData/AScriptSource.h>
#include <ZymGeomData/ATransformMethod.h>
#include <ZymGeomCore/ABrepTools.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

using namespace ZymCore;
using namespace BuildTest;

namespace
{

// The value class that the file parameter of the import source is set with; it carries a wide
// string.
typedef AGenericValueT<std::wstring, AdFileUrlTrait> FileUrlValue;

const AMath::Vector3 kOrigin(0, 0, 0);

// The corner lies at (x, 0, 0) and the sides run along the positive axes: Cube(20, 10) fills x 20
// to 30, y 0 to 10 and z 0 to 10.
ShapePtr Cube(double x, double side)
{
    return ABrepTools::MakeBox({x, 0, 0}, AMath::Vector3::UNIT_Z, {side, side, side});
}

TEST(ImportBrepSource, ReadsTheShapeOfTheFile)
{
    // Declared first so that the folder outlives both sources that read from it.
    ZymTest::TempFolder folder;
    ASSERT_TRUE(ABrepTools::SaveBrepFile(Cube(0, 10), folder.WFile("cube.brep"), nullptr));
    AImportBrepSource source;
    // Sets the path through the parameter interface, and the next line checks that it arrives in
    // the field. The second source below sets the field directly instead.
    ASSERT_TRUE(source.ModifyParameter(Item<FileUrlValue>(Import::FileURL, folder.WFile("cube.brep"))));
    EXPECT_EQ(source.m_FilePath, folder.WFile("cube.brep"));
    ASSERT_TRUE(source.Build(Context()));
    EXPECT_TRUE(BuiltOne(source, TOPO_SOLID, kOrigin, {10, 10, 10}));

    // A path written with backslashes names the same file.
    AImportBrepSource windows;
    windows.m_FilePath = folder.WFile("cube.brep");
    std::replace(windows.m_FilePath.begin(), windows.m_FilePath.end(), L'/', L'\\');
    ASSERT_TRUE(windows.Build(Context()));
    EXPECT_TRUE(BuiltOne(windows, TOPO_SOLID, kOrigin, {10, 10, 10}));
}

TEST(ImportBrepSource, WithoutAReadableFileBuildsNothing)
{
    ZymTest::TempFolder folder;
    // This file exists but breaks off after five characters, so it tests content that cannot be
    // read, not a file that cannot be found.
    ASSERT_TRUE(ZymTest::WriteFileBytes(folder.File("broken.brep"), {'D', 'B', 'R', 'e', 'p'}));
    // The cases are an empty path, a file that does not exist, a broken file and a path made with
    // an empty file name. Each must fail with exactly one error and no output.
    for (const std::wstring& path : {std::wstring(), folder.WFile("missing.brep"),
                                     folder.WFile("broken.brep"), std::wstring(folder.WFile(""))})
    {
        AImportBrepSource source;
        source.m_FilePath = path;
        ZymTest::LogCapture log;
        EXPECT_FALSE(source.Build(Context()));
        EXPECT_FALSE(source.GetOutput());
        EXPECT_EQ(log.Levels(), std::vector<LogLevel>{LOG_ERROR}) << "the kernel reports the unreadable file";
    }
}

TEST(MultiSource, GathersItsInputsInOrderAtEveryBuild)
{
    ABuildManager manager;
    auto a = std::make_shared<Counted<ALineSource>>();
    auto b = std::make_shared<Counted<ALineSource>>();
    // Gives the second line other ends than the default ones of the first, so the two inputs are
    // different shapes.
    b->Initialize({0, 5, 0}, {0, 9, 0});
    auto multi = std::make_shared<Counted<AMultiSource>>();
    auto extrusion = CountedExtrusion(2.0, AMath::Vector3::UNIT_Z);
    for (const BuilderPtr& builder : std::vector<BuilderPtr>{a, b, multi, extrusion})
        manager.AddBuilder(builder);
    multi->AddInput(a);
    multi->AddInput(b);
    // The extrusion is the manager's last builder and reads the multi source, which in turn reads
    // the lines, so one build of the manager reaches all four.
    extrusion->AddInput(multi);

    ASSERT_TRUE(manager.Build(Context()));
    std::vector<ShapePtr> shapes = OutputOf(multi);
    ASSERT_EQ(shapes.size(), 2u);
    // Compares pointers: the multi source passes on the very shapes of its inputs, first a's and
    // then b's, and does not copy them.
    EXPECT_EQ(shapes, (std::vector<ShapePtr>{OutputOf(a).front(), OutputOf(b).front()}));
    EXPECT_TRUE(multi->IsModified()) << "a multi source never counts as built";

    // Nothing was changed since the first build. The multi source still runs again because it
    // stays modified, and that drags the extrusion along, while the lines keep a count of 1. Two
    // gathered edges then give two extruded shapes.
    ASSERT_TRUE(manager.Build(Context()));
    EXPECT_EQ(OutputOf(multi), shapes);
    EXPECT_EQ(multi->m_Builds, 2) << "it gathers again at every build";
    EXPECT_EQ(extrusion->m_Builds, 2) << "and its readers rebuild with it";
    EXPECT_EQ(a->m_Builds, 1) << "its unchanged inputs do not";
    EXPECT_EQ(OutputOf(extrusion).size(), 2u);
}

TEST(MultiSource, RefusesItselfAndBuildsNothingWithoutInputs)
{
    auto multi = std::make_shared<AMultiSource>();
    ZymTest::LogCapture log;
    multi->AddInput(multi);
    multi->AddInput(BuilderPtr());
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, {"Invalid Build Source!", "Invalid Build Source!"}, LOG_CRITICAL));
    // Called directly, a source without inputs reports its failure as false. Through a manager the
    // same failure would be hidden behind a true result.
    EXPECT_FALSE(multi->Build(Context()));
    EXPECT_FALSE(multi->GetOutput());
}

TEST(MultiSource, ReadsItsInputIdsBackFromXml)
{
    ABuildManager manager;
    const BuilderPtr line = manager.CreateBuilder(L"ALineSource");
    const BuilderPtr circle = manager.CreateBuilder(L"ACircleSource");
    const BuilderPtr multi = manager.CreateBuilder(L"AMultiSource");
    // The circle has id 1 and the line id 0, and they are added in that order. The stored list
    // must therefore read 1, 0: it follows the order of adding, not the ids.
    multi->AddInput(circle);
    multi->AddInput(line);
    ASSERT_TRUE(manager.Build(Context()));
    const std::string written = WriteManager(manager);
    EXPECT_NE(
        written.find("<AMultiSource><m_pInput type=\"ABuildInput\"><AObject/><ABuildInput><m_SourceIds "
                     "type=\"list\"><Item><Value type=\"int\">1</Value></Item><Item><Value "
                     "type=\"int\">0</Value></Item></m_SourceIds></ABuildInput></m_pInput></AMultiSource>"),
        std::string::npos)
        << written;
    // The input list stands inside the multi source's own element, so no part of the method base
    // class may appear in the text.
    EXPECT_EQ(written.find("<ABuildMethod>"), std::string::npos) << "a multi source is no method";

    std::shared_ptr<ABuildManager> loaded = LoadManager(written);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(WriteManager(*loaded), written);
    ASSERT_TRUE(loaded->Build(Context()));
    EXPECT_TRUE(SameShapes(OutputOf(*loaded), OutputOf(manager)));
    EXPECT_EQ(OutputOf(*loaded).size(), 2u);
}

// An in-process geometry script language. A script is a list of words separated by ';': "cube" adds a
// cube of side 10 (the n-th at x = 20 n), "empty" adds an empty pointer, "fail" reports failure
// through the context, "error" makes the run fail, "throw" throws, "set" checks the parameter set.
class GeometryScriptService : public AScriptService
{
public:
    // The name is what ties a script to this service: the manager finds it by the language stored
    // in the script's content, and TearDown removes it by the same name.
    explicit GeometryScriptService(const std::wstring& name) { SetName(name); }

    // What one call of Execute received, kept so that a test can check the context after the run.
    // The set stays null when the context has none or is not a geometry context.
    struct Run
    {
        AScriptContext::ContextType type;
        std::shared_ptr<AParameterItemSet> set;
        std::shared_ptr<AScriptContent> content;
    };
    // Kept in the service and not in the engine, so the records remain after the engine is gone.
    std::vector<Run> runs;

    // Gives out a new engine per call, which holds only a reference back to the service. The
    // service must therefore outlive its engines.
    std::shared_ptr<AScriptEngine> CreateEngine() override
    {
        struct Engine : AScriptEngine
        {
            explicit Engine(GeometryScriptService& service) : m_Service(service) {}
            bool Execute(const std::shared_ptr<AScriptContext>& context) override
            {
                // Recorded before anything can fail, so a run that is refused, returns false or
                // throws still counts. The failure table relies on this when it expects one run
                // for the script that throws.
                m_Service.runs.push_back({context->GetType(), nullptr, context->m_pContent});
                auto geometry = std::dynamic_pointer_cast<AGeometryScriptContext>(context);
                if (context->GetType() != AScriptContext::GEOMETRY_CONTEXT || !geometry)
                    return false;
                m_Service.runs.back().set = geometry->m_pParameterSet;
                std::wstringstream script(context->m_pContent->m_Content);
                std::wstring word;
                bool ran = true;
                // Starts at 0 in each run and grows after use: the first cube lies at x 0 and the
                // second at x 20, which leaves a gap of 10 between them.
                int cubes = 0;
                // A failure word does not stop the loop. In "cube;error" the cube is already in
                // the context when the run returns false, and unknown words such as "nothing" are
                // passed over, which gives a successful run without shapes.
                while (std::getline(script, word, L';'))
                {
                    if (word == L"cube")
                        geometry->m_Shapes.push_back(Cube(20.0 * cubes++, 10));
                    else if (word == L"empty")
                        geometry->m_Shapes.push_back(ShapePtr());
                    else if (word == L"fail")
                        geometry->m_bResult = false;
                    else if (word == L"error")
                        ran = false;
                    else if (word == L"throw")
                        throw std::runtime_error("script engine failure");
                }
                // False here means that the run itself failed. A script that reports failure
                // through the context still returns true, and the source has to notice m_bResult
                // on its own.
                return ran;
            }
            GeometryScriptService& m_Service;
        };
        return std::make_shared<Engine>(*this);
    }
};

const wchar_t* const kLanguage = L"GeomTestScript";

class ScriptSourceTest : public ::testing::Test
{
protected:
    // Registers the service before each test; if that fails, the assertion in SetUp keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(AScriptServiceManager::Instance().AddObject(m_Service)); }
    // Runs after a failed test as well, so the name is free again when the next test registers its
    // own service.
    void TearDown() override { AScriptServiceManager::Instance().RemoveObject(kLanguage); }

    // Writes straight into the content of a new source. That does not need SetModified, since a
    // new source builds the first time anyway; later edits do need it.
    static std::shared_ptr<AScriptSource> Script(const std::wstring& text,
                                                 const std::wstring& language = kLanguage)
    {
        auto source = std::make_shared<AScriptSource>();
        source->m_Content->m_Language = language;
        source->m_Content->m_Content = text;
        return source;
    }

    // GoogleTest makes a new fixture object for each test, so the list of runs starts out empty.
    std::shared_ptr<GeometryScriptService> m_Service = std::make_shared<GeometryScriptService>(kLanguage);
};

} // namespace

TEST_F(ScriptSourceTest, YieldsTheScriptsShapesOncePerModification)
{
    const std::shared_ptr<AScriptSource> source = Script(L"cube;cube");
    auto context = Context();
    // The set is attached to the build context and must reach the script as the same object, which
    // the pointer check below confirms.
    context->m_pParameterSet = std::make_shared<AParameterItemSet>();
    ZymTest::LogCapture log;
    ASSERT_TRUE(source->Build(context));
    EXPECT_TRUE(log.Messages().empty());
    const std::vector<ShapePtr> shapes = OutputOf(source);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(IsShape(shapes[0], TOPO_SOLID, kOrigin, {10, 10, 10}));
    EXPECT_TRUE(IsShape(shapes[1], TOPO_SOLID, {20, 0, 0}, {30, 10, 10}));

    ASSERT_EQ(m_Service->runs.size(), 1u);
    EXPECT_EQ(m_Service->runs[0].type, AScriptContext::GEOMETRY_CONTEXT);
    EXPECT_EQ(m_Service->runs[0].set, context->m_pParameterSet) << "the script sees the element's parameters";
    EXPECT_EQ(m_Service->runs[0].content, source->m_Content);

    // An unmodified source returns true without starting the engine, so the count of runs stays at
    // 1.
    EXPECT_TRUE(source->Build(context));
    EXPECT_EQ(m_Service->runs.size(), 1u) << "unmodified, the script is not run again";
    // Forces a second run without any change to the text. This time the context has no parameter
    // set, so the one from the first build must not linger.
    source->SetModified(true);
    EXPECT_TRUE(source->Build(Context()));
    EXPECT_EQ(m_Service->runs.size(), 2u);
    EXPECT_EQ(m_Service->runs[1].set, nullptr);
}

namespace
{

struct ScriptFailureCase
{
    std::string name;
    std::wstring language;
    std::wstring text;
    // What Build must return. It also selects the final check: a single shape for a success, the
    // untouched earlier result for a failure.
    bool built;
    // The messages and their levels, in order.
    std::vector<std::string> messages;
    // Runs parallel to the messages, so both lists need the same length.
    std::vector<LogLevel> levels;
    // How often the engine ran: 0 when the script is refused or no service is found, 1 when the
    // failure comes from the run or its shapes.
    size_t runs;
};

std::ostream& operator<<(std::ostream& out, const ScriptFailureCase& c)
{
    return out << c.name;
}

// The rows follow the stages of a build. Without a language or text, nothing is started; with an
// unknown language, no engine is found, and the messages pile up to four. The other rows reach the
// engine. A thrown exception is reported with the same two messages as a false return, while a
// failure declared by the script has a message of its own. No shapes and only empty pointers count
// alike as nothing created.
const std::vector<ScriptFailureCase> kScriptFailures = {
    {"NoLanguage", L"", L"cube", false, {"Geometry Script content is invalid!"}, {LOG_CRITICAL}, 0},
    {"NoText", kLanguage, L"", false, {"The script is empty: there is nothing to run"}, {LOG_CRITICAL}, 0},
    {"UnknownLanguage",
     L"NoSuchScript",
     L"cube",
     false,
     {"Can't find script service!", "Script Engine is NULL", "Please check the script!",
      "Failed to create Geometry"},
     {LOG_CRITICAL, LOG_CRITICAL, LOG_ERROR, LOG_ERROR},
     0},
    {"ScriptReportsFailure",
     kLanguage,
     L"cube;fail",
     false,
     {"the script declared its run failed", "Failed to create Geometry"},
     {LOG_CRITICAL, LOG_ERROR},
     1},
    {"NoShapes", kLanguage, L"nothing", false, {"Failed to create Geometry"}, {LOG_ERROR}, 1},
    {"OnlyEmptyPointers", kLanguage, L"empty;empty", false, {"Failed to create Geometry"}, {LOG_ERROR}, 1},
    {"RunFailed",
     kLanguage,
     L"error",
     false,
     {"Please check the script!", "Failed to create Geometry"},
     {LOG_ERROR, LOG_ERROR},
     1},
    {"EngineThrew",
     kLanguage,
     L"throw",
     false,
     {"Please check the script!", "Failed to create Geometry"},
     {LOG_ERROR, LOG_ERROR},
     1},
    // A failed run is failed whatever shapes it left: the previous output stays.
    {"RunFailedWithShapes",
     kLanguage,
     L"cube;error",
     false,
     {"Please check the script!", "Failed to create Geometry"},
     {LOG_ERROR, LOG_ERROR},
     1},
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class ScriptSourceFailure : public ScriptSourceTest, public ::testing::WithParamInterface<ScriptFailureCase>
{
};

} // namespace

TEST_P(ScriptSourceFailure, ReportsAndKeepsTheOldOutput)
{
    const ScriptFailureCase& c = GetParam();
    // A successful build comes first, because the test needs an earlier output that the failing
    // build could wrongly replace. Clearing the runs afterwards leaves only those of the failing
    // build to be counted.
    const std::shared_ptr<AScriptSource> source = Script(L"cube;cube");
    ASSERT_TRUE(source->Build(Context()));
    const std::shared_ptr<ABuildResult> before = source->GetOutput();
    m_Service->runs.clear();

    source->m_Content->m_Language = c.language;
    source->m_Content->m_Content = c.text;
    // Editing the content does not mark the source by itself here, and an unmodified source would
    // return true without trying the new script.
    source->SetModified(true);
    ZymTest::LogCapture log;
    EXPECT_EQ(source->Build(Context()), c.built);
    EXPECT_EQ(log.Messages(), c.messages);
    EXPECT_EQ(log.Levels(), c.levels);
    EXPECT_EQ(m_Service->runs.size(), c.runs);
    EXPECT_FALSE(source->IsModified()) << "a failed build is not retried until the source changes";
    if (c.built)
        EXPECT_EQ(OutputOf(source).size(), 1u);
    else
        EXPECT_EQ(source->GetOutput(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptSourceFailure, ::testing::ValuesIn(kScriptFailures),
                         ZymTest::CaseName());

TEST_F(ScriptSourceTest, WithoutContentOrContextItDoesNotCrash)
{
    AScriptSource noContent;
    // Takes away the content object itself, which is a harder case than the empty language in the
    // table, and it must end in the same message.
    noContent.m_Content.reset();
    ZymTest::LogCapture log;
    EXPECT_TRUE(
        ZymTest::FailedWith(!noContent.Build(Context()), log, {"Geometry Script content is invalid!"}));

    const std::shared_ptr<AScriptSource> noContext = Script(L"cube");
    // A missing build context is no error: the script runs and simply sees no parameter set. The
    // single recorded run also shows that the source without content did not reach the engine.
    EXPECT_TRUE(noContext->Build(std::shared_ptr<ABuildContext>()));
    ASSERT_EQ(m_Service->runs.size(), 1u);
    EXPECT_EQ(m_Service->runs[0].set, nullptr);
}

TEST_F(ScriptSourceTest, ACopySharesTheContent)
{
    const std::shared_ptr<AScriptSource> source = Script(L"cube");
    // Copying shares the script content by pointer, so an edit made through one source is seen by
    // the other.
    AScriptSource copy(*source);
    EXPECT_EQ(copy.m_Content, source->m_Content);
    AGeometryScriptContext context;
    context.m_Shapes.push_back(Cube(0, 1));
    context.m_pParameterSet = std::make_shared<AParameterItemSet>();
    // The copy must carry over both the shapes and the parameter set by pointer. The result flag
    // was not touched in this test, so it must be true by default.
    AGeometryScriptContext copied(context);
    EXPECT_EQ(copied.GetType(), AScriptContext::GEOMETRY_CONTEXT);
    EXPECT_EQ(copied.m_Shapes, context.m_Shapes);
    EXPECT_EQ(copied.m_pParameterSet, context.m_pParameterSet);
    EXPECT_TRUE(copied.m_bResult);
    EXPECT_EQ(copied.m_Tag, 0);
}

TEST_F(ScriptSourceTest, AManagerWithAScriptSourceAndATransformSavesAndLoadsWhole)
{
    ABuildManager manager;
    // The script is created first and gets id 0, the transform gets id 1. As the last builder, the
    // transform supplies the manager's output.
    auto script = std::static_pointer_cast<AScriptSource>(manager.CreateBuilder(L"AScriptSource"));
    ASSERT_TRUE(script);
    script->m_Content->m_Language = kLanguage;
    script->m_Content->m_Content = L"cube;cube";
    const BuilderPtr transform = manager.CreateBuilder(L"ATransformMethod");
    ASSERT_TRUE(transform->ModifyParameter(Item<Vector3Value>(Transform::Translate, {0, 0, 5})));
    ASSERT_TRUE(transform->ModifyParameter(Item<Vector3Value>(Transform::Scale, {2, 2, 2})));
    ASSERT_TRUE(transform->ModifyParameter(Item<Vector3Value>(Transform::Rotation, {0, 0, 90})));
    transform->AddInput(script);
    ASSERT_TRUE(manager.Build(Context()));

    const std::string written = WriteManager(manager);
    ZymTest::ExpectMatchesGolden(written, "ScriptTransformManager.xml");
    // Started only after the first build and the writing, so a message captured here can only come
    // from loading, for example an input id that is not found.
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> loaded = LoadManager(written);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(loaded->GetSourceCount(), 2);
    auto readScript = std::dynamic_pointer_cast<AScriptSource>(loaded->FindBuilder(0));
    auto readTransform = std::dynamic_pointer_cast<ATransformMethod>(loaded->FindBuilder(1));
    ASSERT_TRUE(readScript);
    ASSERT_TRUE(readTransform);
    EXPECT_EQ(readScript->m_Content->m_Language, kLanguage);
    EXPECT_EQ(readScript->m_Content->m_Content, L"cube;cube");
    EXPECT_EQ(readTransform->m_Scale, AMath::Vector3(2, 2, 2));
    EXPECT_EQ(readTransform->m_Rotation, AMath::Vector3(0, 0, 90));
    EXPECT_EQ(WriteManager(*loaded), written);

    // The output is not taken from the text: the loaded script runs again through the service
    // registered by the fixture, so the service must still be there.
    ASSERT_TRUE(loaded->Build(Context()));
    EXPECT_TRUE(SameShapes(OutputOf(*loaded), OutputOf(manager)));
    const std::vector<ShapePtr> shapes = OutputOf(*loaded);
    ASSERT_EQ(shapes.size(), 2u);
    // The second cube starts at x 20 to 30, y 0 to 10 and z 0 to 10. The expected box is that one
    // moved by 5 along Z with its sides still 10; scale and rotation are checked above as stored
    // fields.
    EXPECT_TRUE(IsShape(shapes[1], TOPO_SOLID, {20, 0, 5}, {30, 10, 15}));
}
