// ZymGeomStl: the plug-in that files the B-rep file service "Stl", reading and writing binary STL files.
#include "StlMesh.h"
#include "StlTriangles.h"
#include "../ExchangeShared/ExchangeFile.h"
#include "../ExchangeShared/ServiceSlot.h"
#include "../ExchangeShared/TranslatorCheck.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/TProcessLocal.h>
#include <ZymCoreStr/AStringUtil.h>

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <locale>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace ZymCore
{

namespace
{

bool AnyTriangle(const Exchange::FaceMeshes& meshed)
{
    for (const Handle(Poly_Triangulation) & mesh : meshed.meshes)
        if (!mesh.IsNull() && mesh->NbTriangles() > 0)
            return true;
    return false;
}

// What a file of the shape's triangles leaves out whatever is meshed: edges on no face and vertices
// on no edge.
std::map<TopAbs_ShapeEnum, int> LooseParts(const TopoDS_Shape& shape)
{
    std::map<TopAbs_ShapeEnum, int> left;
    const std::pair<TopAbs_ShapeEnum, TopAbs_ShapeEnum> kinds[] = {{TopAbs_EDGE, TopAbs_FACE},
                                                                   {TopAbs_VERTEX, TopAbs_EDGE}};
    for (const auto& kind : kinds)
    {
        // A shape met only inside its owners (every edge of a solid's faces) has one: the walk that
        // skips the owners finds none, without mapping every edge and vertex the shape places.
        if (!TopExp_Explorer(shape, kind.first, kind.second).More())
            continue;
        TopTools_IndexedDataMapOfShapeListOfShape owners;
        TopExp::MapShapesAndAncestors(shape, kind.first, kind.second, owners);
        for (int i = 1; i <= owners.Extent(); ++i)
            if (owners(i).IsEmpty())
                ++left[kind.first];
    }
    return left;
}

// What a file of the shape's triangles (`meshed`) leaves out: its loose parts (LooseParts) and the
// faces without triangles.
std::map<TopAbs_ShapeEnum, int> LeftOut(const TopoDS_Shape& shape, const Exchange::FaceMeshes& meshed,
                                        std::map<TopAbs_ShapeEnum, int> left)
{
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
    {
        const int index = meshed.Find(face.Current());
        const Handle(Poly_Triangulation) mesh =
            index > 0 ? meshed.meshes[static_cast<size_t>(index - 1)] : Handle(Poly_Triangulation)();
        if (mesh.IsNull() || mesh->NbTriangles() == 0)
            ++left[TopAbs_FACE];
    }
    return left;
}

const char kTrianglesOnly[] = "STL holds only the triangles of faces that can be meshed";

// "meshing at a deflection of 0.0929 takes longer than 30 s"
std::string OutOfTime(double deflection, std::chrono::milliseconds time)
{
    char text[96];
    std::snprintf(text, sizeof text, "meshing at a deflection of %.3g takes longer than %g s", deflection,
                  static_cast<double>(time.count()) / 1000);
    return text;
}

// ", even 100 times coarser": what a mesh cut short at every deflection tried was also tried at.
std::string CoarsestToo()
{
    using namespace Exchange;
    char text[48];
    std::snprintf(text, sizeof text, ", even %g times coarser",
                  kStlCoarser[sizeof kStlCoarser / sizeof kStlCoarser[0] - 1]);
    return text;
}

// "The STL file <path> is coarser than asked: a deflection of 0.303 in place of 0.101 (3 times), since
// a finer mesh takes longer than its share of 30 s"
std::wstring CoarserLine(const std::wstring& path, double asked, double meshed,
                         std::chrono::milliseconds time)
{
    char text[160];
    std::snprintf(text, sizeof text,
                  " is coarser than asked: a deflection of %.3g in place of %.3g (%g times), since a finer "
                  "mesh takes longer than its share of %g s",
                  meshed, asked, std::round(meshed / asked), static_cast<double>(time.count()) / 1000);
    return L"The STL file " + path + AStringUtil::Utf82W(text);
}

const char kRunLimit[] = "the run's limit was reached while meshing";

// Why a save whose mesher was stopped fails, naming the faces left without a faithful mesh (every
// face when each has one: the mesher was stopped before it had checked them all).
std::string UnmeshedReason(const Exchange::FaceMeshes& meshed, const std::vector<double>& areas,
                           Exchange::MeshOutcome outcome, double deflection, std::chrono::milliseconds time)
{
    using namespace Exchange;
    int faces = 0;
    std::vector<StlFace> unmeshed = UnfaithfulFaces(meshed, areas, true, faces);
    if (unmeshed.empty())
        for (int i = 1; i <= faces; ++i)
            unmeshed.push_back({i, 0, 0});
    return (outcome == MeshOutcome::kOutOfTime ? OutOfTime(deflection, time) + CoarsestToo()
                                               : std::string(kRunLimit)) +
           ": " + NumberFaces(unmeshed, faces) + " could not be meshed";
}

// What the meshing program may take beyond its time to stop its mesher and send what it made: the
// last request of a save has a second; one that the save asks again coarser has a fifth of it, taken
// from the next request's time.
const std::chrono::milliseconds kAnswerTime(1000);
const std::chrono::milliseconds kRetryAnswerTime(200);

// The reason the program is stopped for at its deadline, until the deflection is known.
const char kOutOfTimeMark[] = "out of time";

// The triangles of the shapes a save writes, and what is known of the shapes before they come.
struct StlMeshed
{
    Exchange::FaceMeshes faces;            // the shapes' faces and the triangles made for them
    std::vector<double> areas;             // Exchange::FaceAreas of the shapes
    std::map<TopAbs_ShapeEnum, int> loose; // LooseParts of the shapes
    double asked = 0;                      // the deflection asked of the mesh
    double meshed = 0;                     // the deflection of the mesh made: coarser when it took too long
};

// The meshing programs of the saves. A program meshes save after save: one kept from the save before
// has its libraries loaded, its threads made and its memory in hand, where a program started for the
// save spends processor time loading them and makes its first mesh slower than the next (the README
// gives what each costs). A save keeps its program for the next when the program answered, within a
// processor time that leaves its limit room for another save's whole time; a save of another time
// starts another. A program not kept is stopped, and the next save's is started ahead while nothing
// waits for it. Only the first save of a session waits for a program to start. The program kept is
// stopped with the plug-in.
class MeshingPrograms
{
public:
    // The program allocates from many threads at once: there the kernel's thread-caching allocator
    // meshes a part faster than malloc's arenas, which a fresh process builds anew (the README gives
    // by how much). It meshes on every processor, and its limit of CPU time counts them all.
    MeshingPrograms()
        : m_Program("ZymStlMesh", L"STL meshing program", {"MMGT_OPT=2"}, AHelperProgram::AllProcessors)
    {
    }

    const AHelperProgram& Program() const { return m_Program; }

    // A program for a save of `time`: the one kept while it still waits, unless its limit was given
    // for another time, else a new one; null when none can be started (logged). `waited`: the
    // program was waiting before the save.
    std::unique_ptr<AHelperProgram::Process> Take(std::chrono::milliseconds time, bool& waited)
    {
        std::unique_ptr<AHelperProgram::Process> program;
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            program = std::move(m_Kept);
        }
        waited = program && program->Alive() &&
                 (program->LimitedFor().count() == 0 || program->LimitedFor() == time);
        if (!waited)
            program = m_Program.Start();
        return program;
    }

    // Ends a save with its program: `answered`, the program answered it whole. The program stays for
    // the next save when it may, unless another stays already; otherwise it is stopped, and the next
    // save's program is started.
    void Give(std::unique_ptr<AHelperProgram::Process> program, bool answered)
    {
        // The limit is the time and a margin on each processor: a program that has taken at most half
        // the margin on each has the whole time left for another save.
        const auto kept = [&program]
        {
            return program->CpuTime().count() <=
                   AHelperProgram::kCpuMarginSeconds * 1000 / 2 * program->LimitedProcessors();
        };
        if (answered && program && program->Alive() && kept())
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            if (!m_Kept)
            {
                m_Kept = std::move(program);
                return;
            }
        }
        program.reset();
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Kept)
                return;
        }
        std::unique_ptr<AHelperProgram::Process> next = m_Program.Start();
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Kept)
            m_Kept = std::move(next);
    }

