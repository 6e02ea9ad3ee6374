// Who decides a run's outcome: every way a run can end, through the script front end and through the
// document's regenerations (a component's script, a build graph's script source), and the numbers the
// operations refuse before the kernel.
#include "ScriptLuaTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/AScriptSource.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ZymCore;
using namespace ScriptLuaTest;
using ZymTest::LogCapture;

namespace
{

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

std::shared_ptr<AParameterItemSet> LengthSet()
{
    auto set = std::make_shared<AParameterItemSet>();
    set->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(10), AdParamDef()));
    return set;
}

// The first line of every row's script: `Keep` hands a shape back as the kind of run does, `block` is
// a good solid. A row's script lines are numbered from 2.
std::string Prelude(const char* keep)
{
    return std::string("local t, O, Z = BrepTools(), Vector3(0, 0, 0), Vector3(0, 0, 1) "
                       "local function Keep(s) ") +
           keep + " end local block = t:MakeBox(O, Z, Vector3(200, 80, 60))\n";
}

struct Row
{
    const char* name;
    // Run before the row's script on the same state, its outcome aside (lines about an earlier run).
    std::string before;
    std::string script;
    bool good;
    // Texts the run's log holds, each in some line of an error or a failed check.
    std::vector<std::string> lines;
    // The faces of the shapes the run hands back, when the row tells them (-1: not told).
    int faces = -1;
    // The line the run names as the failure that failed it, when a failure the script did not handle
    // did: one of its lines, word for word, which the status bar shows.
    std::string failure = std::string();
};

const std::string kNone;

// The faces of the L of two boxes with every edge bevelled or rounded: its 8 sides, a face along each of
// its 18 edges, and one at each of its 12 corners, where three bevels meet.
const int kChamferedLFaces = 8 + 18 + 12;
const int kRoundedLFaces = 8 + 18 + 12;
// A plate's 6 sides, 12 edge bevels and 8 corners, and a hole's wall and the bevels of its two rims.
const int kChamferedPlateFaces = 6 + 12 + 8 + 1 + 2;

