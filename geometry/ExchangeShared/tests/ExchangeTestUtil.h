// ExchangeTestUtil: the exchange plug-ins' test fixture (plug-in loaded, fresh file paths) and their
// shapes and assertions; the kernel's domain assertions come from GeomTestUtil.h.
#pragma once

#include "GeomTestUtil.h"

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymTestSupport/ChildPrograms.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/TestPlugin.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Circ.hxx>

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <sstream>
#include <thread>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace ExchangeTest
{

using namespace GeomTest;

// One plug-in loaded for each test, whose service is found by name in the process-wide registry.
// LoadFile keeps its answer per path for the life of the service, so every file gets a fresh path.
class ExchangeService : public ::testing::Test
{
protected:
    // The plug-in's id (= module name) and its service's name.
    ExchangeService(const std::wstring& plugin, const std::wstring& service)
        : m_Plugin(plugin), m_Name(service)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        ASSERT_NE(ZymTest::RegisterTestPlugin(m_Plugin, ZymCore::AStringUtil::W2Utf8(m_Plugin)), nullptr);
        ASSERT_TRUE(ZymCore::ADllManager::Instance().LoadDll(m_Plugin));
        m_Service = ZymCore::ABrepFileServiceManager::Instance().GetObject(m_Name);
        ASSERT_TRUE(m_Service);
    }
    void TearDown() override { ZymCore::ADllManager::Instance().UnloadDll(m_Plugin); }

    // A path in the test's folder not used before.
    std::wstring FreshPath(const std::string& extension)
    {
        return m_Folder.WFile("file" + std::to_string(++m_Files) + "." + extension);
    }
    std::string Bytes(const std::wstring& path) const
    {
        const std::vector<char> bytes = ZymTest::ReadFileBytes(ZymCore::AStringUtil::W2Utf8(path));
        return std::string(bytes.begin(), bytes.end());
    }
    void Write(const std::wstring& path, const std::string& bytes) const
    {
        ASSERT_TRUE(ZymTest::WriteFileBytes(ZymCore::AStringUtil::W2Utf8(path),
                                            std::vector<char>(bytes.begin(), bytes.end())));
    }
    // Saves the shapes to a fresh path and loads them back from it.
    ShapePtr RoundTrip(const std::list<ShapePtr>& shapes, const std::string& extension)
    {
        const std::wstring path = FreshPath(extension);
        if (!m_Service->SaveFile(shapes, path))
            return ShapePtr();
        return m_Service->LoadFile(path);
    }

    std::wstring m_Plugin, m_Name;
    TempFolder m_Folder;
    std::shared_ptr<ZymCore::ABrepFileService> m_Service;
    int m_Files = 0;
};

// The box 10 x 20 x 30 with a corner at the origin.
inline ShapePtr Box102030()
{
    return BoxBetween(O, AMath::Vector3(10, 20, 30));
}

// A plate of side `side` and thickness 5 with a grid of n x n through-holes of radius 3 at the pitch
// (the first hole `pitch` from the corner), every edge rounded with radius 0.5.
inline ShapePtr FilletedPlate(double side, int n, double pitch)
{
    std::list<ShapePtr> holes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            holes.push_back(Wrap(
                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(pitch * (i + 1), pitch * (j + 1), -1), gp::DZ()), 3, 7)
                    .Shape()));
    const ShapePtr plate = ZymCore::ABrepTools::MakeBox(O, Z, AMath::Vector3(side, side, 5));
    const ShapePtr holed = ZymCore::AFeatureTools::Boolean(plate, ZymCore::ABrepTools::MakeCompound(holes),
                                                           ZymCore::BOOLEAN_CUT);
    return holed ? ZymCore::AFeatureTools::Fillet(holed, 0.5) : ShapePtr();
}

// The plate 130 x 130 x 5 with 16 holes.
inline ShapePtr SixteenHolePlate()
{
    return FilletedPlate(130, 4, 26);
}

// A load that must fail: the empty pointer and exactly one error line that names the format and the
// file.
inline ::testing::AssertionResult RefusedToRead(const ShapePtr& shape, const LogCapture& log,
                                                const std::string& format, const std::wstring& path)
{
    if (shape)
        return ::testing::AssertionFailure() << "a handle came back";
    const std::string prefix =
        "Cannot read the " + format + " file " + ZymCore::AStringUtil::W2Utf8(path) + ": ";
    if (log.Messages().size() != 1 || log.Messages()[0].compare(0, prefix.size(), prefix) != 0 ||
        log.Levels() != std::vector<ZymCore::LogLevel>{ZymCore::LOG_ERROR})
    {
        auto failure = ::testing::AssertionFailure() << log.Messages().size() << " log lines:";
        for (const std::string& m : log.Messages())
            failure << "\n  " << m;
        return failure;
    }
    return ::testing::AssertionSuccess() << log.Messages()[0];
}

