// Kernel operations that cannot build their shape or refuse their arguments, and parameters a component
// does not have, as a component's script meets them: one error line at the script line that asked,
// naming the operation, and a result the script can test.
#include "ScriptLuaTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>

#include <gtest/gtest.h>

using namespace ZymCore;
using namespace ScriptLuaTest;
using ZymTest::LogCapture;

namespace
{

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// Runs a component's script with a parameter Length of 10; gives the log's errors and the trace lines,
// and whether the run succeeded.
bool RunComponent(const std::string& script, std::vector<std::string>& errors,
                  std::vector<std::string>& traces)
{
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    context->m_pParameterSet = std::make_shared<AParameterItemSet>();
    context->m_pParameterSet->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(10), AdParamDef()));
    LogCapture log;
    const bool good = RunScript(context, script);
    for (std::size_t i = 0; i < log.Messages().size(); ++i)
        (log.Levels()[i] == LOG_TRACE ? traces : errors).push_back(log.Messages()[i]);
    return good;
}

const std::string kDeclaredFailed = AStringUtil::w2a(AScriptEngine::DeclaredFailedText);

} // namespace

// Each failing operation posts one line naming itself (and why, where that is known) at the script line
// that called it, and gives a null shape: the script's own IsNull branch runs without a complaint.
TEST(KernelFailure, AFailedOperationIsOneLineAndANullShapeTheScriptTests)
{
    ASSERT_TRUE(LuaState());
    struct Case
    {
        const char* name;
        // Lines that make `shape`, the failing call on the last of them.
        const char* making;
        std::string error;
    };
    const Case cases[] = {
        {"a cut by a cylinder's shell",
         "local box = tools:MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(100, 100, 100))\n"
         "local cylinder = tools:MakeCylinder(Vector3(50, 50, -10), Vector3(0, 0, 1), 20, 120, 360)\n"
         "local shape = tools:BooleanCut(box, cylinder)\n",
         "script:4: BooleanCut: the tool is not a solid"},
        {"a union with a cone's shell",
         "local box = tools:MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(100, 100, 100))\n"
         "local cone = tools:MakeCone(Vector3(50, 50, 90), Vector3(0, 0, 1), 20, 50, 5, 360)\n"
         "local shape = tools:BooleanAdd(cone, box)\n",
         "script:4: BooleanAdd: the first shape is not a solid"},
        {"a 2-D fillet larger than the face",
         "local square = Vector3List()\n"
         "square:Add(Vector3(0, 0, 0)) square:Add(Vector3(10, 0, 0))\n"
         "square:Add(Vector3(10, 10, 0)) square:Add(Vector3(0, 10, 0))\n"
         "local shape = tools:Fillet(tools:MakeFace(tools:MakePolygon(square)), 20)\n",
         "script:5: Fillet: the kernel could not round the shape with that radius"},
        {"a fillet the kernel builds wrong",
         "local block = tools:MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(200, 80, 60))\n"
         "local shape = tools:Fillet(block, 50)\n",
         "script:3: Fillet: the kernel could not round the shape with that radius"},
        {"a line between one point", "local shape = tools:MakeLine(Vector3(1, 2, 3), Vector3(1, 2, 3))\n",
         "script:2: MakeLine: the kernel could not build the shape"},
        {"a face of an open edge",
         "local shape = tools:MakeFace(tools:MakeLine(Vector3(0, 0, 0), Vector3(10, 0, 0)))\n",
         "script:2: MakeFace: the kernel could not build the shape"},
        {"a sweep of an open profile",
         "local shape = tools:Sweep(tools:MakeLine(Vector3(0, 0, 0), Vector3(1, 0, 0)),\n"
         "                          tools:MakeLine(Vector3(0, 0, 0), Vector3(0, 0, 10)))\n",
         "script:2: Sweep: the profile sweeps no solid along the path (an open one never does)"},
        {"a sweep of a solid",
         "local box = tools:MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1))\n"
         "local shape = tools:Sweep(box, tools:MakeLine(Vector3(0, 0, 0), Vector3(0, 0, 10)))\n",
         "script:3: Sweep: the profile must be a face, a wire or an edge, not a solid"},
        {"a sweep along a face",
         "local disc = tools:MakeFace(tools:MakeCircle(Vector3(0, 0, 0), 1, Vector3(0, 0, 1)))\n"
         "local shape = tools:Sweep(tools:MakeCircle(Vector3(0, 0, 0), 1, Vector3(0, 0, 1)), disc)\n",
         "script:3: Sweep: the path must be a wire or an edge"},
        {"a face of an open wire",
         "local corner = Vector3List()\n"
         "corner:Add(Vector3(0, 0, 0)) corner:Add(Vector3(10, 0, 0)) corner:Add(Vector3(10, 10, 0))\n"
         "local shape = tools:MakeFace(tools:MakePolyline(corner))\n",
         "script:4: MakeFace: the kernel could not build the shape"},
        {"a solid loft through open sections",
         "local low, high = Vector3List(), Vector3List()\n"
         "low:Add(Vector3(0, 0, 0)) low:Add(Vector3(1, 0, 0)) low:Add(Vector3(1, 1, 0))\n"
         "high:Add(Vector3(0, 0, 5)) high:Add(Vector3(1, 0, 5)) high:Add(Vector3(1, 1, 5))\n"
         "local sections = TopoShapeList()\n"
         "sections:Add(tools:MakePolyline(low)) sections:Add(tools:MakePolyline(high))\n"
         "local shape = tools:MakeLoft(sections, true)\n",
         "script:7: MakeLoft: the kernel could not build the shape"},
        {"a solid of one face",
         "local faces = TopoShapeList()\n"
         "faces:Add(tools:MakeFace(tools:MakeCircle(Vector3(0, 0, 0), 5, Vector3(0, 0, 1))))\n"
         "local shape = tools:MakeSolid(faces)\n",
         "script:4: MakeSolid: the shells do not close"},
        {"a solid of an open swept tube",
         "local shells = TopoShapeList()\n"
         "shells:Add(tools:Extrude(tools:MakeCircle(Vector3(0, 0, 0), 5, Vector3(0, 0, 1)), 10,\n"
         "                         Vector3(0, 0, 1)))\n"
         "local shape = tools:MakeSolid(shells)\n",
         "script:5: MakeSolid: the shells do not close"},
        {"a solid of a wire",
         "local wires = TopoShapeList()\n"
         "wires:Add(tools:MakeCircle(Vector3(0, 0, 0), 5, Vector3(0, 0, 1)))\n"
         "local shape = tools:MakeSolid(wires)\n",
         "script:4: MakeSolid: the list holds no face, shell or solid"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors, traces;
        EXPECT_FALSE(RunComponent(std::string("local tools = BrepTools()\n") + c.making +
                                      "if shape:IsNull() then\n"
                                      "  Trace('handled')\n"
                                      "  theContext:Failed()\n"
                                      "  return\n"
                                      "end\n"
                                      "theReturn:AddShape(shape)\n",
                                  errors, traces));
        // The script declared its run failed in its branch: the run says so after the operation's line.
        EXPECT_EQ((std::vector<std::string>{c.error, kDeclaredFailed}), errors);
        EXPECT_EQ(std::vector<std::string>{"handled"}, traces);
    }
}

// An operation's refused argument is named with the operation, as its kernel failures are: a component
// whose own parameter is called Size cannot take "Size should be greater than 0" for a word on it.
TEST(KernelFailure, ARefusedArgumentNamesItsOperation)
{
    ASSERT_TRUE(LuaState());
    const std::pair<const char*, std::string> cases[] = {
        {"tools:MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(-5, 10, 10))",
         "MakeBox: Size should be greater than 0"},
        {"tools:MakeBox(Vector3(0, 0, 0), Vector3(10, 0, 0), 0, 3)",
         "MakeBox: Width and height should greater than 0"},
        {"tools:MakeSphere(Vector3(0, 0, 0), 0)", "MakeSphere: Radius should be greater than 0!"},
        {"tools:MakeCylinder(Vector3(0, 0, 0), Vector3(0, 0, 1), 5, -1, 360)",
         "MakeCylinder: Radius and Height should be greater than 0"},
        {"tools:MakeCone(Vector3(0, 0, 0), Vector3(0, 0, 1), 0, 10, 2, 360)",
         "MakeCone: Radius and Height should be greater than 0"},
        {"tools:MakeRoad(Vector3(0, 0, 0), Vector3(10, 0, 0), 0, 1, 2, true)",
         "MakeRoad: Invalid parameters!"},
        {"tools:MakeWire(TopoShapeList())", "MakeWire: Input edges number is 0!"},
        {"tools:MakeSolid(TopoShapeList())", "MakeSolid: Input face/shell number is 0"},
        {"tools:MakeLoft(TopoShapeList(), true)", "MakeLoft: Input is 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        std::vector<std::string> errors, traces;
        EXPECT_TRUE(RunComponent(std::string("local tools = BrepTools()\n") + "local shape = " + c.first +
                                     "\n"
                                     "if shape:IsNull() then Trace('handled') end\n",
                                 errors, traces));
        EXPECT_EQ(std::vector<std::string>{"script:2: " + c.second}, errors);
        // The refused call's result is a null shape the script tested: the run goes on, and succeeds.
        ASSERT_FALSE(traces.empty());
        EXPECT_EQ(traces.back(), "handled");
    }
}

// A check the kernel makes below the API is the calling operation's failure too: one error line at the
// script line that called it, naming the operation, and the operation's own failure after it a trace.
TEST(KernelFailure, AKernelCheckNamesItsOperationAndLine)
{
    ASSERT_TRUE(LuaState());
    struct Case
    {
        const char* name;
        // Lines that make `shape`, the failing call on the last of them.
        const char* making;
        std::string error;
    };
    const Case cases[] = {
        {"a loft through a face",
         "local sections = TopoShapeList()\n"
         "sections:Add(tools:MakeCircle(Vector3(0, 0, 0), 5, Vector3(0, 0, 1)))\n"
         "sections:Add(tools:MakeFace(tools:MakeCircle(Vector3(0, 0, 5), 5, Vector3(0, 0, 1))))\n"
         "local shape = tools:MakeLoft(sections, true)\n",
         "script:5: MakeLoft: section 2 is a face, not a wire or an edge"},
        {"a wire of a face",
         "local edges = TopoShapeList()\n"
         "edges:Add(tools:MakeFace(tools:MakeCircle(Vector3(0, 0, 0), 5, Vector3(0, 0, 1))))\n"
         "local shape = tools:MakeWire(edges)\n",
         "script:4: MakeWire: Invalid Shape!"},
        {"a mesh shell of four vertices",
         "local points = Vector3List()\n"
         "points:Add(Vector3(0, 0, 0)) points:Add(Vector3(1, 0, 0))\n"
         "points:Add(Vector3(0, 1, 0)) points:Add(Vector3(0, 0, 1))\n"
         "local shape = tools:MakeMeshShell(points)\n",
         "script:5: MakeMeshShell: Invalid vertex count!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors, traces;
        EXPECT_TRUE(RunComponent(std::string("local tools = BrepTools()\n") + c.making +
                                     "if shape:IsNull() then Trace('handled') end\n",
                                 errors, traces));
        EXPECT_EQ(std::vector<std::string>{c.error}, errors);
        ASSERT_FALSE(traces.empty());
        EXPECT_EQ(traces.back(), "handled");
    }
}

// A face swept along a path is a solid, as a closed wire's sweep is: the script goes on with it.
TEST(KernelFailure, AFaceSweepsIntoASolid)
{
    ASSERT_TRUE(LuaState());
    std::vector<std::string> errors, traces;
    EXPECT_TRUE(
        RunComponent("local tools = BrepTools()\n"
                     "local disc = tools:MakeFace(tools:MakeCircle(Vector3(0, 0, 0), 2, Vector3(0, 0, 1)))\n"
                     "local rod = tools:Sweep(disc, tools:MakeLine(Vector3(0, 0, 0), Vector3(0, 0, 10)))\n"
                     "local cut = tools:BooleanCut(tools:MakeBox(Vector3(-5, -5, 2), Vector3(0, 0, 1),\n"
                     "                                           Vector3(10, 10, 5)), rod)\n"
                     "Trace(tostring(rod:IsNull()) .. ' ' .. tostring(cut:IsNull()))\n",
                     errors, traces));
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_EQ(std::vector<std::string>{"false false"}, traces);
}

// A parameter the component does not have is named at the line that reads it; asking whether it
// exists is no failure.
TEST(KernelFailure, AMissingParameterIsNamed)
{
    ASSERT_TRUE(LuaState());
    std::vector<std::string> errors, traces;
    EXPECT_FALSE(RunComponent("local length = theParameterSet:FindParameter('Length'):AsDouble()\n"
                              "local width = theParameterSet:FindParameter('Width'):AsDouble()\n"
                              "Trace(length .. ' ' .. width)\n",
                              errors, traces));
    EXPECT_EQ(std::vector<std::string>{"script:2: the component has no parameter \"Width\""}, errors);
    EXPECT_EQ(std::vector<std::string>{"10 0"}, traces);

    errors.clear();
    traces.clear();
    EXPECT_TRUE(RunComponent("local item = theParameterSet:FindParameter('Width')\n"
                             "if item:IsNull() then Trace('no width') end\n",
                             errors, traces));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::vector<std::string>{"no width"}, traces);
}