private:
    const AHelperProgram m_Program;
    std::mutex m_Mutex;
    std::unique_ptr<AHelperProgram::Process> m_Kept;
};

// A process forked from this one starts programs of its own, and leaves the parent's to the parent.
MeshingPrograms& Meshers()
{
    static TProcessLocal<MeshingPrograms> programs;
    return programs.Get();
}

// One request to a meshing program: the mesh of the whole shape at `factor` times the save's
// deflection (measured while the first request is written, into `deflection`), within `share`, its
// reply read for at most `wait`. `limit`: the save's time and kAnswerTime, which a program's limit of
// CPU time is given for. The program was kept from the request or the save before, or started ahead
// (MeshingPrograms), and reads the request (the shape's B-rep, then the deflection and the time) as
// it is written; the first request also numbers the shape's faces and measures them while the
// program meshes.
// True, with the product, when the program answered; false, with the reason (kOutOfTimeMark for a
// program stopped at the end of its wait), when it did not. `failure`: what this side raised.
bool AskMesher(const TopoDS_Shape& whole, StlMeshed& mesh, double& deflection, double factor,
               std::chrono::milliseconds share, std::chrono::milliseconds wait,
               const Exchange::CheckDeadline& limit, std::string& product, std::string& reason,
               std::string& failure)
{
    using namespace Exchange;
    bool answered = false;
    // A program that waited for the save and has ended meanwhile (killed from outside) reads nothing
    // and answers nothing: the save asks a new one, once.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        bool waited = false;
        std::unique_ptr<AHelperProgram::Process> program = Meshers().Take(limit.time, waited);
        if (!program)
        {
            reason = kProgramNotStarted;
            return false;
        }
        failure.clear();
        product.clear();
        std::future<void> request;
        // The program stays for the next request only once it has read a whole request and answered it.
        bool sent = false;
        try
        {
            request = std::async(std::launch::async,
                                 [&, end = program->Input()]
                                 {
                                     RunTranslator(
                                         [&]
                                         {
                                             {
                                                 // The deflection is measured while the shape is written, and
                                                 // the program reads the shape as it is written.
                                                 std::future<double> measured;
                                                 if (!(deflection > 0))
                                                     measured = std::async(std::launch::async, [&whole]
                                                                           { return StlDeflection(whole); });
                                                 MeshRequestOut buffer(end);
                                                 std::ostream out(&buffer);
                                                 out.imbue(std::locale::classic());
                                                 // The program meshes the faces of the shape, and sends their
                                                 // triangles in the order of FaceMeshes.
                                                 WriteMeshShape(out, whole);
                                                 if (measured.valid())
                                                     deflection = measured.get();
                                                 if (!(deflection > 0))
                                                     return;
                                                 WriteMeshTail(out, deflection * factor, share);
                                                 out.flush();
                                                 sent = static_cast<bool>(out);
                                             }
                                             if (!mesh.faces.faces.IsEmpty())
                                                 return;
                                             mesh.faces = FaceMeshes(whole);
                                             mesh.areas = FaceAreas(whole);
                                             mesh.loose = LooseParts(whole);
                                         },
                                         failure);
                                     // A request cut short ends the program's input: it reads no more.
                                     if (!sent)
                                         ::shutdown(end, SHUT_WR);
                                 });
        }
        catch (...)
        {
            Meshers().Give(std::move(program), false);
            throw;
        }
        try
        {
            answered = AnswersInProgram(Meshers().Program(), *program, limit, wait, reason, product);
        }
        catch (...)
        {
            // The request's writer is waited for as the exception leaves: a program alive but not
            // reading (stopped, stuck) would hold it for ever. The program is stopped first; its
            // socket stays open until the writer is done.
            program->Stop();
            throw;
        }
        request.get();
        Meshers().Give(std::move(program), answered && sent && failure.empty() && product[0] != kMeshFailed);
        if (answered || !waited || !failure.empty() || reason != kProgramFails ||
            AKernelBudget::Interrupted())
            break;
    }
    return answered;
}

