// The scripting vocabulary as scripts see it: values and their operators, classes without
// constructors, every B-rep tool, copies of results, the global functions and the lines of errors.
#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>

#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymoraFoundation/BrepTools.h>
#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/TopoShape.h>

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Zymora::API;
using ZymCore::ALuaState;
using ZymTest::LogCapture;

namespace
{

// A state with the module loaded as the script service loads it.
class Scripted
{
public:
    // The module has to be loaded before CloseNativeLoading is called; the classes it filed stay
    // usable afterwards.
    Scripted()
    {
        const std::string module = ZymCore::ADllObject::ResolvePath(L"ZymoraFoundationLua.dll");
        // When the library or its export is not found, loadlib returns nil and calling it fails
        // the script. An error raised by LoadFoundation fails it too, so both end with loaded
        // false.
        loaded = state.RunString("local load = package.loadlib('" + module + "', 'LoadFoundation'); load()");
        state.CloseNativeLoading();
    }

    // tostring of the global `result` after running the script; "error: <log>" when it failed.
    std::string Run(const std::string& script)
    {
        // Must exist before the script runs, because the text of a failure is taken from the
        // messages captured here.
        LogCapture log;
        // Clears what an earlier run left, so a script that sets no result reports "nil" and not
        // an old value.
        state.Global()["result"] = luabind::nil;
        // The last message is taken as the error; a script that failed without logging gives just
        // "error: ".
        if (!state.RunString(script))
            return "error: " + (log.Messages().empty() ? std::string() : log.Messages().back());
        // Lua does the conversion, so numbers, booleans and nil all come back as text and the cast
        // below finds a string.
        state.RunString("result = tostring(result)");
        return luabind::object_cast<std::string>(state.Global()["result"]);
    }

    // Open to the tests, which place C++ objects in its globals and read shapes back from them.
    ALuaState state;
    // Stays false unless the loading script ran to its end; the table-driven tests of the
    // vocabulary and the tools assert it first.
    bool loaded = false;
};

bool StartsWith(const std::string& text, const std::string& start)
{
    // A text shorter than start compares as unequal, so an empty result is not taken for an error
    // prefix.
    return text.compare(0, start.size(), start) == 0;
}

// Answers without showing a window and keeps every call, so a test can check what a script's
// MessageBox passed on.
class RecordingBox : public ZymCore::AMessageBoxService
{
public:
    int Show(const std::wstring& caption, const std::wstring& text) override
    {
        shown.emplace_back(caption, text);
        // A fixed answer that the test expects back in the script, which shows that the return
        // value makes the whole trip.
        return 7;
    }
    // Pairs of caption and text, in the order of the calls.
    std::vector<std::pair<std::wstring, std::wstring>> shown;
};

} // namespace

