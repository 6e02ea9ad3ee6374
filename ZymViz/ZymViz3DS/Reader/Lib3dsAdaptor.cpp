// Lib3dsAdaptor: reading from memory, file order of nodes and meshes, and bounded normals over lib3ds 1.3.
#include "Lib3dsAdaptor.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace ZymCore
{
namespace Lib3ds
{

namespace
{

// Wraps lib3ds so that it can read from memory and hand back nodes, meshes and normals in the form
// the scene reader needs. LoadFile passes a MemoryStream and the Stream functions to lib3ds as its
// input. Before the nodes are evaluated, either RestoreNodeOrder sorts those of the file or
// CreateNodesForMeshes makes one per listed mesh. MeshForNode and CalculateVertexNormals then
// serve each instance. The error flag of a stream is never cleared, so one failed access marks the
// whole read.
struct MemoryStream
{
    const unsigned char* data;
    long size;
    long pos;
    bool error;
};

Lib3dsBool StreamError(void* self)
{
    return static_cast<MemoryStream*>(self)->error ? LIB3DS_TRUE : LIB3DS_FALSE;
}

long StreamSeek(void* self, long offset, Lib3dsIoSeek origin)
{
    MemoryStream& stream = *static_cast<MemoryStream*>(self);
    const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? stream.pos : stream.size;
    // Keeps the new position within 0 and size. With size 100 and position 40, a seek from the
    // current position may go from -40 to 60. A refused seek leaves the position alone.
    if (offset < -base || offset > stream.size - base)
    {
        stream.error = true;
        return -1;
    }
    stream.pos = base + offset;
    return 0;
}

long StreamTell(void* self)
{
    return static_cast<MemoryStream*>(self)->pos;
}

size_t StreamRead(void* self, void* buffer, size_t size)
{
    MemoryStream& stream = *static_cast<MemoryStream*>(self);
    const size_t left = static_cast<size_t>(stream.size - stream.pos);
    const size_t count = std::min(size, left);
    std::memcpy(buffer, stream.data + stream.pos, count);
    stream.pos += static_cast<long>(count);
    // A short read hands over what is left and sets the error: 8 bytes asked for at position 96 of
    // 100 copy 4.
    if (count < size)
        stream.error = true;
    return count;
}

// The stream is for reading only, so a write stores nothing and counts as an error.
size_t StreamWrite(void* self, const void*, size_t)
{
    static_cast<MemoryStream*>(self)->error = true;
    return 0;
}

// lib3ds keeps at most this many distinct face normals around one vertex on its stack.
const unsigned MaxFacesAtVertex = 128;

} // namespace

// Returns null when lib3ds cannot allocate or read. Otherwise the caller owns the file and must
// release it with FreeFile. The stream lives on this stack frame, so the io object that points to
// it is freed before returning.
Lib3dsFile* LoadFile(const std::vector<unsigned char>& bytes)
{
    MemoryStream stream{bytes.data(), static_cast<long>(bytes.size()), 0, false};
    Lib3dsIo* io = lib3ds_io_new(&stream, StreamError, StreamSeek, StreamTell, StreamRead, StreamWrite);
    if (!io)
        return nullptr;
    Lib3dsFile* file = lib3ds_file_new();
    if (file && !lib3ds_file_read(file, io))
    {
        lib3ds_file_free(file);
        file = nullptr;
    }
    lib3ds_io_free(io);
    return file;
}

// Sorts each list of siblings by node_id, so ids 2, 0, 1 become 0, 1, 2, and equal ids keep their
// order. A work list of head pointers replaces recursion, so deep trees use no call stack.
void RestoreNodeOrder(Lib3dsFile* file)
{
    std::vector<Lib3dsNode**> lists{&file->nodes};
    std::vector<Lib3dsNode*> siblings;
    while (!lists.empty())
    {
        Lib3dsNode** head = lists.back();
        lists.pop_back();
        siblings.clear();
        for (Lib3dsNode* node = *head; node; node = node->next)
            siblings.push_back(node);
        std::stable_sort(siblings.begin(), siblings.end(),
                         [](const Lib3dsNode* a, const Lib3dsNode* b) { return a->node_id < b->node_id; });
        // Relinks through the address of the previous next pointer, so the head needs no special
        // case. The last link must be set to null, or an old next pointer could close a loop.
        Lib3dsNode** link = head;
        for (Lib3dsNode* node : siblings)
        {
            *link = node;
            link = &node->next;
            lists.push_back(&node->childs);
        }
        *link = nullptr;
    }
}

void CreateNodesForMeshes(Lib3dsFile* file, const std::vector<std::string>& meshNames)
{
    // Meshes of one name keep their file order in lib3ds's sorted list.
    std::map<std::string, std::vector<Lib3dsMesh*>> byName;
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next)
        byName[mesh->name].push_back(mesh);
    std::map<std::string, size_t> used;
    Lib3dsNode** tail = &file->nodes;
    while (*tail)
        tail = &(*tail)->next;
    Lib3dsWord id = 0;
    for (const std::string& name : meshNames)
    {
        // A name that no mesh has gives an empty list here and is skipped below.
        const std::vector<Lib3dsMesh*>& meshes = byName[name];
        // Counts the uses of a name: the first "Box" in meshNames takes the first mesh of that
        // name, the second "Box" the second.
        const size_t index = used[name]++;
        if (index >= meshes.size())
            continue;
        Lib3dsNode* node = lib3ds_node_new_object();
        if (!node)
            return;
        static_assert(sizeof(node->name) == sizeof(meshes[index]->name), "lib3ds names share one size");
        std::memcpy(node->name, meshes[index]->name, sizeof(node->name));
        node->node_id = id++;
        node->parent_id = LIB3DS_NO_PARENT;
        // Ties the node to its own mesh, since a lookup by name could not tell two meshes of one
        // name apart.
        node->user.p = meshes[index];
        *tail = node;
        tail = &node->next;
    }
}

// A mesh tied by CreateNodesForMeshes comes first, and other nodes are matched by name. The result
// is null when no mesh has the name.
Lib3dsMesh* MeshForNode(Lib3dsFile* file, Lib3dsNode* node)
{
    if (node->user.p)
        return static_cast<Lib3dsMesh*>(node->user.p);
    return lib3ds_file_mesh_by_name(file, node->name);
}

// Gives one normal per face corner, nine floats a face. Each face must name existing vertices,
// because they index corners and pointL unchecked; CreateSubMesh drops the others first. The
// normals and smoothing of the mesh's faces are changed.
void CalculateVertexNormals(Lib3dsMesh* mesh, std::vector<float>& normals)
{
    normals.clear();
    if (mesh->faces == 0)
        return;
    // Face normals from the vertices as they are now; lib3ds computed them once, when it read the mesh.
    std::vector<unsigned> corners(mesh->points, 0);
    for (Lib3dsDword i = 0; i < mesh->faces; ++i)
    {
        Lib3dsFace& face = mesh->faceL[i];
        lib3ds_vector_normal(face.normal, mesh->pointL[face.points[0]].pos, mesh->pointL[face.points[1]].pos,
                             mesh->pointL[face.points[2]].pos);
        for (int c = 0; c < 3; ++c)
            ++corners[face.points[c]];
    }
    // A face at a vertex shared by more faces than lib3ds can compare is drawn flat.
    for (Lib3dsDword i = 0; i < mesh->faces; ++i)
    {
        Lib3dsFace& face = mesh->faceL[i];
        for (int c = 0; c < 3; ++c)
        {
            // With 200 faces around one hub vertex, all 200 lose their smoothing groups, so lib3ds
            // gathers no neighbours for them.
            if (corners[face.points[c]] > MaxFacesAtVertex)
                face.smoothing = 0;
        }
    }
    std::vector<Lib3dsVector> perCorner(3 * size_t(mesh->faces));
    lib3ds_mesh_calculate_normals(mesh, perCorner.data());
    normals.resize(9 * size_t(mesh->faces));
    for (size_t i = 0; i < perCorner.size(); ++i)
    {
        // Corner c of face f starts at 9 * f + 3 * c, so corner 1 of face 2 starts at 21.
        for (int axis = 0; axis < 3; ++axis)
            normals[3 * i + axis] = perCorner[i][axis];
    }
}

} // namespace Lib3ds
} // namespace ZymCore