// A save that must fail: false, its last line an error line (the level of a failed read too) that names
// the format and the file.
inline ::testing::AssertionResult RefusedToWrite(bool saved, const LogCapture& log, const std::string& format,
                                                 const std::wstring& path)
{
    if (saved)
        return ::testing::AssertionFailure() << "the save reported success";
    const std::string prefix =
        "Cannot write the " + format + " file " + ZymCore::AStringUtil::W2Utf8(path) + ": ";
    if (log.Messages().empty() || log.Messages().back().compare(0, prefix.size(), prefix) != 0 ||
        log.Levels().back() != ZymCore::LOG_ERROR)
    {
        auto failure = ::testing::AssertionFailure() << log.Messages().size() << " log lines:";
        for (const std::string& m : log.Messages())
            failure << "\n  " << m;
        return failure;
    }
    return ::testing::AssertionSuccess();
}

// Waits, for at most 10 s, until a program `name` this process started waits idle: asleep, its
// processor time the same over 50 ms, as a checking program started ahead is once it is ready for
// its file. False when none does.
inline bool WaitsIdle(const std::string& name)
{
    std::map<pid_t, double> before;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(50)))
    {
        std::map<pid_t, double> now;
        for (const ZymTest::ChildProgram& program : ZymTest::ChildPrograms(name))
            if (program.state == 'S')
                now[program.pid] = program.cpuMilliseconds;
        for (const auto& program : now)
            if (before.count(program.first) && before[program.first] == program.second)
                return true;
        before = now;
    }
    return false;
}

// What the shape holds, every number exactly: its solids, faces and edges, the type of each face's
// surface, each edge's range and each vertex's point, in the order the shape's explorers meet them.
inline std::string ExactForm(const TopoDS_Shape& shape)
{
    std::ostringstream out;
    out << std::hexfloat;
    for (const TopAbs_ShapeEnum kind : {TopAbs_SOLID, TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
    {
        int count = 0;
        for (TopExp_Explorer part(shape, kind); part.More(); part.Next(), ++count)
            if (kind == TopAbs_FACE)
                out << BRepAdaptor_Surface(TopoDS::Face(part.Current())).GetType() << ' ';
            else if (kind == TopAbs_EDGE)
            {
                double first = 0, last = 0;
                BRep_Tool::Range(TopoDS::Edge(part.Current()), first, last);
                out << first << ' ' << last << ' ';
            }
            else if (kind == TopAbs_VERTEX)
            {
                const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(part.Current()));
                out << p.X() << ' ' << p.Y() << ' ' << p.Z() << ' ';
            }
        out << "\n" << kind << ": " << count << "\n";
    }
    return out.str();
}

// A service that reads nothing, standing in for another plug-in's service of the same name.
class StandInService : public ZymCore::ABrepFileService
{
public:
    explicit StandInService(const std::wstring& name) { SetName(name); }

protected:
    ShapePtr doLoadFile(const std::wstring&) override { return ShapePtr(); }
};

// The loaded plug-in `plugin` files its service under `name` with that title and filter; loaded
// while another service holds the name, it leaves that one filed, and its unload does not remove
// it; loaded again on a free name, it files a service again.
inline void ExpectRegistration(const std::wstring& plugin, const std::wstring& name,
                               const std::wstring& filter)
{
    using namespace ZymCore;
    ABrepFileServiceManager& registry = ABrepFileServiceManager::Instance();
    ADllManager& manager = ADllManager::Instance();
    const std::shared_ptr<ABrepFileService> filed = registry.GetObject(name);
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed->GetName(), name);
    EXPECT_EQ(filed->GetTitle(), name);
    EXPECT_EQ(filed->GetFileFilter(), filter);

    ASSERT_TRUE(manager.UnloadDll(plugin));
    EXPECT_FALSE(registry.GetObject(name));
    const auto standIn = std::make_shared<StandInService>(name);
    ASSERT_TRUE(registry.AddObject(standIn));
    ASSERT_TRUE(manager.LoadDll(plugin));
    EXPECT_EQ(registry.GetObject(name), standIn);
    ASSERT_TRUE(manager.UnloadDll(plugin));
    EXPECT_EQ(registry.GetObject(name), standIn);

    registry.RemoveObject(name);
    ASSERT_TRUE(manager.LoadDll(plugin));
    const std::shared_ptr<ABrepFileService> again = registry.GetObject(name);
    ASSERT_TRUE(again);
    EXPECT_NE(again, filed);
    EXPECT_EQ(again->GetFileFilter(), filter);
}

