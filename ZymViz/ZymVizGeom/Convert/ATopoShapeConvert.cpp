// ATopoShapeConvert: the tessellation of kernel shapes into topology and group entities.
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/AKernelProgress.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ATopoEntity.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <OSD_Parallel.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace ZymCore
{

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

// The display's tessellation: the face explorer's default deflection, and the angle the face explorer
// meshes with, so that a face meshed beforehand satisfies the explorer's own request.
const double kDeflection = 0.1;
const double kAngle = 0.5;
// Shapes larger than this box diagonal are meshed at a fixed fraction of it instead, the deflection
// growing with the shape so that its mesh stays the size of this one's: at 0.1 units a large shape
// (a script's sphere of radius 2,800) would take a minute and a gigabyte for no visible gain.
// Ordinary parts, up to a few hundred units, are well inside and keep 0.1.
const double kFixedUpToDiagonal = 1000.0;
const double kDeflectionPerDiagonal = kDeflection / kFixedUpToDiagonal;

// The budget of one result (or of everything one budget scope converts): past this many triangles or
// this long spent converting, the shapes still to convert are shown as their boxes. A sphere of radius 288 at
// the display deflection takes about a second and fifty thousand triangles; a script returns four hundred of
// them in a moment.
const std::size_t kBudgetTriangles = 2000000;
const double kBudgetSeconds = 5.0;

// The budget in force: the meshers stop once it is spent, as does the conversion of whole shapes. Only
// the time spent converting counts (Resume to Pause): not the scripts run between two conversions.
class DisplayBudget : public AKernelBudget
{
public:
    typedef std::chrono::steady_clock Clock;

    bool IsSpent() override
    {
        return m_Triangles.load(std::memory_order_relaxed) >= kBudgetTriangles ||
               Clock::now().time_since_epoch().count() >= m_Deadline.load(std::memory_order_relaxed);
    }

    void Resume()
    {
        m_Resumed = Clock::now();
        const auto left = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(std::max(0.0, kBudgetSeconds - m_Used)));
        m_Deadline.store((m_Resumed + left).time_since_epoch().count(), std::memory_order_relaxed);
    }
    void Pause() { m_Used += std::chrono::duration<double>(Clock::now() - m_Resumed).count(); }

    void Count(std::size_t triangles) { m_Triangles.fetch_add(triangles, std::memory_order_relaxed); }
    void CountBoxed() { ++m_Boxed; }
    int Boxed() const { return m_Boxed; }

private:
    std::atomic<Clock::rep> m_Deadline{Clock::time_point::max().time_since_epoch().count()};
    Clock::time_point m_Resumed;
    double m_Used = 0;
    std::atomic<std::size_t> m_Triangles{0};
    int m_Boxed = 0;
};

// Counts the time of one shape's conversion against the budget.
struct Converting
{
    explicit Converting(DisplayBudget& budget) : budget(budget) { budget.Resume(); }
    ~Converting() { budget.Pause(); }
    DisplayBudget& budget;
};

// The outermost budget scope's budget; conversions run on the UI thread.
DisplayBudget* theBudget = nullptr;

// The display deflection of the shape; `grown` tells whether its size made it coarser than 0.1.
double DisplayDeflection(const ShapePtr& shape, double& diagonal, bool& grown)
{
    grown = false;
    const AMath::AxisAlignedBox box = shape->GetBBox();
    if (!box.isFinite())
        return kDeflection;
    diagonal = box.getSize().length();
    if (!(diagonal > kFixedUpToDiagonal) || !std::isfinite(diagonal))
        return kDeflection;
    grown = true;
    return diagonal * kDeflectionPerDiagonal;
}

// Meshes every face of the shape in one parallel mesher run, leaving the triangulations on the faces:
// the per-face extraction then finds each face's mesh made and only copies it out. Faces the run
// leaves without a mesh are meshed, or given up, one by one by the face explorer.
// False when the budget stopped the mesher.
bool MeshWholeShape(const ShapePtr& shape, double deflection)
{
    const Handle(AKernelProgress) progress = new AKernelProgress();
    try
    {
        IMeshTools_Parameters parameters;
        parameters.Deflection = deflection;
        parameters.Angle = kAngle;
        parameters.InParallel = Standard_True;
        BRepMesh_IncrementalMesh mesh(ATopoShapeImpl::GetShape(shape.get()), parameters, progress->Start());
    }
    catch (const Standard_Failure&)
    {
    }
    return !progress->Stopped();
}