// All rows run in one state. Their variables are local and Run clears result, so no row depends on
// the one before it.
TEST(BindingTest, VocabularyAsScriptsSeeIt)
{
    Scripted lua;
    ASSERT_TRUE(lua.loaded);
    struct Case
    {
        const char* script;
        const char* expected; // a result, or the start of an error
    };
    // Expected texts follow Lua's own number format, in which 5 prints without a fraction here.
    // Results that are not exact are rounded first: the right angle is about 1.5708, times 1000
    // and floored gives 1570. The hints add as plain numbers: Geometry 2 and Style 4 give 6.
    const Case cases[] = {
        // Values, their fields and the arithmetic of Vector3.
        {"local v = Vector3(1, 2, 3) + Vector3(1, 1, 1); result = v.x .. ',' .. v.y .. ',' .. v.z", "2,3,4"},
        {"local v = Vector3(3, 2, 1) - Vector3(1, 1, 1); result = v.x .. ',' .. v.y .. ',' .. v.z", "2,1,0"},
        {"local v = Vector3(2, 4, 6) / 2; result = v.x .. ',' .. v.y .. ',' .. v.z", "1,2,3"},
        {"local v = Vector3(1, 2, 3) * Vector3(2, 2, 2); result = v.x .. ',' .. v.y .. ',' .. v.z", "2,4,6"},
        {"local v = Vector3(1, 2, 3) * 3; result = v.x .. ',' .. v.y .. ',' .. v.z", "3,6,9"},
        {"result = 2 * Vector3(1, 2, 3)", "error: script:1:"},
        {"result = Vector3(3, 4, 0):length()", "5"},
        {"result = Vector3(0, 0, 0):distance(Vector3(0, 3, 4))", "5"},
        {"result = Vector3(1, 2, 3):dotProduct(Vector3(4, 5, 6))", "32"},
        {"local v = Vector3(0, 3, 4); local n = v:normalize(); result = n .. ',' .. v.y .. ',' .. v.z",
         "5,0.6,0.8"},
        {"local v = Vector3(1, 0, 0):crossProduct(Vector3(0, 1, 0)); result = v.x .. ',' .. v.y .. ',' .. "
         "v.z",
         "0,0,1"},
        {"result = math.floor(Vector3(1, 0, 0):angleBetween(Vector3(0, 1, 0)) * 1000)", "1570"},
        {"local v = Vector3(); v.x = 4; result = v.x + Vector2(1, 2).y", "6"},
        {"local c = ColorValue(0.5, 0.25, 1, 1); c.a = 0; result = c.r + c.g + c.b + c.a", "1.75"},
        {"local q = Quaternion(); result = q.w .. ',' .. Quaternion(1, 2, 3, 4).z", "1,4"},
        // The fields of a box are the box's own: writing through them changes it.
        {"local b = AABox(Vector3(1, 2, 3), Vector3(4, 5, 6)); b.minPt.x = 9; result = b.minPt.x", "9"},
        {"local l = Vector3List(); l:Add(Vector3()); l:Add(Vector3(1, 1, 1)); result = l:Size()", "2"},
        // Constants and classes without constructors.
        {"result = RegenHint.Geometry + RegenHint.Style", "6"},
        {"result = RegenHint.Generic + RegenHint.Transform", "9"},
        {"result = TopoShape()", "error: script:1:"},
        {"result = ReturnShapes()", "error: script:1:"},
        {"result = ParameterItem()", "error: script:1:"},
        {"result = ScriptContext()", "error: script:1:"},
        {"result = BrepTools().SurfaceSection", "nil"},
        {"result = BrepTools().SplineToSegments", "nil"},
        // Styles, materials and textures keep what they are given.
        {"local t = Texture(); t:SetName('wood'); t:SetFileName('a/wood.png'); t:SetEnableMask(true);"
         "result = t:GetName() .. ' ' .. t:GetFileName() .. ' ' .. tostring(t:IsEnableMask())",
         "wood a/wood.png true"},
        {"local m = Material('steel'); m:SetShininess(12); m:SetDiffuse(ColorValue(1, 0, 0, 1));"
         "local t = Texture(); t:SetName('rust'); m:SetDiffuseTexture(t);"
         "result = m:GetShininess() .. ' ' .. m:GetDiffuse().r .. ' ' .. m:GetDiffuseTexture():GetName()",
         "12 1 rust"},
        {"local f = FaceStyle(); f:SetColor(ColorValue(0, 1, 0, 1)); f:SetTransparent(true);"
         "f:SetUseMaterial(true); f:SetMaterial(Material());"
         "result = f:GetColor().g .. tostring(f:IsTransparent()) .. tostring(f:IsUseMaterial())",
         "1truetrue"},
        {"local s = LineStyle(); s:SetColor(ColorValue()); s:SetLineWidth(2); s:SetModelLine(true); result = "
         "1",
         "1"},
        // Lists of shapes and scene nodes.
        {"local l = TopoShapeList(); local b = BrepTools();"
         "l:Add(b:MakeSphere(Vector3(), 1)); l:Add(b:MakeSphere(Vector3(), 2)); result = l:Size()",
         "2"},
        {"local n = AnnotationTools():MakeDistanceAnnotation(Vector3(), Vector3(10, 0, 0), Vector3(0, 1, 0),"
         "Vector2(0, 2), 10); local l = SceneNodeList(); l:Add(n); result = tostring(n:IsNull()) .. l:Size()",
         "false1"},
        {"local b = BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(10, 20, 30)):GetBBox();"
         "local function r(v) return math.floor(v + 0.5) end;"
         "result = r(b.maxPt.x) .. ',' .. r(b.maxPt.y) .. ',' .. r(b.maxPt.z)",
         "10,20,30"},
    };
    // An expected text that begins with "error:" is matched as a prefix, so the row fixes the line
    // number but not the wording of the message. Other rows must match in full.
    for (const Case& c : cases)
    {
        const std::string got = lua.Run(c.script);
        if (StartsWith(c.expected, "error:"))
            EXPECT_TRUE(StartsWith(got, c.expected)) << c.script << "\n  gave " << got;
        else
            EXPECT_EQ(c.expected, got) << c.script;
    }
}

