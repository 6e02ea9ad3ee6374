// ATopoFaceExplor: the face list of a shape and the tessellation of one face into render buffers.
#include <ZymGeomCore/ATopoFaceExplor.h>
#include "ExplorShape.h"
#include "FaceNormals.h"
#include "../TopoShape/MakeTopoShape.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

namespace ZymCore
{

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

// Null for an empty pointer or a null shape; any other kind than a face raises "TopoDS::Face".
TopoDS_Face FaceOf(const ShapePtr& shape)
{
    if (!shape)
        return TopoDS_Face();
    return TopoDS::Face(ATopoShapeImpl::GetShape(shape.get()));
}

void StorePoint(float* out, const gp_XYZ& p)
{
    out[0] = static_cast<float>(p.X());
    out[1] = static_cast<float>(p.Y());
    out[2] = static_cast<float>(p.Z());
}

// The unit normal (derivative in u x derivative in v) of the placed surface, or (0.5, 0, 0)
// where the derivatives give none.
gp_XYZ SurfaceNormalAt(const BRepAdaptor_Surface& surface, const gp_Pnt2d& uv)
{
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1(uv.X(), uv.Y(), p, du, dv);
    const gp_XYZ n = (du ^ dv).XYZ();
    const double length = n.Modulus();
    return length > 1e-10 ? n / length : gp_XYZ(0.5, 0.0, 0.0);
}

} // namespace

bool ATopoFaceExplor::Explor(const ShapePtr& shape, std::list<ShapePtr>& faces)
{
    const TopoDS_Shape* s = ExplorShape(shape);
    if (!s)
        return false;
    const TopoShapeType kind = shape->GetShapeType();
    if (kind > TOPO_FACE)
        return false;
    if (kind == TOPO_FACE)
    {
        faces.push_back(shape);
        return true;
    }
    for (TopExp_Explorer face(*s, TopAbs_FACE); face.More(); face.Next())
        faces.push_back(MakeTopoShape(face.Current()));
    return true;
}

bool ATopoFaceExplor::Explor(const ShapePtr& shape, std::vector<float>& positions,
                             std::vector<unsigned int>& indices, std::vector<float>& normals,
                             std::vector<float>& texCoords, ExplorFaceOptions& options)
{
    const TopoDS_Face face = FaceOf(shape);
    if (!AcAssert::Assert(!face.IsNull(), "This is not Face", __FILE__, __LINE__))
        return false;

    // The mesher raises for a deflection of 0 or less and never ends for NaN.
    if (!AcAssert::Assert(options.m_Deflection > 0.0, "Triangulation of the face is NULL", __FILE__,
                          __LINE__))
        return false;
    // The triangulation stays on the face: a later call with a deflection it satisfies reuses it.
    BRepMesh_IncrementalMesh mesh(face, options.m_Deflection, Standard_False, 0.5);
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (!AcAssert::Assert(!triangulation.IsNull(), "Triangulation of the face is NULL", __FILE__, __LINE__))
        return false;

    // Everything that can still raise comes before the first write to the caller's buffers.
    double umin, umax, vmin, vmax;
    BRepTools::UVBounds(face, umin, umax, vmin, vmax);
    std::vector<float> nodeNormals;
    FaceNodeNormals(face, triangulation, nodeNormals);

    const bool placed = !location.IsIdentity();
    const gp_Trsf trsf = location.Transformation();
    const int nodeCount = triangulation->NbNodes();
    const int triangleCount = triangulation->NbTriangles();

    indices.resize(3 * static_cast<size_t>(triangleCount));
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= triangleCount; ++i)
    {
        int a, b, c;
        triangulation->Triangle(i).Get(a, b, c);
        unsigned int* out = &indices[3 * (i - 1)];
        out[0] = static_cast<unsigned int>(a - 1);
        out[1] = static_cast<unsigned int>((reversed ? c : b) - 1);
        out[2] = static_cast<unsigned int>((reversed ? b : c) - 1);
    }

    // Normals turn with the face's location, as the positions do, so that both are in model space.
    positions.resize(3 * static_cast<size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i)
    {
        gp_Pnt p = triangulation->Node(i);
        if (placed)
        {
            p.Transform(trsf);
            float* n = &nodeNormals[3 * (i - 1)];
            gp_Dir d(n[0], n[1], n[2]);
            d.Transform(trsf);
            StorePoint(n, d.XYZ());
        }
        StorePoint(&positions[3 * (i - 1)], p.XYZ());
    }
    normals.swap(nodeNormals);

    options.m_UVMin = AMath::Vector2(umin, vmin);
    options.m_UVMax = AMath::Vector2(umax, vmax);
    const double du = umax - umin;
    const double dv = vmax - vmin;
    const int uvCount = triangulation->HasUVNodes() ? nodeCount : 0;
    texCoords.resize(2 * static_cast<size_t>(uvCount));
    for (int i = 1; i <= uvCount; ++i)
    {
        const gp_Pnt2d uv = triangulation->UVNode(i);
        float* out = &texCoords[2 * (i - 1)];
        if (options.m_NormalizeUV)
        {
            // A face without extent in one direction maps that direction to its start.
            const double su = du != 0.0 ? (uv.X() - umin) * options.m_UVScale.x / du : 0.0;
            const double sv = dv != 0.0 ? (uv.Y() - vmin) * options.m_UVScale.y / dv : 0.0;
            out[0] = static_cast<float>((su - options.m_UVOffset.x) / options.m_UVDivisor.x);
            out[1] = static_cast<float>((sv - options.m_UVOffset.y) / options.m_UVDivisor.y);
        }
        else
        {
            out[0] = static_cast<float>(uv.X());
            out[1] = static_cast<float>(uv.Y());
        }
    }
    return true;
}

