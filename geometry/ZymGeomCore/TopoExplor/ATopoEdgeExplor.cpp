// ATopoEdgeExplor: the distinct edges of a shape and the polyline of one edge.
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include "ExplorShape.h"
#include "../TopoShape/MakeTopoShape.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>

namespace ZymCore
{

namespace
{

// The display samples every edge this finely, whatever deflection its caller asks for; an edge whose
// extent passes kFixedUpToExtent is sampled at a fixed fraction of its extent instead, which meets the
// fixed deflection there: at 0.001 units a very large circle would take hundreds of thousands of points
// for no visible gain.
const double kEdgeDeflection = 0.001;
const double kFixedUpToExtent = 10000.0;
const double kDeflectionPerExtent = kEdgeDeflection / kFixedUpToExtent;

// The diagonal of the box of the spline's poles, which holds the curve; 0 for another curve.
double Extent(const Handle(Geom_Curve) & curve)
{
    const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
    if (spline.IsNull() || spline->NbPoles() < 1)
        return 0;
    gp_XYZ low = spline->Pole(1).XYZ(), high = low;
    for (int i = 2; i <= spline->NbPoles(); ++i)
    {
        const gp_XYZ p = spline->Pole(i).XYZ();
        low.SetCoord(std::min(low.X(), p.X()), std::min(low.Y(), p.Y()), std::min(low.Z(), p.Z()));
        high.SetCoord(std::max(high.X(), p.X()), std::max(high.Y(), p.Y()), std::max(high.Z(), p.Z()));
    }
    return (high - low).Modulus();
}

double Deflection(const Handle(Geom_Curve) & curve)
{
    const double extent = Extent(curve);
    if (!(extent > kFixedUpToExtent) || !std::isfinite(extent))
        return kEdgeDeflection;
    return extent * kDeflectionPerExtent;
}

void StorePoint(gp_Pnt p, const TopLoc_Location& location, float* out)
{
    if (!location.IsIdentity())
        p.Transform(location.Transformation());
    out[0] = static_cast<float>(p.X());
    out[1] = static_cast<float>(p.Y());
    out[2] = static_cast<float>(p.Z());
}

// A bounded straight edge samples to its two ends at any deflection: they are taken directly, the
// same points the sampler gives, without converting the edge first. False for any other edge.
bool SampleLine(const TopoDS_Edge& edge, std::vector<float>& points)
{
    TopLoc_Location location;
    double first, last;
    const Handle(Geom_Curve)& curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull() || curve->DynamicType() != STANDARD_TYPE(Geom_Line) || !std::isfinite(first) ||
        !std::isfinite(last))
        return false;
    points.resize(6);
    StorePoint(curve->Value(first), location, &points[0]);
    StorePoint(curve->Value(last), location, &points[3]);
    return true;
}

// The polyline of the edge's curve; false for an edge without one or one the sampler cannot take.
bool Sample(const TopoDS_Edge& edge, std::vector<float>& points)
{
    if (SampleLine(edge, points))
        return true;
    BRepBuilderAPI_NurbsConvert convert(edge, Standard_True);
    const TopoDS_Edge converted = TopoDS::Edge(convert.Shape());
    TopLoc_Location location;
    double first, last;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(converted, location, first, last);
    if (curve.IsNull())
        return false;

    const Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, first, last, Standard_True);
    const GeomAdaptor_Curve adaptor(trimmed, trimmed->FirstParameter(), trimmed->LastParameter());
    const GCPnts_QuasiUniformDeflection sampler(adaptor, Deflection(curve), GeomAbs_C1);
    if (!sampler.IsDone())
        return false;

    const int count = sampler.NbPoints();
    points.resize(3 * static_cast<size_t>(count));
    // The sampler keeps the points it placed on the curve.
    for (int i = 1; i <= count; ++i)
        StorePoint(sampler.Value(i), location, &points[3 * (i - 1)]);
    return true;
}

} // namespace

bool ATopoEdgeExplor::Explor(const std::shared_ptr<ATopoShape>& shape,
                             std::list<std::shared_ptr<ATopoShape>>& edges)
{
    const TopoDS_Shape* s = ExplorShape(shape);
    if (!s)
        return false;
    const TopoShapeType kind = shape->GetShapeType();
    if (kind > TOPO_EDGE)
        return false;
    if (kind == TOPO_EDGE)
    {
        edges.push_back(shape);
        return true;
    }
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(*s, TopAbs_EDGE, map);
    for (int i = 1; i <= map.Extent(); ++i)
        edges.push_back(MakeTopoShape(map(i)));
    return true;
}

bool ATopoEdgeExplor::Explor(const std::shared_ptr<ATopoShape>& shape, std::vector<float>* points, double)
{
    if (!shape || !points)
        return false;
    const TopoDS_Edge edge = TopoDS::Edge(ATopoShapeImpl::GetShape(shape.get()));
    if (edge.IsNull())
        return false;
    // What the kernel raises while it converts or samples the edge fails that edge alone.
    std::vector<float> polyline;
    try
    {
        if (!Sample(edge, polyline))
            return false;
    }
    catch (const Standard_Failure&)
    {
        return false;
    }
    points->swap(polyline);
    return true;
}

} // namespace ZymCore
