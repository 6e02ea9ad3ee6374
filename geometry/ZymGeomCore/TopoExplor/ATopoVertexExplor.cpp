// ATopoVertexExplor: the vertex occurrences of a shape and the position of one vertex.
#include <ZymGeomCore/ATopoVertexExplor.h>
#include "ExplorShape.h"
#include "../TopoShape/MakeTopoShape.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

namespace ZymCore
{

// Lists a shape's vertices by walking its topology, or reads one vertex's point. When either form
// returns false, its output argument is unchanged.
bool ATopoVertexExplor::Explor(const std::shared_ptr<ATopoShape>& shape,
                               std::list<std::shared_ptr<ATopoShape>>& vertices)
{
    const TopoDS_Shape* s = ExplorShape(shape);
    if (!s)
        return false;
    if (shape->GetShapeType() == TOPO_VERTEX)
    {
        vertices.push_back(shape);
        return true;
    }
    // A vertex is listed once for each edge use that reaches it: a plain box gives 48 entries, not
    // 8.
    for (TopExp_Explorer vertex(*s, TopAbs_VERTEX); vertex.More(); vertex.Next())
        vertices.push_back(MakeTopoShape(vertex.Current()));
    return true;
}

bool ATopoVertexExplor::Explor(const std::shared_ptr<ATopoShape>& shape, AMath::Vector3& position)
{
    if (!shape)
        return false;
    // A null shape passes this cast and is caught below; a shape of another kind raises here,
    // uncaught.
    const TopoDS_Vertex vertex = TopoDS::Vertex(ATopoShapeImpl::GetShape(shape.get()));
    if (vertex.IsNull())
        return false;
    // The point includes the vertex's location.
    const gp_Pnt p = BRep_Tool::Pnt(vertex);
    position = AMath::Vector3(p.X(), p.Y(), p.Z());
    return true;
}

} // namespace ZymCore