// Every good row hands back at least one shape, so that a build graph's source builds.
std::vector<Row> Rows()
{
    const char* const cylinder = "local shell = t:MakeCylinder(Vector3(50, 40, -10), Z, 20, 120, 360)\n";
    // A pulley of two steps, 20 and 8 in radius, revolved from its profile around a bore of the radius
    // given: one wider than the smaller step runs the bore's wall across the step.
    const auto pulley = [](const char* bore)
    {
        return std::string("local p, b = Vector3List(), ") + bore +
               "\nfor _, xz in ipairs({{b, 0}, {20, 0}, {20, 10}, {8, 10}, {8, 20}, {b, 20}}) do "
               "p:Add(Vector3(xz[1], 0, xz[2])) end\n"
               "Keep(t:Revol(t:MakeFace(t:MakePolygon(p)), O, Z, 2 * math.pi))\n";
    };
    // An L of two boxes, 30 by 10 by 10 along X and 10 by 10 by 30 up Z, and the same L extruded from its
    // profile.
    const char* const unionL = "local l = t:BooleanAdd(t:MakeBox(O, Z, Vector3(30, 10, 10)), t:MakeBox(O, Z, "
                               "Vector3(10, 10, 30)))\n";
    const char* const extrudedL = "local p = Vector3List()\nfor _, xz in ipairs({{0, 0}, {30, 0}, {30, 10}, "
                                  "{10, 10}, {10, 30}, {0, 30}}) "
                                  "do p:Add(Vector3(xz[1], 0, xz[2])) end\n"
                                  "local l = t:Extrude(t:MakeFace(t:MakePolygon(p)), 10, Vector3(0, 1, 0))\n";
    const char* const faceLoft = "local l = TopoShapeList()\n"
                                 "l:Add(t:MakeCircle(O, 5, Z))\n"
                                 "l:Add(t:MakeFace(t:MakeCircle(Vector3(0, 0, 5), 5, Z)))\n";
    return {
        {"plain success", kNone, "Keep(block)\n", true, {}},
        {"syntax error", kNone, "Keep(block\n", false, {"script:"}},
        {"runtime error", kNone, "Keep(block)\nerror('stop here')\n", false, {"script:3: stop here"}},
        {"an error the script caught", kNone, "pcall(error, 'caught')\nKeep(block)\n", true, {}},
        {"the instruction limit", kNone, "Keep(block)\nwhile true do end\n", false, {"script:3:"}},
        {"Failed() alone",
         kNone,
         "Keep(block)\ntheContext:Failed()\n",
         false,
         {AStringUtil::w2a(AScriptEngine::DeclaredFailedText)}},
        {"Failed() then Succeed()",
         kNone,
         "theContext:Failed()\nKeep(block)\ntheContext:Succeed()\n",
         true,
         {}},
        {"Succeed() then Failed()",
         kNone,
         "theContext:Succeed()\nKeep(block)\ntheContext:Failed()\n",
         false,
         {AStringUtil::w2a(AScriptEngine::DeclaredFailedText)}},
        // Kernel failures, handled and not.
        {"a fillet failure tested",
         kNone,
         "local r = t:Fillet(block, 50)\nif r:IsNull() then r = block end\nKeep(r)\n",
         true,
         {"script:2: Fillet: the kernel could not round the shape with that radius"}},
        {"a fillet failure passed on",
         kNone,
         "local r = t:Fillet(block, 50)\nKeep(r)\nKeep(block)\n",
         false,
         {"script:2: Fillet:"}},
        {"a fillet failure dropped",
         kNone,
         "t:Fillet(block, 50)\nKeep(block)\n",
         false,
         {"script:2: Fillet:"}},
        {"a cut by a shell tested",
         kNone,
         std::string(cylinder).append(
             "local c = t:BooleanCut(block, shell)\nif c:IsNull() then c = block end\nKeep(c)\n"),

         true,
         {"script:3: BooleanCut: the tool is not a solid"}},
        // Refused arguments, handled and not.
        {"a refused radius tested",
         kNone,
         "local c = t:MakeCircle(O, 0, Z)\nif c:IsNull() then Keep(block) end\n",
         true,
         {"script:2: MakeCircle: Radius should be greater than 0"}},
        {"a refused size passed on",
         kNone,
         "local b = t:MakeBox(O, Z, Vector3(-5, 1, 1))\nKeep(b)\nKeep(block)\n",
         false,
         {"script:2: MakeBox: Size should be greater than 0"}},
        // A Boolean that leaves nothing.
        {"an empty cut tested",
         kNone,
         "local e = t:BooleanCut(block, t:MakeBox(Vector3(-1, -1, -1), Z, Vector3(300, 100, 100)))\n"
         "if e:IsNull() then Keep(block) end\n",
         true,
         {"script:2: BooleanCut: the result is empty"}},
        {"an empty cut passed on",
         kNone,
         "local e = t:BooleanCut(block, t:MakeBox(Vector3(-1, -1, -1), Z, Vector3(300, 100, 100)))\n"
         "Keep(e)\nKeep(block)\n",
         false,
         {"script:2: BooleanCut: the result is empty"}},
        // A check made below the API, handled and not.
        {"a loft check tested",
         kNone,
         std::string(faceLoft).append("local s = t:MakeLoft(l, true)\nif s:IsNull() then Keep(block) end\n"),
         true,
         {"script:5: MakeLoft: section 2 is a face, not a wire or an edge"}},
        {"a loft check passed on",
         kNone,
         std::string(faceLoft).append("Keep(t:MakeLoft(l, true))\nKeep(block)\n"),
         false,
         {"script:5: MakeLoft: section 2 is a face, not a wire or an edge"}},
        // A parameter the component does not have.
        {"a missing parameter tested",
         kNone,
         "local p = theParameterSet:FindParameter('Width')\nif p:IsNull() then Keep(block) end\n",
         true,
         {}},
        {"a missing parameter read",
         kNone,
         "local w = theParameterSet:FindParameter('Width'):AsDouble()\nKeep(block)\n",
         false,
         {"script:2: the component has no parameter \"Width\""}},
        // Each failed operation has its own line, the first one first.
        {"two failures, each its line",
         kNone,
         "local faces = TopoShapeList()\nfaces:Add(t:MakeFace(t:MakeCircle(O, 5, Z)))\n"
         "local s = t:MakeSolid(faces)\nlocal r = t:Fillet(block, 50)\nKeep(s)\nKeep(r)\n",
         false,
         {"script:4: MakeSolid: the shells do not close", "script:5: Fillet: the kernel could not round"}},
        // Where a failure is named: the operation's own name, and the line that called a helper.
        {"an operation called by another name",
         kNone,
         std::string(faceLoft).append("local loft = t.MakeLoft\nKeep(loft(t, l, true))\n"),
         false,
         {"script:6: MakeLoft: section 2 is a face, not a wire or an edge"}},
        {"an operation called through pcall",
         kNone,
         std::string(faceLoft).append("local ok, s = pcall(t.MakeLoft, t, l, true)\nKeep(s)\n"),
         false,
         {"script:5: MakeLoft: section 2 is a face, not a wire or an edge"}},
        {"a failure inside a helper",
         kNone,
         "local function Round(s)\n  return t:Fillet(s, 50)\nend\nKeep(block)\nKeep(Round(block))\n",
         false,
         {"script:3 (from script:6): Fillet: the kernel could not round"}},
        // One failure, one line: a loft of two faces failed its check below the API once for each.
        {"a loft of two faces",
         kNone,
         "local l = TopoShapeList()\nl:Add(t:MakeFace(t:MakeCircle(O, 5, Z)))\n"
         "l:Add(t:MakeFace(t:MakeCircle(Vector3(0, 0, 9), 5, Z)))\nKeep(t:MakeLoft(l, true))\nKeep(block)\n",
         false,
         {"script:5: MakeLoft: section 1 is a face, not a wire or an edge"}},
        // An operation given nothing names where the nothing came from.
        {"a face of a polygon of no points",
         kNone,
         "local points = Vector3List()\nlocal f = t:MakeFace(t:MakePolygon(points))\nKeep(f)\nKeep(block)\n",
         false,
         {"script:3: MakePolygon: it takes 2 points at least and was given 0 points"},
         -1,
         "script:3: MakePolygon: it takes 2 points at least and was given 0 points"},
        {"an empty polygon tested and added anyway",
         kNone,
         "local p = t:MakePolygon(Vector3List())\nif p:IsNull() then Trace('no polygon') end\nKeep(p)\n"
         "Keep(block)\n",
         false,
         {"script:1 (from script:4): AddShape: the shape is empty (MakePolygon at script:2 was given 0 "
          "points)"},
         -1,
         "script:1 (from script:4): AddShape: the shape is empty (MakePolygon at script:2 was given 0 "
         "points)"},
        // A maker through points refuses fewer than 2 as the makers from a list refuse an empty one: a
        // failure the script tests, and that fails the run when dropped.
        {"an empty spline dropped",
         kNone,
         "t:MakeSpline(Vector3List())\nKeep(block)\n",
         false,
         {"script:2: MakeSpline: it takes 2 points at least and was given 0 points"}},
        {"a spline of one point tested",
         kNone,
         "local points = Vector3List()\npoints:Add(O)\nlocal s = t:MakeSpline(points)\n"
         "if s:IsNull() then Keep(block) end\n",
         true,
         {"script:4: MakeSpline: it takes 2 points at least and was given 1 point"}},
        // A failure is named by the function the script called.
        {"a missing B-rep file read and dropped",
         kNone,
         "t:ReadBrepFile('/nonexistent/missing.brep')\nKeep(block)\n",
         false,
         {"Cannot read the B-rep file /nonexistent/missing.brep",
          "script:2: ReadBrepFile: the file holds no shape that could be read"}},
        // A failure tested and then added anyway is named where it is added.
        {"a tested failure added anyway",
         kNone,
         "local r = t:Fillet(block, 50)\nif r:IsNull() then Trace('no fillet') end\nKeep(r)\nKeep(block)\n",
         false,
         {"script:1 (from script:4): AddShape: the shape is empty (Fillet at script:2)"},
         -1,
         "script:1 (from script:4): AddShape: the shape is empty (Fillet at script:2)"},
        {"a tested failure, then one dropped",
         kNone,
         "local r = t:Fillet(block, 50)\nif r:IsNull() then r = block end\nt:MakeCircle(O, 0, Z)\nKeep(r)\n",
         false,
         {"script:2: Fillet:", "script:4: MakeCircle:"},
         -1,
         "script:4: MakeCircle: Radius should be greater than 0"},
        {"an untested failure before a tested one",
         kNone,
         "local c = t:MakeCircle(O, 0, Z)\nlocal r = t:Fillet(block, 50)\nif r:IsNull() then Keep(block) "
         "end\n",
         false,
         {"script:2: MakeCircle:", "script:3: Fillet:"},
         -1,
         "script:2: MakeCircle: Radius should be greater than 0"},
        // An operation given an empty shape names which of its shapes it was and where it came from.
        {"an extrusion of an empty face",
         kNone,
         "local f = t:Fillet(block, 50)\nif f:IsNull() then Trace('no fillet') end\nKeep(t:Extrude(f, 5, "
         "Z))\n"
         "Keep(block)\n",
         false,
         {"script:4: Extrude: the shape is empty (Fillet at script:2)"},
         -1,
         "script:4: Extrude: the shape is empty (Fillet at script:2)"},
        {"a cut by an empty tool",
         kNone,
         "local tool = t:Fillet(block, 50)\nif tool:IsNull() then Trace('no tool') end\n"
         "Keep(t:BooleanCut(block, tool))\n",
         false,
         {"script:4: BooleanCut: the tool is empty (Fillet at script:2)"}},
        // A call no overload takes names the argument and what it should be.
        {"an argument of the wrong type",
         kNone,
         "Keep(t:MakeBox(O, 'up', Vector3(1, 1, 1)))\n",
         false,
         {"script:2: MakeBox: argument 2 should be a Vector3, not a string"}},
        // The same line when the script catches the error and passes it on, whatever catches it.
        {"an argument of the wrong type caught by pcall",
         kNone,
         "local ok, e = pcall(t.MakeSphere, t, O, 'ten')\nif not ok then error(e, 0) end\nKeep(block)\n",
         false,
         {"script:3: MakeSphere: argument 2 should be a number, not a string"}},
        {"an argument of the wrong type caught by xpcall",
         kNone,
         "local ok, e = xpcall(function() return t:MakeSphere(O, 'ten') end, function(m) return m end)\n"
         "if not ok then error(e, 0) end\nKeep(block)\n",
         false,
         {"script:3: MakeSphere: argument 2 should be a number, not a string"}},
        // A method called with a dot for a colon: told how to call it, by the name the script gives it.
        {"a method called with a dot",
         kNone,
         "Keep(t.MakeSphere(O, 10))\n",
         false,
         {"script:2: MakeSphere: the BrepTools it works on is missing; call it as t:MakeSphere(\u2026)"}},
        {"a method called with a dot inside a helper",
         kNone,
         "local function Ball(r)\n  return t.MakeSphere(O, r)\nend\nKeep(Ball(10))\n",
         false,
         {"script:3: MakeSphere: the BrepTools it works on is missing; call it as t:MakeSphere(\u2026)"}},
        {"a number where a shape goes",
         kNone,
         "Keep(t:Fillet(5, block))\n",
         false,
         {"script:2: Fillet: argument 1 should be a TopoShape, not a number"}},
        // A NaN size is named so, as every operation names it.
        {"a size that is not a number tested",
         kNone,
         "local b = t:MakeBox(O, Z, Vector3(0 / 0, 1, 1))\nif b:IsNull() then Keep(block) end\n",
         true,
         {"script:2: MakeBox: Size is not a number"}},
        // A face of a wire that crosses itself is refused where it is made, naming where the wire came
        // from: a solid made of it would be malformed. The same profiles that do not cross build.
        {"a bow tie made into a face and extruded",
         kNone,
         "local p = Vector3List()\n"
         "p:Add(Vector3(0, 0, 0)) p:Add(Vector3(10, 10, 0)) p:Add(Vector3(10, 0, 0)) p:Add(Vector3(0, 10, "
         "0))\n"
         "local f = t:MakeFace(t:MakePolygon(p))\nKeep(t:Extrude(f, 5, Z))\n",
         false,
         {"script:4: MakeFace: the wire from MakePolygon at script:4 crosses itself (edges 1 and 3 meet at "
          "(5, 5, 0))"}},
        {"a square made into a face and extruded",
         kNone,
         "local p = Vector3List()\n"
         "p:Add(Vector3(0, 0, 0)) p:Add(Vector3(10, 0, 0)) p:Add(Vector3(10, 10, 0)) p:Add(Vector3(0, 10, "
         "0))\n"
         "Keep(t:Extrude(t:MakeFace(t:MakePolygon(p)), 5, Z))\n",
         true,
         {},
         6},
        {"a pulley whose bore is wider than its smaller step",
         kNone,
         pulley("12"),
         false,
         {"script:4: MakeFace: the wire from MakePolygon at script:4 crosses itself (edges 3 and 6 meet at "
          "(12, 0, 10))"}},
        {"a pulley whose bore is narrower than its smaller step", kNone, pulley("6"), true, {}, 6},
        // A union keeps its operands' faces apart where they lie in one plane; Chamfer and Fillet merge
        // them first, so that the union bevels and rounds as the same solid extruded does.
        {"a chamfer of the union of two boxes",
         kNone,
         std::string(unionL).append("Keep(t:Chamfer(l, 0.1, 0.1))\n"),
         true,
         {},
         kChamferedLFaces},
        {"a deep chamfer of the union of two boxes",
         kNone,
         std::string(unionL).append("Keep(t:Chamfer(l, 1.5, 1.5))\n"),
         true,
         {},
         kChamferedLFaces},
        {"a deep chamfer of the same L extruded",
         kNone,
         std::string(extrudedL).append("Keep(t:Chamfer(l, 1.5, 1.5))\n"),
         true,
         {},
         kChamferedLFaces},
        {"a fillet of the union of two boxes",
         kNone,
         std::string(unionL).append("Keep(t:Fillet(l, 0.1))\n"),
         true,
         {},
         kRoundedLFaces},
        {"a fillet of the same L extruded",
         kNone,
         std::string(extrudedL).append("Keep(t:Fillet(l, 0.1))\n"),
         true,
         {},
         kRoundedLFaces},
        // Where the kernel still cannot bevel or round, the line says at which edge and why.
        {"a chamfer deeper than the block tested",
         kNone,
         "local c = t:Chamfer(block, 70, 70)\nif c:IsNull() then Keep(block) end\n",
         true,
         {"script:2: Chamfer: the kernel could not bevel the edge from (0, 0, 60) to (0, 80, 60): no bevel "
          "of "
          "those distances fits between the faces beside it"}},
        {"a fillet wider than the block passed on",
         kNone,
         "Keep(t:Fillet(block, 70))\n",
         false,
         {"script:2: Fillet: the kernel could not round the edge from (0, 0, 60) to (0, 80, 60): no rounding "
          "of "
          "that radius fits between the faces beside it"}},
        {"a chamfer of a plate with a hole",
         kNone,
         "local plate = t:MakeBox(O, Z, Vector3(20, 20, 5))\n"
         "local hole = t:Extrude(t:MakeFace(t:MakeCircle(Vector3(10, 10, -1), 3, Z)), 7, Z)\n"
         "Keep(t:Chamfer(t:BooleanCut(plate, hole), 0.5, 0.5))\n",
         true,
         {},
         kChamferedPlateFaces},
        // Lines about other runs, and notes, are no failure of this one.
        {"globals an earlier run kept dropped",
         "KEEP1 = string.rep('x', 16 * 1024 * 1024)\nKEEP2 = string.rep('y', 16 * 1024 * 1024)\n",
         "Keep(block)\n",
         true,
         {"Script globals dropped before this run"}},
        {"weak keys taken after the script",
         kNone,
         "Keep(block)\nlocal mt = {}\nKEEPWEAK = setmetatable({}, mt)\nmt.__mode = 'k'\n",
         true,
         {"lost them before the collection"}},
    };
}

