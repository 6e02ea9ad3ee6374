// HoledPlateRaw: the 64-hole filleted plate made by the toolkit's own calls alone, with no library of
// ours in between: the floor of every road that builds the plate.
#pragma once

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <vector>

namespace HoledPlateRaw
{

// The same plate as the script and the kernel layer build: 100 x 100 x 5, an 8 x 8 grid of holes of
// radius 2.5 reaching from 1 below to 1 above it, every edge rounded by 0.5.
const int kGrid = 8;
const double kPlate = 100.0;
const double kThickness = 5.0;
const double kHoleRadius = 2.5;
const double kFilletRadius = 0.5;

// A prism as the kernel layer makes it: the swept shape not copied, the result canonized.
inline TopoDS_Shape Prism(const TopoDS_Shape& face, double height)
{
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, height), Standard_False, Standard_True).Shape();
}

inline TopoDS_Shape Plate()
{
    BRepBuilderAPI_MakePolygon outline;
    outline.Add(gp_Pnt(0, 0, 0));
    outline.Add(gp_Pnt(kPlate, 0, 0));
    outline.Add(gp_Pnt(kPlate, kPlate, 0));
    outline.Add(gp_Pnt(0, kPlate, 0));
    outline.Close();
    return Prism(BRepBuilderAPI_MakeFace(outline.Wire(), Standard_False).Shape(), kThickness);
}

// Hole i: an extruded disc whose base lies 1 below the plate.
inline TopoDS_Shape Hole(int i)
{
    const double pitch = kPlate / kGrid;
    const gp_Circ circle(gp_Ax2(gp_Pnt(pitch * (i / kGrid + 0.5), pitch * (i % kGrid + 0.5), -1.0), gp::DZ()),
                         kHoleRadius);
    const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
    return Prism(BRepBuilderAPI_MakeFace(wire, Standard_False).Shape(), kThickness + 2.0);
}

// Every edge of the shape rounded, as the kernel layer's fillet does it.
inline TopoDS_Shape FilletEveryEdge(const TopoDS_Shape& shape, double radius)
{
    BRepFilletAPI_MakeFillet fillet(shape, ChFi3d_Rational);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i)
        fillet.Add(radius, TopoDS::Edge(edges(i)));
    fillet.Build();
    return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
}

// The holes cut at once by their compound, then every edge rounded.
inline TopoDS_Shape Build()
{
    const TopoDS_Shape plate = Plate();
    BRep_Builder builder;
    TopoDS_Compound holes;
    builder.MakeCompound(holes);
    for (int i = 0; i < kGrid * kGrid; ++i)
        builder.Add(holes, Hole(i));
    const TopoDS_Shape cut = BRepAlgoAPI_Cut(plate, holes).Shape();
    return cut.IsNull() ? cut : FilletEveryEdge(cut, kFilletRadius);
}

// The holes cut one at a time, each from the result of the cut before; no fillet.
inline TopoDS_Shape CutOneByOne()
{
    TopoDS_Shape plate = Plate();
    for (int i = 0; i < kGrid * kGrid && !plate.IsNull(); ++i)
        plate = BRepAlgoAPI_Cut(plate, Hole(i)).Shape();
    return plate;
}

} // namespace HoledPlateRaw
