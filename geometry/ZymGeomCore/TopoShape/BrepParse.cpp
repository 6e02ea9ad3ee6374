// BrepParse: the checked parse of native B-rep text, shared by the kernel and its checking program.
#include "BrepParse.h"

#include <BRepTools_ShapeSet.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <stdexcept>
#include <streambuf>

namespace ZymCore
{

namespace
{

// The kernel's reader takes words into fixed buffers of 255 characters; no word of a B-rep file
// comes near this length, so a longer one marks a file that is not one.
const std::size_t kLongestWord = 200;

[[noreturn]] void Refuse(const char* why)
{
    throw std::runtime_error(why);
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The reader takes every real number with the C library's strtod, which also accepts "nan",
// "inf" and exponents beyond the range of a double. Words made of digits, signs and points alone
// are finite at any length the word limit leaves them; every other word is read as the reader
// would read it.
void CheckWords(const std::string& text)
{
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (classic == static_cast<locale_t>(0))
        Refuse("no classic locale");
    char word[kLongestWord + 1];
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size)
    {
        while (i < size && IsSpace(text[i]))
            ++i;
        const std::size_t start = i;
        bool plain = true;
        while (i < size && !IsSpace(text[i]))
        {
            if (!std::strchr("0123456789+-.", text[i]) || text[i] == '\0')
                plain = false;
            ++i;
        }
        const std::size_t length = i - start;
        if (length > kLongestWord)
            Refuse("a word too long");
        if (plain || length == 0)
            continue;
        std::memcpy(word, text.data() + start, length);
        word[length] = '\0';
        char* end = nullptr;
        const double value = ::strtod_l(word, &end, classic);
        if (end != word && !std::isfinite(value))
            Refuse("a number that is not finite");
    }
}

bool IsFinite(const gp_XYZ& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

// What the tessellators rely on: triangles and polygons name existing nodes, nodes are finite,
// and stored normals have a direction.
void CheckTriangulation(const Handle(Poly_Triangulation) & triangulation)
{
    if (triangulation.IsNull())
        return;
    const int nodes = triangulation->NbNodes();
    for (int i = 1; i <= nodes; ++i)
        if (!IsFinite(triangulation->Node(i).XYZ()))
            Refuse("a mesh node that is not finite");
    if (triangulation->HasUVNodes())
        for (int i = 1; i <= nodes; ++i)
        {
            const gp_Pnt2d uv = triangulation->UVNode(i);
            if (!std::isfinite(uv.X()) || !std::isfinite(uv.Y()))
                Refuse("a mesh parameter that is not finite");
        }
    for (int i = 1; i <= triangulation->NbTriangles(); ++i)
    {
        int corner[3];
        triangulation->Triangle(i).Get(corner[0], corner[1], corner[2]);
        for (int node : corner)
            if (node < 1 || node > nodes)
                Refuse("a triangle outside the mesh's nodes");
    }
    if (triangulation->HasNormals())
        for (int i = 1; i <= nodes; ++i)
        {
            gp_Vec3f normal;
            triangulation->Normal(i, normal);
            const gp_XYZ n(normal.x(), normal.y(), normal.z());
            // The kernel makes a direction of every stored normal and raises for one without length.
            if (!IsFinite(n) || !(n.Modulus() > gp::Resolution()))
                Refuse("a mesh normal without a direction");
        }
}

void CheckPolygonOnTriangulation(const Handle(Poly_PolygonOnTriangulation) & polygon,
                                 const Handle(Poly_Triangulation) & triangulation)
{
    if (polygon.IsNull())
        return;
    if (triangulation.IsNull())
        Refuse("a polygon on no mesh");
    const int nodes = triangulation->NbNodes();
    for (int i = 1; i <= polygon->NbNodes(); ++i)
        if (polygon->Node(i) < 1 || polygon->Node(i) > nodes)
            Refuse("a polygon outside its mesh's nodes");
}

void CheckMeshes(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i)
    {
        TopLoc_Location location;
        for (const Handle(Poly_Triangulation) & triangulation :
             BRep_Tool::Triangulations(TopoDS::Face(faces(i)), location))
            CheckTriangulation(triangulation);
    }
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i)
    {
        const Handle(BRep_TEdge) edge = Handle(BRep_TEdge)::DownCast(edges(i).TShape());
        if (edge.IsNull())
            continue;
        for (const Handle(BRep_CurveRepresentation) & curve : edge->Curves())
        {
            if (curve->IsPolygonOnTriangulation())
                CheckPolygonOnTriangulation(curve->PolygonOnTriangulation(), curve->Triangulation());
            if (curve->IsPolygonOnClosedTriangulation())
                CheckPolygonOnTriangulation(curve->PolygonOnTriangulation2(), curve->Triangulation());
        }
    }
}

// Reads the bytes in place; the shape set needs no seeking.
class MemoryBuffer : public std::streambuf
{
public:
    MemoryBuffer(char* data, std::size_t size) { setg(data, data, data + size); }
};

} // namespace

TopoDS_Shape ParseBrep(std::string& text)
{
    CheckWords(text);
    MemoryBuffer buffer(&text[0], text.size());
    std::istream in(&buffer);
    // The reader goes on after a failed read with whatever values it had; stopping at the first
    // failure keeps a cut or garbled file from feeding it garbage or looping for ever.
    in.exceptions(std::ios::failbit | std::ios::badbit);
    BRep_Builder builder;
    BRepTools_ShapeSet shapes(builder);
    shapes.Read(in);
    if (shapes.NbShapes() <= 0)
        Refuse("no shapes");
    TopoDS_Shape shape;
    shapes.Read(shape, in);
    CheckMeshes(shape);
    return shape;
}

} // namespace ZymCore