// Runs each tool from Lua, then checks the resulting core shape in C++ by its kind and bounding
// box.
TEST(BindingTest, EveryBrepToolGivesItsKindOfShape)
{
    Scripted lua;
    ASSERT_TRUE(lua.loaded);
    // The names are globals because each row runs as a separate chunk, which could not see locals
    // of this one. No result is set, so "nil" means the set-up ran through, and a failure would
    // show as an error text. Points and Shapes turn their arguments into the list objects that the
    // tools take.
    ASSERT_EQ("nil", lua.Run("b = BrepTools(); O = Vector3(); X = Vector3(1, 0, 0); Z = Vector3(0, 0, 1)\n"
                             "function Points(...) local l = Vector3List()\n"
                             "  for _, p in ipairs({...}) do l:Add(p) end return l end\n"
                             "function Shapes(...) local l = TopoShapeList()\n"
                             "  for _, s in ipairs({...}) do l:Add(s) end return l end\n"
                             "cube = b:MakeBox(O, Z, Vector3(10, 10, 10))\n"
                             "shifted = b:Translate(cube, Vector3(5, 5, 5))\n"
                             "disc = b:MakeFace(b:MakeCircle(O, 5, Z))\n"
                             "arch = Points(O, Vector3(5, 5, 0), Vector3(10, 0, 0))"));
    using namespace ZymCore;
    struct Case
    {
        // A Lua expression, assigned to the global shape before it is run.
        const char* call;
        TopoShapeType kind;
        // Opposite corners of the expected box. Scaling the cube by 2 about (10, 10, 10) keeps
        // that corner and moves 0 to 10 + (0 - 10) * 2 = -10. Turning the 10 by 20 by 30 box a
        // quarter turn about Z sends (x, y) to (-y, x), so x runs from -20 to 0 and y from 0 to
        // 10.
        Vector3 min, max;
    };
    // Each row tells its overload and argument order apart by the box it must give.
    const Case cases[] = {
        {"b:MakeLine(O, Vector3(10, 0, 0))", TOPO_EDGE, {0, 0, 0}, {10, 0, 0}},
        {"b:MakeCircle(O, 5, Z)", TOPO_WIRE, {-5, -5, 0}, {5, 5, 0}},
        {"b:MakeEllipse(O, 5, 2, Z)", TOPO_WIRE, {-5, -2, 0}, {5, 2, 0}},
        {"b:MakeArc(Vector3(5, 0, 0), Vector3(0, 5, 0), O)", TOPO_EDGE, {0, 0, 0}, {5, 5, 0}},
        {"b:MakeArc3Pts(Vector3(-5, 0, 0), Vector3(5, 0, 0), Vector3(0, 5, 0))",
         TOPO_EDGE,
         {-5, 0, 0},
         {5, 5, 0}},
        {"b:MakeSpline(Points(O, Vector3(4, 0, 0), Vector3(10, 0, 0)))", TOPO_EDGE, {0, 0, 0}, {10, 0, 0}},
        {"b:MakePolyline(arch)", TOPO_WIRE, {0, 0, 0}, {10, 5, 0}},
        {"b:MakePolygon(arch)", TOPO_WIRE, {0, 0, 0}, {10, 5, 0}},
        {"b:MakeMeshShell(arch)", TOPO_SHELL, {0, 0, 0}, {10, 5, 0}},
        {"b:MakeWire(Shapes(b:MakeLine(O, Vector3(10, 0, 0)), b:MakeLine(Vector3(10, 0, 0), Vector3(10, 10, "
         "0))))",
         TOPO_WIRE,
         {0, 0, 0},
         {10, 10, 0}},
        {"b:MakeShell(Shapes(disc))", TOPO_SHELL, {-5, -5, 0}, {5, 5, 0}},
        {"b:MakeSolid(Shapes(cube))", TOPO_SOLID, {0, 0, 0}, {10, 10, 10}},
        {"b:MakeCompound(Shapes(cube, b:MakeLine(O, Vector3(20, 0, 0))))",
         TOPO_COMPOUND,
         {0, 0, 0},
         {20, 10, 10}},
        {"disc", TOPO_FACE, {-5, -5, 0}, {5, 5, 0}},
        {"b:MakeSphere(Vector3(1, 1, 1), 5)", TOPO_SOLID, {-4, -4, -4}, {6, 6, 6}},
        {"b:MakeBox(O, Z, Vector3(10, 20, 30))", TOPO_SOLID, {0, 0, 0}, {10, 20, 30}},
        {"b:MakeBox(O, Vector3(10, 0, 0), 4, 3)", TOPO_SOLID, {0, -2, 0}, {10, 2, 3}},
        {"b:MakeCylinder(O, Z, 5, 10, 90)", TOPO_SHELL, {0, 0, 0}, {5, 5, 10}},
        {"b:MakeCone(O, Z, 5, 10, 0, 360)", TOPO_SHELL, {-5, -5, 0}, {5, 5, 10}},
        {"b:BooleanAdd(cube, shifted)", TOPO_COMPOUND, {0, 0, 0}, {15, 15, 15}},
        {"b:BooleanCut(cube, shifted)", TOPO_COMPOUND, {0, 0, 0}, {10, 10, 10}},
        {"b:BooleanCommon(cube, shifted)", TOPO_COMPOUND, {5, 5, 5}, {10, 10, 10}},
        {"b:Extrude(disc, 10, Z)", TOPO_SOLID, {-5, -5, 0}, {5, 5, 10}},
        {"b:Revol(b:MakeFace(b:MakePolygon(Points(Vector3(5, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 5),"
         " Vector3(5, 0, 5)))), O, Z, math.pi)",
         TOPO_SOLID,
         {-10, 0, 0},
         {10, 10, 5}},
        {"b:Fillet(cube, 1)", TOPO_COMPOUND, {0, 0, 0}, {10, 10, 10}},
        {"b:Chamfer(cube, 1, 2)", TOPO_COMPOUND, {0, 0, 0}, {10, 10, 10}},
        {"b:MakeLoft(Shapes(b:MakeCircle(O, 5, Z), b:MakeCircle(Vector3(0, 0, 10), 3, Z)), true)",
         TOPO_SOLID,
         {-5, -5, 0},
         {5, 5, 10}},
        {"b:Sweep(b:MakeCircle(O, 1, Z), b:MakeLine(O, Vector3(0, 0, 10)))",
         TOPO_SOLID,
         {-1, -1, 0},
         {1, 1, 10}},
        {"b:MakeMirror(b:MakeLine(Vector3(1, 1, 0), Vector3(2, 1, 0)), O, X)",
         TOPO_EDGE,
         {-2, 1, 0},
         {-1, 1, 0}},
        {"b:Translate(cube, Vector3(1, 2, 3))", TOPO_SOLID, {1, 2, 3}, {11, 12, 13}},
        {"b:Scale(cube, Vector3(10, 10, 10), 2)", TOPO_SOLID, {-10, -10, -10}, {10, 10, 10}},
        {"b:Rotation(b:MakeBox(O, Z, Vector3(10, 20, 30)), Z, 90)", TOPO_SOLID, {-20, 0, 0}, {0, 10, 30}},
        {"b:MakeRoad(O, Vector3(10, 0, 0), 4, 1, 2, true)", TOPO_SOLID, {0, -2, 0}, {10, 2, 2}},
        {"b:MakeRoad(O, Vector3(10, 0, 0), 4, 1, 2, false)", TOPO_SHELL, {0, -2, 0}, {10, 2, 2}},
    };
    // Allowed difference per coordinate. The expected values are whole numbers, so rounding in the
    // computed bounds passes while a shift of one unit does not.
    const double tolerance = 1e-2;
    for (const Case& c : cases)
    {
        // Adds the call to any failure reported below, since several of the checks do not name it.
        SCOPED_TRACE(c.call);
        // New for each row, so the check at the end of the loop sees the messages of this call
        // alone.
        LogCapture log;
        // A failure has to stop the test here: shape would still hold the result of the previous
        // row and the checks would judge that one.
        ASSERT_TRUE(lua.state.RunString(std::string("shape = ") + c.call));
        const TopoShape shape = luabind::object_cast<TopoShape>(lua.state.Global()["shape"]);
        // The core object is dereferenced next, so an empty wrapper ends the test.
        ASSERT_TRUE(shape.GetImpl());
        // The kind is read from the core shape, as the Lua class offers no method for it.
        EXPECT_EQ(c.kind, shape.GetImpl()->GetShapeType());
        const AABox box = shape.GetBBox();
        // Both arrays hold the minimum corner first and then the maximum, so a failure at
        // coordinate 4 concerns the maximum y.
        const double found[] = {box.minPt.x, box.minPt.y, box.minPt.z, box.maxPt.x, box.maxPt.y, box.maxPt.z};
        const double wanted[] = {c.min.x, c.min.y, c.min.z, c.max.x, c.max.y, c.max.z};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(wanted[i], found[i], tolerance) << "coordinate " << i;
        // A tool that gives the right shape but logs a message on the way still fails its row.
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(BindingTest, ReadBrepFileReadsANativeFile)
{
    Scripted lua;
    ZymTest::TempFolder folder;
    // The file is written through the core function, so the script's reader is tested on a file
    // that no script produced. The three edge lengths differ, so the axis read back can be told
    // from the others.
    ASSERT_TRUE(ZymCore::ABrepTools::SaveBrepFile(
        BrepTools().MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 2, 3)).GetImpl(),
        folder.WFile("cube.brep"), nullptr));
    // Adding 0.5 before the floor rounds to the nearest whole number, so a bound slightly under or
    // over 3 still gives "3".
    EXPECT_EQ("3", lua.Run("result = math.floor(BrepTools():ReadBrepFile('" + folder.File("cube.brep") +
                           "'):GetBBox().maxPt.z + 0.5)"));
}

