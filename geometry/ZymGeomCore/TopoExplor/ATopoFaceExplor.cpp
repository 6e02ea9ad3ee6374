// ATopoFaceExplor: the face list of a shape and the tessellation of one face into render buffers.
#include <ZymGeomCore/ATopoFaceExplor.h>
#include "ExplorShape.h"
#include "FaceNormals.h"
#include "../TopoShape/MakeTopoShape.h"

#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/AKernelProgress.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>

#include <cmath>
#include <optional>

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

// The older form's normal where the surface gives none.
const gp_XYZ kNoNormal(0.5, 0.0, 0.0);

// The unit normal (derivative in u x derivative in v) of the placed surface, or (0.5, 0, 0)
// where the derivatives give none.
gp_XYZ SurfaceNormalAt(const BRepAdaptor_Surface& surface, const gp_Pnt2d& uv)
{
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1(uv.X(), uv.Y(), p, du, dv);
    const gp_XYZ n = (du ^ dv).XYZ();
    const double length = n.Modulus();
    return length > 1e-10 ? n / length : kNoNormal;
}

// A triangulation the tessellators can copy out: every triangle names existing nodes and every
// stored normal has a direction (the kernel raises when it makes a direction of one without).
bool IsUsable(const Handle(Poly_Triangulation) & triangulation)
{
    const int nodes = triangulation->NbNodes();
    for (int i = 1; i <= triangulation->NbTriangles(); ++i)
    {
        int a, b, c;
        triangulation->Triangle(i).Get(a, b, c);
        if (a < 1 || a > nodes || b < 1 || b > nodes || c < 1 || c > nodes)
            return false;
    }
    if (triangulation->HasNormals())
        for (int i = 1; i <= nodes; ++i)
        {
            gp_Vec3f n;
            triangulation->Normal(i, n);
            const gp_XYZ normal(n.x(), n.y(), n.z());
            if (!(normal.Modulus() > gp::Resolution()) || !std::isfinite(normal.Modulus()))
                return false;
        }
    return true;
}

// Meshes the face unless the triangulation it already carries is one the tessellators cannot use,
// and returns the face's triangulation when it is usable; null otherwise.
Handle(Poly_Triangulation) MeshOf(const TopoDS_Face& face, double deflection, TopLoc_Location& location)
{
    const Handle(Poly_Triangulation)& carried = BRep_Tool::Triangulation(face, location);
    if (!carried.IsNull() && !IsUsable(carried))
        return Handle(Poly_Triangulation)();
    // The triangulation stays on the face: a later call with a deflection it satisfies reuses it.
    // A face whose mesh and edge polylines already meet the deflection is one the mesher would leave
    // as it is, so it is not started for it (a whole shape meshed beforehand pays per face otherwise).
    if (carried.IsNull() || !BRepTools::Triangulation(face, deflection))
    {
        IMeshTools_Parameters parameters;
        parameters.Deflection = deflection;
        parameters.Angle = 0.5;
        const Handle(AKernelProgress) progress = new AKernelProgress();
        BRepMesh_IncrementalMesh mesh(face, parameters, progress->Start());
        // A mesh cut short is no mesh of the face.
        if (progress->Stopped())
            return Handle(Poly_Triangulation)();
    }
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull() || !IsUsable(triangulation))
        return Handle(Poly_Triangulation)();
    return triangulation;
}

// The buffers of one face, filled aside and handed over whole, so that a face that fails leaves
// the caller's buffers as they were.
struct FaceBuffers
{
    std::vector<float> positions, normals, texCoords;
    std::vector<unsigned int> indices;
    AMath::Vector2 uvMin, uvMax;
};

// The current form's tessellation; false when the face has no usable mesh. Raises what the kernel
// raises for the face.
bool Tessellate(const TopoDS_Face& face, const ExplorFaceOptions& options, FaceBuffers& out)
{
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = MeshOf(face, options.m_Deflection, location);
    if (triangulation.IsNull())
        return false;

    double umin, umax, vmin, vmax;
    BRepTools::UVBounds(face, umin, umax, vmin, vmax);
    FaceNodeNormals(face, triangulation, out.normals);

    const bool placed = !location.IsIdentity();
    const gp_Trsf trsf = location.Transformation();
    const int nodeCount = triangulation->NbNodes();
    const int triangleCount = triangulation->NbTriangles();

    out.indices.resize(3 * static_cast<size_t>(triangleCount));
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= triangleCount; ++i)
    {
        int a, b, c;
        triangulation->Triangle(i).Get(a, b, c);
        unsigned int* index = &out.indices[3 * (i - 1)];
        index[0] = static_cast<unsigned int>(a - 1);
        index[1] = static_cast<unsigned int>((reversed ? c : b) - 1);
        index[2] = static_cast<unsigned int>((reversed ? b : c) - 1);
    }

    // Normals turn with the face's location, as the positions do, so that both are in model space.
    out.positions.resize(3 * static_cast<size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i)
    {
        gp_Pnt p = triangulation->Node(i);
        if (placed)
        {
            p.Transform(trsf);
            float* n = &out.normals[3 * (i - 1)];
            gp_Dir d(n[0], n[1], n[2]);
            d.Transform(trsf);
            StorePoint(n, d.XYZ());
        }
        StorePoint(&out.positions[3 * (i - 1)], p.XYZ());
    }

    out.uvMin = AMath::Vector2(umin, vmin);
    out.uvMax = AMath::Vector2(umax, vmax);
    const double du = umax - umin;
    const double dv = vmax - vmin;
    const int uvCount = triangulation->HasUVNodes() ? nodeCount : 0;
    out.texCoords.resize(2 * static_cast<size_t>(uvCount));
    for (int i = 1; i <= uvCount; ++i)
    {
        const gp_Pnt2d uv = triangulation->UVNode(i);
        float* texCoord = &out.texCoords[2 * (i - 1)];
        if (options.m_NormalizeUV)
        {
            // A face without extent in one direction maps that direction to its start.
            const double su = du != 0.0 ? (uv.X() - umin) * options.m_UVScale.x / du : 0.0;
            const double sv = dv != 0.0 ? (uv.Y() - vmin) * options.m_UVScale.y / dv : 0.0;
            texCoord[0] = static_cast<float>((su - options.m_UVOffset.x) / options.m_UVDivisor.x);
            texCoord[1] = static_cast<float>((sv - options.m_UVOffset.y) / options.m_UVDivisor.y);
        }
        else
        {
            texCoord[0] = static_cast<float>(uv.X());
            texCoord[1] = static_cast<float>(uv.Y());
        }
    }
    return true;
}