// The shape's box as twelve edges, for a shape the budget leaves unconverted; a shape without a
// finite box gives an entity that draws nothing.
std::shared_ptr<AEntity> BoxOf(const ShapePtr& shape)
{
    auto entity = std::make_shared<ATopoEntity>();
    const AMath::AxisAlignedBox box = shape->GetBBox();
    if (!box.isFinite())
        return entity;
    const std::array<AMath::Vector3, 8> corners = box.getAllCorners();
    // The rings at the lowest and highest z, then the four upright edges, in the box's corner numbering.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {6, 5}, {5, 4},
                              {4, 7}, {7, 6}, {0, 6}, {1, 5}, {2, 4}, {3, 7}};
    auto list = std::make_shared<AEdgeListEntity>();
    for (int i = 0; i < 12; ++i)
    {
        auto edge = std::make_shared<ASubEdge>();
        edge->SetTag(i);
        AMath::AxisAlignedBox edgeBox;
        for (const int corner : edges[i])
        {
            const AMath::Vector3& p = corners[corner];
            edge->VertexBuffer().insert(edge->VertexBuffer().end(), {float(p.x), float(p.y), float(p.z)});
            edgeBox.merge(p);
        }
        edge->SetBBox(edgeBox);
        list->AddItem(edge);
    }
    entity->SetEdges(list);
    return entity;
}

std::size_t TrianglesOf(const AMeshListEntity& faces)
{
    std::size_t triangles = 0;
    for (const std::shared_ptr<ASubMesh>& mesh : faces.GetItems())
        triangles += mesh->IndexBuffer().size() / 3;
    return triangles;
}

std::shared_ptr<AMeshListEntity> MakeFaces(const ShapePtr& shape, double deflection)
{
    std::list<ShapePtr> faces;
    ATopoFaceExplor::Explor(shape, faces);
    auto list = std::make_shared<AMeshListEntity>();
    ExplorFaceOptions options;
    options.m_Deflection = deflection;
    options.m_NormalizeUV = true;
    options.m_UVOffset = AMath::Vector2(0, 0);
    options.m_UVScale = AMath::Vector2(1, 1);
    options.m_UVDivisor = AMath::Vector2(1, 1);
    int index = 0;
    for (const ShapePtr& face : faces)
    {
        auto mesh = std::make_shared<ASubMesh>();
        mesh->SetTag(index++);
        if (!ATopoFaceExplor::Explor(face, mesh->VertexBuffer(), mesh->IndexBuffer(), mesh->NormalBuffer(),
                                     mesh->TexCoordBuffer(), options))
            continue;
        mesh->SetBBox(face->GetBBox());
        list->AddItem(mesh);
    }
    return list->GetItems().empty() ? nullptr : list;
}

// Samples the edges on the mesher's thread pool: sampling only reads the shape, and each edge's
// polyline lands in its own slot, so the list comes out in explorer order as a sequential run makes it.
std::shared_ptr<AEdgeListEntity> MakeEdges(const ShapePtr& shape, double deflection)
{
    std::list<ShapePtr> listed;
    ATopoEdgeExplor::Explor(shape, listed);
    const std::vector<ShapePtr> edges(listed.begin(), listed.end());
    std::vector<std::shared_ptr<ASubEdge>> polylines(edges.size());
    OSD_Parallel::For(0, static_cast<int>(edges.size()),
                      [&](int index)
                      {
                          auto polyline = std::make_shared<ASubEdge>();
                          polyline->SetTag(index);
                          if (!ATopoEdgeExplor::Explor(edges[index], &polyline->VertexBuffer(), deflection))
                              return;
                          polyline->SetBBox(edges[index]->GetBBox());
                          polylines[index] = polyline;
                      });
    auto list = std::make_shared<AEdgeListEntity>();
    for (const std::shared_ptr<ASubEdge>& polyline : polylines)
        if (polyline)
            list->AddItem(polyline);
    return list->GetItems().empty() ? nullptr : list;
}

