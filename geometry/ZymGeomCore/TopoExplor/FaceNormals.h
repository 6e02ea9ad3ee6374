// FaceNodeNormals: the unit normal at every node of a face's triangulation.
#pragma once

#include <Poly_Triangulation.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

namespace ZymCore
{

// Three floats per node, in the triangulation's own frame (the face's location not applied),
// pointing out of the face's material side: the surface normal at the node's parameters,
// reversed on a reversed face. Where the surface has none (a pole, a face without a surface,
// nodes without parameters) the average of the normals of the triangles around the node.
// Normals the triangulation already carries are taken as they are.
void FaceNodeNormals(const TopoDS_Face& face, const Handle(Poly_Triangulation) & triangulation,
                     std::vector<float>& normals);

} // namespace ZymCore