// One shape of the round trips, made afresh for each case.
struct ShapeCase
{
    const char* name;
    std::function<ShapePtr()> make;
};

inline std::ostream& operator<<(std::ostream& out, const ShapeCase& c)
{
    return out << c.name;
}

// The round-trip shapes: the box 10 x 20 x 30 and the filleted plate with 16 holes.
inline std::vector<ShapeCase> RoundTripShapes()
{
    return {{"Box", Box102030}, {"FilletedPlate", SixteenHolePlate}};
}

// The shape read back encloses the source's volume within 1e-6 of it and has its box within 1e-3.
inline ::testing::AssertionResult KeepsVolumeAndBox(const ShapePtr& back, const ShapePtr& source)
{
    if (!back || back->IsNull())
        return ::testing::AssertionFailure() << "no shape came back";
    const double volume = VolumeOf(source);
    const ::testing::AssertionResult sameVolume = HasVolume(back, volume, 1e-6 * volume);
    if (!sameVolume)
        return sameVolume;
    const AMath::AxisAlignedBox box = source->GetBBox();
    return HasBox(back, box.getMinimum(), box.getMaximum(), 1e-3);
}

// What a file holds, as the saves of shapes that are not all solids are checked: solids, faces,
// free edges (on one face), loose edges (on no face), loose vertices (on no edge), area and box.
struct Contents
{
    int solids = 0, faces = 0, freeEdges = 0, looseEdges = 0, looseVertices = 0;
    double area = 0;
    Bnd_Box box;
};

inline Contents ContentsOf(const TopoDS_Shape& shape)
{
    Contents contents;
    if (shape.IsNull())
        return contents;
    TopTools_IndexedMapOfShape solids, faces;
    TopExp::MapShapes(shape, TopAbs_SOLID, solids);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    contents.solids = solids.Extent();
    contents.faces = faces.Extent();
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces, vertexEdges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    for (int i = 1; i <= edgeFaces.Extent(); ++i)
    {
        // A seam lists its face twice.
        TopTools_IndexedMapOfShape owners;
        for (const TopoDS_Shape& face : edgeFaces(i))
            owners.Add(face);
        contents.freeEdges += owners.Extent() == 1;
        contents.looseEdges += owners.Extent() == 0;
    }
    for (int i = 1; i <= vertexEdges.Extent(); ++i)
        contents.looseVertices += vertexEdges(i).IsEmpty();
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    contents.area = props.Mass();
    BRepBndLib::Add(shape, contents.box);
    return contents;
}

inline std::ostream& operator<<(std::ostream& out, const Contents& c)
{
    out << c.solids << " solids, " << c.faces << " faces, " << c.freeEdges << " free edges, " << c.looseEdges
        << " loose edges, " << c.looseVertices << " loose vertices, area " << c.area << ", box ";
    if (c.box.IsVoid())
        return out << "void";
    double x0, y0, z0, x1, y1, z1;
    c.box.Get(x0, y0, z0, x1, y1, z1);
    return out << "(" << x0 << " " << y0 << " " << z0 << ")-(" << x1 << " " << y1 << " " << z1 << ")";
}

// Both boxes hold something and their corners lie within the tolerance of each other.
inline bool SameBox(const Bnd_Box& a, const Bnd_Box& b, double tolerance)
{
    if (a.IsVoid() || b.IsVoid())
        return false;
    double ac[6], bc[6];
    a.Get(ac[0], ac[1], ac[2], ac[3], ac[4], ac[5]);
    b.Get(bc[0], bc[1], bc[2], bc[3], bc[4], bc[5]);
    for (int i = 0; i < 6; ++i)
        if (std::fabs(ac[i] - bc[i]) > tolerance)
            return false;
    return true;
}

// What a format keeps of the shapes given beyond their faces, area, box and loose edges and vertices.
struct Keeps
{
    bool joinedFaces;    // faces stay joined along their shared edges: as many free edges
    bool closedAsSolids; // a solid for each solid or closed shell given
};

// The shapes read back hold everything the shapes given hold: as many faces and loose edges and
// vertices, the area within 1e-6 of it and the box within 1e-3, and what the format keeps besides.
inline ::testing::AssertionResult HoldsAllOf(const TopoDS_Shape& back, const TopoDS_Shape& given, Keeps keeps)
{
    const Contents b = ContentsOf(back), g = ContentsOf(given);
    int solids = g.solids;
    for (TopExp_Explorer shell(given, TopAbs_SHELL, TopAbs_SOLID); shell.More(); shell.Next())
        solids += BRep_Tool::IsClosed(shell.Current());
    const bool same =
        b.faces == g.faces && b.looseEdges == g.looseEdges && b.looseVertices == g.looseVertices &&
        std::fabs(b.area - g.area) <= 1e-6 * std::max(1.0, g.area) && SameBox(b.box, g.box, 1e-3) &&
        (!keeps.joinedFaces || b.freeEdges == g.freeEdges) && (!keeps.closedAsSolids || b.solids == solids);
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "read back " << b << "\n  given " << g
           << (keeps.closedAsSolids ? ", solids expected " + std::to_string(solids) : "");
}

