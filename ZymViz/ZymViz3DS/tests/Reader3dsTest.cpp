// Tests of the self-contained chunk reader: flat sub-meshes, their normals and boxes, appending loads.
#include "Fixture3ds.h"
#include "SceneCheck3ds.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymViz3DS/AReader3ds.h>

#include <gtest/gtest.h>

namespace
{

using namespace ZymCore;
using namespace Fixture3ds;

// An object with a vertex list, a face list and optionally a mapping list, as the chunk reader reads
// them: the mapping list is written after the faces so that a long one shows whether the walk resumes.
Chunk ObjectChunk(const std::string& name, const std::vector<Vec3>& vertices, const std::vector<Face>& faces,
                  size_t mappingCount = 0)
{
    // The list starts with a 16-bit count, followed by three floats per vertex.
    std::string vertexData = U16(static_cast<unsigned>(vertices.size()));
    for (const Vec3& v : vertices)
        vertexData += Vector(v);
    Chunk mesh{0x4100, "", {Chunk{0x4110, vertexData, {}}}};
    // Without faces the face list chunk is left out altogether, rather than written with a count
    // of zero.
    if (!faces.empty())
    {
        // A face record is four 16-bit values: three vertex indices and a flag word, which stays
        // zero here.
        std::string faceData = U16(static_cast<unsigned>(faces.size()));
        for (const Face& f : faces)
            faceData += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(0);
        mesh.children.push_back(Chunk{0x4120, faceData, {}});
    }
    if (mappingCount > 0)
    {
        // The pairs are all alike because the tests depend on the length of this list, not on its
        // values.
        std::string mapping = U16(static_cast<unsigned>(mappingCount));
        for (size_t i = 0; i < mappingCount; ++i)
            mapping += F32(0.5f) + F32(0.25f);
        mesh.children.push_back(Chunk{0x4140, mapping, {}});
    }
    return Chunk{0x4000, Text(name), {mesh}};
}

// Wraps the objects in the main chunk and its editor chunk. No node section is written, so meshes
// come from the object list alone.
std::string MainFile(const std::vector<Chunk>& objects)
{
    return Bytes(Chunk{0x4D4D, "", {Chunk{0x3D3D, "", objects}}});
}

TEST(Reader3ds, ObjectsWithFacesBecomeFlatSubMeshesAndASecondLoadAppends)
{
    ZymTest::TempFolder folder;
    // "points" has a vertex but no face and must give no sub-mesh. In "tri" the face starts at
    // vertex 1, so a buffer copied in list order would differ from one copied corner by corner,
    // and the unused vertex (7, 7, 7) must show up in neither the buffer nor the box.
    ASSERT_TRUE(
        Write(folder.File("two.3ds"),
              MainFile({ObjectChunk("points", {{9, 9, 9}}, {}),
                        ObjectChunk("tri", {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {7, 7, 7}}, {{1, 2, 0}})})));
    ZymTest::LogCapture log;
    AReader3ds reader;
    ASSERT_TRUE(reader.Load(folder.WFile("two.3ds")));
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(reader.GetMeshes().size(), 1u);
    const std::shared_ptr<ASubMesh> mesh = reader.GetMeshes().front();
    EXPECT_EQ(mesh->VertexBuffer(), (std::vector<float>{2, 0, 0, 0, 3, 0, 0, 0, 0}));
    // The face 1, 2, 0 becomes 0, 1, 2 because its corners were copied out in that order and are
    // numbered afresh.
    EXPECT_EQ(mesh->IndexBuffer(), (std::vector<unsigned int>{0, 1, 2}));
    // (A - C) x (C - B) with A = (2, 0, 0), B = (0, 3, 0), C = (0, 0, 0), once per corner.
    EXPECT_EQ(mesh->NormalBuffer(), (std::vector<float>{0, 0, -6, 0, 0, -6, 0, 0, -6}));
    EXPECT_TRUE(mesh->TexCoordBuffer().empty());
    const AMath::AxisAlignedBox box(AMath::Vector3(0, 0, 0), AMath::Vector3(2, 3, 0));
    EXPECT_EQ(mesh->GetBBox(), box);
    EXPECT_EQ(reader.GetBBox(), box);

    // This box leaves out the origin, so one that started from a zero point instead of the first
    // vertex would come out too large.
    ASSERT_TRUE(Write(
        folder.File("far.3ds"),
        MainFile({ObjectChunk("far",
                              {{200000, -20000, 200000}, {200001, -20000, 200000}, {200000, -19999, 200000}},
                              {{0, 1, 2}})})));
    ASSERT_TRUE(reader.Load(folder.WFile("far.3ds")));
    ASSERT_EQ(reader.GetMeshes().size(), 2u);
    const AMath::AxisAlignedBox far(AMath::Vector3(200000, -20000, 200000),
                                    AMath::Vector3(200001, -19999, 200000));
    EXPECT_EQ(reader.GetMeshes().back()->GetBBox(), far);
    // The reader's box covers both loads: from (0, -20000, 0) to (200001, 3, 200000).
    AMath::AxisAlignedBox both = box;
    both.merge(far);
    EXPECT_EQ(reader.GetBBox(), both);
}

TEST(Reader3ds, AMappingListLongerThanTheVerticesIsReadWholeAndTheWalkGoesOn)
{
    ZymTest::TempFolder folder;
    // Forty pairs take 2 + 40 * 8 = 322 bytes. A reader that stopped after the three pairs
    // matching the vertices would be 296 bytes short of the chunk's end and take mapping data for
    // the next chunk header, so "next" would be lost.
    ASSERT_TRUE(Write(folder.File("mapped.3ds"),
                      MainFile({ObjectChunk("mapped", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 40),
                                ObjectChunk("next", {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {{0, 1, 2}})})));
    ZymTest::LogCapture log;
    AReader3ds reader;
    ASSERT_TRUE(reader.Load(folder.WFile("mapped.3ds")));
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(reader.GetMeshes().size(), 2u);
    EXPECT_EQ(reader.GetMeshes().back()->VertexBuffer(), (std::vector<float>{5, 5, 5, 6, 5, 5, 5, 6, 5}));
}

TEST(Reader3ds, AFileThatCannotBeOpenedChangesNothing)
{
    ZymTest::TempFolder folder;
    AReader3ds reader;
    ZymTest::LogCapture log;
    // After the failed open the box must still be null, which differs from a box of zero size at
    // the origin.
    EXPECT_FALSE(reader.Load(folder.WFile("missing.3ds")));
    EXPECT_TRUE(reader.GetMeshes().empty());
    EXPECT_TRUE(reader.GetBBox().isNull());
    EXPECT_EQ(log.Messages().size(), 1u);
}

} // namespace
