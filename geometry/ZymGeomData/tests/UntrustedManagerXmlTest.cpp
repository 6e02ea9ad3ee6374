// Build managers read from outside: cycles, gaps, foreign classes, bad ids, oversized and
// pathological graphs load and build without hanging or crashing.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/AVertexSource.h>

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/RunClock.h>

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace ZymCore;
using namespace BuildTest;

namespace
{

// The %g form drops trailing zeros, so 100.0 becomes "100" and 5.0 becomes "5". Tests that compare
// a whole document with what the manager writes depend on this short form.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The two base elements that open every builder's value. The id is free to disagree with the
// builder's place in the list, which one test uses on purpose.
std::string BuildId(int id)
{
    return "<AObject/><ABuildSource><m_BuildId type=\"int\">" + std::to_string(id) +
           "</m_BuildId></ABuildSource>";
}

std::string VertexItem(int id, const std::string& point = "0 0 0")
{
    return "<Item><Value type=\"AVertexSource\">" + BuildId(id) +
           "<AVertexSource><m_Vertex type=\"Vector3\">" + point +
           "</m_Vertex></AVertexSource></Value></Item>";
}

// An extrusion reading the given input ids, written as text.
std::string ExtrudeItem(int id, const std::vector<std::string>& inputs, double height = 100.0)
{
    // Ids arrive as text so that a test can write entries that are no number at all, such as "abc"
    // or an empty string.
    std::string ids;
    for (const std::string& input : inputs)
        ids += "<Item><Value type=\"int\">" + input + "</Value></Item>";
    return "<Item><Value type=\"AExtrudeMethod\">" + BuildId(id) +
           "<ABuildMethod><m_pInput type=\"ABuildInput\"><AObject/><ABuildInput><m_SourceIds type=\"list\">" +
           ids +
           "</m_SourceIds></ABuildInput></m_pInput></ABuildMethod><AExtrudeMethod><m_Height "
           "type=\"double\">" +
           Number(height) +
           "</m_Height><m_Dir type=\"Vector3\">0 0 1</m_Dir></AExtrudeMethod></Value></Item>";
}

// Turns proper numbers into text for the overload above. Callers spell out std::vector<int>
// because a bare {0} would fit both overloads, the literal 0 also being convertible to a character
// pointer.
std::string ExtrudeItem(int id, const std::vector<int>& inputs, double height = 100.0)
{
    std::vector<std::string> texts;
    for (int input : inputs)
        texts.push_back(std::to_string(input));
    return ExtrudeItem(id, texts, height);
}

// A method of the class reading the input ids, its own element given as text.
std::string MethodItem(const std::string& className, int id, const std::vector<int>& inputs,
                       const std::string& element)
{
    std::string ids;
    for (int input : inputs)
        ids += "<Item><Value type=\"int\">" + std::to_string(input) + "</Value></Item>";
    // The inputs sit in the ABuildMethod element, which comes before the class's own element, so
    // base members precede derived ones.
    return "<Item><Value type=\"" + className + "\">" + BuildId(id) +
           "<ABuildMethod><m_pInput type=\"ABuildInput\"><AObject/><ABuildInput><m_SourceIds type=\"list\">" +
           ids + "</m_SourceIds></ABuildInput></m_pInput></ABuildMethod>" + element + "</Value></Item>";
}

std::string MultiItem(int id, const std::vector<int>& inputs)
{
    std::string ids;
    for (int input : inputs)
        ids += "<Item><Value type=\"int\">" + std::to_string(input) + "</Value></Item>";
    // A multi source is no method: its input list sits in its own element, not in an ABuildMethod
    // one.
    return "<Item><Value type=\"AMultiSource\">" + BuildId(id) +
           "<AMultiSource><m_pInput type=\"ABuildInput\"><AObject/><ABuildInput><m_SourceIds type=\"list\">" +
           ids + "</m_SourceIds></ABuildInput></m_pInput></AMultiSource></Value></Item>";
}

// Language and text are inserted without escaping, so they must not contain markup characters if
// the document is to stay well formed.
std::string ScriptItem(int id, const std::string& language, const std::string& text)
{
    return "<Item><Value type=\"AScriptSource\">" + BuildId(id) +
           "<AScriptSource><m_Content type=\"AScriptContent\"><AObject/><AScriptContent><m_Language "
           "type=\"AString\">" +
           language + "</m_Language><m_Content type=\"AString\">" + text +
           "</m_Content></AScriptContent></m_Content></AScriptSource></Value></Item>";
}

// Wraps the items in the manager's own element. A builder's place among the items, counted from 0,
// is the id by which others refer to it.
std::string ManagerXml(const std::string& items)
{
    return "<m_BuildManager type=\"ABuildManager\">" + BuildId(-1) +
           "<ABuildManager><m_BuildMethods type=\"vector\">" + items +
           "</m_BuildMethods></ABuildManager></m_BuildManager>";
}

// Counts whole messages that are equal to the given one; a message merely containing the text is
// not counted.
int Count(const std::vector<std::string>& messages, const std::string& message)
{
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

} // namespace

TEST(UntrustedManagerXml, CyclicInputsAreRefusedAndTheGraphBuilds)
{
    // 1 reads itself and the later 2; 2 reads 1, which would close a cycle, and the vertex.
    const std::string text = ManagerXml(VertexItem(0) + ExtrudeItem(1, std::vector<int>{1, 2}) +
                                        ExtrudeItem(2, std::vector<int>{1, 0}, 5.0));
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> manager = LoadManager(text);
    ASSERT_TRUE(manager);
    // The two refusals are 1 reading itself and 2 reading 1. The link from 1 to the later 2 is
    // accepted, and it is what turns the way back into a cycle.
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, {"Failed to find source", "Failed to find source"}, LOG_CRITICAL));
    log.Clear();
    EXPECT_TRUE(manager->Build(Context()));
    // 2 extrudes the vertex alone.
    EXPECT_TRUE(log.Messages().empty());
    // The height tells the two methods apart: 2 extrudes by 5, while 1 has the default of 100.
    EXPECT_TRUE(BuiltOne(*manager, TOPO_EDGE, {0, 0, 0}, {0, 0, 5}));
    EXPECT_EQ(WriteManager(*manager), text) << "refused ids are kept in the file";
}

