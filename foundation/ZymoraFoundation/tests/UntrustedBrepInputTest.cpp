// Input that the B-rep tools refuse before they call the kernel: one message each naming the operation
// (after an empty shape wrapper's own), a null result, and the caller's shapes untouched.
#include <ZymoraFoundation/BrepTools.h>

#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Zymora::API;
using ZymTest::FailedWith;
using ZymTest::LogCapture;

namespace
{

// Runs a table of calls that BrepTools refuses and holds them all to the same outcome. Cases()
// supplies the rows; the test builds one valid box and passes each row's callable the tools and
// three shapes: that box, a wrapper without a kernel object, and a wrapper around a null kernel
// shape. The messages must match the row exactly, the result must hold a null shape of its own,
// and the box must still be the same solid. A further refusal with this outcome needs only another
// row.
const Vector3 O(0, 0, 0), Z(0, 0, 1);
// NaN compares false with every number, so a test such as radius <= 0 lets it pass; the sphere row
// expects a separate message for it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Posted by the wrapper's own IsNull when it has no kernel object, before the operation adds its
// line. Rows that use the empty shape therefore list two messages, and rows that use the null
// shape list one.
const std::string kNil = "Attempt to call nil object in Zymora::API::TopoShape::IsNull";

// A refused argument's message as the operation posts it: after the operation's name.
std::string In(const char* operation, const std::string& message)
{
    // In("MakeFace", "the wire is empty") gives "MakeFace: the wire is empty".
    return std::string(operation) + ": " + message;
}

struct RefusedCase
{
    // Labels the row in a failure trace, so it carries the detail that tells rows of one operation
    // apart, such as "MakeBox x" and "MakeBox y".
    const char* name;
    // Receives all three shapes and uses the ones its row needs. Passing them in, rather than
    // capturing them, lets the table be built without any shape.
    std::function<TopoShape(BrepTools&, const TopoShape& valid, const TopoShape& empty,
                            const TopoShape& null)>
        call;
    // The complete expected log of the call, in the order of posting.
    std::vector<std::string> messages;
};

std::vector<RefusedCase> Cases()
{
    // In the rows below, a named parameter marks a shape in use: v is the valid one, e the empty
    // wrapper and n the null kernel shape.
    typedef const TopoShape& S;
    const std::string shape = "the shape is empty";
    const std::string size = "Size should be greater than 0";
    // Belongs to the MakeBox overload that takes a width and a height; the overload with three
    // dimensions answers with the size text above.
    const std::string width = "Width and height should greater than 0";
    // One text serves cylinder and cone, whether the radius or the height is wrong, so the rows
    // spoil one value at a time: radius 0 with height 10, then radius 5 with height -1.
    const std::string radius = "Radius and Height should be greater than 0";
    // Operand checks stop at the first failure: with both BooleanAdd shapes empty, one nil-object
    // line and the line for the first shape are expected, and nothing about the second. The
    // three-dimension box rows likewise spoil a single component each, as in (0, 10, 10), so that
    // no other component can cause the refusal.
    return {
        {"MakeWire",
         [](BrepTools& b, S, S, S) { return b.MakeWire(TopoShapeList()); },
         {In("MakeWire", "Input edges number is 0!")}},
        {"MakeFace empty",
         [](BrepTools& b, S, S e, S) { return b.MakeFace(e); },
         {kNil, In("MakeFace", "the wire is empty")}},
        {"MakeFace null",
         [](BrepTools& b, S, S, S n) { return b.MakeFace(n); },
         {In("MakeFace", "the wire is empty")}},
        {"MakeShell",
         [](BrepTools& b, S, S, S) { return b.MakeShell(TopoShapeList()); },
         {In("MakeShell", "Input face number is 0")}},
        {"MakeSolid",
         [](BrepTools& b, S, S, S) { return b.MakeSolid(TopoShapeList()); },
         {In("MakeSolid", "Input face/shell number is 0")}},
        {"MakeCompound",
         [](BrepTools& b, S, S, S) { return b.MakeCompound(TopoShapeList()); },
         {In("MakeCompound", "Input shape number is 0")}},
        {"MakeSphere 0",
         [](BrepTools& b, S, S, S) { return b.MakeSphere(O, 0); },
         {In("MakeSphere", "Radius should be greater than 0!")}},
        {"MakeSphere nan",
         [](BrepTools& b, S, S, S) { return b.MakeSphere(O, kNaN); },
         {In("MakeSphere", "Radius is not a number")}},
        {"MakeBox x",
         [](BrepTools& b, S, S, S) { return b.MakeBox(O, Z, Vector3(0, 10, 10)); },
         {In("MakeBox", size)}},
        {"MakeBox y",
         [](BrepTools& b, S, S, S) { return b.MakeBox(O, Z, Vector3(10, -1, 10)); },
         {In("MakeBox", size)}},
        {"MakeBox z",
         [](BrepTools& b, S, S, S) { return b.MakeBox(O, Z, Vector3(10, 10, 0)); },
         {In("MakeBox", size)}},
        {"MakeBox width",
         [](BrepTools& b, S, S, S) { return b.MakeBox(O, Vector3(10, 0, 0), 0, 3); },
         {In("MakeBox", width)}},
        {"MakeBox height",
         [](BrepTools& b, S, S, S) { return b.MakeBox(O, Vector3(10, 0, 0), 3, 0); },
         {In("MakeBox", width)}},
        {"MakeCylinder radius",
         [](BrepTools& b, S, S, S) { return b.MakeCylinder(O, Z, 0, 10, 360); },
         {In("MakeCylinder", radius)}},
        {"MakeCylinder height",
         [](BrepTools& b, S, S, S) { return b.MakeCylinder(O, Z, 5, -1, 360); },
         {In("MakeCylinder", radius)}},
        {"MakeCone radius",
         [](BrepTools& b, S, S, S) { return b.MakeCone(O, Z, -5, 10, 2, 360); },
         {In("MakeCone", radius)}},
        {"MakeCone height",
         [](BrepTools& b, S, S, S) { return b.MakeCone(O, Z, 5, 0, 2, 360); },
         {In("MakeCone", radius)}},
        {"BooleanAdd empty first",
         [](BrepTools& b, S v, S e, S) { return b.BooleanAdd(e, v); },
         {kNil, In("BooleanAdd", "the first shape is empty")}},
        {"BooleanAdd both empty",
         [](BrepTools& b, S, S e, S) { return b.BooleanAdd(e, e); },
         {kNil, In("BooleanAdd", "the first shape is empty")}},
        {"BooleanAdd null second",
         [](BrepTools& b, S v, S, S n) { return b.BooleanAdd(v, n); },
         {In("BooleanAdd", "the second shape is empty")}},
        {"BooleanCut",
         [](BrepTools& b, S v, S e, S) { return b.BooleanCut(v, e); },
         {kNil, In("BooleanCut", "the tool is empty")}},
        {"BooleanCommon",
         [](BrepTools& b, S v, S, S n) { return b.BooleanCommon(n, v); },
         {In("BooleanCommon", "the first shape is empty")}},
        {"SurfaceSection",
         [](BrepTools& b, S v, S e, S) { return b.SurfaceSection(v, e); },
         {kNil, In("SurfaceSection", "the second shape is empty")}},
        {"Extrude", [](BrepTools& b, S, S e, S) { return b.Extrude(e, 1, Z); }, {kNil, In("Extrude", shape)}},
        {"Revol", [](BrepTools& b, S, S, S n) { return b.Revol(n, O, Z, 1); }, {In("Revol", shape)}},
        {"Fillet", [](BrepTools& b, S, S e, S) { return b.Fillet(e, 1); }, {kNil, In("Fillet", shape)}},
        {"Chamfer", [](BrepTools& b, S, S, S n) { return b.Chamfer(n, 1, 1); }, {In("Chamfer", shape)}},
        {"MakeLoft",
         [](BrepTools& b, S, S, S) { return b.MakeLoft(TopoShapeList(), true); },
         {In("MakeLoft", "Input is 0")}},
        {"Sweep profile",
         [](BrepTools& b, S v, S, S n) { return b.Sweep(n, v); },
         {In("Sweep", "the profile is empty")}},
        {"Sweep path",
         [](BrepTools& b, S v, S e, S) { return b.Sweep(v, e); },
         {kNil, In("Sweep", "the path is empty")}},
        {"MakeMirror",
         [](BrepTools& b, S, S e, S) { return b.MakeMirror(e, O, Z); },
         {kNil, In("MakeMirror", shape)}},
        {"Translate", [](BrepTools& b, S, S, S n) { return b.Translate(n, Z); }, {In("Translate", shape)}},
        {"Scale", [](BrepTools& b, S, S e, S) { return b.Scale(e, O, 2); }, {kNil, In("Scale", shape)}},
        {"Rotation", [](BrepTools& b, S, S, S n) { return b.Rotation(n, Z, 90); }, {In("Rotation", shape)}},
        {"MakeRoad width",
         [](BrepTools& b, S, S, S) { return b.MakeRoad(O, Vector3(10, 0, 0), 0, 1, 2, true); },
         {In("MakeRoad", "Invalid parameters!")}},
        {"MakeRoad crown",
         [](BrepTools& b, S, S, S) { return b.MakeRoad(O, Vector3(10, 0, 0), 4, 1, 0, true); },
         {In("MakeRoad", "Invalid parameters!")}},
    };
}

} // namespace

