// ATopoShapeConvert: the tessellation of kernel shapes into topology and group entities.
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/AKernelProgress.h>
#include <ZymGeomCore/AShapeOccurrences.h>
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
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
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

// The display holds coordinates as floats: a shape reaching past this is not drawn, nor meshed. The
// kernel's mesher, asked to mesh a shape near its own infinite (a sphere of radius 1e110), spends
// minutes and gigabytes in steps that ask no budget.
const double kDisplayableCoordinate = std::numeric_limits<float>::max();

// The budget of one result (or of everything one budget scope converts): past this many triangles or
// this long spent converting, the shapes still to convert are shown as their boxes. A sphere of radius 288 at
// the display deflection takes about a second and fifty thousand triangles; a script returns four hundred of
// them in a moment.
const std::size_t kBudgetTriangles = 2000000;
const double kBudgetSeconds = 5.0;
// Points of edge polylines count as triangles do, and every entity made counts as this many more beside
// what it holds (its object and buffers weigh about that many triangles): a result of many small faces or
// edges is bounded in memory as one of large ones.
const std::size_t kShapeCost = 16;
const std::size_t kFaceCost = 16;
const std::size_t kEdgeCost = 8;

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
    void CountBoxed(std::size_t shapes) { m_Boxed += shapes; }
    std::size_t Boxed() const { return m_Boxed; }

    // What could not be shown over the budget's whole scope, each shape or face once however many
    // conversions met it (a run converts its model more than once).
    TopTools_MapOfShape unboundedShapes;
    TopTools_MapOfShape facesPastFloat;
    TopTools_MapOfShape facesUnmeshed;

private:
    std::atomic<Clock::rep> m_Deadline{Clock::time_point::max().time_since_epoch().count()};
    Clock::time_point m_Resumed;
    double m_Used = 0;
    std::atomic<std::size_t> m_Triangles{0};
    std::size_t m_Boxed = 0;
};

// Counts the time of one shape's conversion against the budget, and puts the budget in force for the
// kernel's meshers meanwhile: only there, so that a spent display budget stops no script's kernel call
// between two conversions.
struct Converting
{
    explicit Converting(DisplayBudget& budget) : budget(budget) { budget.Resume(); }
    ~Converting() { budget.Pause(); }
    DisplayBudget& budget;
    const AKernelBudget::Scope inForce{budget};
};

// The outermost budget scope's budget; conversions run on the UI thread.
DisplayBudget* theBudget = nullptr;

