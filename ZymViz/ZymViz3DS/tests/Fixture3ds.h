// Fixture3ds: a small writer of 3DS chunks, and the scene files the tests and the fuzz seeds are made of.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Fixture3ds
{

using Vec3 = std::array<float, 3>;
using Face = std::array<uint16_t, 3>;

// Writes the low byte first and drops everything above 16 bits: 0x1234 becomes 34 12, and a count
// of 65537 would be written as 1. The braces build the string from exactly two characters, so zero
// bytes are kept.
inline std::string U16(unsigned value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Low half first, so 0x12345678 is written as 78 56 34 12.
inline std::string U32(uint32_t value)
{
    return U16(value & 0xFFFF) + U16(value >> 16);
}

// Copies the float's bit pattern unchanged instead of converting its value; 1.0f is written as 00
// 00 80 3F.
inline std::string F32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return U32(bits);
}

// The zero is added as a character and counts in the size, so "red" gives 4 bytes.
inline std::string Text(const std::string& text)
{
    return text + '\0';
}

// A chunk: its id, its own data, then its sub-chunks; the length is worked out when written.
struct Chunk
{
    uint16_t id;
    // Written before the sub-chunks, as in an object chunk, where the name precedes the mesh.
    std::string data;
    std::vector<Chunk> children;
};

// Builds the children first, because the length covers the 6-byte header, the data and all
// sub-chunks. A colour value of 12 bytes makes a chunk of 18, and the material colour chunk around
// it is 24.
inline std::string Bytes(const Chunk& chunk)
{
    std::string body = chunk.data;
    for (const Chunk& child : chunk.children)
        body += Bytes(child);
    return U16(chunk.id) + U32(static_cast<uint32_t>(6 + body.size())) + body;
}

inline std::string Vector(const Vec3& v)
{
    return F32(v[0]) + F32(v[1]) + F32(v[2]);
}

// A material with linear float colours and whole-number percentages.
inline Chunk Material(const std::string& name, const Vec3& diffuse, int transparencyPercent = 0,
                      const Vec3& ambient = {0.1f, 0.1f, 0.1f}, const Vec3& specular = {0.9f, 0.9f, 0.9f},
                      int shininessPercent = 25)
{
    // The value sits in a sub-chunk of its own, so the outer chunk has no data; the percentages
    // below are built in the same way.
    const auto colour = [](uint16_t id, const Vec3& c) {
        return Chunk{id, "", {Chunk{0x0013, Vector(c), {}}}};
    };
    const auto percent = [](uint16_t id, int value) {
        return Chunk{id, "", {Chunk{0x0030, U16(static_cast<unsigned>(value)), {}}}};
    };
    return Chunk{0xAFFF,
                 "",
                 {Chunk{0xA000, Text(name), {}}, colour(0xA010, ambient), colour(0xA020, diffuse),
                  colour(0xA030, specular), percent(0xA040, shininessPercent),
                  percent(0xA050, transparencyPercent)}};
}

// Plain data that Object writes as given: indices are not compared with the sizes of the lists, so
// a mesh that the check should refuse can be built as well.
struct Mesh
{
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    // Material name and the faces that use it.
    std::vector<std::pair<std::string, std::vector<uint16_t>>> materials;
    // Written with a count of its own, which need not match the number of vertices.
    std::vector<std::array<float, 2>> texels;
    // Rows of the 4x3 mesh matrix; the identity when left empty.
    std::vector<float> matrix;
};

// The vertex list and the matrix are always written, even for a mesh without vertices; texels and
// faces get a chunk only when there are some. Material groups belong to the face list, so without
// faces they are left out.
inline Chunk Object(const Mesh& mesh)
{
    std::string vertices = U16(static_cast<unsigned>(mesh.vertices.size()));
    for (const Vec3& v : mesh.vertices)
        vertices += Vector(v);
    Chunk triangles{0x4100, "", {Chunk{0x4110, vertices, {}}}};
    if (!mesh.texels.empty())
    {
        std::string texels = U16(static_cast<unsigned>(mesh.texels.size()));
        for (const auto& t : mesh.texels)
            texels += F32(t[0]) + F32(t[1]);
        triangles.children.push_back(Chunk{0x4140, texels, {}});
    }
    std::string matrix;
    // Three unit rows followed by a zero translation: twelve floats, the 48 bytes the check asks
    // of a mesh matrix.
    const std::vector<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (float value : mesh.matrix.empty() ? identity : mesh.matrix)
        matrix += F32(value);
    triangles.children.push_back(Chunk{0x4160, matrix, {}});
    if (!mesh.faces.empty())
    {
        std::string faces = U16(static_cast<unsigned>(mesh.faces.size()));
        for (const Face& f : mesh.faces)
            faces += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(7);
        Chunk list{0x4120, faces, {}};
        // The groups become sub-chunks and so follow the face records, where Checker::Mesh looks
        // for them.
        for (const auto& [name, indices] : mesh.materials)
        {
            std::string group = Text(name) + U16(static_cast<unsigned>(indices.size()));
            for (uint16_t index : indices)
                group += U16(index);
            list.children.push_back(Chunk{0x4130, group, {}});
        }
        // Copies the list, so all groups have to be attached before this line.
        triangles.children.push_back(list);
    }
    return Chunk{0x4000, Text(mesh.name), {triangles}};
}

struct Node
{
    // The defaults give a top-level object node at the origin with no pivot offset and no instance
    // name; 0xFFFF stands for no parent.
    Node(uint16_t id_, std::string name_, uint16_t parent_ = 0xFFFF, Vec3 position_ = {0, 0, 0},
         Vec3 pivot_ = {0, 0, 0}, uint16_t kind_ = 0xB002, std::string instance_ = "")
        : id(id_), name(std::move(name_)), parent(parent_), position(position_), pivot(pivot_), kind(kind_),
          instance(std::move(instance_))
    {
    }
    uint16_t id;
    std::string name;
    uint16_t parent;
    Vec3 position;
    Vec3 pivot;
    uint16_t kind; // 0xB002 an object node, 0xB003 a camera, 0xB005 a light
    std::string instance;
};

// One key at frame 0 of a position track.
inline Chunk PositionTrack(const Vec3& position)
{
    // The track head is 2 + 4 + 4 + 4 = 14 bytes with a key count of 1. The key adds its frame,
    // flags of 0 and three floats, 18 bytes more, so the data is 32 bytes long.
    return Chunk{0xB020, U16(0) + U32(0) + U32(0) + U32(1) + U32(0) + U16(0) + Vector(position), {}};
}

// The parent follows the name and two 16-bit words, the place Checker::Node reads it from. Only
// object nodes get a pivot and an instance name, but every kind gets a position track.
inline Chunk NodeChunk(const Node& node)
{
    Chunk chunk{node.kind,
                "",
                {Chunk{0xB030, U16(node.id), {}},
                 Chunk{0xB010, Text(node.name) + U16(0) + U16(0) + U16(node.parent), {}}}};
    if (node.kind == 0xB002)
    {
        chunk.children.push_back(Chunk{0xB013, Vector(node.pivot), {}});
        if (!node.instance.empty())
            chunk.children.push_back(Chunk{0xB011, Text(node.instance), {}});
    }
    chunk.children.push_back(PositionTrack(node.position));
    return chunk;
}

// The main chunk of a file: the editor chunk with materials and objects, and the keyframe chunk when
// there are nodes.
inline Chunk Scene(const std::vector<Chunk>& editor, const std::vector<Node>& nodes = {})
{
    Chunk main{0x4D4D, "", {Chunk{0x0002, U32(3), {}}, Chunk{0x3D3D, "", editor}}};
    // Without nodes there is no keyframe chunk at all, which is the case where a reader has to
    // make its nodes from the meshes.
    if (!nodes.empty())
    {
        Chunk keyframes{0xB000, "", {Chunk{0xB00A, U16(5) + Text("scene") + U32(100), {}}}};
        for (const Node& node : nodes)
            keyframes.children.push_back(NodeChunk(node));
        main.children.push_back(keyframes);
    }
    return main;
}

inline std::string File(const std::vector<Chunk>& editor, const std::vector<Node>& nodes = {})
{
    return Bytes(Scene(editor, nodes));
}

inline bool Write(const std::string& path, const std::string& bytes)
{
    // Replaces an existing file. A failed open leaves the stream in a failed state, so the write
    // does nothing and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A triangle in the z = 0 plane at an offset.
inline Mesh Triangle(const std::string& name, const Vec3& at = {0, 0, 0})
{
    // The corners run counter-clockwise seen from positive z, so the face normal points along +z.
    return Mesh{name,        {{at[0], at[1], at[2]}, {at[0] + 1, at[1], at[2]}, {at[0], at[1] + 1, at[2]}},
                {{0, 1, 2}}, {},
                {},          {}};
}

// Scenes that exercise each part of the readers, named as seed files.
inline std::vector<std::pair<std::string, std::string>> SampleFiles()
{
    Mesh textured = Triangle("textured");
    // Two texels for three vertices, so the third corner has no texel of its own.
    textured.texels = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    textured.materials = {{"red", {0}}};
    Mesh quad{
        "quad", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}}, {{"glass", {0, 1}}}, {},
        {}};
    // In the node scene, node 1 hangs under node 0 and has a pivot, while node 3 shows "box" a
    // second time below the camera node 2, a subtree the scene reader leaves out. The scene
    // without nodes lists "zeta" before "alpha", so file order and name order differ.
    return {
        {"materials.3ds", File({Material("red", {1, 0, 0}), Material("glass", {0, 0, 1}, 50),
                                Object(textured), Object(quad)})},
        {"nodes.3ds", File({Object(Triangle("box")), Object(quad)},
                           {Node{0, "box", 0xFFFF, {5, 0, 0}}, Node{1, "quad", 0, {0, 0, 1}, {1, 1, 0}},
                            Node{2, "camera", 0xFFFF, {0, 0, 9}, {0, 0, 0}, 0xB003},
                            Node{3, "box", 2, {0, 0, 0}, {0, 0, 0}, 0xB002, "copy"}})},
        {"no-nodes.3ds", File({Object(Triangle("zeta", {0, 0, 0})), Object(Triangle("alpha", {5, 0, 0}))})},
    };
}

} // namespace Fixture3ds