TEST(UntrustedBrepInputTest, RefusedInputPostsItsMessageAndCallsNoKernelOperation)
{
    BrepTools tools;
    // Built before any LogCapture exists, and asserted because the rows with a good operand would
    // otherwise be refused for the wrong reason.
    const TopoShape valid = tools.MakeBox(O, Z, Vector3(1, 2, 3));
    ASSERT_FALSE(valid.IsNull());
    // Kept so that each round can tell whether a call replaced the kernel object inside the
    // caller's wrapper.
    const std::shared_ptr<ZymCore::ATopoShape> before = valid.GetImpl();
    for (const RefusedCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        const TopoShape null(std::make_shared<ZymCore::ATopoShape>());
        // Opened anew for each row, just before the call, so that no message carries over from the
        // row before.
        LogCapture log;
        const TopoShape result = c.call(tools, valid, TopoShape(), null);
        // A null shape of the refusal's own, which a script tests quietly: nothing came from the kernel.
        EXPECT_TRUE(FailedWith(result.GetImpl() && result.GetImpl()->IsNull(), log, c.messages));
        // The refusal must not hand the caller's own null shape back as its result.
        EXPECT_NE(result.GetImpl(), null.GetImpl());
        EXPECT_EQ(valid.GetImpl(), before);
        EXPECT_EQ(valid.GetImpl()->GetShapeType(), ZymCore::TOPO_SOLID);
    }
}