// The display deflection of a shape of that box; `grown` tells whether its size made it coarser than 0.1.
double DisplayDeflection(const AMath::AxisAlignedBox& box, double& diagonal, bool& grown)
{
    grown = false;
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
    // Without a face there is nothing to mesh: the mesher would only make polygons of the free edges,
    // which the edges' own sampling does not use (thirty thousand circles took it seconds).
    if (!TopExp_Explorer(ATopoShapeImpl::GetShape(shape.get()), TopAbs_FACE).More())
        return true;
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

// False for a shape whose box reaches past the coordinates the display holds, or that no finite box
// holds (geometry at NaN or past the range of a double).
bool Displayable(const AMath::AxisAlignedBox& box)
{
    if (!box.isFinite())
        return false;
    for (const AMath::Vector3& corner : {box.getMinimum(), box.getMaximum()})
        for (const double coordinate : {corner.x, corner.y, corner.z})
            if (!(std::fabs(coordinate) <= kDisplayableCoordinate))
                return false;
    return true;
}

// A box as twelve edges, for shapes the budget leaves unconverted; a box that is not finite gives an
// entity that draws nothing.
std::shared_ptr<AEntity> BoxOf(const AMath::AxisAlignedBox& box)
{
    auto entity = std::make_shared<ATopoEntity>();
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

// The box of the shapes from `first` on, each distinct shape measured once: a result may hold one shape
// a million times.
AMath::AxisAlignedBox BoxOfRest(std::list<ShapePtr>::const_iterator first,
                                std::list<ShapePtr>::const_iterator end)
{
    AMath::AxisAlignedBox box;
    TopTools_MapOfShape measured;
    for (; first != end; ++first)
    {
        const ShapePtr& shape = *first;
        if (!shape || !measured.Add(ATopoShapeImpl::GetShape(shape.get())))
            continue;
        const AMath::AxisAlignedBox one = shape->GetBBox();
        if (one.isFinite())
            box.merge(one);
    }
    return box;
}

// The faces of the shape, one sub-mesh for each occurrence, each counted as it is made: a shape that
// holds one face many times copies its mesh as many times. False when the budget was spent before the
// last face.
// With `sizeChecked`, a face bounded by edges whose box reaches past the coordinates the display holds,
// or a face no finite box holds, is left out, its tag used up; an unbounded face (a plane without edges)
// is the explorer's to refuse, as it does at once.
bool MakeFaces(const ShapePtr& shape, double deflection, bool sizeChecked,
               std::shared_ptr<AMeshListEntity>& made)
{
    auto list = std::make_shared<AMeshListEntity>();
    ExplorFaceOptions options;
    options.m_Deflection = deflection;
    options.m_NormalizeUV = true;
    options.m_UVOffset = AMath::Vector2(0, 0);
    options.m_UVScale = AMath::Vector2(1, 1);
    options.m_UVDivisor = AMath::Vector2(1, 1);
    int index = 0;
    TopTools_MapOfShape pastFloat;
    TopTools_MapOfShape unmeshed;
    for (TopExp_Explorer explorer(ATopoShapeImpl::GetShape(shape.get()), TopAbs_FACE); explorer.More();
         explorer.Next())
    {
        if (theBudget->IsSpentHereOrOuter())
            return false;
        auto face = std::make_shared<ATopoShape>();
        ATopoShapeImpl::SetShape(face.get(), explorer.Current());
        auto mesh = std::make_shared<ASubMesh>();
        mesh->SetTag(index++);
        if (sizeChecked)
        {
            const AMath::AxisAlignedBox box = face->GetBBox();
            if (!box.isFinite() ||
                (TopExp_Explorer(explorer.Current(), TopAbs_EDGE).More() && !Displayable(box)))
            {
                pastFloat.Add(explorer.Current());
                continue;
            }
        }
        if (!ATopoFaceExplor::Explor(face, mesh->VertexBuffer(), mesh->IndexBuffer(), mesh->NormalBuffer(),
                                     mesh->TexCoordBuffer(), options))
        {
            unmeshed.Add(explorer.Current());
            continue;
        }
        theBudget->Count(kFaceCost + mesh->IndexBuffer().size() / 3);
        mesh->SetBBox(face->GetBBox());
        list->AddItem(mesh);
    }
    // A shape cut short by the budget is shown as its box: its faces count as boxed, not as failed.
    if (theBudget->IsSpentHereOrOuter())
        return false;
    for (TopTools_MapOfShape::Iterator face(pastFloat); face.More(); face.Next())
        theBudget->facesPastFloat.Add(face.Value());
    for (TopTools_MapOfShape::Iterator face(unmeshed); face.More(); face.Next())
        theBudget->facesUnmeshed.Add(face.Value());
    if (!list->GetItems().empty())
        made = list;
    return true;
}

// Samples the edges on the mesher's thread pool: sampling only reads the shape, and each edge's
// polyline lands in its own slot, so the list comes out in explorer order as a sequential run makes it.
// Each polyline's points are counted as it is made, and no edge is begun once the budget is spent.
// False when the budget was spent before the last edge.
// With `sizeChecked`, an edge whose box reaches past the coordinates the display holds is left out.
bool MakeEdges(const ShapePtr& shape, double deflection, bool sizeChecked,
               std::shared_ptr<AEdgeListEntity>& made)
{
    std::list<ShapePtr> listed;
    ATopoEdgeExplor::Explor(shape, listed);
    const std::vector<ShapePtr> edges(listed.begin(), listed.end());
    std::vector<std::shared_ptr<ASubEdge>> polylines(edges.size());
    DisplayBudget* const budget = theBudget;
    std::atomic<bool> cut{false};
    OSD_Parallel::For(0, static_cast<int>(edges.size()),
                      [&](int index)
                      {
                          if (cut.load(std::memory_order_relaxed) || budget->IsSpentHereOrOuter())
                          {
                              cut.store(true, std::memory_order_relaxed);
                              return;
                          }
                          if (sizeChecked && !Displayable(edges[index]->GetBBox()))
                              return;
                          auto polyline = std::make_shared<ASubEdge>();
                          polyline->SetTag(index);
                          if (!ATopoEdgeExplor::Explor(edges[index], &polyline->VertexBuffer(), deflection))
                              return;
                          budget->Count(kEdgeCost + polyline->VertexBuffer().size() / 3);
                          polyline->SetBBox(edges[index]->GetBBox());
                          polylines[index] = polyline;
                      });
    if (cut.load() || budget->IsSpentHereOrOuter())
        return false;
    auto list = std::make_shared<AEdgeListEntity>();
    for (const std::shared_ptr<ASubEdge>& polyline : polylines)
        if (polyline)
            list->AddItem(polyline);
    if (!list->GetItems().empty())
        made = list;
    return true;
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
        theBudget->CountBoxed(1);
        return BoxOf(shape->GetBBox());
    };
    if (theBudget->IsSpentHereOrOuter())
        return boxed();
    // The meshers and the explorers walk every occurrence of a sub-shape without asking the budget: a
    // shape of more occurrences than the budget has triangles (a compound of compounds of one sphere
    // holds a hundred million in a few kilobytes) is shown as its box without a walk.
    if (AShapeOccurrences().Of(ATopoShapeImpl::GetShape(shape.get())) > kBudgetTriangles)
        return boxed();
    theBudget->Count(kShapeCost);

    auto entity = std::make_shared<ATopoEntity>();
    // The parts of a shape past what the display holds are not meshed (the whole-shape mesher would
    // mesh them too), and one line says so.
    const AMath::AxisAlignedBox extent = shape->GetBBox();
    // Nothing of a shape that no finite box holds is meshed or sampled: the mesher fails inside.
    if (!extent.isFinite())
    {
        theBudget->unboundedShapes.Add(ATopoShapeImpl::GetShape(shape.get()));
        return entity;
    }
    const bool sizeChecked = !Displayable(extent);
    const TopoShapeType kind = shape->GetShapeType();
    double diagonal = 0;
    bool coarser = false;
    const double deflection = DisplayDeflection(extent, diagonal, coarser);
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
        // The face explorer meshes what the whole-shape run left, and stops there too once the budget
        // is spent.
        std::shared_ptr<AMeshListEntity> faces;
        if ((!sizeChecked && !MeshWholeShape(shape, deflection)) ||
            !MakeFaces(shape, deflection, sizeChecked, faces))
            return boxed();
        if (faces)
            entity->SetFaces(faces);
    }
    if (kind <= TOPO_EDGE)
    {
        std::shared_ptr<AEdgeListEntity> edges;
        if (!MakeEdges(shape, deflection, sizeChecked, edges))
            return boxed();
        if (edges)
            entity->SetEdges(edges);
    }
    return entity;
}