TEST(UntrustedManagerXml, AMultiSourceRefusesItselfAndCycles)
{
    // 2 gathers itself, the later 3 and the vertex; 3 gathers 2, which would close a cycle, and 1.
    const std::string text =
        ManagerXml(VertexItem(0, "4 0 0") + VertexItem(1) + MultiItem(2, {2, 3, 0}) + MultiItem(3, {2, 1}));
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> manager = LoadManager(text);
    ASSERT_TRUE(manager);
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, {"Failed to find source", "Failed to find source"}, LOG_CRITICAL));
    EXPECT_TRUE(manager->Build(Context()));
    // The last builder, 3, is left with vertex 1 at the origin. Had it kept its link to 2, the
    // vertex at (4, 0, 0) would have come in as well.
    EXPECT_TRUE(BuiltOne(*manager, TOPO_VERTEX, {0, 0, 0}, {0, 0, 0}));
}

// With 200 builders, source 0 refuses one id, source 1 refuses two, and source 198 refuses 199.
// The sum 1 + 2 + ... + 199 is 199 * 200 / 2 = 19900 messages.
TEST(UntrustedManagerXml, DenseGraphLoadsInTimeWithoutCycles)
{
    // Every multi source names every builder: each takes those after it and refuses itself and those
    // before it, which already read it.
    const int count = 200;
    std::vector<int> all;
    for (int id = 0; id < count; ++id)
        all.push_back(id);
    std::string items;
    for (int id = 0; id + 1 < count; ++id)
        items += MultiItem(id, all);
    // The last builder is the only vertex, so every multi source gets its geometry from it,
    // directly or through later sources.
    items += VertexItem(count - 1, "3 0 0");
    // The clock starts once the text is ready, so it measures loading and building and not the
    // string work above.
    ZymTest::RunClock clock;
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> manager = LoadManager(ManagerXml(items));
    ASSERT_TRUE(manager);
    EXPECT_EQ(Count(log.Messages(), "Failed to find source"), (count - 1) * count / 2);
    EXPECT_TRUE(manager->Build(Context()));
    EXPECT_TRUE(BuiltOne(*manager, TOPO_VERTEX, {3, 0, 0}, {3, 0, 0}));
    clock.Stop();
    EXPECT_LT(clock.Seconds(), clock.Margin(30.0));
}

