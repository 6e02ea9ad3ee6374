// Precheck3ds: the walk that checks a 3DS file for lib3ds and hides the chunks the reader does not use.
#include "Precheck3ds.h"

#include "Chunk3ds.h"

#include <cstdint>
#include <map>
#include <set>

namespace ZymCore
{

namespace
{

using namespace Chunk3ds;

// lib3ds keeps names in 64-byte fields.
const size_t NameLimit = 64;
// Bounds on what lib3ds builds with quadratic or recursive work.
const size_t MaxMeshes = 8192;
// A file with exactly 8192 materials passes and the next one is refused; meshes and nodes are
// limited in the same way.
const size_t MaxMaterials = 8192;
const size_t MaxNodes = 8192;
// A top node has depth 1, so a chain of 256 nodes passes and a 257th level is refused.
const int MaxNodeDepth = 256;
const uint32_t MaxTrackKeys = 4096;
// This is the sum over all tracks of the file: sixteen tracks of 4096 keys reach it exactly and
// still pass.
const size_t MaxKeysInFile = 65536;
const int32_t MaxFrame = 1 << 24;

// Walks the chunk tree by recursion: Run enters the root, Children steps through the sub-chunks,
// and each visitor checks a chunk, goes into it or hides it. The first false ends the whole walk
// and leaves its reason in m_Why. The caller's bytes are edited during the walk, so a refused file
// may already be partly changed. The counters and node tables are never reset, so one object
// serves one Run.
class Checker
{
public:
    Checker(std::vector<unsigned char>& bytes, std::vector<std::string>& meshNames)
        : m_Bytes(bytes), m_MeshNames(meshNames)
    {
    }

    bool Run();
    const std::string& Why() const { return m_Why; }

private:
    // Calls visit(child) for every chunk in [from, parent.end); the children must fill it exactly.
    template <class Visit> bool Children(const Chunk& parent, size_t from, Visit visit)
    {
        // A parent with nothing after `from` passes without a visit. Otherwise the last child has
        // to end exactly at parent.end: with 20 bytes left and a child of 16, the remaining 4
        // cannot hold the 6-byte header of another chunk, and the file is refused.
        for (size_t pos = from; pos < parent.end;)
        {
            Chunk child;
            if (!ReadChunk(m_Bytes, pos, parent.end, child, m_Why))
                return false;
            if (!visit(child))
                return false;
            // Goes on from the child's stated end, not from where the visitor stopped reading, so
            // hidden chunks are stepped over whole.
            pos = child.end;
        }
        return true;
    }

    // Returns false so that a visitor can write `check || Fail(...)` and stop the walk in the same
    // expression.
    bool Fail(const char* why)
    {
        m_Why = why;
        return false;
    }
    // Counts from the chunk's data, after its header. The subtraction is unsigned, so it relies on
    // data never lying past end.
    bool Fits(const Chunk& chunk, size_t bytes) const { return chunk.end - chunk.data >= bytes; }
    // Overwrites only the two id bytes, low byte first. The length stays, which lets lib3ds skip
    // the chunk; what is inside it is not checked, so a chunk that lib3ds is to read must not be
    // hidden.
    void Hide(const Chunk& chunk)
    {
        m_Bytes[chunk.begin] = Unknown & 0xFF;
        m_Bytes[chunk.begin + 1] = Unknown >> 8;
    }
    // Has no bounds check of its own: call Fits, or otherwise know that both bytes exist, before
    // using it.
    uint16_t U16(size_t at) const { return ReadU16(&m_Bytes[at]); }
    // The length includes the terminating zero, so an empty name gives 1 and passes, while 0 means
    // that no end was found within the chunk and the limit.
    size_t Name(const Chunk& chunk, size_t at) const { return TextLength(m_Bytes, at, chunk.end, NameLimit); }

    bool Editor(const Chunk& chunk);
    bool Material(const Chunk& chunk);
    bool Colour(const Chunk& chunk);
    bool Percentage(const Chunk& chunk);
    bool Object(const Chunk& chunk);
    bool Mesh(const Chunk& chunk, const std::string& name);
    bool Keyframes(const Chunk& chunk);
    bool Node(const Chunk& chunk, uint16_t sequence);
    bool Track(const Chunk& chunk, size_t valueFloats);