bool ATopoFaceExplor::Explor(const ShapePtr& shape, std::vector<float>* positions,
                             std::vector<unsigned int>* indices, std::vector<float>* normals,
                             std::vector<float>* texCoords, double deflection)
{
    const TopoDS_Face face = FaceOf(shape);
    if (!AcAssert::Assert(!face.IsNull(), "This is not Face", __FILE__, __LINE__))
        return false;
    if (!positions || !normals || (indices && !texCoords) || !(deflection > 0.0))
        return false;

    BRepMesh_IncrementalMesh mesh(face, deflection, Standard_False, 0.5);
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull() || !triangulation->HasUVNodes())
        return false;

    const BRepAdaptor_Surface surface(face, Standard_True);
    const bool placed = !location.IsIdentity();
    const gp_Trsf trsf = location.Transformation();
    const int nodeCount = triangulation->NbNodes();
    const int triangleCount = triangulation->NbTriangles();

    auto position = [&](int node)
    {
        gp_Pnt p = triangulation->Node(node);
        if (placed)
            p.Transform(trsf);
        return p.XYZ();
    };

    if (!indices)
    {
        // A triangle soup: every corner carries its own position and normal.
        std::vector<float> soupNormals(9 * static_cast<size_t>(triangleCount));
        for (int i = 1; i <= triangleCount; ++i)
        {
            int corner[3];
            triangulation->Triangle(i).Get(corner[0], corner[1], corner[2]);
            for (int k = 0; k < 3; ++k)
                StorePoint(&soupNormals[9 * (i - 1) + 3 * k],
                           SurfaceNormalAt(surface, triangulation->UVNode(corner[k])));
        }
        positions->resize(9 * static_cast<size_t>(triangleCount));
        for (int i = 1; i <= triangleCount; ++i)
        {
            int corner[3];
            triangulation->Triangle(i).Get(corner[0], corner[1], corner[2]);
            for (int k = 0; k < 3; ++k)
                StorePoint(&(*positions)[9 * (i - 1) + 3 * k], position(corner[k]));
        }
        normals->swap(soupNormals);
        return true;
    }

    std::vector<float> nodeNormals(3 * static_cast<size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i)
        StorePoint(&nodeNormals[3 * (i - 1)], SurfaceNormalAt(surface, triangulation->UVNode(i)));

    indices->resize(3 * static_cast<size_t>(triangleCount));
    for (int i = 1; i <= triangleCount; ++i)
    {
        int a, b, c;
        triangulation->Triangle(i).Get(a, b, c);
        unsigned int* out = &(*indices)[3 * (i - 1)];
        out[0] = static_cast<unsigned int>(a - 1);
        out[1] = static_cast<unsigned int>(b - 1);
        out[2] = static_cast<unsigned int>(c - 1);
    }
    positions->resize(3 * static_cast<size_t>(nodeCount));
    texCoords->resize(2 * static_cast<size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i)
    {
        StorePoint(&(*positions)[3 * (i - 1)], position(i));
        const gp_Pnt2d uv = triangulation->UVNode(i);
        (*texCoords)[2 * (i - 1)] = static_cast<float>(uv.X());
        (*texCoords)[2 * (i - 1) + 1] = static_cast<float>(uv.Y());
    }
    normals->swap(nodeNormals);
    return true;
}

} // namespace ZymCore