// Once the budget is spent, the one box of the shapes from `first` on, which it counts as boxed; null
// before.
std::shared_ptr<AEntity> RestAsOneBox(std::list<ShapePtr>::const_iterator first,
                                      std::list<ShapePtr>::const_iterator end)
{
    if (!*first)
        return nullptr;
    const Converting timing(*theBudget);
    if (!theBudget->IsSpentHereOrOuter())
        return nullptr;
    theBudget->CountBoxed(
        std::size_t(std::count_if(first, end, [](const ShapePtr& shape) { return shape != nullptr; })));
    return BoxOf(BoxOfRest(first, end));
}

// The one line of what a budget's scope could not show, empty when everything was shown.
std::wstring NotShownLine(std::size_t unboundedShapes, std::size_t facesPastFloat, std::size_t facesUnmeshed)
{
    if (unboundedShapes + facesPastFloat + facesUnmeshed == 0)
        return std::wstring();
    std::wostringstream line;
    line.imbue(std::locale::classic());
    line << L"The view does not show all of the model:";
    const wchar_t* separator = L" ";
    if (unboundedShapes)
    {
        line << separator << unboundedShapes << (unboundedShapes == 1 ? L" shape lies" : L" shapes lie")
             << L" past the range of a double (no finite box holds it)";
        separator = L"; ";
    }
    if (facesPastFloat)
    {
        line << separator << facesPastFloat << (facesPastFloat == 1 ? L" face reaches" : L" faces reach")
             << L" past the coordinates the display holds (3.4e38)";
        separator = L"; ";
    }
    if (facesUnmeshed)
        line << separator << facesUnmeshed << (facesUnmeshed == 1 ? L" face" : L" faces")
             << L" could not be meshed (the face has no triangulation)";
    return line.str();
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
    Close();
}

void ATopoShapeConvert::Budget::Close()
{
    if (!m_State || theBudget != &m_State->budget)
        return;
    if (const std::size_t boxed = m_State->budget.Boxed())
    {
        std::wostringstream line;
        line.imbue(std::locale::classic());
        line << L"The display reached its budget of " << kBudgetTriangles << L" triangles or "
             << kBudgetSeconds << L" s: " << boxed << (boxed == 1 ? L" shape is" : L" shapes are")
             << L" shown as a box";
        ALog::Instance().Output(line.str());
    }
    const DisplayBudget& spent = m_State->budget;
    m_NotShown =
        NotShownLine(std::size_t(spent.unboundedShapes.Extent()), std::size_t(spent.facesPastFloat.Extent()),
                     std::size_t(spent.facesUnmeshed.Extent()));
    if (!m_NotShown.empty())
        ALog::Instance().Output(m_NotShown);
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
    for (auto at = shapes.begin(); at != shapes.end(); ++at)
    {
        const int tag = index++;
        // Past the budget the shapes still to convert are shown together, as the one box of them all.
        if (std::shared_ptr<AEntity> rest = RestAsOneBox(at, shapes.end()))
        {
            rest->SetTag(tag);
            group->AddEntity(rest);
            break;
        }
        if (std::shared_ptr<AEntity> entity = ConvertOne(*at, grown))
        {
            entity->SetTag(tag);
            group->AddEntity(entity);
        }
    }
    LogGrown(grown);
    return group;
}

} // namespace ZymCore
