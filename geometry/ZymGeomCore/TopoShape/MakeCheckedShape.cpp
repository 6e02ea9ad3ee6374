// MakeCheckedShape: the kernel's checks of a built shape that its builder may have left invalid.
#include "MakeTopoShape.h"

#include <ZymGeomCore/AKernelBudget.h>

#include <BRepCheck_Face.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

namespace ZymCore
{

namespace
{

// The faces, and the edges, a shell's check walks between two questions to the budgets in force: a face
// may have tens of thousands of edges.
const int kFacesPerBudgetCheck = 64;
const int kEdgesPerBudgetCheck = 4096;

// True when every wire of the face closes, each of its vertices ending two of its edges: what the
// checker's own test of a wire's closure finds in a wire made of edges, in a thirtieth of its time.
bool BoundsClosed(const TopoDS_Shape& face)
{
    for (TopExp_Explorer wire(face, TopAbs_WIRE); wire.More(); wire.Next())
        if (!BRep_Tool::IsClosed(wire.Current()))
            return false;
    return true;
}

// True when no face of the shape has wires that cross, are misplaced, misoriented or open; false too
// once a budget in force is spent, as a face of many edges takes the checker a while.
bool FacesSound(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
    {
        if (AKernelBudget::Interrupted())
            return false;
        const Handle(BRepCheck_Face) check = new BRepCheck_Face(TopoDS::Face(face.Current()));
        if (check->IntersectWires() != BRepCheck_NoError || check->ClassifyWires() != BRepCheck_NoError ||
            check->OrientationOfWires() != BRepCheck_NoError)
            return false;
        if (!BoundsClosed(face.Current()))
            return false;
    }
    return true;
}

// What is kept of each edge of a shell: 1 once a face runs along it forward, 2 once one runs reversed.
const int kForward = 1, kReversed = 2;

// True when no edge bounds the shell's faces twice in the same direction (faces that meet along an edge
// run along it in opposite directions, as the faces of one side of a surface do) and, when `closed` is
// asked, every edge bounds them in both directions, so that the shell closes. False too once a budget
// in force is spent. The kernel's own checks compare faces pairwise: seconds on a prism of 3,000 sides,
// and no budget stops them.
bool Sound(const TopoDS_Shape& shell, bool closed)
{
    TopTools_DataMapOfShapeInteger directions;
    int faces = 0;
    int edges = 0;
    for (TopExp_Explorer face(shell, TopAbs_FACE); face.More(); face.Next())
    {
        if (++faces % kFacesPerBudgetCheck == 0 && AKernelBudget::Interrupted())
            return false;
        for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next())
        {
            if (++edges % kEdgesPerBudgetCheck == 0 && AKernelBudget::Interrupted())
                return false;
            const TopoDS_Edge& e = TopoDS::Edge(edge.Current());
            const int direction = e.Orientation() == TopAbs_FORWARD    ? kForward
                                  : e.Orientation() == TopAbs_REVERSED ? kReversed
                                                                       : 0;
            if (direction == 0 || BRep_Tool::Degenerated(e))
                continue;
            if (int* seen = directions.ChangeSeek(e))
            {
                if (*seen & direction)
                    return false;
                *seen |= direction;
            }
            else
                directions.Bind(e, direction);
        }
    }
    if (closed)
        for (TopTools_DataMapOfShapeInteger::Iterator edge(directions); edge.More(); edge.Next())
            if (edge.Value() != (kForward | kReversed))
                return false;
    return faces > 0 || !closed;
}

// True when every shell of a solid closes and every shell is oriented.
bool ShellsSound(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape closedShells;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next())
        TopExp::MapShapes(solid.Current(), TopAbs_SHELL, closedShells);
    TopTools_IndexedMapOfShape shells;
    TopExp::MapShapes(shape, TopAbs_SHELL, shells);
    for (int i = 1; i <= shells.Extent(); ++i)
        if (!Sound(shells(i), closedShells.Contains(shells(i))))
            return false;
    return true;
}

} // namespace

// The checker's faults that mark a wrong result: in the faces' wires (crossing, misplaced, misoriented
// or open) and in the shells (a solid's open, any misoriented), the shells by our own check in one pass. A
// rounding or bevel too large for its shape, a face of an open wire and a loft through open sections show in
// the first, a solid of shells that do not close in the second. The checker's other checks (each vertex and
// edge, each edge on each face) are left out: on a rounded plate of 64 holes they take a tenth of the
// rounding's time, these a thirtieth.
std::shared_ptr<ATopoShape> MakeCheckedShape(const TopoDS_Shape& result, CheckedParts parts)
{
    if (result.IsNull())
        return std::shared_ptr<ATopoShape>();
    if (parts == CHECK_BOUNDS)
    {
        for (TopExp_Explorer face(result, TopAbs_FACE); face.More(); face.Next())
            if (!BoundsClosed(face.Current()))
                return std::shared_ptr<ATopoShape>();
        return MakeTopoShape(result);
    }
    if ((parts == CHECK_FACES_AND_SHELLS && !FacesSound(result)) || !ShellsSound(result))
        return std::shared_ptr<ATopoShape>();
    return MakeTopoShape(result);
}

} // namespace ZymCore