// "meshing at a deflection of 0.0971 takes longer than 20 s, and the mesh 30 times coarser made
// within it does not cover the area of 1 of its 3 faces (the share covered): face 1 9 %"
std::string UncoveredReason(double deflection, std::chrono::milliseconds time, double factor,
                            const std::vector<Exchange::StlFace>& uncovered, int faces)
{
    char text[96];
    std::snprintf(text, sizeof text, ", and the mesh %g times coarser made within it ", factor);
    return OutOfTime(deflection, time) + text + Exchange::DescribeCoverage(uncovered, faces, "");
}

// Meshes the shape's faces, into `mesh`, in the meshing program ZymStlMesh, which is stopped
// once the save's time and kAnswerTime have passed or a budget in force on the calling thread is
// spent: the kernel's mesher can run far beyond the time before it stops of itself, and the save
// waits no longer than its time. The save's deflection has half of the time; a mesh that has not come
// by then (its program is stopped, or stopped its mesher itself) is asked for again 3, 10 and 30
// times coarser (kStlCoarser), each with two thirds of the time left and the last with all of it,
// of the same program when it answered, else of the one started ahead. A coarser mesh stands only
// where it covers every face's area within kStlAreaTolerance: one that leaves a face without
// triangles or short of its area is a failed try, as one out of time is, and the next coarser is
// asked within the time left. (The asked deflection's mesh stands as made: a coarser one covers no
// more, and the save names the faces it falls short on.) False, with the reason, for a mesh not made
// whole or not covering; it names the faces not meshed when the program stopped its mesher itself,
// and the faces not covered when the coarser meshes made did not cover them.
bool MeshInProgram(const TopoDS_Shape& whole, StlMeshed& mesh, std::string& reason)
{
    using namespace Exchange;
    const std::chrono::milliseconds time = StlMeshTime();
    double deflection = 0;
    if (AKernelBudget::Interrupted())
    {
        deflection = StlDeflection(whole);
        mesh.faces = FaceMeshes(whole);
        reason = deflection > 0 ? UnmeshedReason(mesh.faces, {}, MeshOutcome::kStopped, deflection, time)
                                : "nothing to write";
        return false;
    }
    const CheckDeadline limit = {time + kAnswerTime, kOutOfTimeMark};
    const auto end = std::chrono::steady_clock::now() + time;
    const auto left = [&end]
    {
        return std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          end - std::chrono::steady_clock::now()));
    };
    const size_t tries = 1 + sizeof kStlCoarser / sizeof kStlCoarser[0];
    std::string failure, product;
    bool answered = false, read = false;
    double factor = 1;
    // The faces the last coarser mesh made left uncovered, and how much coarser it was.
    std::vector<StlFace> uncovered;
    int faces = 0;
    double uncoveredFactor = 0;
    for (size_t i = 0; i < tries; ++i)
    {
        const bool last = i + 1 == tries;
        const std::chrono::milliseconds share = i == 0 ? left() / 2 : last ? left() : left() * 2 / 3;
        // A coarser mesh with no time left is not asked for, unless it is the last.
        if (i > 0 && !last && share.count() == 0)
            continue;
        factor = i == 0 ? 1 : kStlCoarser[i - 1];
        read = false;
        answered =
            AskMesher(whole, mesh, deflection, factor, share, share + (last ? kAnswerTime : kRetryAnswerTime),
                      limit, product, reason, failure);
        if (!failure.empty() || !(deflection > 0))
            break;
        if (!answered)
        {
            if (reason != kOutOfTimeMark || AKernelBudget::Interrupted())
                break;
            continue;
        }
        if (product[0] == kMeshOutOfTime)
            continue;
        if (product[0] != kAllMeshed || i == 0)
            break;
        if (!ReadTriangulations(product.data() + 1, product.size() - 1, mesh.faces))
            break;
        read = true;
        uncovered = UnfaithfulFaces(mesh.faces, mesh.areas, true, faces);
        if (uncovered.empty())
            break;
        uncoveredFactor = factor;
        answered = false;
        reason = kOutOfTimeMark;
    }
    if (!failure.empty() || !(deflection > 0))
    {
        reason = failure.empty() ? "nothing to write" : failure;
        return false;
    }
    if (!answered)
    {
        if (AKernelBudget::Interrupted())
            reason = kRunLimit;
        else if (!uncovered.empty())
            reason = UncoveredReason(deflection, time, uncoveredFactor, uncovered, faces);
        else if (reason == kOutOfTimeMark)
            reason = OutOfTime(deflection, time);
        else if (reason == kProgramFails)
            reason = "the mesher failed";
        else if (reason == kProgramNotStarted)
            reason = "its mesher cannot be started";
        return false;
    }
    reason.clear();
    const unsigned char kind = static_cast<unsigned char>(product[0]);
    if (kind == kMeshFailed)
    {
        reason = product.substr(1);
        return false;
    }
    mesh.asked = deflection;
    mesh.meshed = deflection * factor;
    if ((kind != kAllMeshed && kind != kMeshOutOfTime) ||
        (!read && !ReadTriangulations(product.data() + 1, product.size() - 1, mesh.faces)))
    {
        reason = "its mesher sent back what cannot be read";
        return false;
    }
    if (kind == kMeshOutOfTime)
    {
        reason = !uncovered.empty()
                     ? UncoveredReason(deflection, time, uncoveredFactor, uncovered, faces)
                     : UnmeshedReason(mesh.faces, mesh.areas, MeshOutcome::kOutOfTime, deflection, time);
        return false;
    }
    return true;
}

} // namespace

