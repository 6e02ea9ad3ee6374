// Lib3dsAdaptor: the few lib3ds 1.3 calls and fields the scene reader uses, under the names it reads by.
#pragma once

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/vector.h>

#include <string>
#include <vector>

namespace ZymCore
{
namespace Lib3ds
{

// lib3ds reads the bytes the check has passed from memory, never the file itself, so that what it
// reads is exactly what was checked. Null when lib3ds refuses them.
Lib3dsFile* LoadFile(const std::vector<unsigned char>& bytes);
// Frees the file, its lists and every node, also those the reader added.
inline void FreeFile(Lib3dsFile* file)
{
    lib3ds_file_free(file);
}

// lib3ds 1.3 sorts sibling nodes by name when it reads them; this puts every sibling list back in the
// order of the node ids, which is the order of the file.
void RestoreNodeOrder(Lib3dsFile* file);
// A file without nodes gets one object node per mesh, in the given order of the meshes' names (the
// k-th of a name is the k-th mesh of that name); each node names its mesh directly.
void CreateNodesForMeshes(Lib3dsFile* file, const std::vector<std::string>& meshNames);

inline bool IsMeshInstance(const Lib3dsNode* node)
{
    return node->type == LIB3DS_OBJECT_NODE;
}
// The mesh a mesh instance shows: the one the reader tied to it, else the mesh of the node's name.
Lib3dsMesh* MeshForNode(Lib3dsFile* file, Lib3dsNode* node);
inline const float* Pivot(const Lib3dsNode* node)
{
    return node->data.object.pivot;
}

// m = m · translation (x, y, z); m = a · b (m may be a).
inline void MatrixTranslate(Lib3dsMatrix m, float x, float y, float z)
{
    lib3ds_matrix_translate_xyz(m, x, y, z);
}
inline void MatrixMult(Lib3dsMatrix m, Lib3dsMatrix a, Lib3dsMatrix b)
{
    if (m != a)
        lib3ds_matrix_copy(m, a);
    lib3ds_matrix_mult(m, b);
}

// Faces name their material by name in lib3ds 1.3; empty when the face has none.
inline const char* FaceMaterialName(const Lib3dsFace& face)
{
    return face.material;
}

// The per-corner normals of the mesh from its current vertices, smoothing groups honoured: 3 per face.
void CalculateVertexNormals(Lib3dsMesh* mesh, std::vector<float>& normals);

} // namespace Lib3ds
} // namespace ZymCore