// The entity of one shape; a shape whose size coarsened its mesh is reported through `grown`.
std::shared_ptr<AEntity> ConvertOne(const ShapePtr& shape, std::wstring& grown)
{
    if (!AcAssert::Assert(shape != nullptr, "Null TopoShape!", __FILE__, __LINE__))
        return nullptr;
    const Converting timing(*theBudget);
    // A shape the budget cannot take is shown as its box, whole: not some of its faces.
    const auto boxed = [&]
    {
        theBudget->CountBoxed();
        return BoxOf(shape);
    };
    if (theBudget->IsSpentHereOrOuter())
        return boxed();

    auto entity = std::make_shared<ATopoEntity>();
    const TopoShapeType kind = shape->GetShapeType();
    double diagonal = 0;
    bool coarser = false;
    const double deflection = DisplayDeflection(shape, diagonal, coarser);
    if (coarser && grown.empty())
    {
        std::wostringstream line;
        line.imbue(std::locale::classic());
        line << L"A shape of box diagonal " << diagonal << L" is shown with the display deflection "
             << deflection << L" instead of " << kDeflection;
        grown = line.str();
    }
    if (kind <= TOPO_FACE)
    {
        if (!MeshWholeShape(shape, deflection))
            return boxed();
        std::shared_ptr<AMeshListEntity> faces = MakeFaces(shape, deflection);
        // The face explorer meshes what the whole-shape run left, and stops there too once the budget
        // is spent (its triangles are counted only now).
        if (theBudget->IsSpentHereOrOuter())
            return boxed();
        if (faces)
        {
            theBudget->Count(TrianglesOf(*faces));
            entity->SetFaces(faces);
        }
    }
    if (kind <= TOPO_EDGE)
    {
        if (std::shared_ptr<AEdgeListEntity> edges = MakeEdges(shape, deflection))
            entity->SetEdges(edges);
    }
    return entity;
}

// One log-file line per conversion, however many of its shapes were coarsened.
void LogGrown(const std::wstring& grown)
{
    if (!grown.empty())
        ALog::Instance().Output(grown);
}

} // namespace

struct ATopoShapeConvert::Budget::State
{
    DisplayBudget budget;
    AKernelBudget::Scope inForce{budget};
};

ATopoShapeConvert::Budget::Budget()
{
    if (theBudget)
        return;
    m_State = std::make_unique<State>();
    theBudget = &m_State->budget;
}

ATopoShapeConvert::Budget::~Budget()
{
    if (!m_State)
        return;
    if (const int boxed = m_State->budget.Boxed())
    {
        std::wostringstream line;
        line.imbue(std::locale::classic());
        line << L"The display reached its budget of " << kBudgetTriangles << L" triangles or "
             << kBudgetSeconds << L" s: " << boxed << (boxed == 1 ? L" shape is" : L" shapes are")
             << L" shown as a box";
        ALog::Instance().Output(line.str());
    }
    theBudget = nullptr;
}

std::shared_ptr<AEntity> ATopoShapeConvert::Convert(const ShapePtr& shape, double)
{
    const Budget budget;
    std::wstring grown;
    std::shared_ptr<AEntity> entity = ConvertOne(shape, grown);
    LogGrown(grown);
    return entity;
}

std::shared_ptr<AEntity> ATopoShapeConvert::Convert(const std::list<ShapePtr>& shapes, double deflection)
{
    if (shapes.empty())
        return nullptr;
    if (shapes.size() == 1)
        return Convert(shapes.front(), deflection);

    const Budget budget;
    std::wstring grown;
    auto group = std::make_shared<AGroupEntity>();
    int index = 0;
    for (const ShapePtr& shape : shapes)
    {
        const int tag = index++;
        if (std::shared_ptr<AEntity> entity = ConvertOne(shape, grown))
        {
            entity->SetTag(tag);
            group->AddEntity(entity);
        }
    }
    LogGrown(grown);
    return group;
}

} // namespace ZymCore
