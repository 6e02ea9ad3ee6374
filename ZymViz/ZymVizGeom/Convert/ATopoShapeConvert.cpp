// ATopoShapeConvert: the tessellation of kernel shapes into topology and group entities.
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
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
void MeshWholeShape(const ShapePtr& shape, double deflection)
{
    try
    {
        BRepMesh_IncrementalMesh mesh(ATopoShapeImpl::GetShape(shape.get()), deflection, Standard_False,
                                      kAngle, Standard_True);
    }
    catch (const Standard_Failure&)
    {
    }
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
        MeshWholeShape(shape, deflection);
        if (std::shared_ptr<AMeshListEntity> faces = MakeFaces(shape, deflection))
            entity->SetFaces(faces);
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

std::shared_ptr<AEntity> ATopoShapeConvert::Convert(const ShapePtr& shape, double)
{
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