// The limits of every row: room for the kernel's work, a mark of kept globals that a row can pass, and
// an endless loop stopped soon.
struct RowLimits
{
    explicit RowLimits(ALuaState& state)
        : limits(state, 30.0, std::size_t(96) << 20), m_State(state),
          m_Instructions(state.GetInstructionLimit())
    {
        state.SetInstructionLimit(20000000);
    }
    ~RowLimits()
    {
        m_State.SetInstructionLimit(m_Instructions);
        // Whatever a row kept goes before the next.
        RunScript(std::make_shared<AElementScriptContext>(),
                  "for k in pairs(_G) do if k:match('^KEEP') then _G[k] = nil end end");
        m_State.GarbageCollect();
    }
    Limits limits;
    ALuaState& m_State;
    std::uint64_t m_Instructions;
};

std::shared_ptr<AElementScriptContext> Component()
{
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    context->m_pParameterSet = LengthSet();
    return context;
}

bool Holds(const std::vector<std::string>& messages, const std::string& text)
{
    for (const std::string& message : messages)
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

// The lines of the log at the level of errors and failed checks: what the output pane lists as the
// run's messages.
std::vector<std::string> Errors(const LogCapture& log)
{
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < log.Messages().size(); ++i)
        if (log.Levels()[i] >= LOG_ERROR)
            errors.push_back(log.Messages()[i]);
    return errors;
}

} // namespace

