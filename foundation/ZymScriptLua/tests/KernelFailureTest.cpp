// Kernel operations that cannot build their shape, and parameters a component does not have, as a
// component's script meets them: one error line at the script line that asked, and a result the
// script can test.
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

// Runs a component's script with a parameter Length of 10; gives the log's errors and the trace lines.
void RunComponent(const std::string& script, std::vector<std::string>& errors,
                  std::vector<std::string>& traces)
{
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    context->m_pParameterSet = std::make_shared<AParameterItemSet>();
    context->m_pParameterSet->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(10), AdParamDef()));
    LogCapture log;
    EXPECT_TRUE(RunScript(context, script));
    for (std::size_t i = 0; i < log.Messages().size(); ++i)
        (log.Levels()[i] == LOG_TRACE ? traces : errors).push_back(log.Messages()[i]);
}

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
         "script:2: Sweep: the kernel could not build the shape"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors, traces;
        RunComponent(std::string("local tools = BrepTools()\n") + c.making +
                         "if shape:IsNull() then\n"
                         "  Trace('handled')\n"
                         "  theContext:Failed()\n"
                         "  return\n"
                         "end\n"
                         "theReturn:AddShape(shape)\n",
                     errors, traces);
        EXPECT_EQ(std::vector<std::string>{c.error}, errors);
        EXPECT_EQ(std::vector<std::string>{"handled"}, traces);
    }
}

// A parameter the component does not have is named at the line that reads it; asking whether it
// exists is no failure.
TEST(KernelFailure, AMissingParameterIsNamed)
{
    ASSERT_TRUE(LuaState());
    std::vector<std::string> errors, traces;
    RunComponent("local length = theParameterSet:FindParameter('Length'):AsDouble()\n"
                 "local width = theParameterSet:FindParameter('Width'):AsDouble()\n"
                 "Trace(length .. ' ' .. width)\n",
                 errors, traces);
    EXPECT_EQ(std::vector<std::string>{"script:2: the component has no parameter \"Width\""}, errors);
    EXPECT_EQ(std::vector<std::string>{"10 0"}, traces);

    errors.clear();
    traces.clear();
    RunComponent("local item = theParameterSet:FindParameter('Width')\n"
                 "if item:IsNull() then Trace('no width') end\n",
                 errors, traces);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::vector<std::string>{"no width"}, traces);
}