// The older form's tessellation into the buffers it is given (indices may be null); false when
// the face has no usable mesh with parameters. Raises what the kernel raises for the face.
bool TessellateOlder(const TopoDS_Face& face, double deflection, FaceBuffers& out, bool indexed)
{
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = MeshOf(face, deflection, location);
    if (triangulation.IsNull() || !triangulation->HasUVNodes())
        return false;

    // A face made of its mesh alone has no surface to take normals from: none anywhere, and the
    // adaptor must not be asked.
    std::optional<BRepAdaptor_Surface> surface;
    if (!BRep_Tool::Surface(face).IsNull())
        surface.emplace(face, Standard_True);
    const auto normalAt = [&](const gp_Pnt2d& uv)
    { return surface ? SurfaceNormalAt(*surface, uv) : gp_XYZ(kNoNormal); };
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

    if (!indexed)
    {
        // A triangle soup: every corner carries its own position and normal.
        out.positions.resize(9 * static_cast<size_t>(triangleCount));
        out.normals.resize(9 * static_cast<size_t>(triangleCount));
        for (int i = 1; i <= triangleCount; ++i)
        {
            int corner[3];
            triangulation->Triangle(i).Get(corner[0], corner[1], corner[2]);
            for (int k = 0; k < 3; ++k)
            {
                const size_t at = 9 * static_cast<size_t>(i - 1) + 3 * k;
                StorePoint(&out.positions[at], position(corner[k]));
                StorePoint(&out.normals[at], normalAt(triangulation->UVNode(corner[k])));
            }
        }
        return true;
    }

    out.indices.resize(3 * static_cast<size_t>(triangleCount));
    for (int i = 1; i <= triangleCount; ++i)
    {
        int a, b, c;
        triangulation->Triangle(i).Get(a, b, c);
        unsigned int* index = &out.indices[3 * (i - 1)];
        index[0] = static_cast<unsigned int>(a - 1);
        index[1] = static_cast<unsigned int>(b - 1);
        index[2] = static_cast<unsigned int>(c - 1);
    }
    out.positions.resize(3 * static_cast<size_t>(nodeCount));
    out.normals.resize(3 * static_cast<size_t>(nodeCount));
    out.texCoords.resize(2 * static_cast<size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i)
    {
        const gp_Pnt2d uv = triangulation->UVNode(i);
        StorePoint(&out.positions[3 * (i - 1)], position(i));
        StorePoint(&out.normals[3 * (i - 1)], normalAt(uv));
        out.texCoords[2 * (i - 1)] = static_cast<float>(uv.X());
        out.texCoords[2 * (i - 1) + 1] = static_cast<float>(uv.Y());
    }
    return true;
}

// The mesher raises for a deflection of 0 or less and never ends for NaN.
bool IsDeflection(double deflection)
{
    return deflection > 0.0 && std::isfinite(deflection);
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
    if (!AcAssert::Assert(IsDeflection(options.m_Deflection), "Triangulation of the face is NULL", __FILE__,
                          __LINE__))
        return false;

    // What the kernel raises while it meshes or reads one face fails that face alone.
    FaceBuffers out;
    bool made = false;
    try
    {
        made = Tessellate(face, options, out);
    }
    catch (const Standard_Failure&)
    {
        made = false;
    }
    // A mesh that a spent budget cut short is no failure of the face: whoever put the budget in force
    // says it stopped (a run's stop, the display's budget).
    if (!made && AKernelBudget::Interrupted())
        return false;
    if (!AcAssert::Assert(made, "Triangulation of the face is NULL", __FILE__, __LINE__))
        return false;

    positions.swap(out.positions);
    indices.swap(out.indices);
    normals.swap(out.normals);
    texCoords.swap(out.texCoords);
    options.m_UVMin = out.uvMin;
    options.m_UVMax = out.uvMax;
    return true;
}

bool ATopoFaceExplor::Explor(const ShapePtr& shape, std::vector<float>* positions,
                             std::vector<unsigned int>* indices, std::vector<float>* normals,
                             std::vector<float>* texCoords, double deflection)
{
    const TopoDS_Face face = FaceOf(shape);
    if (!AcAssert::Assert(!face.IsNull(), "This is not Face", __FILE__, __LINE__))
        return false;
    if (!positions || !normals || (indices && !texCoords) || !IsDeflection(deflection))
        return false;

    FaceBuffers out;
    bool made = false;
    try
    {
        made = TessellateOlder(face, deflection, out, indices != nullptr);
    }
    catch (const Standard_Failure&)
    {
        made = false;
    }
    if (!made)
        return false;

    positions->swap(out.positions);
    normals->swap(out.normals);
    if (indices)
    {
        indices->swap(out.indices);
        texCoords->swap(out.texCoords);
    }
    return true;
}

} // namespace ZymCore