// The outcome is the run's own: its engine's answer, its script's error, a limit, an operation's failure
// the script did not test, and the script's last verdict; never a line about another run, a note, or
// a failure the script tested and went on from. The failure lines stay either way.
TEST(RunOutcome, TheRunsOwnSignalsDecideThroughTheFrontEnd)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.name);
        const RowLimits limits(*state);
        LogCapture log;
        if (!row.before.empty())
            RunScript(Component(), row.before);
        const auto context = Component();
        EXPECT_EQ(row.good, RunScript(context, Prelude("theReturn:AddShape(s)") + row.script))
            << ::testing::PrintToString(log.Messages());
        for (const std::string& line : row.lines)
            EXPECT_TRUE(Holds(Errors(log), line))
                << line << " in " << ::testing::PrintToString(log.Messages());
        // Each failure is one line.
        const std::vector<std::string> errors = Errors(log);
        if (!row.failure.empty())
        {
            EXPECT_EQ(row.failure, AStringUtil::w2a(context->m_RunFailure));
            EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(), row.failure))
                << ::testing::PrintToString(errors);
        }
        for (std::size_t i = 0; i < errors.size(); ++i)
            for (std::size_t j = i + 1; j < errors.size(); ++j)
                EXPECT_NE(errors[i], errors[j]);
        if (!row.good)
        {
            EXPECT_FALSE(context->m_bResult);
        }
        if (row.faces >= 0)
        {
            TopTools_IndexedMapOfShape faces;
            for (const auto& shape : context->m_pReturnShapes->GetShapes())
                TopExp::MapShapes(ATopoShapeImpl::GetShape(shape.get()), TopAbs_FACE, faces);
            EXPECT_EQ(row.faces, faces.Extent());
        }
    }
}