TEST(UntrustedManagerXml, ForeignValuesBuildNothingOrStayFinite)
{
    // Despite its name this is no solid: a vertex extruded by 10 gives an edge. Each case adds its
    // builder as id 2, reading from it.
    const std::string box = VertexItem(0) + ExtrudeItem(1, std::vector<int>{0}, 10.0);
    // The text of the top builder, and whether the manager should have an output after building.
    struct Case
    {
        std::string top;
        bool built;
    };
    const std::vector<Case> cases = {
        // Operations outside fuse, common and cut.
        {MethodItem("ABooleanMethod", 2, {1, 1},
                    "<ABooleanMethod><m_nBooleanOp type=\"int\">7</m_nBooleanOp></ABooleanMethod>"),
         false},
        {MethodItem("ABooleanMethod", 2, {1, 1},
                    "<ABooleanMethod><m_nBooleanOp type=\"int\">-1</m_nBooleanOp></ABooleanMethod>"),
         false},
        // Numbers that do not read keep the members finite.
        {MethodItem("ATransformMethod", 2, {1},
                    "<ATransformMethod><m_Scale type=\"Vector3\">nan nan nan</m_Scale><m_Translate "
                    "type=\"Vector3\">inf 1e999 -nan</m_Translate></ATransformMethod>"),
         true},
        {MethodItem("AFilletMethod", 2, {1},
                    "<AFilletMethod><m_Angle type=\"double\">1e308</m_Angle></AFilletMethod>"),
         false},
        {MethodItem("ARevolMethod", 2, {1},
                    "<ARevolMethod><m_Direction type=\"Vector3\">0 0 0</m_Direction><m_Angle "
                    "type=\"double\">-1e308</m_Angle></ARevolMethod>"),
         false},
        // A script in a language nobody serves.
        {ScriptItem(2, "Nobody", "return"), false},
    };
    for (const Case& c : cases)
    {
        std::shared_ptr<ABuildManager> manager = LoadManager(ManagerXml(box + c.top));
        ASSERT_TRUE(manager);
        ZymTest::LogCapture log;
        // The manager's Build returns true even in the cases where the top builder gives nothing,
        // so the output has to be checked separately.
        EXPECT_TRUE(manager->Build(Context()));
        EXPECT_EQ(manager->GetOutput() != nullptr, c.built) << c.top;
        for (const ShapePtr& shape : OutputOf(*manager))
        {
            const AMath::AxisAlignedBox bounds = shape->GetBBox();
            // isfinite turns down both infinities and NaN, which is what "inf", "1e999" and "nan"
            // in the transform case would bring in if they reached the members.
            EXPECT_TRUE(std::isfinite(bounds.getMinimum().x) && std::isfinite(bounds.getMaximum().x))
                << c.top;
        }
    }
}

TEST(UntrustedManagerXml, UnmakeableBuildersKeepTheirPlaces)
{
    // The places are: 0 a vertex, 1 an unknown class, 2 a known class that is no builder, 3 an
    // item without a value, 4 a value without a type, 5 a manager, and 6 the method that reads 1,
    // 0 and 4.
    const std::string text =
        ManagerXml(VertexItem(0, "1 0 0") + "<Item><Value type=\"ANoSuchSource\">" + BuildId(1) +
                   "</Value></Item>" + "<Item><Value type=\"AParameterItem\"/></Item>" + "<Item/>" +
                   "<Item><Value>" + BuildId(4) + "</Value></Item>" + "<Item><Value type=\"ABuildManager\">" +
                   BuildId(5) + "</Value></Item>" + ExtrudeItem(6, std::vector<int>{1, 0, 4}, 2.0));
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> manager = LoadManager(text);
    ASSERT_TRUE(manager);
    // Places 1 to 4 each log this once. The manager at 5 can be made but is then turned away with
    // a message of its own.
    EXPECT_EQ(Count(log.Messages(), "Not Implement!"), 4);
    EXPECT_EQ(Count(log.Messages(), "Invalid Build Source!"), 1) << "a manager never holds a manager";
    // Of the method's three inputs, 1 and 4 are empty places and are reported, while 0 is found.
    EXPECT_EQ(Count(log.Messages(), "Failed to find source"), 2);
    // All seven places count, including the five empty ones. Closing the gaps would move the
    // method from 6 to 1 and make stored input ids point at other builders.
    ASSERT_EQ(manager->GetSourceCount(), 7);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(manager->FindBuilder(id), nullptr) << id;
    ASSERT_TRUE(manager->FindBuilder(6));
    EXPECT_EQ(manager->FindBuilder(6)->GetId(), 6);
    EXPECT_TRUE(manager->Build(Context()));
    EXPECT_TRUE(BuiltOne(*manager, TOPO_EDGE, {1, 0, 0}, {1, 0, 2})) << "the method found the vertex at id 0";

    // Saved again, the places stay and the ids still match.
    log.Clear();
    // A round trip through text shows that the empty places are written out too; otherwise the
    // second load would count fewer than 7.
    std::shared_ptr<ABuildManager> again = LoadManager(WriteManager(*manager));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSourceCount(), 7);
    EXPECT_TRUE(again->Build(Context()));
    EXPECT_TRUE(SameShapes(OutputOf(*again), OutputOf(*manager)));
}