    std::vector<unsigned char>& m_Bytes;
    std::vector<std::string>& m_MeshNames;
    std::string m_Why;
    size_t m_Materials = 0;
    size_t m_Keys = 0;
    // Node id -> depth of the nodes read so far; ids named as parents before any node had them.
    std::map<uint16_t, int> m_NodeDepth;
    // Kept for the whole file, like the depths, so the parent rules also hold between nodes of
    // different keyframe chunks.
    std::set<uint16_t> m_UnmetParents;
    size_t m_Nodes = 0;
};

bool Checker::Run()
{
    Chunk root;
    if (!ReadChunk(m_Bytes, 0, m_Bytes.size(), root, m_Why))
        return false;
    // The Chunk3ds prefix is needed here because inside the class the plain name Editor means the
    // method. A file may also start directly with an editor chunk, without a main chunk around it.
    if (root.id == Chunk3ds::Editor)
        return Editor(root);
    if (root.id != Main && root.id != Library && root.id != Project)
        return Fail("the file does not start with a 3ds main chunk");
    return Children(root, root.data,
                    [&](const Chunk& child)
                    {
                        if (child.id == Chunk3ds::Editor)
                            return Editor(child);
                        if (child.id == Chunk3ds::Keyframes)
                            return Keyframes(child);
                        Hide(child);
                        return true;
                    });
}

bool Checker::Editor(const Chunk& chunk)
{
    return Children(chunk, chunk.data,
                    [&](const Chunk& child)
                    {
                        if (child.id == Chunk3ds::Material)
                            return Material(child);
                        if (child.id == Chunk3ds::Object)
                            return Object(child);
                        Hide(child);
                        return true;
                    });
}

bool Checker::Material(const Chunk& chunk)
{
    if (++m_Materials > MaxMaterials)
        return Fail("the file holds too many materials");
    return Children(chunk, chunk.data,
                    [&](const Chunk& child)
                    {
                        switch (child.id)
                        {
                        case MaterialName:
                            return Name(child, child.data) != 0 || Fail("a material name is not ended");
                        case MaterialAmbient:
                        case MaterialDiffuse:
                        case MaterialSpecular:
                            return Colour(child);
                        case MaterialShininess:
                        case MaterialTransparency:
                            return Percentage(child);
                        default:
                            Hide(child);
                            return true;
                        }
                    });
}

// A float colour takes three 4-byte values, 12 bytes, and a 24-bit colour three single bytes. Each
// colour found in the chunk is checked, not just the first.
bool Checker::Colour(const Chunk& chunk)
{
    return Children(chunk, chunk.data,
                    [&](const Chunk& child)
                    {
                        if (child.id == ColourFloat || child.id == LinearColourFloat)
                            return Fits(child, 12) || Fail("a colour chunk is too short");
                        if (child.id == Colour24 || child.id == LinearColour24)
                            return Fits(child, 3) || Fail("a colour chunk is too short");
                        Hide(child);
                        return true;
                    });
}

bool Checker::Percentage(const Chunk& chunk)
{
    return Children(chunk, chunk.data,
                    [&](const Chunk& child)
                    {
                        if (child.id == IntPercentage)
                            return Fits(child, 2) || Fail("a percentage chunk is too short");
                        if (child.id == FloatPercentage)
                            return Fits(child, 4) || Fail("a percentage chunk is too short");
                        Hide(child);
                        return true;
                    });
}

bool Checker::Object(const Chunk& chunk)
{
    const size_t nameLength = Name(chunk, chunk.data);
    if (nameLength == 0)
        return Fail("an object name is not ended");
    // The name is copied without its zero: "box" has nameLength 4 and gives three characters. The
    // sub-chunks begin right after that zero, 4 bytes into the data.
    const std::string name(reinterpret_cast<const char*>(&m_Bytes[chunk.data]), nameLength - 1);
    return Children(chunk, chunk.data + nameLength,
                    [&](const Chunk& child)
                    {
                        // Each triangle mesh records the object's name once, so an object holding
                        // two of them puts its name in the list twice, one entry per mesh.
                        if (child.id == TriangleMesh)
                            return Mesh(child, name);
                        Hide(child);
                        return true;
                    });
}

// Checks each list against its own chunk during the walk and the face corners against the vertices
// only afterwards, because the face list may come before the vertex list and a later list replaces
// an earlier one.
bool Checker::Mesh(const Chunk& chunk, const std::string& name)
{
    if (m_MeshNames.size() >= MaxMeshes)
        return Fail("the file holds too many meshes");
    // lib3ds keeps the last vertex and face lists of a mesh and computes face normals from them.
    size_t vertices = 0;
    size_t faceList = 0;
    size_t faces = 0;
    const bool ok = Children(
        chunk, chunk.data,
        [&](const Chunk& child)
        {
            switch (child.id)
            {
            case VertexList:
                // The first test makes sure that the count itself can be read before the second
                // uses it. A count of 3 needs 2 + 12 * 3 = 38 bytes; the size_t keeps the product
                // from overflowing.
                if (!Fits(child, 2) || !Fits(child, 2 + 12 * size_t(U16(child.data))))
                    return Fail("a vertex count is larger than its chunk");
                vertices = U16(child.data);
                return true;
            case MappingList:
                if (!Fits(child, 2) || !Fits(child, 2 + 8 * size_t(U16(child.data))))
                    return Fail("a mapping count is larger than its chunk");
                return true;
            case MeshMatrix:
                return Fits(child, 48) || Fail("a mesh matrix chunk is too short");
            case MeshColour:
                return Fits(child, 1) || Fail("a mesh colour chunk is too short");
            case FaceList:
            {
                if (!Fits(child, 2) || !Fits(child, 2 + 8 * size_t(U16(child.data))))
                    return Fail("a face count is larger than its chunk");
                // Recorded before the sub-chunks are read, and also for an empty list, so that a
                // later empty face list resets the count to 0 and no corners of the replaced list
                // are checked.
                faceList = child.data;
                faces = U16(child.data);
                if (faces == 0)
                    return true; // lib3ds does not look at the sub-chunks of an empty list
                // The sub-chunks follow the face records of 8 bytes each, three corner indices and
                // one further 16-bit word. With 2 faces they start 2 + 16 = 18 bytes into the
                // data.
                return Children(
                    child, child.data + 2 + 8 * faces,
                    [&](const Chunk& sub)
                    {
                        if (sub.id == SmoothingList)
                            return Fits(sub, 4 * faces) || Fail("a smoothing list is too short");
                        if (sub.id != FaceMaterial)
                        {
                            Hide(sub);
                            return true;
                        }
                        const size_t nameLength = Name(sub, sub.data);
                        if (nameLength == 0)
                            return Fail("a face material name is not ended");
                        // After the name come a 16-bit count and that many 16-bit face indices.
                        // For "red" with two faces the count is at offset 4, the indices start at
                        // 6, and the chunk needs 4 + 2 + 4 = 10 bytes.
                        const size_t at = sub.data + nameLength;
                        if (!Fits(sub, nameLength + 2) || !Fits(sub, nameLength + 2 + 2 * size_t(U16(at))))
                            return Fail("a face material count is larger than its chunk");
                        for (size_t i = 0, n = U16(at); i < n; ++i)
                        {
                            if (U16(at + 2 + 2 * i) >= faces)
                                return Fail("a face material names a face the mesh does not have");
                        }
                        return true;
                    });
            }
            default:
                Hide(child);
                return true;
            }
        });
    if (!ok)
        return false;
    // Uses the last lists seen. With 3 vertices the corners may be 0 to 2; a mesh with faces but
    // no vertex list has a vertex count of 0 and is refused, and one without faces skips the loop.
    for (size_t i = 0; i < faces; ++i)
    {
        for (size_t corner = 0; corner < 3; ++corner)
        {
            if (U16(faceList + 2 + 8 * i + 2 * corner) >= vertices)
                return Fail("a face names a vertex the mesh does not have");
        }
    }
    // Added only after every check of the mesh, so the list grows in chunk order and its size is
    // also the number of meshes passed so far.
    m_MeshNames.push_back(name);
    return true;
}

bool Checker::Keyframes(const Chunk& chunk)
{
    // lib3ds numbers the nodes of each keyframe chunk from 0; a node id chunk replaces the number.
    uint16_t sequence = 0;
    return Children(chunk, chunk.data,
                    [&](const Chunk& child)
                    {
                        switch (child.id)
                        {
                        case AmbientNode:
                        case ObjectNode:
                        case CameraNode:
                        case TargetNode:
                        case LightNode:
                        case LightTargetNode:
                        case SpotlightNode:
                            // Every node kind takes a number, including cameras and lights: hiding
                            // one would shift the default ids of the nodes after it. Other chunks
                            // do not advance the count, and MaxNodes stops the file long before 16
                            // bits could wrap.
                            return Node(child, sequence++);
                        default:
                            Hide(child);
                            return true;
                        }
                    });
}

// Collects id and parent during the walk and judges them after it, since the two chunks may come
// in either order and the last of each kind counts.
bool Checker::Node(const Chunk& chunk, uint16_t sequence)
{
    if (++m_Nodes > MaxNodes)
        return Fail("the file holds too many nodes");
    const bool object = chunk.id == ObjectNode;
    // lib3ds makes nodes zeroed: a node without a header has parent 0.
    uint16_t id = sequence;
    uint16_t parent = 0;
    const bool ok =
        Children(chunk, chunk.data,
                 [&](const Chunk& child)
                 {
                     switch (child.id)
                     {
                     case NodeId:
                         if (!Fits(child, 2))
                             return Fail("a node id chunk is too short");
                         id = U16(child.data);
                         return true;
                     case NodeHeader:
                     {
                         const size_t nameLength = Name(child, child.data);
                         // The name is followed by two 16-bit words and then the parent id. For
                         // "box" the parent is at offset 4 + 4 = 8 and the header needs 10 bytes.
                         if (nameLength == 0 || !Fits(child, nameLength + 6))
                             return Fail("a node header is damaged");
                         parent = U16(child.data + nameLength + 4);
                         return true;
                     }
                     case Pivot:
                         // The break leads to Hide below the switch, so nodes of other kinds keep
                         // only their id and header, which is enough to place them in the
                         // hierarchy.
                         if (!object)
                             break;
                         return Fits(child, 12) || Fail("a pivot chunk is too short");
                     case InstanceName:
                         if (!object)
                             break;
                         return Name(child, child.data) != 0 || Fail("an instance name is not ended");
                     case PositionTrack:
                     case ScaleTrack:
                         if (!object)
                             break;
                         return Track(child, 3);
                     case RotationTrack:
                         if (!object)
                             break;
                         return Track(child, 4);
                     default:
                         break;
                     }
                     Hide(child);
                     return true;
                 });
    if (!ok)
        return false;
    // lib3ds files a node under the earlier node that has its parent id, and moves earlier top nodes
    // under a node that has their parent id: a parent named before it exists could close a cycle.
    if (parent != 0xFFFF && parent == id)
        return Fail("a node is its own parent");
    // If node 1 names parent 2 and node 2 comes later, node 2 is refused here. A parent id that
    // never appears is accepted, and the node naming it counts as a top node of depth 1.
    if (m_UnmetParents.count(id) != 0)
        return Fail("a node names a later node as its parent");
    int depth = 1;
    if (parent != 0xFFFF)
    {
        const auto found = m_NodeDepth.find(parent);
        if (found == m_NodeDepth.end())
            m_UnmetParents.insert(parent);
        else
            depth = found->second + 1;
    }
    if (depth > MaxNodeDepth)
        return Fail("the node hierarchy is too deep");
    // The id 0xFFFF means no parent when it is used as one, so nodes with that id can never be
    // looked up; they are not recorded and may repeat.
    if (id != 0xFFFF && !m_NodeDepth.emplace(id, depth).second)
        return Fail("two nodes have the same id");
    return true;
}

// The data starts with 14 bytes: the 16-bit flags, 8 bytes that are not looked at, and the key
// count at offset 10. `valueFloats` is the number of floats in each key's value, 3 for position
// and scale, 4 for rotation.
bool Checker::Track(const Chunk& chunk, size_t valueFloats)
{
    if (!Fits(chunk, 14))
        return Fail("an animation track is too short");
    // Clears the whole 16-bit flag word in the caller's bytes, not just the repeat flag.
    m_Bytes[chunk.data] = 0;
    m_Bytes[chunk.data + 1] = 0;
    const uint32_t keys = ReadU32(&m_Bytes[chunk.data + 10]);
    // The limit per track is tested first, so at most 4096 is added at a time and the sum cannot
    // overflow.
    if (keys > MaxTrackKeys || (m_Keys += keys) > MaxKeysInFile)
        return Fail("an animation track has too many keys");
    size_t pos = chunk.data + 14;
    for (uint32_t i = 0; i < keys; ++i)
    {
        if (chunk.end - pos < 6)
            return Fail("an animation key count is larger than its chunk");
        // The signed cast turns frames with the top bit set into negative numbers, which the range
        // check then refuses.
        const int32_t frame = static_cast<int32_t>(ReadU32(&m_Bytes[pos]));
        if (frame < 0 || frame > MaxFrame)
            return Fail("an animation key has a frame out of range");
        const uint16_t flags = U16(pos + 4);
        size_t floats = valueFloats;
        // Each of the five lowest flag bits that is set adds one float before the value. A
        // position key with flags 0x0003 has 2 + 3 floats and takes 6 + 20 = 26 bytes.
        for (int bit = 0; bit < 5; ++bit)
            floats += (flags >> bit) & 1;
        // Cannot wrap, because the 6 bytes of the key's head were checked above; passing this test
        // in turn keeps pos at or before the chunk's end for the next key.
        if (chunk.end - pos - 6 < 4 * floats)
            return Fail("an animation key count is larger than its chunk");
        pos += 6 + 4 * floats;
    }
    return true;
}

} // namespace

bool Precheck3ds(std::vector<unsigned char>& bytes, std::vector<std::string>& meshNames, std::string& why)
{
    // Needed before the walk as well, because the mesh limit is measured by the size of this list.
    meshNames.clear();
    Checker checker(bytes, meshNames);
    if (checker.Run())
        return true;
    why = checker.Why();
    // Drops the names of meshes that had passed before the failure, so a refused file leaves no
    // partial list.
    meshNames.clear();
    return false;
}

} // namespace ZymCore
