// FaceNodeNormals: node normals from the face's surface, with triangle normals where the surface has none.
#include "FaceNormals.h"

#include <BRep_Tool.hxx>
#include <GeomLib.hxx>
#include <Geom_Surface.hxx>
#include <Poly_Connect.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>

#include <memory>

namespace ZymCore
{

namespace
{

// Gives each mesh node one unit normal from the first source that has one: the triangulation's
// stored normals, the surface at the node's UV, or the average over the triangles around the node.
// Results stay in the face's unplaced frame, and Tessellate turns them by the location afterwards.
gp_Dir TriangleAverageNormal(const Handle(Poly_Triangulation) & triangulation, Poly_Connect& connect,
                             int node)
{
    const double tolerance = Precision::Confusion();
    gp_XYZ sum(0.0, 0.0, 0.0);
    for (connect.Initialize(node); connect.More(); connect.Next())
    {
        int a, b, c;
        triangulation->Triangle(connect.Value()).Get(a, b, c);
        const gp_XYZ pa = triangulation->Node(a).XYZ();
        const gp_XYZ pb = triangulation->Node(b).XYZ();
        const gp_XYZ pc = triangulation->Node(c).XYZ();
        const gp_XYZ n = (pb - pa) ^ (pc - pb);
        const double length = n.Modulus();
        // Each triangle counts equally whatever its size; a degenerate one is skipped, which also
        // avoids dividing by zero.
        if (length >= tolerance)
            sum += n / length;
    }
    // Opposed triangles can cancel, as (0,0,1) and (0,0,-1) do, and gp_Dir raises for a zero
    // vector, hence the fixed Z direction.
    return sum.Modulus() > tolerance ? gp_Dir(sum) : gp_Dir(0.0, 0.0, 1.0);
}

} // namespace

void FaceNodeNormals(const TopoDS_Face& face, const Handle(Poly_Triangulation) & triangulation,
                     std::vector<float>& normals)
{
    const int count = triangulation->NbNodes();
    normals.resize(3 * static_cast<size_t>(count));
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const bool stored = triangulation->HasNormals();

    // The nodes lie in the face's frame without its location; so must the surface.
    Handle(Geom_Surface) surface;
    if (!stored)
        surface = BRep_Tool::Surface(TopoDS::Face(face.Located(TopLoc_Location())));
    const bool useSurface = !surface.IsNull() && triangulation->HasUVNodes();
    std::unique_ptr<Poly_Connect> connect; // built only when a node needs it

    for (int i = 1; i <= count; ++i)
    {
        gp_Dir n;
        // NormEstim's results 0 and 1 both leave a normal in n; above 1 there is none.
        if (stored)
            n = triangulation->Normal(i);
        else if (!useSurface ||
                 GeomLib::NormEstim(surface, triangulation->UVNode(i), Precision::Confusion(), n) > 1)
        {
            if (!connect)
                connect = std::make_unique<Poly_Connect>(triangulation);
            n = TriangleAverageNormal(triangulation, *connect, i);
        }
        // Applies to all three sources, matching the corner swap Tessellate makes for a reversed
        // face.
        if (reversed)
            n.Reverse();
        // Nodes count from 1, so node 3 fills floats 6 to 8.
        float* out = &normals[3 * (i - 1)];
        out[0] = static_cast<float>(n.X());
        out[1] = static_cast<float>(n.Y());
        out[2] = static_cast<float>(n.Z());
    }
}

} // namespace ZymCore