TEST(BindingTest, ResultsAreTheScriptsOwnCopies)
{
    Scripted lua;
    // The wrapper needs a core object to work on; this one is created directly, without a document
    // around it.
    auto instance = std::make_shared<ZymCore::AGeometryInstanceElement>();
    lua.state.Global()["instance"] = InstanceElement(instance);
    // GetPosition hands out a copy: writing 99 to p.x leaves the instance at 0. The 5 in p.y shows
    // that SetPosition did take effect, so the 0 is not just an untouched default.
    EXPECT_EQ("0,5", lua.Run("instance:SetPosition(Vector3(0, 5, 0)); local p = instance:GetPosition();"
                             "p.x = 99; result = instance:GetPosition().x .. ',' .. p.y"));
    // The global is still there in a second run, and its wrapper holds the core object.
    EXPECT_EQ("false", lua.Run("result = instance:IsNull()"));
}

TEST(BindingTest, GlobalFunctionsReachTheLogAndTheMessageBox)
{
    Scripted lua;
    {
        // Run opens a capture of its own inside this one, and the message still arrives here. The
        // block ends this capture before the message box part begins.
        LogCapture log;
        EXPECT_EQ("nil", lua.Run("Trace('half way')"));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ("half way", log.Messages()[0]);
        EXPECT_EQ(ZymCore::LOG_TRACE, log.Levels()[0]);
    }
    // Kept in a local pointer, so the recorded calls can be read after the service has been taken
    // out again.
    auto box = std::make_shared<RecordingBox>();
    ZymCore::AMessageBoxService::SetService(box);
    // C++ turns the escapes into the two UTF-8 bytes of U+00E4, so Lua receives raw bytes and the
    // caption tests the widening as well.
    EXPECT_EQ("7", lua.Run("result = MessageBox('Title \xc3\xa4', 'Body')"));
    // Taken out before the assertion below, which would leave the function on failure and keep
    // this box installed for later tests.
    ZymCore::AMessageBoxService::SetService(nullptr);
    // Checked first because the next lines index the first entry.
    ASSERT_EQ(1u, box->shown.size());
    EXPECT_EQ(L"Title \u00e4", box->shown[0].first);
    EXPECT_EQ(L"Body", box->shown[0].second);
}

