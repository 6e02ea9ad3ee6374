// StlMesh: the tessellation an STL file is written from, made under a time limit and checked face by face,
// and the file written from it.
#pragma once

#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

namespace ZymCore
{
namespace Exchange
{

// The chordal deflection is this share of the diagonal of the shape's tight box: the box of the
// faces as trimmed, not of the whole surfaces they lie on, which can be far larger than the part.
const double kStlDeflectionPerDiagonal = 0.001;
const double kStlAngularDeflection = 0.5;

// The deflection of the shape's tessellation; 0 for a shape with nothing to measure.
double StlDeflection(const TopoDS_Shape& shape);

// How long one save may mesh: 30 s, unless ZYM_STL_MESH_SECONDS in the environment (a number of
// seconds, fractions allowed, at most an hour) says otherwise.
std::chrono::milliseconds StlMeshTime();

enum class MeshOutcome
{
    kMeshed,    // every face was meshed
    kOutOfTime, // the time given was spent first
    kStopped    // a budget in force on the calling thread (a script run's) was spent first
};

// Meshes the shape's faces in place, in parallel, stopping them once `time` has passed. The kernel's
// mesher asks for its progress only here and there, and can run far beyond the time before it stops:
// the designer meshes in the meshing program ZymStlMesh, which it stops at the time. A mesh cut
// short leaves faces with partial or no triangulations. kMeshed or kOutOfTime.
MeshOutcome MeshForStl(const TopoDS_Shape& shape, double deflection, std::chrono::milliseconds time);

// The deflections a mesh is made at once the asked one has taken too long, as multiples of the asked
// one, in turn. The mesher spends much of its time on a spline surface's knots whatever the deflection:
// a mesh some 3 times coarser takes a third to a half of the time, and coarser ones gain little more.
// The asked deflection has half of a save's time, each coarser one two thirds of the time left and
// the last all of it (the designer asks for each in turn, StlPlugin).
const double kStlCoarser[] = {3, 10, 30};

// What the designer sends the meshing program ZymStlMesh on its standard input: the shape, without
// triangles, in the kernel's binary B-rep form, and the placements of its faces; then the tail (the
// deflection and the time the program may mesh, from the request's first byte). The program reads
// the shape as the designer writes it and measures the deflection.
//
// The kernel's mesher meshes each distinct face once, where the shape first places it, and the file
// places that one mesh wherever the shape holds the face. The binary form makes each placement again
// from its matrix, which rounds it otherwise, and a mesh made under a placement rounded otherwise can
// take the other diagonal of a square of equal angles: the placements (the first of each distinct
// face) go along exactly as the designer holds them.
void WriteMeshShape(std::ostream& out, const TopoDS_Shape& shape);
void WriteMeshTail(std::ostream& out, double deflection, std::chrono::milliseconds time);
// False for a request that cannot be read. `faces`: what the program meshes, a compound of the
// distinct faces of the shape, each under the placement sent for it (faces under one placement share
// it, and so the edges between them); their triangles are those of the shape's faces.
bool ReadMeshRequest(std::istream& in, TopoDS_Shape& shape, TopoDS_Shape& faces, double& deflection,
                     std::chrono::milliseconds& time);

// The stream buffers of the request: the designer's writes its bytes to the program's socket in
// pieces as they are made (and drops the rest once the program has gone, which raises no signal);
// the program's reads them from its standard input as they come.
class MeshRequestOut : public std::streambuf
{
public:
    explicit MeshRequestOut(int socket);

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    // Tells the position, as the kernel's B-rep writer asks; moves nowhere.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;

private:
    bool Send();

    const int m_Socket;
    std::vector<char> m_Piece;
    std::streamoff m_Sent = 0; // the bytes sent before the piece
    bool m_Gone = false;
};

class MeshRequestIn : public std::streambuf
{
public:
    explicit MeshRequestIn(int fd);

protected:
    int_type underflow() override;
    // Tells the position, and moves back within the last few KiB read, as the kernel's B-rep reader
    // asks.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    const int m_Fd;
    std::vector<char> m_Piece;
    std::streamoff m_Read = 0; // the position of the start of the buffer
};

// The first byte of the program's product. After kAllMeshed and kMeshOutOfTime come the triangles of
// the shape's distinct faces (WriteTriangulations), after kMeshFailed the reason. kMeshOutOfTime: the
// mesh was cut short at the request's time.
enum MeshReply : unsigned char
{
    kAllMeshed = 0,
    kMeshOutOfTime = 1,
    kMeshFailed = 2
};

// The distinct faces of a shape (DistinctFaces), each with its triangles (null: none), in the face's
// own frame: a face placed many times (an assembly's solid placed in many places) is one face, with
// one mesh, which the file places wherever the shape holds it, as the kernel's writer does. The save
// holds the triangles the program sends back here, beside the shapes given, which keep their own and
// need no copy of their topology to carry these.
struct FaceMeshes
{
    // The shape's faces, without triangles.
    explicit FaceMeshes(const TopoDS_Shape& shape);
    FaceMeshes() = default;

