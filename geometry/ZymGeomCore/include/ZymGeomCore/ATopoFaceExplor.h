// ATopoFaceExplor: lists the faces of a shape and tessellates one face into render buffers.
#pragma once

#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ExplorFaceOptions.h>

#include <list>
#include <memory>
#include <vector>

namespace ZymCore
{

// Buffers are replaced, never appended to, and are left as they were when a call fails.
// Positions, normals: three floats per node; indices: three zero-based node numbers per
// triangle; texture coordinates: two floats per node. A shape of another kind than a face
// handed to a tessellator raises Standard_TypeMismatch ("TopoDS::Face"), which is not caught.
class ATopoFaceExplor
{
public:
    ATopoFaceExplor& operator=(const ATopoFaceExplor&) { return *this; }

    // Appends one new shape pointer per face occurrence, in the kernel's explorer order; a face
    // appends the given pointer itself. False for a wire, edge or vertex, and after "Null
    // TopoShape!" (empty pointer) or "Null Shape!" (null shape).
    static bool Explor(const std::shared_ptr<ATopoShape>& shape,
                       std::list<std::shared_ptr<ATopoShape>>& faces);

    // Meshes the face with the options' deflection (the triangulation stays on the face) and
    // fills the buffers in model coordinates. Triangles wind with the face's orientation and
    // normals point out of the face's material side. Writes the face's parameter range into
    // options.m_UVMin and m_UVMax. False after "This is not Face" (no shape) or "Triangulation
    // of the face is NULL": no mesh, a deflection that is not a finite number above 0, a mesh
    // whose triangles or stored normals cannot be used, or a failure the kernel raised for the
    // face.
    static bool Explor(const std::shared_ptr<ATopoShape>& face, std::vector<float>& positions,
                       std::vector<unsigned int>& indices, std::vector<float>& normals,
                       std::vector<float>& texCoords, ExplorFaceOptions& options);

    // The older form: mesh with an absolute deflection and an angle of 0.5 radian; normals are
    // the unit normals of the surface ((0.5, 0, 0) where it has none) and, like the winding,
    // ignore the face's orientation; texture coordinates are the raw surface parameters. With
    // a null indices pointer the buffers receive a triangle soup: nine floats of positions and of
    // normals per triangle, texture coordinates untouched. Fails silently in the same cases as the
    // current form.
    static bool Explor(const std::shared_ptr<ATopoShape>& face, std::vector<float>* positions,
                       std::vector<unsigned int>* indices, std::vector<float>* normals,
                       std::vector<float>* texCoords, double deflection);
};

} // namespace ZymCore
