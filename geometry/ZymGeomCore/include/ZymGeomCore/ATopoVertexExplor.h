// ATopoVertexExplor: lists the vertex occurrences of a shape and reads one vertex's position.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Vector3.h>

#include <list>
#include <memory>

namespace ZymCore
{

class ATopoVertexExplor
{
public:
    ATopoVertexExplor& operator=(const ATopoVertexExplor&) { return *this; }

    // Appends one new shape pointer per vertex occurrence: a corner shared by several edges is
    // appended once per edge end in every face (a box gives 48). A vertex appends the given
    // pointer itself. False after "Null TopoShape!" (empty pointer) or "Null Shape!" (null shape).
    static bool Explor(const std::shared_ptr<ATopoShape>& shape,
                       std::list<std::shared_ptr<ATopoShape>>& vertices);

    // The vertex's point in model coordinates. False, silently, when there is no shape; another
    // kind raises Standard_TypeMismatch ("TopoDS::Vertex").
    static bool Explor(const std::shared_ptr<ATopoShape>& vertex, AMath::Vector3& position);
};

} // namespace ZymCore
