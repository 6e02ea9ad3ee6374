// StlMesh: the deflection from the shape's tight box, the mesher under a deadline, what the designer and its
// meshing program send each other, the area check, and the binary file of the triangles.
#include "StlMesh.h"
#include "../ExchangeShared/OriginatingSystem.h"

#include <Adaptor3d_Curve.hxx>
#include <BinTools.hxx>
#include <Bnd_Box.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_FaceDiscret.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_MeshAlgoFactory.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <gp.hxx>
#include <IMeshTools_MeshAlgo.hxx>
#include <IMeshTools_MeshAlgoFactory.hxx>
#include <math.hxx>
#include <math_Vector.hxx>
#include <Message_ProgressIndicator.hxx>
#include <OSD_Parallel.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_IndexedMapOfLocation.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <type_traits>

namespace ZymCore
{
namespace Exchange
{

namespace
{

// Passed once its end has come; asked from every thread the mesher works on.
class Deadline
{
public:
    // The clock starts here, at construction, so a deadline must be made right before the work it
    // bounds. A steady clock keeps changes of the system's time out of it. With a time of 0 the
    // first question already finds it passed.
    explicit Deadline(std::chrono::milliseconds time) : m_End(std::chrono::steady_clock::now() + time) {}

    // The first thread that sees the end sets the flag, and later askers return on the flag
    // without reading the clock. `Stopped` reads the flag alone: if nobody asks after the end has
    // come, nobody was told to stop, and the run counts as finished.
    bool Passed()
    {
        if (m_Passed.load(std::memory_order_relaxed))
            return true;
        if (std::chrono::steady_clock::now() < m_End)
            return false;
        // Relaxed order is enough: the flag hands over no other data between the threads, and it
        // goes from false to true once and never back.
        m_Passed.store(true, std::memory_order_relaxed);
        return true;
    }
    // Whether a mesher was told to stop.
    bool Stopped() const { return m_Passed.load(std::memory_order_relaxed); }

private:
    const std::chrono::steady_clock::time_point m_End;
    std::atomic<bool> m_Passed{false};
};

// Stops the mesher, or one face's mesher, once the deadline has passed. The mesher advances its
// progress at every point it inserts, and an indicator serializes every advance: faces meshed in
// parallel each get their own.
class DeadlineProgress : public Message_ProgressIndicator
{
public:
    explicit DeadlineProgress(Deadline& deadline) : m_Deadline(deadline) {}

    // The kernel's algorithms poll this between steps and give up when it is true, so asking is
    // also what sets the deadline's flag.
    Standard_Boolean UserBreak() override { return m_Deadline.Passed(); }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    // Held by reference, so the deadline has to live longer than each progress made on it.
    Deadline& m_Deadline;
};

// The kernel's mesher of a face, run under a progress of the face's own.
class BoundedFaceAlgo : public IMeshTools_MeshAlgo
{
public:
    BoundedFaceAlgo(const Handle(IMeshTools_MeshAlgo) & algo, Deadline& deadline)
        : m_Algo(algo), m_Deadline(deadline)
    {
    }

    // The range handed in is left unused on purpose: advancing it would make the parallel faces
    // wait for one another on a shared indicator. Being stopped therefore comes from the deadline
    // alone, not from the caller's range.
    void Perform(const IMeshData::IFaceHandle& face, const IMeshTools_Parameters& parameters,
                 const Message_ProgressRange&) override
    {
        // Faces whose turn comes after the end are not begun, so a run over many faces ends soon
        // after the deadline.
        if (m_Deadline.Passed())
            return;
        // The handle stays in a local variable because the range given by `Start` works on the
        // indicator for as long as the face is being meshed.
        const Handle(DeadlineProgress) progress = new DeadlineProgress(m_Deadline);
        m_Algo->Perform(face, parameters, progress->Start());
    }

private:
    const Handle(IMeshTools_MeshAlgo) m_Algo;
    Deadline& m_Deadline;
};

// The kernel's meshers of faces, each bounded by the deadline (which outlives the mesher's run).
class BoundedAlgoFactory : public IMeshTools_MeshAlgoFactory
{
public:
    explicit BoundedAlgoFactory(Deadline& deadline)
        : m_Factory(new BRepMesh_MeshAlgoFactory()), m_Deadline(deadline)
    {
    }