TEST(UntrustedManagerXml, StoredIdsDoNotOverrideThePositions)
{
    // The stored ids claim the method comes first; positions decide.
    const std::string text = ManagerXml(VertexItem(7) + ExtrudeItem(-3, std::vector<int>{0}));
    std::shared_ptr<ABuildManager> manager = LoadManager(text);
    ASSERT_TRUE(manager);
    // The vertex was stored with the id 7 and the method with -3, but both are renumbered by place
    // to 0 and 1. The method's input 0 therefore still means the vertex.
    EXPECT_EQ(manager->FindBuilder(0)->GetId(), 0);
    EXPECT_EQ(manager->FindBuilder(1)->GetId(), 1);
    EXPECT_TRUE(manager->Build(Context()));
    EXPECT_TRUE(BuiltOne(*manager, TOPO_EDGE, {0, 0, 0}, {0, 0, 100}));
}

TEST(UntrustedManagerXml, BadInputIdsAreRefused)
{
    const std::string text =
        ManagerXml(VertexItem(0) + ExtrudeItem(1, std::vector<std::string>{"abc", "", "99999999999", "-5",
                                                                           "2147483647", " 0 "}));
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> manager = LoadManager(text);
    ASSERT_TRUE(manager);
    // Only -5 and 2147483647 are refused: both read as integers but match no builder. The other
    // four entries end up as 0, which is a valid id.
    EXPECT_EQ(Count(log.Messages(), "Failed to find source"), 2);
    EXPECT_TRUE(manager->Build(Context()));
    // "abc", "", an id beyond 32 bits and " 0 " are unreadable or read as 0 and leave a new list item
    // at its default, 0: four readings of the vertex.
    const std::vector<ShapePtr> shapes = OutputOf(*manager);
    ASSERT_EQ(shapes.size(), 4u);
    for (const ShapePtr& shape : shapes)
        EXPECT_TRUE(IsShape(shape, TOPO_EDGE, {0, 0, 0}, {0, 0, 100}));
}

TEST(UntrustedManagerXml, TooManyBuildersAreCut)
{
    std::string items;
    // Five builders beyond the limit. They must be dropped with one message in total, not one for
    // each.
    for (int id = 0; id < ABuildManager::MaxStoredBuilders + 5; ++id)
        items += VertexItem(id);
    ZymTest::LogCapture log;
    std::shared_ptr<ABuildManager> manager = LoadManager(ManagerXml(items));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetSourceCount(), ABuildManager::MaxStoredBuilders);
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Too many builders"}, LOG_CRITICAL));
}

// Each method reads the one before it, giving the deepest chain that the limit allows. Loading,
// building and releasing all have to cope with that depth, the release happening when the manager
// goes out of scope at the end.
TEST(UntrustedManagerXml, LongestChainBuildsAndIsReleased)
{
    std::string items = VertexItem(0);
    for (int id = 1; id < ABuildManager::MaxStoredBuilders; ++id)
        items += ExtrudeItem(id, std::vector<int>{id - 1}, 1.0);
    std::shared_ptr<ABuildManager> manager = LoadManager(ManagerXml(items));
    ASSERT_TRUE(manager);
    ZymTest::LogCapture log;
    EXPECT_TRUE(manager->Build(Context()));
    EXPECT_TRUE(BuiltOne(*manager->FindBuilder(1), TOPO_EDGE, {0, 0, 0}, {0, 0, 1}));
    // A cleared flag on the last builder shows that the build got to the far end of the chain.
    EXPECT_FALSE(manager->FindBuilder(ABuildManager::MaxStoredBuilders - 1)->IsModified());
    // Nothing has changed since the first build, and a repeated one must still report success.
    EXPECT_TRUE(manager->Build(Context()));
}