    // The number of the face wherever it is placed; 0 for one not among these.
    int Find(const TopoDS_Shape& face) const { return faces.FindIndex(face.Located(TopLoc_Location())); }

    TopTools_IndexedMapOfShape faces; // each unplaced
    std::vector<Handle(Poly_Triangulation)> meshes;
};

// The shape's faces, each once however many times the shape places it, unplaced, numbered from 1 in
// the order the shape's faces are first met: the faces of FaceMeshes, FaceAreas and
// WriteTriangulations.
void DistinctFaces(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& faces);

// The triangles the shape's faces hold.
FaceMeshes HeldMeshes(const TopoDS_Shape& shape);

// Appends the nodes and triangles of each distinct face of the meshed shape, in the order the
// shape's faces are first met, in this machine's own byte order: the designer reads them on it.
void WriteTriangulations(std::string& out, const TopoDS_Shape& meshed);
// Gives each face of `meshes` (those of the shape the request was written from) the triangles read
// for it. False, with no face's triangles changed, for bytes that do not fit the faces.
bool ReadTriangulations(const char* bytes, std::size_t size, FaceMeshes& meshes);

// A face whose triangles cover an area that differs from the face's own by more than this share.
const double kStlAreaTolerance = 0.05;

// A distinct face of the shape, numbered as DistinctFaces numbers them.
struct StlFace
{
    int number;
    double meshed;   // the area of its triangles; 0 without a triangulation
    double surfaced; // the face's own area
};

// The own area of each distinct face of the shape (DistinctFaces), in their order; NaN for a
// face whose area cannot be measured. It takes an integration over each surface, which needs no
// triangles: the save measures its copy while the mesher runs. The integration is a sum of its own,
// within some 0.2 % of the area: the kernel's own, far more precise, took longer than the mesh.
std::vector<double> FaceAreas(const TopoDS_Shape& shape);

// The faces whose triangles do not cover their area (`areas`, FaceAreas of their shape) within
// kStlAreaTolerance; faces without triangles among them only with `withoutTriangles`, unless their
// own area is measured as 0. A face with triangles whose area is not known passes. `faces` receives
// the count of distinct faces.
std::vector<StlFace> UnfaithfulFaces(const FaceMeshes& meshed, const std::vector<double>& areas,
                                     bool withoutTriangles, int& faces);

// What the triangles of the faces `unfaithful` (UnfaithfulFaces, of `faces` distinct faces) cover,
// those short of their area apart from those beyond it, each list with the share of its faces' area
// covered, the first ten of it and the count of the rest: "does not cover the area of 2 of its 7
// faces<noun> (the share covered): face 4 38 %, face 6 94 %; goes beyond the area of 1 of them:
// face 2 128 %". A face without triangles, or of no known area, is short of it. `noun`: what the
// faces are counted in (" in triangles"), or empty.
std::string DescribeCoverage(const std::vector<StlFace>& unfaithful, int faces, const std::string& noun);

// "faces 1, 2 and 3 of 3": the faces by number alone, for those that could not be meshed.
std::string NumberFaces(const std::vector<StlFace>& unmeshed, int faces);

// The binary STL file of the triangles of the shape's faces (`meshed`, those of the shape), byte for
// byte as the kernel's writer (StlAPI_Writer in binary mode) writes the shape after its header when
// its faces hold these triangles: each face the shape's explorer meets in turn with its location
// applied and its triangles turned when it is reversed, the normals as that writer computes them.
// The header (80 bytes) names this program (kOriginatingSystem, padded with zeros) where that writer
// names its vendor. Made in memory, to be committed whole, without the writer's merged copy of every
// node and its own file. Empty when no face has a triangle, or when the triangles are more than that
// writer counts (INT_MAX).
std::string BinaryStl(const TopoDS_Shape& shape, const FaceMeshes& meshed);

// Whether every corner of the binary STL file (BinaryStl) is a number the file holds: a 32-bit number
// ends at 3.4e+38, and a corner past it is written as an infinity.
bool CornersFitTheFile(const std::string& bytes);

// Whether a facet of the binary STL file (BinaryStl) holds an area as the file gives its corners, in
// 32-bit numbers: a part far from the origin for its size can have every corner of a facet rounded
// onto one line or point.
bool FacetsHoldArea(const std::string& bytes);

} // namespace Exchange
} // namespace ZymCore
