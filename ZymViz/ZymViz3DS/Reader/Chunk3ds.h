// Chunk3ds: the bounded walk over the chunks of a 3DS file held in memory, and the bounded file read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZymCore
{
namespace Chunk3ds
{

// The chunk ids the readers act on.
enum Id : uint16_t
{
    Main = 0x4D4D,
    Library = 0x3DAA,
    Project = 0xC23D,
    Editor = 0x3D3D,
    Material = 0xAFFF,
    MaterialName = 0xA000,
    MaterialAmbient = 0xA010,
    MaterialDiffuse = 0xA020,
    MaterialSpecular = 0xA030,
    MaterialShininess = 0xA040,
    MaterialTransparency = 0xA050,
    ColourFloat = 0x0010,
    Colour24 = 0x0011,
    LinearColour24 = 0x0012,
    LinearColourFloat = 0x0013,
    IntPercentage = 0x0030,
    FloatPercentage = 0x0031,
    Object = 0x4000,
    TriangleMesh = 0x4100,
    VertexList = 0x4110,
    FaceList = 0x4120,
    FaceMaterial = 0x4130,
    MappingList = 0x4140,
    SmoothingList = 0x4150,
    MeshMatrix = 0x4160,
    MeshColour = 0x4165,
    Keyframes = 0xB000,
    AmbientNode = 0xB001,
    ObjectNode = 0xB002,
    CameraNode = 0xB003,
    TargetNode = 0xB004,
    LightNode = 0xB005,
    LightTargetNode = 0xB006,
    SpotlightNode = 0xB007,
    NodeHeader = 0xB010,
    InstanceName = 0xB011,
    Pivot = 0xB013,
    PositionTrack = 0xB020,
    RotationTrack = 0xB021,
    ScaleTrack = 0xB022,
    NodeId = 0xB030,
    // No reader knows this id: a chunk given it is skipped whole.
    Unknown = 0xFFFF
};

const size_t HeaderSize = 6;

// A chunk inside its parent: [begin, end) holds the 6 header bytes and the data from `data` on.
struct Chunk
{
    uint16_t id = 0;
    size_t begin = 0;
    size_t data = 0;
    size_t end = 0;
};

uint16_t ReadU16(const unsigned char* p);
uint32_t ReadU32(const unsigned char* p);
float ReadF32(const unsigned char* p);

// Reads the header of the chunk at `pos`, which must lie wholly in [pos, parentEnd): false, with the
// reason, when fewer than 6 bytes are left, the length is below 6 (a chunk that would not advance)
// or the length runs past the parent.
bool ReadChunk(const std::vector<unsigned char>& bytes, size_t pos, size_t parentEnd, Chunk& chunk,
               std::string& why);

// The length of the NUL-ended text at `pos`, the NUL included, when the NUL lies before `end` and
// within `limit` bytes; 0 otherwise.
size_t TextLength(const std::vector<unsigned char>& bytes, size_t pos, size_t end, size_t limit);

// The largest file the readers open.
const uint64_t MaxFileBytes = uint64_t(256) << 20;

// Reads a regular file of at most MaxFileBytes whole; anything else (missing, a folder, a FIFO, a
// device, too large) is refused at once with the reason.
bool ReadBoundedFile(const std::wstring& path, std::vector<unsigned char>& bytes, std::string& why);

} // namespace Chunk3ds
} // namespace ZymCore