    Handle(IMeshTools_MeshAlgo)
        GetAlgo(const GeomAbs_SurfaceType type, const IMeshTools_Parameters& parameters) const override
    {
        // The choice of the algorithm for a surface type stays the kernel's. A null answer is
        // passed on as null, so the caller still sees that there is no mesher for that type
        // instead of a wrapper around nothing.
        const Handle(IMeshTools_MeshAlgo) algo = m_Factory->GetAlgo(type, parameters);
        if (algo.IsNull())
            return algo;
        return new BoundedFaceAlgo(algo, m_Deadline);
    }

private:
    const Handle(IMeshTools_MeshAlgoFactory) m_Factory;
    Deadline& m_Deadline;
};

// The area of the triangles where the face they were made for lies; 0 without a triangulation.
double MeshedArea(const Handle(Poly_Triangulation) & mesh, const TopLoc_Location& location,
                  bool& triangulated)
{
    // The flag tells a face without triangles from one whose triangles have no area: both give 0,
    // but `UnfaithfulFaces` judges them by different rules.
    triangulated = !mesh.IsNull() && mesh->NbTriangles() > 0;
    if (!triangulated)
        return 0;
    // Nodes are stored in the face's own frame, so they are placed before they are measured. With
    // an identity location, as `UnfaithfulFaces` passes for its distinct faces, this changes
    // nothing.
    const gp_Trsf& placement = location.Transformation();
    double area = 0;
    for (int i = 1; i <= mesh->NbTriangles(); ++i)
    {
        int a, b, c;
        mesh->Triangle(i).Get(a, b, c);
        const gp_XYZ p = mesh->Node(a).Transformed(placement).XYZ();
        const gp_XYZ q = mesh->Node(b).Transformed(placement).XYZ();
        const gp_XYZ r = mesh->Node(c).Transformed(placement).XYZ();
        // Half the length of the cross product of two sides: corners (0,0,0), (2,0,0) and (0,3,0)
        // give a product of length 6 and an area of 3.
        area += 0.5 * ((q - p) ^ (r - p)).Modulus();
    }
    return area;
}

std::string Percent(double share)
{
    // A share of 0.947 gives "95 %". A share that is not finite, as from a face whose own area is
    // 0 or unknown, gives "0 %": converting such a value to an integer is undefined.
    const double percent = std::round(share * 100);
    return std::to_string(static_cast<long long>(std::isfinite(percent) ? percent : 0)) + " %";
}

// The cap on the faces listed one by one in a message; `DescribeCoverage` and `NumberFaces` give
// the rest as a count.
const size_t kFacesNamed = 10;

// The points of a face's surface taken for its box, along each parameter.
const int kSamplesPerSide = 8;

} // namespace

// The deflection is a fixed share of the diagonal of the shape's box, so a part and its copy at
// ten times the size get meshes of like fineness. The box is gathered in three steps: sample the
// distinct surfaces, box the edges and the placed samples in runs, then merge the runs and add the
// vertices.
double StlDeflection(const TopoDS_Shape& shape)
{
    // The edges' curves, and each face's surface sampled over the parameters its edges bound: the
    // kernel's own box takes a spline surface whole, and its optimal box takes seconds on some. The
    // parts are measured in parallel, in runs of their own boxes. A face placed many times (an
    // assembly's solid placed in many places) is sampled once, in its own frame, and its points are
    // placed wherever the shape holds it, as the located surface places them.
    TopTools_IndexedMapOfShape edges, vertices, faces, distinct;
    // These maps treat shapes as the same when they share geometry and placement, whatever their
    // orientation, so an edge between two faces is measured once.
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    // For face i, own[i-1] is the number, from 1, of its unplaced face in `distinct`; adding a
    // face already in the map returns its old number. A solid of 6 faces placed 100 times makes
    // 600 faces but 6 distinct ones, so 486 surface points are computed instead of 48600.
    std::vector<int> own(static_cast<size_t>(faces.Extent()));
    for (int i = 1; i <= faces.Extent(); ++i)
        own[static_cast<size_t>(i - 1)] = distinct.Add(faces(i).Located(TopLoc_Location()));
    // Eight steps along a side have nine ends, so a face gives 9 x 9 = 81 points.
    const size_t kSamples = (kSamplesPerSide + 1) * (kSamplesPerSide + 1);
    std::vector<std::vector<gp_Pnt>> samples(static_cast<size_t>(distinct.Extent()));
    // Each index fills its own vector in `samples`, which was sized beforehand, so the threads
    // need no lock.
    OSD_Parallel::For(0, distinct.Extent(),
                      [&](int i)
                      {
                          // The true argument restricts the parameters to those the face's edges
                          // bound; without it, a small trimmed patch would be sampled over its
                          // whole surface.
                          const BRepAdaptor_Surface surface(TopoDS::Face(distinct(i + 1)), Standard_True);
                          const double u0 = surface.FirstUParameter(), u1 = surface.LastUParameter();
                          const double v0 = surface.FirstVParameter(), v1 = surface.LastVParameter();
                          // With a bound that is not finite no step can be computed. The face then
                          // adds no samples, and its edges and vertices still count towards the
                          // box.
                          if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) ||
                              !std::isfinite(v1))
                              return;
                          std::vector<gp_Pnt>& points = samples[static_cast<size_t>(i)];
                          points.reserve(kSamples);
                          // Both loops include their last value, so the borders of the parameters'
                          // rectangle are sampled as well as the inside.
                          for (int j = 0; j <= kSamplesPerSide; ++j)
                              for (int k = 0; k <= kSamplesPerSide; ++k)
                                  points.push_back(surface.Value(u0 + (u1 - u0) * j / kSamplesPerSide,
                                                                 v0 + (v1 - v0) * k / kSamplesPerSide));
                      });
    const int parts = edges.Extent() + faces.Extent();
    // About four parts to a run, at least 1 run and at most 64: a box with 12 edges and 6 faces
    // has 18 parts and gets 4 runs. The lower limit keeps a shape without edges and faces from
    // asking for no runs.
    const int runs = std::max(1, std::min(parts / 4, 64));
    std::vector<Bnd_Box> boxes(static_cast<size_t>(runs));
    OSD_Parallel::For(0, runs,
                      [&](int run)
                      {
                          Bnd_Box& box = boxes[static_cast<size_t>(run)];
                          // Runs take every `runs`-th part: with 4 runs, run 1 takes edges 2, 6
                          // and 10. The false argument keeps the kernel from using triangles the
                          // shape may already hold, so the deflection does not depend on an
                          // earlier meshing.
                          for (int i = 1 + run; i <= edges.Extent(); i += runs)
                              BRepBndLib::Add(edges(i), box, Standard_False);
                          for (int i = 1 + run; i <= faces.Extent(); i += runs)
                          {
                              const TopLoc_Location& location = faces(i).Location();
                              const gp_Trsf placement = location.Transformation();
                              // The point is a copy because the samples are shared: other
                              // placements of the same face read them too, perhaps at the same
                              // moment in another run.
                              for (gp_Pnt point :
                                   samples[static_cast<size_t>(own[static_cast<size_t>(i - 1)] - 1)])
                              {
                                  if (!location.IsIdentity())
                                      point.Transform(placement);
                                  box.Add(point);
                              }
                          }
                      });
    // The boxes are merged after the parallel part, on one thread. A run that met nothing leaves a
    // void box, which adds nothing here.
    Bnd_Box tight;
    for (const Bnd_Box& box : boxes)
        tight.Add(box);
    // Vertices are added on their own for those that belong to no edge, such as a point beside a
    // solid in a compound. They go in as bare points, without their tolerance.
    for (int i = 1; i <= vertices.Extent(); ++i)
        tight.Add(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
    if (!tight.IsVoid() && tight.SquareExtent() > 0)
        return kStlDeflectionPerDiagonal * std::sqrt(tight.SquareExtent());
    // A shape of no extent, a lone vertex, has a size only through its tolerance.
    Bnd_Box loose;
    // The kernel's box of the whole shape is widened by tolerances, which gives a lone vertex a
    // size. A shape with nothing in it leaves this box void and gets 0, a deflection that
    // `ReadMeshRequest` refuses.
    BRepBndLib::Add(shape, loose);
    return loose.IsVoid() ? 0 : kStlDeflectionPerDiagonal * std::sqrt(loose.SquareExtent());
}

// The time the mesher may take, in seconds from the environment, fractions allowed: "2.5" gives
// 2500 ms. If the variable is unset, not a number, zero, negative or above 3600, the time is 30
// seconds.
std::chrono::milliseconds StlMeshTime()
{
    const char* text = std::getenv("ZYM_STL_MESH_SECONDS");
    const double seconds = text ? std::strtod(text, nullptr) : 0;
    // Written as a negated range so that NaN, which fails both comparisons, falls back to the
    // default too.
    if (!(seconds > 0 && seconds <= 3600))
        return std::chrono::milliseconds(30000);
    // A tiny positive time would round to 0 ms, a deadline already passed when it is made; it is
    // raised to 1 ms.
    return std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
}

// The triangles are stored in the shape's own faces, which the caller's shape shares. After
// `kOutOfTime` some faces may hold triangles and others none, so the outcome has to be looked at
// before the mesh is used.
MeshOutcome MeshForStl(const TopoDS_Shape& shape, double deflection, std::chrono::milliseconds time)
{
    // Declared before the progress, the mesher and the context, so it is destroyed after them: all
    // of these hold references to it, directly or through the factory.
    Deadline deadline(time);
    const Handle(DeadlineProgress) progress = new DeadlineProgress(deadline);
    BRepMesh_IncrementalMesh mesh;
    mesh.ChangeParameters().Deflection = deflection;
    mesh.ChangeParameters().Angle = kStlAngularDeflection;
    // Faces are meshed on several threads, which is why the deadline's flag is atomic and each
    // face gets a progress of its own.
    mesh.ChangeParameters().InParallel = Standard_True;
    mesh.SetShape(shape);
    const Handle(BRepMesh_Context) context = new BRepMesh_Context();
    // Puts the bounded factory in the place of the context's usual one. The progress passed to
    // `Perform` stops the steps around the faces, and the factory stops the work inside a face.
    context->SetFaceDiscret(new BRepMesh_FaceDiscret(new BoundedAlgoFactory(deadline)));
    mesh.Perform(context, progress->Start());
    // Asks whether a mesher was stopped, not what time it is now: a mesh that was completed just
    // before the end is still a good one, even if the end has passed since.
    return deadline.Stopped() ? MeshOutcome::kOutOfTime : MeshOutcome::kMeshed;
}

namespace
{

// The bytes are those in memory, so the sender and the reader must be built with the same layout
// of `gp_Trsf`.
static_assert(std::is_trivially_copyable<gp_Trsf>::value, "a placement is sent as its bytes");

// The distinct faces of the shape, where the shape first places each, in the order they are met.
std::vector<TopoDS_Shape> PlacedDistinctFaces(const TopoDS_Shape& shape)
{
    // Visits faces in the same order as `DistinctFaces` and skips the same repeats, but keeps the
    // first placement met. Both sides of the exchange depend on that order: a face is known by its
    // position alone.
    std::vector<TopoDS_Shape> faces;
    TopTools_MapOfShape met;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
        if (met.Add(face.Current().Located(TopLoc_Location())))
            faces.push_back(face.Current());
    return faces;
}

// Writes the value's bytes as they lie in memory, so it suits types without pointers, and the type
// given here must be as wide as the one `Get` reads.
template <class T> void Put(std::ostream& out, const T& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// False when the stream ends within the value, which may then be partly filled; callers test the
// result before using it.
template <class T> bool Get(std::istream& in, T& value)
{
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

} // namespace

// Sends, in this order, the shape, the count of placements, the placements, the count of distinct
// faces and one placement number per face. `WriteMeshTail` must follow on the same stream, and
// `ReadMeshRequest` reads in exactly this order, so a change here needs the same change there.
void WriteMeshShape(std::ostream& out, const TopoDS_Shape& shape)
{
    // The two false arguments leave out triangles and normals the shape may hold: the mesher makes
    // its own, and the request stays small.
    BinTools::Write(shape, out, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
    // The placements, each once, and for each distinct face the number of its own (0: none).
    const std::vector<TopoDS_Shape> faces = PlacedDistinctFaces(shape);
    TopLoc_IndexedMapOfLocation placements;
    std::vector<int32_t> numbers;
    numbers.reserve(faces.size());
    // Adding a placement already in the map returns its old number. Three faces, one unplaced and
    // two under the same placement, send 1 placement and the numbers 0, 1, 1.
    for (const TopoDS_Shape& face : faces)
        numbers.push_back(face.Location().IsIdentity() ? 0 : placements.Add(face.Location()));
    Put(out, static_cast<uint32_t>(placements.Extent()));
    for (int i = 1; i <= placements.Extent(); ++i)
        Put(out, placements(i).Transformation());
    Put(out, static_cast<uint32_t>(numbers.size()));
    out.write(reinterpret_cast<const char*>(numbers.data()),
              static_cast<std::streamsize>(numbers.size() * sizeof(int32_t)));
}

// The last 16 bytes of the request: the deflection as a double and the time as a 64-bit count of
// milliseconds, fixed in width whatever type the clock's count has.
void WriteMeshTail(std::ostream& out, double deflection, std::chrono::milliseconds time)
{
    const int64_t milliseconds = time.count();
    out.write(reinterpret_cast<const char*>(&deflection), sizeof deflection);
    out.write(reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

// Gives back the whole shape and, in `faces`, a compound of its distinct faces, one each, at the
// placement sent. False means that the stream ended early or its counts do not fit the shape. The
// outputs may then be partly set and are not to be used.
bool ReadMeshRequest(std::istream& in, TopoDS_Shape& shape, TopoDS_Shape& faces, double& deflection,
                     std::chrono::milliseconds& time)
{
    BinTools::Read(shape, in);
    const std::vector<TopoDS_Shape> distinct = PlacedDistinctFaces(shape);
    uint32_t count = 0;
    // The sender has at most one placement for each distinct face, so a larger count means the two
    // sides are out of step. Checking it first also bounds the loop below.
    if (!Get(in, count) || count > distinct.size())
        return false;
    // Starts with one identity location, so that number 0 means no placement and number n finds
    // the n-th placement sent without any shift.
    std::vector<TopLoc_Location> placements(1);
    for (uint32_t i = 0; i < count; ++i)
    {
        gp_Trsf placement;
        if (!Get(in, placement))
            return false;
        placements.push_back(TopLoc_Location(placement));
    }
    // The numbers carry no name of their face, so they match only if this side finds as many
    // distinct faces in the shape as the sender did.
    if (!Get(in, count) || count != distinct.size())
        return false;
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& face : distinct)
    {
        int32_t number = -1;
        if (!Get(in, number) || number < 0 || static_cast<size_t>(number) >= placements.size())
            return false;
        // A located face still shares its geometry with the face in `shape`, so triangles made on
        // the compound are found through the shape as well.
        builder.Add(compound, face.Located(placements[static_cast<size_t>(number)]));
    }
    faces = compound;
    int64_t milliseconds = 0;
    // These two reads are checked together below through the state of the stream. The test of the
    // deflection is negated so that NaN is refused along with 0 and negative values; a time of 0
    // is accepted.
    in.read(reinterpret_cast<char*>(&deflection), sizeof deflection);
    in.read(reinterpret_cast<char*>(&milliseconds), sizeof milliseconds);
    if (!in || shape.IsNull() || !(deflection > 0) || milliseconds < 0)
        return false;
    time = std::chrono::milliseconds(milliseconds);
    return true;
}

namespace
{

// The request is sent and read in pieces of this size; the kernel's B-rep reader steps back over a
// few bytes here and there, and the reading keeps the last kRequestKept bytes read for it.
const size_t kRequestPiece = 1 << 16;
// 4096 bytes, the furthest back that `seekpos` can count on at any moment, once that many have
// been read.
const size_t kRequestKept = 1 << 12;

// A face's counts of nodes and triangles, a node's coordinates, a triangle's nodes, as the program
// sends them.
const size_t kCountsSize = 2 * sizeof(uint32_t);
// With three doubles a node takes 24 bytes, and with three 32-bit numbers a triangle takes 12. A
// flat face of 4 nodes and 2 triangles takes 8 + 96 + 24 = 128 bytes with its counts.
const size_t kNodeSize = 3 * sizeof(double);
const size_t kTriangleSize = 3 * sizeof(int32_t);

} // namespace

// The whole piece is the stream's put area: characters gather in it without a call to the system
// until it is full and `overflow` sends it.
MeshRequestOut::MeshRequestOut(int socket) : m_Socket(socket), m_Piece(kRequestPiece)
{
    setp(m_Piece.data(), m_Piece.data() + m_Piece.size());
}

// Sends what waits in the piece and empties it. Once the other end is gone the loop no longer
// sends, later pieces are dropped and the result stays false, so the writer fails at its next
// overflow or flush instead of waiting.
bool MeshRequestOut::Send()
{
    for (const char* at = pbase(); at < pptr() && !m_Gone;)
    {
        // The socket may take fewer bytes than offered, so the loop goes on from where it stopped.
        // Without MSG_NOSIGNAL, writing to a closed socket would raise SIGPIPE, which ends the
        // process by default.
        const ssize_t sent = ::send(m_Socket, at, static_cast<size_t>(pptr() - at), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            m_Gone = true;
        else
            at += sent;
    }
    // Counts the whole piece even if the other end went away, so positions stay in step with what
    // the writer has written.
    m_Sent += pptr() - pbase();
    setp(m_Piece.data(), m_Piece.data() + m_Piece.size());
    return !m_Gone;
}

// Called when the piece is full: sending it makes room, then the character that did not fit
// becomes the first of the next piece. An end-of-file argument asks for the sending alone, and
// `not_eof` turns it into a value that means success.
MeshRequestOut::int_type MeshRequestOut::overflow(int_type c)
{
    if (!Send())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
    {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

// A flush sends a piece that is not yet full; the -1 on failure marks the stream as bad.
int MeshRequestOut::sync()
{
    return Send() ? 0 : -1;
}

// Supports asking for the position and nothing else, since bytes already sent cannot be changed.
// With 65536 bytes sent and 10 waiting, the answer is 65546.
MeshRequestOut::pos_type MeshRequestOut::seekoff(off_type off, std::ios_base::seekdir dir,
                                                 std::ios_base::openmode which)
{
    if (off != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out))
        return pos_type(off_type(-1));
    return pos_type(m_Sent + (pptr() - pbase()));
}

// The buffer has room for the kept bytes and a full piece after them. The get area starts out
// empty, so the first read goes to `underflow`.
MeshRequestIn::MeshRequestIn(int fd) : m_Fd(fd), m_Piece(kRequestKept + kRequestPiece)
{
    setg(m_Piece.data(), m_Piece.data(), m_Piece.data());
}

// Moves the tail of the old bytes to the front of the buffer and reads the next piece behind it.
// At the end of the input, the kept bytes remain in place and can still be stepped back into.
MeshRequestIn::int_type MeshRequestIn::underflow()
{
    // The end of the bytes read stays before the next piece, for the reader to step back into.
    const size_t kept = std::min(kRequestKept, static_cast<size_t>(egptr() - eback()));
    // The two ranges can overlap: with 5000 bytes in the buffer, bytes 904 to 4999 move to 0 to
    // 4095. Hence `memmove` and not `memcpy`.
    std::memmove(m_Piece.data(), egptr() - kept, kept);
    // `m_Read` is the position in the stream of the first byte in the buffer. After a first piece
    // of 65536 bytes, 4096 are kept and it becomes 61440.
    m_Read += (egptr() - eback()) - static_cast<std::streamoff>(kept);
    char* const start = m_Piece.data() + kept;
    setg(m_Piece.data(), start, start);
    for (;;)
    {
        // May return fewer bytes than a full piece; what came is handed over at once, and the next
        // call fetches more. Waiting for a full piece could block on a sender that has nothing
        // more to send.
        const ssize_t n = ::read(m_Fd, start, kRequestPiece);
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the input and a failed read look the same to the stream: end of file. A
        // request cut short is then noticed by the checks in `ReadMeshRequest`.
        if (n <= 0)
            return traits_type::eof();
        setg(m_Piece.data(), start, start + n);
        return traits_type::to_int_type(*start);
    }
}

// Turns a step from the current place or the start into an absolute position for `seekpos`. Asking
// for the position is a step of 0. Seeking from the end is refused, because the length is unknown
// while bytes still arrive.
MeshRequestIn::pos_type MeshRequestIn::seekoff(off_type off, std::ios_base::seekdir dir,
                                               std::ios_base::openmode which)
{
    if (dir == std::ios_base::cur)
        return seekpos(pos_type(m_Read + (gptr() - eback()) + off), which);
    if (dir == std::ios_base::beg)
        return seekpos(pos_type(off), which);
    return pos_type(off_type(-1));
}

MeshRequestIn::pos_type MeshRequestIn::seekpos(pos_type pos, std::ios_base::openmode which)
{
    // Works inside the buffer alone. With the buffer starting at position 61440, a seek to 61450
    // gives an offset of 10, and one to 61439 is refused. An offset at the very end of the buffer
    // is allowed: the next read then fetches a new piece.
    const off_type at = off_type(pos) - m_Read;
    if (!(which & std::ios_base::in) || at < 0 || at > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return pos;
}

// Sets the numbering, from 1, that the triangulations, the areas and the reported face numbers
// share. Placement and orientation do not count, so a face used many times has one number.
// Changing the order here breaks the match with `PlacedDistinctFaces`.
void DistinctFaces(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& faces)
{
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
        faces.Add(face.Current().Located(TopLoc_Location()));
}

// Appends to `out` the count of faces and then, for each face, its counts, nodes and triangles,
// with nodes in the face's own frame. The first loop works out where every face goes, so that the
// second can fill them in parallel. `ReadTriangulations` is its counterpart.
void WriteTriangulations(std::string& out, const TopoDS_Shape& meshed)
{
    TopTools_IndexedMapOfShape map;
    DistinctFaces(meshed, map);
    const uint32_t faces = static_cast<uint32_t>(map.Extent());
    std::vector<Handle(Poly_Triangulation)> meshes(faces);
    // Each face's place among the bytes, where its counts begin: the faces are written in parallel.
    std::vector<size_t> places(faces);
    // What `out` already holds is kept: the count of faces follows it, and the faces follow the
    // count.
    size_t end = out.size() + sizeof faces;
    for (uint32_t i = 0; i < faces; ++i)
    {
        TopLoc_Location location;
        meshes[i] = BRep_Tool::Triangulation(TopoDS::Face(map(static_cast<int>(i) + 1)), location);
        places[i] = end;
        end += kCountsSize;
        // A face without a mesh still takes its 8 bytes, two counts of 0, so the reader's
        // numbering does not shift.
        if (!meshes[i].IsNull())
            end += kNodeSize * static_cast<size_t>(meshes[i]->NbNodes()) +
                   kTriangleSize * static_cast<size_t>(meshes[i]->NbTriangles());
    }
    const size_t start = out.size();
    // The string gets its final size before the threads start; growing it later would move the
    // bytes they point to.
    out.resize(end);
    std::memcpy(&out[start], &faces, sizeof faces);
    OSD_Parallel::For(0, static_cast<int>(faces),
                      [&](int i)
                      {
                          const Handle(Poly_Triangulation)& mesh = meshes[static_cast<size_t>(i)];
                          char* at = &out[places[static_cast<size_t>(i)]];
                          const uint32_t counts[2] = {
                              mesh.IsNull() ? 0u : static_cast<uint32_t>(mesh->NbNodes()),
                              mesh.IsNull() ? 0u : static_cast<uint32_t>(mesh->NbTriangles())};
                          std::memcpy(at, counts, kCountsSize);
                          at += kCountsSize;
                          // Copied with `memcpy` because the places are not aligned for doubles:
                          // in an empty string the first face's nodes begin at byte 12.
                          for (uint32_t n = 1; n <= counts[0]; ++n, at += kNodeSize)
                          {
                              const gp_Pnt node = mesh->Node(static_cast<int>(n));
                              const double xyz[3] = {node.X(), node.Y(), node.Z()};
                              std::memcpy(at, xyz, kNodeSize);
                          }
                          for (uint32_t t = 1; t <= counts[1]; ++t, at += kTriangleSize)
                          {
                              int32_t abc[3];
                              mesh->Triangle(static_cast<int>(t)).Get(abc[0], abc[1], abc[2]);
                              std::memcpy(at, abc, kTriangleSize);
                          }
                      });
}

// Expects `meshed` to have been built from the same shape the other side meshed, since faces are
// matched by number. All sizes are checked against the bytes at hand before anything is read by
// them, and on false `meshed` keeps the meshes it had.
bool ReadTriangulations(const char* bytes, size_t size, FaceMeshes& meshed)
{
    const TopTools_IndexedMapOfShape& map = meshed.faces;
    uint32_t faces = 0;
    if (size < sizeof faces)
        return false;
    std::memcpy(&faces, bytes, sizeof faces);
    if (faces != static_cast<uint32_t>(map.Extent()))
        return false;
    // Each face's counts and the place of its nodes, found first: the faces are then read in parallel.
    struct Face
    {
        uint32_t nodes, triangles;
        size_t place;
    };
    std::vector<Face> read(faces);
    size_t at = sizeof faces;
    for (Face& face : read)
    {
        uint32_t counts[2];
        // `at` never exceeds `size` here, so this subtraction of unsigned numbers cannot wrap
        // around.
        if (size - at < kCountsSize)
            return false;
        std::memcpy(counts, bytes + at, kCountsSize);
        at += kCountsSize;
        // Each node and triangle takes its bytes of what is left.
        if (counts[0] > (size - at) / kNodeSize || counts[1] > (size - at) / kTriangleSize ||
            counts[0] > INT32_MAX || counts[1] > INT32_MAX)
            return false;
        // The division above bounds each product by the bytes left, so neither overflows. Their
        // sum still needs a test of its own: with 100 bytes left, 4 nodes take 96 and 3 triangles
        // take 36, each fitting alone but not together.
        const size_t length = kNodeSize * counts[0] + kTriangleSize * counts[1];
        if (length > size - at)
            return false;
        face = {counts[0], counts[1], at};
        at += length;
    }
    // Bytes left over mean that the two sides disagree about the content, so the whole answer is
    // refused.
    if (at != size)
        return false;
    // Filled aside and swapped in at the end, so a bad triangle in a late face does not leave a
    // mix of old and new meshes.
    std::vector<Handle(Poly_Triangulation)> meshes(faces);
    std::atomic<bool> fits(true);
    OSD_Parallel::For(0, static_cast<int>(faces),
                      [&](int i)
                      {
                          const Face& face = read[static_cast<size_t>(i)];
                          // Stays a null handle, the same as a face that the mesher left without
                          // triangles.
                          if (face.nodes == 0 && face.triangles == 0)
                              return;
                          const Handle(Poly_Triangulation) mesh = new Poly_Triangulation(
                              static_cast<int>(face.nodes), static_cast<int>(face.triangles), Standard_False);
                          const char* from = bytes + face.place;
                          for (uint32_t n = 1; n <= face.nodes; ++n, from += kNodeSize)
                          {
                              double xyz[3];
                              std::memcpy(xyz, from, kNodeSize);
                              mesh->SetNode(static_cast<int>(n), gp_Pnt(xyz[0], xyz[1], xyz[2]));
                          }
                          for (uint32_t t = 1; t <= face.triangles; ++t, from += kTriangleSize)
                          {
                              int32_t abc[3];
                              std::memcpy(abc, from, kTriangleSize);
                              // Node numbers run from 1 to the face's count. `BinaryStl` uses them
                              // as indices without a test of its own, so a number out of range has
                              // to be stopped here.
                              for (const int32_t node : abc)
                                  if (node < 1 || static_cast<uint32_t>(node) > face.nodes)
                                  {
                                      // Ends this face alone; the other threads finish theirs, and
                                      // the flag makes the whole reading fail afterwards.
                                      fits = false;
                                      return;
                                  }
                              mesh->SetTriangle(static_cast<int>(t), Poly_Triangle(abc[0], abc[1], abc[2]));
                          }
                          meshes[static_cast<size_t>(i)] = mesh;
                      });
    if (!fits)
        return false;
    meshed.meshes.swap(meshes);
    return true;
}

// Keeps two lists in step: the mesh of faces(i) belongs in meshes[i-1]. The meshes start as null
// handles, to be filled from the answer of the program or by `HeldMeshes`.
FaceMeshes::FaceMeshes(const TopoDS_Shape& shape)
{
    DistinctFaces(shape, faces);
    meshes.resize(static_cast<size_t>(faces.Extent()));
}

// Collects the triangulations that the shape's faces already hold, sharing them instead of
// copying. The location that comes with each is not needed, since the distinct faces carry no
// placement.
FaceMeshes HeldMeshes(const TopoDS_Shape& shape)
{
    FaceMeshes held(shape);
    for (int i = 1; i <= held.faces.Extent(); ++i)
    {
        TopLoc_Location location;
        held.meshes[static_cast<size_t>(i - 1)] =
            BRep_Tool::Triangulation(TopoDS::Face(held.faces(i)), location);
    }
    return held;
}

namespace
{

// The area of a face is taken over its parameters by Green's theorem: along its boundary, of the
// integral in u of |Su x Sv| from a fixed u to the boundary's, times dv. Each is a Gauss-Legendre sum
// of kAreaPoints points on pieces between the knots of the surface and of the boundary's curves, at
// most kAreaPieces pieces a sum: within some 0.2 % of the area on spline faces of hundreds of knots,
// far closer on others, at a small share of the work of the kernel's own integration, whose orders
// grow with the knots for a precision that a check of 5 % does not need.
const int kAreaPoints = 6;
// Limits the cost: an inner sum evaluates the surface at no more than 16 x 6 = 96 points, whatever
// the number of knots.
const int kAreaPieces = 16;

// Places and weights for the interval from -1 to 1; `Integral` shifts and scales them to each
// piece.
struct AreaRule
{
    double x[kAreaPoints], w[kAreaPoints];
};

const AreaRule& Rule()
{
    // Built once, at first use. The language makes this safe when several threads arrive together,
    // as they do from `FaceAreas`.
    static const AreaRule rule = []
    {
        AreaRule made;
        math_Vector points(1, kAreaPoints), weights(1, kAreaPoints);
        math::GaussPoints(kAreaPoints, points);
        math::GaussWeights(kAreaPoints, weights);
        for (int i = 0; i < kAreaPoints; ++i)
        {
            made.x[i] = points(i + 1);
            made.w[i] = weights(i + 1);
        }
        return made;
    }();
    return rule;
}

// The knots strictly between a and b (either way round), in the order from a to b.
void AddKnotsBetween(const TColStd_Array1OfReal* knots, double a, double b, std::vector<double>& to)
{
    // A null list stands for a surface or curve without knots of its own, so callers need not tell
    // splines from the rest.
    if (!knots)
        return;
    const double low = std::min(a, b), high = std::max(a, b);
    // A knot equal to an end apart from rounding would make a piece of almost no length. The
    // margin grows with the size of the parameters, as rounding does.
    const double margin = 1e-12 * (std::fabs(low) + std::fabs(high) + 1);
    const size_t first = to.size();
    for (int i = knots->Lower(); i <= knots->Upper(); ++i)
        if ((*knots)(i) > low + margin && (*knots)(i) < high - margin)
            to.push_back((*knots)(i));
    // Turns round the knots just added and not what the list held before. With knots 0, 1, 2, 3,
    // going from 2.5 to 0.5 adds 2 and then 1.
    if (a > b)
        std::reverse(to.begin() + static_cast<std::ptrdiff_t>(first), to.end());
}

// The bounds of the pieces, at most kAreaPieces of them: every so many of the bounds given.
void Thin(std::vector<double>& bounds)
{
    // Needs at least one bound, and the callers give two or more. Of 40 pieces it keeps bounds 0,
    // 2, 5, 7 and so on up to 40: the first and last stay, so the range of the integral does not
    // change.
    const size_t pieces = bounds.size() - 1;
    if (pieces <= static_cast<size_t>(kAreaPieces))
        return;
    std::vector<double> kept;
    for (size_t k = 0; k <= static_cast<size_t>(kAreaPieces); ++k)
        kept.push_back(bounds[k * pieces / kAreaPieces]);
    bounds.swap(kept);
}

// The Gauss-Legendre sum of f over the pieces between the bounds.
template <class F> double Integral(const std::vector<double>& bounds, F&& f)
{
    // The result has a sign: bounds that run downwards give a negative `half` and so a negative
    // sum. `FaceArea` relies on it for reversed edges and for boundaries that lie below its fixed
    // u.
    const AreaRule& rule = Rule();
    double sum = 0;
    for (size_t p = 0; p + 1 < bounds.size(); ++p)
    {
        const double middle = 0.5 * (bounds[p] + bounds[p + 1]), half = 0.5 * (bounds[p + 1] - bounds[p]);
        if (half == 0)
            continue;
        for (int i = 0; i < kAreaPoints; ++i)
            sum += rule.w[i] * half * f(middle + half * rule.x[i]);
    }
    return sum;
}

// The knots of a spline, or null.
std::unique_ptr<TColStd_Array1OfReal> KnotsOf(const Handle(Geom_BSplineSurface) & surface, bool u)
{
    // The knots come without their repeats, which is what is needed to cut at the ends of spans.
    // The array must have exactly as many places as there are knots.
    if (surface.IsNull())
        return nullptr;
    std::unique_ptr<TColStd_Array1OfReal> knots(
        new TColStd_Array1OfReal(1, u ? surface->NbUKnots() : surface->NbVKnots()));
    if (u)
        surface->UKnots(*knots);
    else
        surface->VKnots(*knots);
    return knots;
}

// For a boundary curve in the surface's parameters.
std::unique_ptr<TColStd_Array1OfReal> KnotsOf(const Handle(Geom2d_BSplineCurve) & curve)
{
    if (curve.IsNull())
        return nullptr;
    std::unique_ptr<TColStd_Array1OfReal> knots(new TColStd_Array1OfReal(1, curve->NbKnots()));
    curve->Knots(*knots);
    return knots;
}

// For the profile curve of a surface of revolution or extrusion.
std::unique_ptr<TColStd_Array1OfReal> KnotsOf(const Handle(Geom_BSplineCurve) & curve)
{
    if (curve.IsNull())
        return nullptr;
    std::unique_ptr<TColStd_Array1OfReal> knots(new TColStd_Array1OfReal(1, curve->NbKnots()));
    curve->Knots(*knots);
    return knots;
}

// The face's own area; NaN when it cannot be measured (an edge without its curve on the face, a
// surface without bounds).
double FaceArea(const TopoDS_Face& given)
{
    // Taking the face as forward gives its edges the directions they have in the face itself. The
    // edges of a hole then run against those of the outline, and their part is subtracted.
    const TopoDS_Face face = TopoDS::Face(given.Oriented(TopAbs_FORWARD));
    const BRepAdaptor_Surface surface(face, Standard_False);
    // The surface's knots in each direction, where its spans meet.
    std::unique_ptr<TColStd_Array1OfReal> uKnots, vKnots;
    // Within a span the surface is smooth, and the sums are accurate there; across a knot they are
    // less so. A surface of revolution has its profile along v and an extruded one along u, so the
    // profile's knots go to that direction.
    if (surface.GetType() == GeomAbs_BSplineSurface)
    {
        uKnots = KnotsOf(surface.BSpline(), true);
        vKnots = KnotsOf(surface.BSpline(), false);
    }
    else if (surface.GetType() == GeomAbs_SurfaceOfRevolution &&
             surface.BasisCurve()->GetType() == GeomAbs_BSplineCurve)
        vKnots = KnotsOf(surface.BasisCurve()->BSpline());
    else if (surface.GetType() == GeomAbs_SurfaceOfExtrusion &&
             surface.BasisCurve()->GetType() == GeomAbs_BSplineCurve)
        uKnots = KnotsOf(surface.BasisCurve()->BSpline());

    bool started = false;
    // The fixed u the inner integrals start from. Its value cancels out around a closed boundary,
    // but only if every curve uses the same one, so it is set once, by the first curve. Taking it
    // from the boundary keeps the inner ranges short.
    double u0 = 0;
    // The integral along one curve of the boundary, from `first` to `last`.
    const auto along = [&](const Geom2dAdaptor_Curve& curve, double first, double last)
    {
        if (!started)
        {
            u0 = curve.Value(first).X();
            started = true;
        }
        // The places where the curve itself is cut: a spline at its knots, a line nowhere, and
        // other curves, such as arcs, into four equal parts.
        std::vector<double> corners = {first};
        if (curve.GetType() == GeomAbs_BSplineCurve)
        {
            const std::unique_ptr<TColStd_Array1OfReal> knots = KnotsOf(curve.BSpline());
            AddKnotsBetween(knots.get(), first, last, corners);
        }
        else if (curve.GetType() != GeomAbs_Line)
            for (int k = 1; k < 4; ++k)
                corners.push_back(first + (last - first) * k / 4);
        corners.push_back(last);
        // A piece that crosses spans of the surface in v is split evenly, a part for each.
        std::vector<double> bounds = {first};
        for (size_t p = 0; p + 1 < corners.size(); ++p)
        {
            std::vector<double> crossed;
            // Counts the v knots of the surface between the two ends of the piece: crossing 3
            // knots makes 4 parts. The cuts are even in the curve's parameter, so they need not
            // fall on the knots themselves.
            AddKnotsBetween(vKnots.get(), curve.Value(corners[p]).Y(), curve.Value(corners[p + 1]).Y(),
                            crossed);
            const size_t parts = std::min<size_t>(crossed.size() + 1, kAreaPieces);
            for (size_t k = 1; k < parts; ++k)
                bounds.push_back(corners[p] + (corners[p + 1] - corners[p]) * static_cast<double>(k) / parts);
            bounds.push_back(corners[p + 1]);
        }
        Thin(bounds);
        return Integral(bounds,
                        [&](double t)
                        {
                            gp_Pnt2d uv;
                            gp_Vec2d d;
                            curve.D1(t, uv, d);
                            // Where v does not change, dv is 0 and so is the contribution.
                            // Returning early saves the whole inner sum along edges of constant v.
                            if (d.Y() == 0)
                                return 0.0;
                            // Runs from the fixed u to the boundary. When the boundary lies at a
                            // smaller u, the bounds run downwards and the inner integral is
                            // negative, as the theorem needs.
                            std::vector<double> inner = {u0};
                            AddKnotsBetween(uKnots.get(), u0, uv.X(), inner);
                            inner.push_back(uv.X());
                            Thin(inner);
                            const double v = uv.Y();
                            return d.Y() * Integral(inner,
                                                    [&](double u)
                                                    {
                                                        gp_Pnt point;
                                                        gp_Vec du, dv;
                                                        surface.D1(u, v, point, du, dv);
                                                        return du.Crossed(dv).Magnitude();
                                                    });
                        });
    };

    double area = 0;
    bool bounded = false;
    // The seam of a closed face, such as a cylinder's, is met twice, once in each direction, and
    // each time the kernel gives the curve for that side.
    for (TopExp_Explorer edge(face, TopAbs_EDGE); edge.More(); edge.Next())
    {
        bounded = true;
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) curve =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(edge.Current()), face, first, last);
        // One missing curve leaves the boundary open, and the sum would mean nothing, so the face
        // counts as not measured.
        if (curve.IsNull())
            return std::numeric_limits<double>::quiet_NaN();
        const Geom2dAdaptor_Curve adaptor(curve, first, last);
        // A reversed edge runs from the end of its curve to its start.
        area += edge.Current().Orientation() == TopAbs_REVERSED ? along(adaptor, last, first)
                                                                : along(adaptor, first, last);
    }
    if (!bounded)
    {
        // A face without edges is its surface whole: the boundary of its parameters' rectangle.
        const double u1 = surface.FirstUParameter(), u2 = surface.LastUParameter();
        const double v1 = surface.FirstVParameter(), v2 = surface.LastVParameter();
        if (Precision::IsInfinite(u1) || Precision::IsInfinite(u2) || Precision::IsInfinite(v1) ||
            Precision::IsInfinite(v2))
            return std::numeric_limits<double>::quiet_NaN();
        // The rectangle is walked round once. For a whole sphere of radius 1, u goes from 0 to 2
        // pi and v from -pi/2 to pi/2: the sides of constant v give 0, the side at u = 2 pi gives
        // 4 pi, and the side at u = 0 gives 0, so the area is 4 pi.
        const gp_Pnt2d corners[5] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}, {u1, v1}};
        for (int k = 0; k < 4; ++k)
        {
            // A side of no length has no direction, and making one from a null vector would raise
            // an exception.
            const double length = corners[k].Distance(corners[k + 1]);
            if (length > 0)
                area += along(Geom2dAdaptor_Curve(new Geom2d_Line(
                                  corners[k], gp_Dir2d(gp_Vec2d(corners[k], corners[k + 1])))),
                              0, length);
        }
    }
    // The sign tells which way round the boundary runs, which does not matter for an area.
    return std::fabs(area);
}

} // namespace

// Gives areas[i-1] for face i in the numbering of `DistinctFaces`, so they line up with a
// `FaceMeshes` of the same shape. They are taken without placement, as the meshes are.
std::vector<double> FaceAreas(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape map;
    DistinctFaces(shape, map);
    // NaN from the start, so a face whose measuring throws keeps it and counts as not measured.
    std::vector<double> areas(static_cast<size_t>(map.Extent()), std::numeric_limits<double>::quiet_NaN());
    OSD_Parallel::For(0, map.Extent(),
                      [&](int i)
                      {
                          // The kernel's exceptions are caught for each face, inside the parallel
                          // work: one bad face must not end the measuring of the others.
                          try
                          {
                              areas[static_cast<size_t>(i)] = FaceArea(TopoDS::Face(map(i + 1)));
                          }
                          catch (const Standard_Failure&)
                          {
                          }
                      });
    return areas;
}

// Compares the area of each distinct face's triangles with the area of its surface and returns
// those too far apart. The total of distinct faces goes into `faces`, for the messages.
std::vector<StlFace> UnfaithfulFaces(const FaceMeshes& meshed, const std::vector<double>& areas,
                                     bool withoutTriangles, int& faces)
{
    faces = meshed.faces.Extent();
    // Areas of another count, an empty list for example, cannot be matched to the faces. They are
    // then taken as unknown, and only faces without triangles can be returned.
    const bool measured = areas.size() == static_cast<size_t>(faces);
    std::vector<StlFace> all(static_cast<size_t>(faces));
    // Chars and not bools: a vector of bools packs neighbours into one byte, and threads writing
    // neighbouring faces would disturb each other.
    std::vector<char> triangulated(static_cast<size_t>(faces));
    OSD_Parallel::For(0, faces,
                      [&](int i)
                      {
                          const size_t at = static_cast<size_t>(i);
                          bool made = false;
                          all[at] = {i + 1,
                                     MeshedArea(meshed.meshes[at], meshed.faces(i + 1).Location(), made),
                                     measured ? areas[at] : std::numeric_limits<double>::quiet_NaN()};
                          triangulated[at] = made;
                      });
    std::vector<StlFace> unfaithful;
    for (size_t i = 0; i < all.size(); ++i)
    {
        // Without triangles, a face is returned if the caller asks for such faces and its area is
        // not exactly 0; an unknown area, NaN, counts as not 0. With triangles, an area that is
        // unknown or 0 is passed over. At a tolerance of 0.05, a surface of 100 accepts meshes
        // from 95 to 105.
        const StlFace& one = all[i];
        // A face the mesher leaves without triangles is otherwise reported as left out; one of no area
        // of its own has nothing to cover.
        if (!triangulated[i] ? withoutTriangles && !(one.surfaced == 0)
                             : one.surfaced > 0 && std::isfinite(one.surfaced) &&
                                   std::fabs(one.meshed - one.surfaced) > kStlAreaTolerance * one.surfaced)
            unfaithful.push_back(one);
    }
    return unfaithful;
}

// Words for a message, such as "does not cover the area of 1 of its 6 faces (the share covered):
// face 3 80 %". `noun` goes in right after "faces". With no faces in the list, the text is empty.
std::string DescribeCoverage(const std::vector<StlFace>& unfaithful, int faces, const std::string& noun)
{
    std::vector<StlFace> lists[2]; // short of their area, beyond it
    // A face whose own area is unknown fails this comparison and so lands among those that fall
    // short, with a share of "0 %".
    for (const StlFace& face : unfaithful)
        lists[face.meshed > face.surfaced ? 1 : 0].push_back(face);
    const auto listed = [](const std::vector<StlFace>& list)
    {
        std::string text;
        for (size_t i = 0; i < list.size() && i < kFacesNamed; ++i)
            text += (i == 0 ? "face " : ", face ") + std::to_string(list[i].number) + " " +
                    Percent(list[i].meshed / list[i].surfaced);
        if (list.size() > kFacesNamed)
            text += ", and " + std::to_string(list.size() - kFacesNamed) + " more";
        return text;
    };
    const std::string counted =
        " of its " + std::to_string(faces) + " faces" + noun + " (the share covered): ";
    std::string text;
    if (!lists[0].empty())
        text = "does not cover the area of " + std::to_string(lists[0].size()) + counted + listed(lists[0]);
    // When both lists have faces, the second part says "of them", since the first has already
    // given the total.
    if (!lists[1].empty())
        text +=
            (text.empty() ? "goes beyond the area of " + std::to_string(lists[1].size()) + counted
                          : "; goes beyond the area of " + std::to_string(lists[1].size()) + " of them: ") +
            listed(lists[1]);
    return text;
}

// Gives "face 3 of 6", "faces 1, 2 and 5 of 6" or, for 12 faces, the first ten followed by "and 2
// more of 40". It expects at least one face.
std::string NumberFaces(const std::vector<StlFace>& unmeshed, int faces)
{
    std::string text = unmeshed.size() == 1 ? "face " : "faces ";
    // The word "and" stands before the last number only if no count of further faces follows,
    // which would bring an "and" of its own.
    const size_t named = std::min(unmeshed.size(), kFacesNamed);
    for (size_t i = 0; i < named; ++i)
        text += (i == 0                                       ? ""
                 : i + 1 == named && named == unmeshed.size() ? " and "
                                                              : ", ") +
                std::to_string(unmeshed[i].number);
    if (unmeshed.size() > named)
        text += " and " + std::to_string(unmeshed.size() - named) + " more";
    return text + " of " + std::to_string(faces);
}

namespace
{

const size_t kStlHeaderSize = 84; // the header and the count of triangles
const size_t kStlFacetSize = 50;  // the normal and 3 corners in 32-bit floats, a 16-bit attribute

char* PutFloat(char* at, double value)
{
    static_assert(sizeof(float) == 4, "STL numbers are 32-bit floats");
    // Values beyond a float's range, about 3.4e38, become infinite here; `CornersFitTheFile` finds
    // them in the finished bytes.
    const float narrow = static_cast<float>(value);
    std::memcpy(at, &narrow, 4);
    return at + 4;
}

char* PutPoint(char* at, const gp_XYZ& point)
{
    // The innermost call runs first, so the order in the file is x, y, z; each call returns the
    // place just behind its number.
    return PutFloat(PutFloat(PutFloat(at, point.X()), point.Y()), point.Z());
}

} // namespace

// To be run on the bytes `BinaryStl` made. An empty string has no corners to object to and gives
// true, so emptiness needs its own test.
bool CornersFitTheFile(const std::string& bytes)
{
    // Starts at byte 96, behind the first normal of 12 bytes, and steps 50 bytes from facet to
    // facet. The 36 bytes are the nine numbers of three corners.
    for (size_t at = kStlHeaderSize + 12; at + 36 <= bytes.size(); at += kStlFacetSize)
    {
        float corners[9];
        std::memcpy(corners, &bytes[at], sizeof corners);
        for (const float corner : corners)
            if (!std::isfinite(corner))
                return false;
    }
    return true;
}

// Looks at the corners as the file holds them, because narrowing can flatten a triangle: above
// 16777216 floats are 2 apart, so corners closer than that may become one. A single triangle with
// area is enough; an empty string gives false.
bool FacetsHoldArea(const std::string& bytes)
{
    for (size_t at = kStlHeaderSize + 12; at + 36 <= bytes.size(); at += kStlFacetSize)
    {
        float corners[9];
        std::memcpy(corners, &bytes[at], sizeof corners);
        const gp_XYZ p(corners[0], corners[1], corners[2]), q(corners[3], corners[4], corners[5]),
            r(corners[6], corners[7], corners[8]);
        if (((q - p) ^ (r - p)).Modulus() > 0)
            return true;
    }
    return false;
}

// Unlike the meshes, which are kept once per distinct face, the file holds triangles for every
// place where the shape uses a face. An empty result means there are no triangles or too many to
// count.
std::string BinaryStl(const TopoDS_Shape& shape, const FaceMeshes& meshed)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "STL numbers are little-endian");
    struct Face
    {
        Handle(Poly_Triangulation) mesh;
        gp_Trsf placement;
        bool reversed;
        uint64_t first; // the number of the face's first triangle in the file, from 0
    };
    std::vector<Face> faces;
    uint64_t triangles = 0;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
    {
        const int index = meshed.Find(face.Current());
        // A face that `meshed` does not know, or holds no triangles for, is left out of the file;
        // reporting it is the task of `UnfaithfulFaces`.
        if (index < 1 || static_cast<size_t>(index) > meshed.meshes.size())
            continue;
        const Handle(Poly_Triangulation)& mesh = meshed.meshes[static_cast<size_t>(index - 1)];
        if (mesh.IsNull() || mesh->NbTriangles() == 0)
            continue;
        faces.push_back({mesh, face.Current().Location().Transformation(),
                         face.Current().Orientation() == TopAbs_REVERSED, triangles});
        // A running total, so each face's `first` is the sum of the triangles before it: faces of
        // 2, 2 and 12 triangles start at 0, 2 and 4.
        triangles += static_cast<uint64_t>(mesh->NbTriangles());
    }
    // The kernel's writer counts its triangles in a 32-bit integer.
    if (triangles == 0 || triangles > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return std::string();
    // Filled with zeros, which serve as the padding of the header and as the attribute of every
    // facet, so neither is written later.
    std::string bytes(kStlHeaderSize + kStlFacetSize * triangles, '\0');
    // Copied without its closing zero. The text has to fit into 80 bytes, since the count of
    // triangles follows there.
    std::memcpy(&bytes[0], kOriginatingSystem, sizeof kOriginatingSystem - 1);
    const uint32_t count = static_cast<uint32_t>(triangles);
    std::memcpy(&bytes[80], &count, 4);
    // Each face has its place in the file: the faces are written in parallel.
    OSD_Parallel::For(0, static_cast<int>(faces.size()),
                      [&](int f)
                      {
                          const Face& face = faces[static_cast<size_t>(f)];
                          const Poly_Triangulation& mesh = *face.mesh;
                          // Every node is placed once, however many triangles share it. The extra
                          // element at the front lets the mesh's numbers, which start at 1, be
                          // used as they are.
                          std::vector<gp_XYZ> nodes(static_cast<size_t>(mesh.NbNodes()) + 1);
                          for (int i = 1; i <= mesh.NbNodes(); ++i)
                          {
                              gp_Pnt node = mesh.Node(i);
                              node.Transform(face.placement);
                              nodes[static_cast<size_t>(i)] = node.XYZ();
                          }
                          // A face whose first triangle is number 12 starts at byte 84 + 50 * 12 =
                          // 684, so no two faces write to the same bytes.
                          char* at = &bytes[kStlHeaderSize + kStlFacetSize * face.first];
                          for (int i = 1; i <= mesh.NbTriangles(); ++i)
                          {
                              int n1 = 0, n2 = 0, n3 = 0;
                              mesh.Triangle(i).Get(n1, n2, n3);
                              // STL expects corners to run counterclockwise seen from outside. A
                              // reversed face has its outside on the other side of the surface, so
                              // two corners change places, and the normal computed from them turns
                              // with them.
                              if (face.reversed)
                                  std::swap(n2, n3);
                              const gp_XYZ& p1 = nodes[static_cast<size_t>(n1)];
                              const gp_XYZ& p2 = nodes[static_cast<size_t>(n2)];
                              const gp_XYZ& p3 = nodes[static_cast<size_t>(n3)];
                              gp_XYZ normal = (p2 - p1).Crossed(p3 - p1);
                              const double length = normal.Modulus();
                              // A triangle without area has no direction, and dividing by its
                              // length would put NaN into the file. It is still written, with a
                              // normal of zeros, because the count in the header includes it.
                              if (length > gp::Resolution())
                                  normal /= length;
                              else
                                  normal.SetCoord(0, 0, 0);
                              // The attribute, 2 bytes of 0, follows the corners.
                              at = PutPoint(PutPoint(PutPoint(PutPoint(at, normal), p1), p2), p3) + 2;
                          }
                      });
    return bytes;
}

} // namespace Exchange
} // namespace ZymCore