// Covers a call with no matching overload, a syntax error, an index into nil and an argument of
// the wrong type, each on a known line.
TEST(BindingTest, ErrorsCarryTheScriptLine)
{
    Scripted lua;
    struct Case
    {
        const char* script;
        // The first part is the line marker and must follow "error: " directly; further parts may
        // stand anywhere in the message. Each case therefore needs at least one part.
        std::vector<std::string> parts;
    };
    // Blank lines count: the third script fails on its fourth line because two empty lines come
    // before the index.
    const Case cases[] = {
        {"local b = BrepTools()\nlocal o = Vector3()\nlocal s = b:MakeBox(o, o)\n", {"script:3:", "MakeBox"}},
        {"local a = 1\nlocal b = = 2\n", {"script:2:"}},
        {"local t = nil\n\n\nlocal x = t.size\n", {"script:4:", "index"}},
        {"local b = BrepTools()\nb:MakeSphere('centre', 5)\n", {"script:2:", "MakeSphere"}},
    };
    // The rows share one state, so each one also relies on the state staying usable after the
    // failure before it.
    for (const Case& c : cases)
    {
        const std::string got = lua.Run(c.script);
        for (const std::string& part : c.parts)
            EXPECT_NE(std::string::npos, got.find(part)) << c.script << "\n  gave " << got;
        // Finding the marker somewhere is not enough: it has to open the message, or a line number
        // quoted further on could pass.
        EXPECT_TRUE(StartsWith(got, "error: " + c.parts[0])) << got;
    }
}