TEST(UntrustedManagerXml, SharedInputsDoNotMultiplyTheWork)
{
    // Every method reads the two before it: a naive walk would visit about 1.6^n paths.
    const int methods = 80;
    std::string items = VertexItem(0) + ExtrudeItem(1, std::vector<int>{0}, 1.0);
    for (int id = 2; id <= methods; ++id)
        items += ExtrudeItem(id, std::vector<int>{id - 1, id - 2}, 1.0);
    std::shared_ptr<ABuildManager> manager = LoadManager(ManagerXml(items));
    ASSERT_TRUE(manager);
    ZymTest::LogCapture log;
    EXPECT_TRUE(manager->Build(Context()));
    EXPECT_FALSE(manager->FindBuilder(methods)->IsModified());
    // The vertex lies at the bottom of all 80 methods, so this one change must reach every path
    // above it. Marking dependents is a second walk that could multiply, besides the build itself.
    ASSERT_TRUE(manager->FindBuilder(0)->ModifyParameter(
        Item<Vector3Value>(Vertex::Position, AMath::Vector3(1.0, 0.0, 0.0))));
    EXPECT_TRUE(manager->FindBuilder(methods)->IsModified());
    EXPECT_TRUE(manager->Build(Context()));
    // The first method's edge has moved to x = 1, which shows that the second build used the new
    // position instead of the kept output.
    EXPECT_TRUE(BuiltOne(*manager->FindBuilder(1), TOPO_EDGE, {1, 0, 0}, {1, 0, 1}));
}

// Applies random damage to a valid document 300 times. Nothing is said about the result: a round
// passes if loading and building end normally or the parser reports an error.
TEST(UntrustedManagerXml, DamagedDocumentsLoadOrFailCleanly)
{
    std::string items = VertexItem(0, "1 2 3");
    for (int id = 1; id < 4; ++id)
        items += ExtrudeItem(id, std::vector<int>{id - 1, 0}, 3.0);
    // The undamaged document mixes kinds on purpose: methods with shared inputs, a multi source, a
    // transform, a script and a boolean, so that edits can hit many different readers.
    items += MultiItem(4, {1, 3}) +
             MethodItem("ATransformMethod", 5, {4},
                        "<ATransformMethod><m_Scale type=\"Vector3\">1 1 1</m_Scale><m_Translate "
                        "type=\"Vector3\">1 0 0</m_Translate></ATransformMethod>") +
             ScriptItem(6, "Nobody", "cube") +
             MethodItem("ABooleanMethod", 7, {5, 6},
                        "<ABooleanMethod><m_nBooleanOp type=\"int\">2</m_nBooleanOp></ABooleanMethod>");
    const std::string original = ManagerXml(items);
    // The seed is fixed and the standard defines this generator's sequence, so a failing round
    // comes back with the same edits on each run.
    std::mt19937 random(1234);
    // Mostly characters with a meaning in XML, plus a few for numbers and names, so a replacement
    // tends to break structure or values.
    const std::string noise = "<>/\"= 0-9aZ&;";
    for (int round = 0; round < 300; ++round)
    {
        std::string text = original;
        // Between one and four edits, each working on the text left by the one before.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e)
        {
            // The text is not empty here, so the remainder is defined and the position lies inside
            // the text, as erase requires.
            const std::size_t at = random() % text.size();
            switch (random() % 3)
            {
            case 0:
                text[at] = noise[random() % noise.size()];
                break;
            case 1:
                // Removes 1 to 20 characters; near the end erase simply stops at the last one.
                text.erase(at, 1 + random() % 20);
                break;
            default:
                // Cuts off everything from the position on. Position 0 leaves an empty text.
                text = text.substr(0, at);
                break;
            }
            // Another edit would take a remainder by zero. The empty text itself is still loaded
            // below.
            if (text.empty())
                break;
        }
        ZymTest::LogCapture log;
        try
        {
            std::shared_ptr<ABuildManager> manager = LoadManager(text);
            // Damaged text may also give no manager without an exception, which counts as a proper
            // outcome.
            if (manager)
                manager->Build(Context());
        }
        catch (const rapidxml::parse_error&)
        {
        }
    }
}
