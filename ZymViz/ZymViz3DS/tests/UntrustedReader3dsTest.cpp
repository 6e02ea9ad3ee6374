// Hostile 3DS files for both readers: each ends at once with the neutral result and a log line.
#include "Fixture3ds.h"
#include "SceneCheck3ds.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymViz3DS/AReader3ds.h>
#include <ZymViz3DS/ASceneReader3ds.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace
{

using namespace ZymCore;
using namespace Fixture3ds;
using SceneCheck3ds::EntityNodes;
using SceneCheck3ds::SubMeshOf;

// Rejects NaN and both infinities; an empty list passes.
bool AllFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// What reaches the renderer is in range and finite.
void ExpectDrawable(const std::shared_ptr<ASubMesh>& mesh)
{
    // A failed ASSERT leaves only this helper, so the calling loop goes on to its next mesh.
    ASSERT_NE(mesh, nullptr);
    // Three floats make a vertex, so the highest index allowed is this count minus one.
    const size_t vertices = mesh->VertexBuffer().size() / 3;
    EXPECT_TRUE(std::all_of(mesh->IndexBuffer().begin(), mesh->IndexBuffer().end(),
                            [&](unsigned int index) { return index < vertices; }));
    EXPECT_TRUE(AllFinite(mesh->VertexBuffer()));
    EXPECT_TRUE(AllFinite(mesh->NormalBuffer()));
    EXPECT_TRUE(mesh->GetBBox().isFinite());
}

// What each reader must make of one damaged file. A scene may load and still log, with some nodes
// left out. The chunk reader has no field for its result because its Load is expected to return
// true in all these cases; only its mesh count and its single log line vary.
struct HostileCase
{
    const char* name;
    std::string bytes;
    bool sceneLoads;
    size_t sceneNodes;
    bool sceneLogs;
    size_t meshes;
    bool readerLogs;
};

// Cases print as their names.
void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Has an editor section but no node list, so what a case tests lies in the objects and materials
// alone.
std::string Editor(const std::vector<Chunk>& children)
{
    return Bytes(Chunk{0x4D4D, "", {Chunk{0x3D3D, "", children}}});
}

// The count is written as given and not taken from the records, so a case can claim 65535 vertices
// and supply one.
Chunk RawList(uint16_t id, unsigned count, const std::string& records)
{
    return Chunk{id, U16(count) + records, {}};
}

// A fan of triangles around vertex 0, each tilted its own way, all in smoothing group 1.
Chunk SmoothFan(unsigned faces)
{
    std::string vertices = Vector({0, 0, 0});
    std::string list = U16(faces);
    std::string smoothing;
    for (unsigned i = 0; i < faces; ++i)
    {
        // The rim vertices are spread over a full turn and lie alternately above and below the
        // centre, which keeps the normals of neighbouring faces apart.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(faces);
        vertices += Vector({std::cos(angle), std::sin(angle), (i % 2) ? 0.5f : -0.5f});
        // The remainder closes the fan: with 200 faces the last one joins vertices 0, 200 and 1.
        // There is thus one vertex more than there are faces.
        list += U16(0) + U16(1 + i) + U16(1 + (i + 1) % faces) + U16(0);
        smoothing += U32(1);
    }
    // The smoothing masks, one 32-bit value per face, are a chunk inside the face list, after its
    // records.
    Chunk faceList{0x4120, list, {Chunk{0x4150, smoothing, {}}}};
    return Chunk{0x4000, Text("fan"), {Chunk{0x4100, "", {RawList(0x4110, faces + 1, vertices), faceList}}}};
}

// An object node whose position track claims far more keys than its chunk holds.
Chunk ManyKeysNode()
{
    // The track claims 1000000 keys but holds the bytes of one, so a reader that reserved or read
    // by the count would go far past the chunk.
    const std::string track = U16(0) + U32(0) + U32(0) + U32(1000000) + U32(0) + U16(0) + Vector({1, 0, 0});
    return Chunk{0xB002,
                 "",
                 {Chunk{0xB030, U16(0), {}}, Chunk{0xB010, Text("tri") + U16(0) + U16(0) + U16(0xFFFF), {}},
                  Chunk{0xB020, track, {}}}};
}

std::vector<HostileCase> HostileCases()
{
    // A well-formed object shared by many cases, so that the fault in each of them lies in what
    // surrounds it.
    const Chunk triangle = Object(Triangle("tri"));
    Mesh pastTheVertices = Triangle("tri");
    // Three vertices have the indices 0 to 2, so 3 is the first one out of range.
    pastTheVertices.faces = {{0, 1, 3}};
    Mesh pastTheFaces = Triangle("tri");
    // Face 0 exists and face 5 does not, so the group starts out valid and fails on its second
    // entry.
    pastTheFaces.materials = {{"red", {0, 5}}};
    Mesh notFinite = Triangle("tri");
    notFinite.vertices[1][0] = std::numeric_limits<float>::quiet_NaN();
    std::string pastTheFile = Editor({triangle});
    // The root's length is the four bytes after its two-byte id. It is raised to 100 more than the
    // file holds.
    pastTheFile.replace(2, 4, U32(static_cast<uint32_t>(pastTheFile.size() + 100)));
    Chunk deep{0x4D4D, "", {Chunk{0x3D3D, "", {triangle}}}};
    for (int i = 0; i < 100; ++i)
        deep = Chunk{0x4D4D, "", {deep}};
    // One mesh placed far more often than a scene may hold.
    Mesh big{"big", std::vector<Vec3>(40000, Vec3{1, 2, 3}), {}, {}, {}, {}};
    std::vector<Node> everywhere;
    // 230 placements of 40000 vertices come to 9200000. The case works only while that is above
    // MaxPlaced, so raising the limit may call for more nodes here.
    for (uint16_t i = 0; i < 230; ++i)
        everywhere.push_back(Node{i, "big"});
    // Whole meshes that fit under the limit. The case expects exactly these nodes to be kept, the
    // rest dropped with a log line, and the load to succeed.
    const size_t placeable = ASceneReader3ds::MaxPlaced / big.vertices.size();
    // A node without a header has parent 0, which is itself when its id is 0.
    Chunk headless = Scene({triangle});
    headless.children.push_back(Chunk{0xB000, "", {Chunk{0xB002, "", {Chunk{0xB030, U16(0), {}}}}}});
    Chunk manyKeys = Scene({triangle});
    manyKeys.children.push_back(Chunk{0xB000, "", {ManyKeysNode()}});

    // After the bytes come the scene reader's result, node count and logging, then the chunk
    // reader's mesh count and logging. A chunk header is 6 bytes, an id of 2 and a length of 4, so
    // the lengths 0 and 5 do not even cover the header. Where only nodes or material groups are
    // damaged, the scene reader refuses the file while the chunk reader still gives its mesh
    // without a message. The mesh placed too often has no faces, so the chunk reader gives none
    // for it.
    return {
        {"RootLengthZero", U16(0x4D4D) + U32(0), false, 0, true, 0, true},
        {"RootLengthFive", U16(0x4D4D) + U32(5) + "x", false, 0, true, 0, true},
        {"NestedLengthFive", Bytes(Chunk{0x4D4D, "", {Chunk{0x3D3D, U16(0x4000) + U32(5), {}}}}), false, 0,
         true, 0, true},
        {"LengthPastTheFile", pastTheFile, false, 0, true, 0, true},
        {"DataBeforeAnyObject",
         Editor({RawList(0x4110, 1, Vector({1, 1, 1})), RawList(0x4120, 1, U16(0) + U16(0) + U16(0) + U16(0)),
                 triangle}),
         true, 1, false, 1, true},
        {"FaceIndexEqualToTheVertexCount", Editor({Object(pastTheVertices)}), false, 0, true, 0, true},
        {"CountLargerThanItsChunk",
         Editor(
             {Chunk{0x4000, Text("tri"), {Chunk{0x4100, "", {RawList(0x4110, 65535, Vector({1, 2, 3}))}}}}}),
         false, 0, true, 0, true},
        {"FaceMaterialNamesAMissingFace", Editor({Material("red", {1, 0, 0}), Object(pastTheFaces)}), false,
         0, true, 1, false},
        {"NodeIsItsOwnParent", File({triangle}, {Node{0, "tri", 0}}), false, 0, true, 1, false},
        {"NodesAreEachOthersParents", File({triangle}, {Node{0, "tri", 1}, Node{1, "tri", 0}}), false, 0,
         true, 1, false},
        {"NodeWithoutAHeader", Bytes(headless), false, 0, true, 1, false},
        {"TwoNodesWithOneId", File({triangle}, {Node{4, "tri"}, Node{4, "tri"}}), false, 0, true, 1, false},
        {"KeyCountPastItsChunk", Bytes(manyKeys), false, 0, true, 1, false},
        {"ManyFacesAtOneSmoothedVertex", Editor({SmoothFan(200)}), true, 1, false, 1, false},
        {"ObjectNameWithoutEnd",
         Editor({Chunk{0x4000, std::string(80, 'x'), Object(Triangle("tri")).children}}), false, 0, true, 0,
         true},
        {"NonFiniteVertex", Editor({Object(notFinite)}), true, 0, true, 0, true},
        {"OneMeshPlacedTooOften", File({Object(big)}, everywhere), true, placeable, true, 0, false},
        {"ContainersNestedDeep", Bytes(deep), true, 0, false, 0, true},
    };
}

class UntrustedReader3dsCase : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(UntrustedReader3dsCase, BothReadersEndWithTheNeutralResult)
{
    const HostileCase& c = GetParam();
    ZymTest::TempFolder folder;
    ASSERT_TRUE(Write(folder.File("hostile.3ds"), c.bytes));

    ZymTest::LogCapture sceneLog;
    ASceneReader3ds scene;
    EXPECT_EQ(scene.Load(folder.WFile("hostile.3ds")), c.sceneLoads);
    // A refused file leaves the scene node null, for which EntityNodes gives an empty list, so
    // refused and loaded files take the same path.
    const auto nodes = EntityNodes(scene.GetSceneNode());
    EXPECT_EQ(nodes.size(), c.sceneNodes);
    for (const auto& node : nodes)
        ExpectDrawable(SubMeshOf(node));
    EXPECT_EQ(!sceneLog.Messages().empty(), c.sceneLogs);

    ZymTest::LogCapture readerLog;
    AReader3ds reader;
    // A damaged file still counts as loaded for this reader; the damage shows in the mesh count
    // and the log.
    EXPECT_TRUE(reader.Load(folder.WFile("hostile.3ds")));
    EXPECT_EQ(reader.GetMeshes().size(), c.meshes);
    for (const auto& mesh : reader.GetMeshes())
        ExpectDrawable(mesh);
    EXPECT_EQ(readerLog.Messages().size(), c.readerLogs ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(UntrustedFiles, UntrustedReader3dsCase, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Every offset at which a chunk begins or ends, in the order written.
void Boundaries(const Chunk& chunk, size_t at, std::vector<size_t>& offsets)
{
    offsets.push_back(at);
    // The first child starts after the 6-byte header and the chunk's own data. A chunk at 0 with
    // 10 bytes of data and no children gives the offsets 0 and 16.
    size_t child = at + 6 + chunk.data.size();
    for (const Chunk& sub : chunk.children)
    {
        Boundaries(sub, child, offsets);
        child += Bytes(sub).size();
    }
    // After the loop this is the end of the last child and so of the chunk. It equals the start of
    // a following sibling, so some offsets occur more than once.
    offsets.push_back(child);
}

TEST(UntrustedReader3ds, AFileCutAtAnyChunkBoundaryIsRefusedOrReadInPart)
{
    Mesh box = Triangle("box");
    box.materials = {{"red", {0}}};
    const Chunk scene = Scene({Material("red", {1, 0, 0}), Object(box)},
                              {Node{0, "box", 0xFFFF, {1, 0, 0}}, Node{1, "box", 0, {}, {}, 0xB002, "copy"}});
    const std::string bytes = Bytes(scene);
    std::vector<size_t> cuts;
    Boundaries(scene, 0, cuts);
    ZymTest::TempFolder folder;
    for (size_t cut : cuts)
    {
        // The root's end is the complete file and no cut, so it is skipped. Offset 0 stays in and
        // tests an empty file.
        if (cut >= bytes.size())
            continue;
        SCOPED_TRACE("cut at " + std::to_string(cut));
        ASSERT_TRUE(Write(folder.File("cut.3ds"), bytes.substr(0, cut)));
        ZymTest::LogCapture log;
        // Both readers are made anew for each cut, since either would carry results of an earlier
        // load into the next check.
        ASceneReader3ds sceneReader;
        EXPECT_FALSE(sceneReader.Load(folder.WFile("cut.3ds")));
        EXPECT_EQ(sceneReader.GetSceneNode(), nullptr);
        AReader3ds reader;
        EXPECT_TRUE(reader.Load(folder.WFile("cut.3ds")));
        for (const auto& mesh : reader.GetMeshes())
            ExpectDrawable(mesh);
        // One capture serves both readers, so the number of messages depends on whether the chunk
        // reader also logs for this cut.
        EXPECT_GE(log.Messages().size(), 1u);
    }
}

TEST(UntrustedReader3ds, OnlyRegularFilesAreOpened)
{
    ZymTest::TempFolder folder;
    // Nothing writes to this pipe, so a plain blocking open for reading would wait without end.
    // /dev/zero does open, but its data never ends.
    ASSERT_EQ(::mkfifo(folder.File("pipe.3ds").c_str(), 0600), 0);
    for (const std::wstring& path : {folder.WFile("pipe.3ds"), std::wstring(L"/dev/zero"), folder.WFile("")})
    {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        ZymTest::LogCapture log;
        ASceneReader3ds scene;
        EXPECT_FALSE(scene.Load(path));
        AReader3ds reader;
        EXPECT_FALSE(reader.Load(path));
        EXPECT_TRUE(reader.GetMeshes().empty());
        // One message from each of the two readers.
        EXPECT_EQ(log.Messages().size(), 2u);
    }
}

} // namespace