// A component's regeneration keeps the model of its last good run when a run fails, and takes a good
// run's model, whatever lines the run posted.
TEST(RunOutcome, TheRunsOwnSignalsDecideAComponentsRegeneration)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const std::string prelude = Prelude("theReturn:AddShape(s)");
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.name);
        const RowLimits limits(*state);
        ADocument document;
        document.New();
        auto element = std::make_shared<AProceduralElement>();
        element->SetName(L"Outcome");
        element->GetParameters()->AddParameter(
            std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(10), AdParamDef()));
        element->GetGeometryScript()->m_Language = L"Lua";
        element->GetGeometryScript()->m_Content = AStringUtil::Utf82W(prelude + "Keep(t:MakeSphere(O, 3))\n");
        document.AddElement(element, true);
        document.RegenElement(element, 2u);
        const auto earlier = element->GetTopoShapes();
        ASSERT_EQ(1u, earlier.size());

        if (!row.before.empty())
            RunScript(Component(), row.before);
        element->GetGeometryScript()->m_Content = AStringUtil::Utf82W(prelude + row.script);
        LogCapture log;
        document.RegenElement(element, 2u);
        EXPECT_EQ(row.good, element->GetTopoShapes() != earlier) << ::testing::PrintToString(log.Messages());
    }
}