// Writes one compound of all shapes as binary STL. The compound is meshed in another process and its
// triangles are held beside it, so the shapes given keep the triangulations they have. What has no
// triangles (edges, vertices, faces that cannot be meshed) is left out with a log line; a save of
// nothing but such parts fails. The mesher runs in a process of its own for at most StlMeshTime() and within
// the budgets in force on the calling thread (a save in a script run ends with the run). A mesh that takes
// too long at the save's deflection is made coarser within that time (MeshInProgram), and the file is written
// from it with a line saying by how much; a save that no mesh tried fits fails, naming the faces not meshed
// when the mesher stopped in time. Faces whose triangles fall short of their area, or go beyond it, are named
// in a log line.
class ABrepFileServiceStl : public ABrepFileService
{
public:
    ABrepFileServiceStl()
    {
        SetName(L"Stl");
        SetTitle(L"Stl");
        SetFileFilter(L"Stl Files (*.Stl)|*.Stl||");
    }

    bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path) override
    {
        using namespace Exchange;
        if (!HoldsAShape(shapes))
            return ReportWriteFailure(L"STL", path, "nothing to write");
        // An empty pointer is reported as the compound is made; a handle holding a null shape holds
        // nothing to write.
        std::list<std::shared_ptr<ATopoShape>> given;
        for (const std::shared_ptr<ATopoShape>& shape : shapes)
            if (!shape || !shape->IsNull())
                given.push_back(shape);
        const std::shared_ptr<ATopoShape> compound = ABrepTools::MakeCompound(given);
        if (!compound || compound->IsNull())
            return ReportWriteFailure(L"STL", path, "nothing to write");
        std::string reason, bytes;
        std::map<TopAbs_ShapeEnum, int> left;
        std::vector<StlFace> unfaithful;
        int faces = 0;
        const auto nothingToWrite = [&]
        {
            reason = std::string("nothing to write: ") + kTrianglesOnly;
            if (!left.empty())
                reason += ", and " + CountOfKinds(left) + " would be lost";
        };
        double asked = 0, meshed = 0;
        const bool ran = RunTranslator(
            [&]
            {
                const TopoDS_Shape& whole = ATopoShapeImpl::GetShape(compound.get());
                // Without a face there is nothing to mesh, and no meshing program is started.
                if (!TopExp_Explorer(whole, TopAbs_VERTEX).More())
                    reason = "nothing to write";
                else if (!TopExp_Explorer(whole, TopAbs_FACE).More())
                {
                    left = LooseParts(whole);
                    nothingToWrite();
                }
                if (!reason.empty())
                    return;
                StlMeshed mesh;
                if (!MeshInProgram(whole, mesh, reason))
                    return;
                asked = mesh.asked;
                meshed = mesh.meshed;
                left = LeftOut(whole, mesh.faces, mesh.loose);
                if (!AnyTriangle(mesh.faces))
                {
                    nothingToWrite();
                    return;
                }
                // The faces are measured while their triangles are written.
                std::future<std::vector<StlFace>> check =
                    std::async(std::launch::async, [&mesh, &faces]
                               { return UnfaithfulFaces(mesh.faces, mesh.areas, false, faces); });
                bytes = BinaryStl(whole, mesh.faces);
                if (bytes.empty())
                    reason = "its triangles are more than a file can count";
                else if (!CornersFitTheFile(bytes))
                    reason = "its shapes reach past what an STL file holds (numbers up to 3.4e+38 in "
                             "size)";
                else if (!FacetsHoldArea(bytes))
                    reason = "nothing to write: its " + std::to_string((bytes.size() - 84) / 50) +
                             " facets hold no area";
                unfaithful = check.get();
            },
            reason);
        if (!ran || !reason.empty())
            return ReportWriteFailure(L"STL", path, reason);
        if (!CommitFile(path, bytes, reason))
            return ReportWriteFailure(L"STL", path, reason);
        if (meshed > asked)
            ALogEvent(LOG_ERROR, CoarserLine(path, asked, meshed, StlMeshTime())).Raise();
        if (!left.empty())
            ALogEvent(LOG_ERROR, L"The STL file " + path + L" leaves out " +
                                     AStringUtil::Utf82W(CountOfKinds(left)) + L": " +
                                     AStringUtil::Utf82W(kTrianglesOnly))
                .Raise();
        if (!unfaithful.empty())
            ALogEvent(LOG_ERROR,
                      L"The STL file " + path + L" " +
                          AStringUtil::Utf82W(DescribeCoverage(unfaithful, faces, " in triangles")))
                .Raise();
        return true;
    }

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) override
    {
        using namespace Exchange;
        std::string reason;
        InputFile file;
        ProductKind kind = kNothingRead;
        TopoDS_Shape shape;
        // The translator hangs or reads past its buffer on some crafted files: it reads in the
        // checking program, which sends back what it read.
        const CheckDeadline deadline = StlReadDeadline();
        if (!file.Open(path, reason) || !CheckStlTriangles(file.Descriptor(), file.Size(), reason) ||
            !TranslateInChecker("ZymStlCheck", file.Descriptor(), file.Size(), kind, shape, reason,
                                &deadline))
        {
            ReportReadFailure(L"STL", path, reason);
            return std::shared_ptr<ATopoShape>();
        }
        if (kind != kShape || !TopExp_Explorer(shape, TopAbs_FACE).More())
        {
            ReportReadFailure(L"STL", path,
                              kind == kFailed        ? reason
                              : kind == kNothingRead ? "not a readable file of the format"
                                                     : "the file holds no triangle");
            return std::shared_ptr<ATopoShape>();
        }
        if (!HasFiniteVertices(shape))
        {
            ReportReadFailure(L"STL", path, "coordinates that are not finite numbers");
            return std::shared_ptr<ATopoShape>();
        }
        return MakeTopoShape(shape);
    }
};

class ADymObjectStl : public ADynamicObject
{
public:
    ADymObjectStl() { SetId(L"ZymGeomStl"); }

    bool OnLoad() override { return m_Service.File(); }
    void OnUnload() override { m_Service.Remove(); }

private:
    Exchange::ServiceSlot<ABrepFileServiceStl> m_Service;
};

namespace
{

// Files the dynamic object while the library is being loaded, before the manager calls OnLoad.
struct Registrar
{
    Registrar() { ADllManager::Instance().RegisterDynamicObject(std::make_shared<ADymObjectStl>()); }
};

const Registrar s_Registrar;

} // namespace

} // namespace ZymCore
