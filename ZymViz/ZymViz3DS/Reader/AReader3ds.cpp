// AReader3ds: the bounded chunk walk over a 3DS file and the flat sub-meshes built from its objects.
#include <ZymViz3DS/AReader3ds.h>

#include "Chunk3ds.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>

#include <AMath/Vector3.h>

#include <array>
#include <cmath>

namespace ZymCore
{

namespace
{

using namespace Chunk3ds;

// Builds flat-shaded sub-meshes from the raw chunks of a 3DS file, without lib3ds. Load reads the
// bytes, ParseChunks walks the nested chunks and starts one record per object chunk, and Load then
// copies each usable face into a sub-mesh with three vertices of its own. List chunks fill the
// record opened last, so chunk order decides where the data goes. Damaged chunks and faces do not
// stop the load: they are tallied in Problems and logged once at the end.
struct MeshRecord
{
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<int, 3>> faces;
    std::vector<std::array<float, 2>> texCoords;
};

// Containers nest a few levels in real files; deeper ones are skipped.
const size_t MaxNesting = 64;
const size_t NameBytes = 20;

// The problems of one load: how many, and the first, for its one log line.
struct Problems
{
    size_t count = 0;
    std::string first;
    void Add(const std::string& why)
    {
        // The old count is tested, so three calls leave count at 3 and first holding the reason of
        // the first call.
        if (count++ == 0)
            first = why;
    }
};

// The count of a list chunk, when `recordBytes` records of that count fit in it.
bool ListCount(const std::vector<unsigned char>& bytes, const Chunk& chunk, size_t recordBytes, size_t& count)
{
    // The two count bytes must exist before they are read, and this test also keeps the
    // subtraction below from wrapping.
    if (chunk.end - chunk.data < 2)
        return false;
    count = ReadU16(&bytes[chunk.data]);
    // A vertex list with count 3 needs 3 * 12 = 36 bytes after the count, so 38 bytes of data in
    // all. Spare bytes after the records are allowed.
    return count * recordBytes <= chunk.end - chunk.data - 2;
}

// Walks the chunk tree with a stack of end positions instead of recursion. The top of ends is
// where the current parent stops: entering a container pushes its end, and reaching that end pops
// it and carries on in the parent.
std::vector<MeshRecord> ParseChunks(const std::vector<unsigned char>& bytes, Problems& problems)
{
    std::vector<MeshRecord> records;
    std::vector<size_t> ends{bytes.size()};
    size_t pos = 0;
    while (!ends.empty())
    {
        const size_t end = ends.back();
        if (pos >= end)
        {
            ends.pop_back();
            continue;
        }
        Chunk chunk;
        std::string why;
        if (!ReadChunk(bytes, pos, end, chunk, why))
        {
            // Nothing after a broken header can be found: the rest of its parent is skipped.
            problems.Add(why);
            pos = end;
            continue;
        }
        // Stepping over the whole chunk is the default. Only an entered container moves pos back
        // into its own data, so unknown ids and rejected lists need no skipping of their own.
        pos = chunk.end;
        switch (chunk.id)
        {
        case Main:
        case Editor:
        case TriangleMesh:
        case Object:
        {
            // The first entry of ends is the file itself, so 64 containers can be open at once,
            // and one more inside them is skipped whole.
            if (ends.size() > MaxNesting)
            {
                problems.Add("chunks nest too deep");
                break;
            }
            size_t first = chunk.data;
            if (chunk.id == Object)
            {
                MeshRecord record;
                // The name stands before the child chunks, so reading it also finds where they
                // start: for "Box" and its NUL, 4 bytes into the data. Without a NUL the name
                // stops after 20 bytes, or at the chunk's end, and the children are read from
                // there.
                for (; first < chunk.end && first - chunk.data < NameBytes; ++first)
                {
                    if (bytes[first] == 0)
                    {
                        ++first;
                        break;
                    }
                    record.name += static_cast<char>(bytes[first]);
                }
                records.push_back(std::move(record));
            }
            ends.push_back(chunk.end);
            pos = first;
            break;
        }
        case VertexList:
        case FaceList:
        case MappingList:
        {
            if (records.empty())
            {
                problems.Add("mesh data comes before any object");
                break;
            }
            MeshRecord& record = records.back();
            const size_t recordBytes = chunk.id == VertexList ? 12 : chunk.id == FaceList ? 8 : 8;
            size_t count = 0;
            if (!ListCount(bytes, chunk, recordBytes, count))
            {
                problems.Add("a list count is larger than its chunk");
                break;
            }
            const unsigned char* p = &bytes[chunk.data + 2];
            if (chunk.id == VertexList)
            {
                // A second list of the same kind in one object replaces the first.
                record.vertices.resize(count);
                for (size_t i = 0; i < count; ++i, p += 12)
                    record.vertices[i] = {ReadF32(p), ReadF32(p + 4), ReadF32(p + 8)};
            }
            else if (chunk.id == FaceList)
            {
                record.faces.resize(count);
                // A face record is 8 bytes, of which the three corner indices are taken and the
                // last two bytes stepped over. The indices are checked later, in Load, because the
                // vertex list may come after the faces.
                for (size_t i = 0; i < count; ++i, p += 8)
                    record.faces[i] = {ReadU16(p), ReadU16(p + 2), ReadU16(p + 4)};
            }
            else
            {
                record.texCoords.resize(count);
                for (size_t i = 0; i < count; ++i, p += 8)
                    record.texCoords[i] = {ReadF32(p), ReadF32(p + 4)};
            }
            break;
        }
        default:
            break;
        }
    }
    return records;
}

// The index must already be checked against the vertex count.
AMath::Vector3 Corner(const MeshRecord& record, int index)
{
    const std::array<float, 3>& v = record.vertices[static_cast<size_t>(index)];
    return AMath::Vector3(v[0], v[1], v[2]);
}

void Append(std::vector<float>& buffer, const AMath::Vector3& v)
{
    buffer.push_back(static_cast<float>(v.x));
    buffer.push_back(static_cast<float>(v.y));
    buffer.push_back(static_cast<float>(v.z));
}

bool FiniteVertex(const MeshRecord& record, int index)
{
    const std::array<float, 3>& v = record.vertices[static_cast<size_t>(index)];
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

AReader3ds::AReader3ds() {}

AReader3ds::AReader3ds(const AReader3ds& other) = default;

AReader3ds& AReader3ds::operator=(const AReader3ds& other) = default;

AReader3ds::~AReader3ds() {}

// False only when the bytes cannot be read. Damaged data still gives true with whatever was
// usable, and an empty file gives true with no meshes. New meshes and their boxes are added to
// those the reader already holds.
bool AReader3ds::Load(const std::wstring& fileName)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadBoundedFile(fileName, bytes, why))
    {
        AcAssert::Assert(false, "Cannot read the 3ds file: " + why, __FILE__, __LINE__);
        return false;
    }
    Problems problems;
    const std::vector<MeshRecord> records = ParseChunks(bytes, problems);
    for (const MeshRecord& record : records)
    {
        auto subMesh = std::make_shared<ASubMesh>();
        std::vector<float>& vertices = subMesh->VertexBuffer();
        std::vector<float>& normals = subMesh->NormalBuffer();
        std::vector<unsigned int>& indices = subMesh->IndexBuffer();
        AMath::AxisAlignedBox box;
        for (const std::array<int, 3>& face : record.faces)
        {
            bool usable = true;
            // The size test has to stand before FiniteVertex, which indexes the vertices
            // unchecked.
            for (int index : face)
                usable = usable && static_cast<size_t>(index) < record.vertices.size() &&
                         FiniteVertex(record, index);
            if (!usable)
            {
                problems.Add("a face names a missing or non-finite vertex");
                continue;
            }
            const AMath::Vector3 a = Corner(record, face[0]);
            const AMath::Vector3 b = Corner(record, face[1]);
            const AMath::Vector3 c = Corner(record, face[2]);
            const AMath::Vector3 n = (a - c).crossProduct(c - b);
            for (const AMath::Vector3& corner : {a, b, c})
            {
                // Corners are not shared between faces, so each face keeps its own normal. The
                // index is the buffer size before the push: the second usable face gets 3, 4 and
                // 5.
                indices.push_back(static_cast<unsigned int>(indices.size()));
                Append(vertices, corner);
                Append(normals, n);
                box.merge(corner);
            }
        }
        if (indices.empty())
            continue;
        subMesh->SetBBox(box);
        m_BBox.merge(box);
        m_Meshes.push_back(subMesh);
    }
    if (problems.count > 0)
    {
        AcAssert::Assert(false,
                         "3ds file " + AStringUtil::W2Utf8(fileName) + ": " + std::to_string(problems.count) +
                             " damaged parts skipped, the first: " + problems.first,
                         __FILE__, __LINE__);
    }
    return true;
}

} // namespace ZymCore