inline TopoDS_Compound CompoundOf(std::initializer_list<TopoDS_Shape> shapes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes)
        builder.Add(compound, shape);
    return compound;
}

inline TopoDS_Face Triangle(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c)
{
    return BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(a, b, c, Standard_True).Wire()).Face();
}

// The faces sewn into one shell.
inline TopoDS_Shape Sewn(const std::vector<TopoDS_Shape>& faces)
{
    BRepBuilderAPI_Sewing sewing;
    for (const TopoDS_Shape& face : faces)
        sewing.Add(face);
    sewing.Perform();
    return sewing.SewedShape();
}

// A closed shell of four triangles, as sewing an STL file leaves a closed part, beside a triangle
// that touches nothing.
inline TopoDS_Shape TetrahedronBesideTriangle()
{
    const gp_Pnt a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, 0, 1);
    return CompoundOf({Sewn({Triangle(a, c, b), Triangle(a, b, d), Triangle(b, c, d), Triangle(c, a, d)}),
                       Triangle(gp_Pnt(3, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(3, 1, 0))});
}

// The box 10 x 20 x 30 without its top, sewn into one open shell, and an edge apart from it.
inline TopoDS_Shape OpenShellAndFreeEdge()
{
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer face(Occ(Box102030()), TopAbs_FACE); face.More(); face.Next())
        if (faces.size() < 5)
            faces.push_back(face.Current());
    return CompoundOf({Sewn(faces), BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, 0), gp_Pnt(25, 5, 5)).Edge()});
}

// A line, a circle, a wire of two segments and a point.
inline TopoDS_Shape Wireframe()
{
    return CompoundOf(
        {BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(20, 0, 0)).Edge(),
         BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 30), gp::DZ()), 10)).Edge(),
         BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 50), gp_Pnt(10, 0, 50), gp_Pnt(10, 10, 50)).Wire(),
         BRepBuilderAPI_MakeVertex(gp_Pnt(-5, 2, 3)).Vertex()});
}

// Half a cylinder of radius 5 and height 10, a face trimmed on a curved surface, beside a spline
// curve through four points: the kind of surface and curve data other programs exchange.
inline TopoDS_Shape CurvedFaceAndSplineCurve()
{
    const Handle(Geom_Surface) cylinder = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 5);
    TColgp_Array1OfPnt points(1, 4);
    points(1) = gp_Pnt(20, 0, 0);
    points(2) = gp_Pnt(22, 3, 1);
    points(3) = gp_Pnt(25, 2, 4);
    points(4) = gp_Pnt(27, 6, 5);
    return CompoundOf({BRepBuilderAPI_MakeFace(cylinder, 0, M_PI, 0, 10, 1e-7).Face(),
                       BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()).Edge()});
}

// A triangle beside an edge that has its vertices but no curve, which no format can write.
inline TopoDS_Shape TriangleBesideEdgeWithoutCurve()
{
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge);
    builder.Add(edge, BRepBuilderAPI_MakeVertex(gp_Pnt(5, 0, 0)).Vertex().Oriented(TopAbs_FORWARD));
    builder.Add(edge, BRepBuilderAPI_MakeVertex(gp_Pnt(6, 0, 0)).Vertex().Oriented(TopAbs_REVERSED));
    return CompoundOf({Triangle(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)), edge});
}

// One shape of the tables of saves of shapes that are not all solids, made afresh for each case.
struct PartCase
{
    const char* name;
    std::function<TopoDS_Shape()> make;
};

inline std::ostream& operator<<(std::ostream& out, const PartCase& c)
{
    return out << c.name;
}

// Surface and wire models and mixed shapes that every format writes whole (STL: their faces).
inline std::vector<PartCase> PartShapes()
{
    return {{"TetrahedronBesideTriangle", TetrahedronBesideTriangle},
            {"OpenShellAndFreeEdge", OpenShellAndFreeEdge},
            {"OneFace", [] { return Occ(Square()); }},
            {"CurvedFaceAndSplineCurve", CurvedFaceAndSplineCurve},
            {"Wireframe", Wireframe}};
}

} // namespace ExchangeTest