// A build graph's script source builds from a good run only.
TEST(RunOutcome, TheRunsOwnSignalsDecideAScriptSourcesBuild)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const std::string prelude = Prelude("theShapes:Add(s)");
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.name);
        const RowLimits limits(*state);
        if (!row.before.empty())
            RunScript(Component(), row.before);
        AScriptSource source;
        source.m_Content->m_Language = L"Lua";
        source.m_Content->m_Content = AStringUtil::Utf82W(prelude + row.script);
        auto context = std::make_shared<ABuildContext>();
        context->m_pParameterSet = LengthSet();
        LogCapture log;
        EXPECT_EQ(row.good, source.Build(context)) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(row.good, source.GetOutput() && !source.GetOutput()->GetTopoShapes().empty());
    }
}

// Every length, radius, count and angle an operation takes is checked before the kernel: a refused
// number is one line naming the operation and the argument, and a null result the script tests.
TEST(RunOutcome, NumbersAreCheckedBeforeTheKernel)
{
    ASSERT_TRUE(LuaState());
    struct Operation
    {
        // The call, with X where the number goes.
        const char* call;
        const char* refusal;
        // Which of 0, -1 and a size too small for the kernel (1e-300) the operation takes (NaN and the
        // infinities it never does).
        bool takesZero;
        bool takesNegative;
        bool takesTiny = false;
    };
    const Operation operations[] = {
        {"t:MakeCircle(O, X, Z)", "MakeCircle: Radius", false, false},
        {"t:MakeEllipse(O, X, 1, Z)", "MakeEllipse: Major radius", false, false},
        {"t:MakeEllipse(O, 2, X, Z)", "MakeEllipse: Minor radius", false, false},
        {"t:MakeSphere(O, X)", "MakeSphere: Radius", false, false},
        {"t:MakeBox(O, Z, Vector3(X, 1, 1))", "MakeBox: Size", false, false},
        {"t:MakeBox(O, Vector3(10, 0, 0), X, 3)", "MakeBox: ", false, true},
        {"t:MakeCylinder(O, Z, X, 10, 360)", "MakeCylinder: Radius", false, false},
        {"t:MakeCylinder(O, Z, 5, X, 360)", "MakeCylinder: ", false, false},
        {"t:MakeCylinder(O, Z, 5, 10, X)", "MakeCylinder: Angle", true, true, true},
        {"t:MakeCone(O, Z, X, 10, 2, 360)", "MakeCone: Radius", false, false},
        {"t:MakeCone(O, Z, 5, 10, X, 360)", "MakeCone: Top radius", true, false},
        {"t:MakeCone(O, Z, 5, 10, 2, X)", "MakeCone: Angle", true, true, true},
        {"t:Extrude(t:MakeCircle(O, 5, Z), X, Z)", "Extrude: Length", false, true},
        {"t:Revol(t:MakeCircle(Vector3(10, 0, 0), 2, Vector3(0, 1, 0)), O, Z, X)", "Revol: Angle", true, true,
         true},
        {"t:Fillet(block, X)", "Fillet: Radius", false, false},
        {"t:Chamfer(block, X, 1)", "Chamfer: First distance", false, false},
        {"t:Chamfer(block, 1, X)", "Chamfer: Second distance", false, false},
        {"t:Scale(block, O, X)", "Scale: Factor", false, true},
        {"t:Rotation(block, Z, X)", "Rotation: Angle", true, true, true},
        {"t:MakeRoad(O, Vector3(10, 0, 0), X, 1, 2, true)", "MakeRoad: ", false, true},
        {"t:MakeRoad(O, Vector3(10, 0, 0), 4, X, 2, true)", "MakeRoad: Side height", true, true, true},
    };
    // A number that is no number the kernel takes is named as such by every operation, whatever its own
    // word for a number that breaks its rule (a size past the kernel's infinite, 2e100, grew the
    // display's mesh of a sphere to gigabytes; one below its precision is no size it tells from 0).
    const struct
    {
        const char* text;
        bool zero;
        bool negative;
        bool tiny;
        const char* why;
    } values[] = {{"0", true, false, false, ""},
                  {"-1", false, true, false, ""},
                  {"(0/0)", false, false, false, " is not a number"},
                  {"(1/0)", false, false, false, " should be finite"},
                  {"(-1/0)", false, false, false, " should be finite"},
                  {"1e300", false, false, false, " should be less than 2e+100"},
                  {"(-2e100)", false, false, false, " should be less than 2e+100"},
                  {"1e-300", false, false, true, " at least 1e-07 in size"},
                  {"5e-8", false, false, true, " at least 1e-07 in size"}};
    for (const Operation& operation : operations)
        for (const auto& value : values)
        {
            std::string call = operation.call;
            call.replace(call.find('X'), 1, value.text);
            SCOPED_TRACE(call);
            const bool taken = (value.zero && operation.takesZero) ||
                               (value.negative && operation.takesNegative) ||
                               (value.tiny && operation.takesTiny);
            LogCapture log;
            RunScript(Component(), "local t, O, Z = BrepTools(), Vector3(0, 0, 0), Vector3(0, 0, 1)\n"
                                   "local block = t:MakeBox(O, Z, Vector3(20, 20, 20))\n"
                                   "local r = " +
                                       call + "\nTrace('null ' .. tostring(r:IsNull()))\n");
            const std::vector<std::string> errors = Errors(log);
            if (taken)
            {
                // Taken by the check: whatever the kernel makes of it, it is no refused number.
                for (const std::string& error : errors)
                    EXPECT_EQ(std::string::npos, error.find(" should ")) << error;
                continue;
            }
            ASSERT_EQ(1u, errors.size()) << ::testing::PrintToString(log.Messages());
            EXPECT_EQ(0u, errors[0].find(std::string("script:3: ") + operation.refusal)) << errors[0];
            EXPECT_NE(std::string::npos, errors[0].find(value.why)) << errors[0];
            EXPECT_EQ(std::string::npos, errors[0].find("kernel")) << errors[0];
            EXPECT_TRUE(Holds(log.Messages(), "null true"));
        }
}
