// Tests of the lib3ds-based scene reader: styles, node walk, placement, buffers and boxes.
#include "Fixture3ds.h"
#include "SceneCheck3ds.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymViz3DS/ASceneReader3ds.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{

using namespace ZymCore;
using namespace Fixture3ds;
using SceneCheck3ds::BoxOf;
using SceneCheck3ds::EntityNodes;
using SceneCheck3ds::SubMeshOf;

// The alpha of the colour is the file's transparency percentage over 100, so 50 gives 0.5. The
// flag is kept apart from it because alpha 0 and alpha 1 both count as not transparent.
struct StyleExpect
{
    AMath::ColourValue colour;
    bool transparent;
};

// What one entity node must hold. The vertices are given after placement by the node. An empty
// style means that the node must have no face style at all, and an empty uv that the texture
// buffer must be empty.
struct NodeExpect
{
    std::vector<float> vertices;
    std::vector<unsigned int> indices;
    std::optional<StyleExpect> style;
    std::vector<float> uv;
};

// One file, built in memory, and the nodes it must give in order. The name also becomes part of
// the test name, so it has to be unique and made of letters and digits.
struct SceneCase
{
    const char* name;
    std::string bytes;
    std::vector<NodeExpect> nodes;
};

// Cases print as their names.
void PrintTo(const SceneCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<unsigned int> kTriangle{0, 1, 2};

// The fixture triangle with its first corner at the given point: TriangleAt(5, 0, 0) is (5, 0, 0),
// (6, 0, 0), (5, 1, 0).
std::vector<float> TriangleAt(float x, float y, float z)
{
    return {x, y, z, x + 1, y, z, x, y + 1, z};
}

// Takes the mesh by value, so the caller's mesh stays as it was. Any groups it had are replaced by
// one that holds face 0 alone. The material need not exist in the file; the "ghost" case relies on
// that.
Mesh WithMaterial(Mesh mesh, const std::string& material)
{
    mesh.materials = {{material, {0}}};
    return mesh;
}

// A scene as modelling programs write it, with a texture map, a camera object, a viewport, point flags
// and a box map around the one mesh and material.
std::string WithUnusedChunks()
{
    Chunk material = Material("red", {1, 0, 0});
    material.children.push_back(
        Chunk{0xA200, "", {Chunk{0x0030, U16(100), {}}, Chunk{0xA300, Text("wood.jpg"), {}}}});
    Chunk object = Object(WithMaterial(Triangle("tri"), "red"));
    // A reference into the object, so the chunks added below change the object itself. They have
    // to be added before the object is copied into the file at the end.
    Chunk& mesh = object.children[0];
    mesh.children.push_back(Chunk{0x4111, U16(3) + U16(0) + U16(0) + U16(0), {}});
    // The box map belongs inside the face list, not beside it, so the face list is looked up by
    // its id. Adding to a child's own children leaves the list being walked unchanged.
    for (Chunk& child : mesh.children)
    {
        if (child.id == 0x4120)
            child.children.push_back(
                Chunk{0x4190, Text("a") + Text("b") + Text("c") + Text("d") + Text("e") + Text("f"), {}});
    }
    // A camera sits in the same kind of object chunk as a mesh and differs only in what is inside,
    // so the reader has to look into the object to leave it out.
    const Chunk camera{
        0x4000, Text("cam"), {Chunk{0x4700, Vector({0, 0, 10}) + Vector({0, 0, 0}) + F32(0) + F32(45), {}}}};
    const Chunk viewport{0x7001, U16(0) + U16(0) + U16(0) + U16(0) + U16(0) + U16(0) + U16(0), {}};
    // The viewport comes first and the camera stands between the material and the mesh, so the
    // walk must step over both to reach "tri" with its material already known.
    return File({viewport, material, camera, object});
}

std::vector<SceneCase> SceneCases()
{
    // Four vertices shared by two faces. The expected buffer keeps the four and the indices refer
    // to them, unlike the chunk reader, which copies a vertex for each corner.
    const Mesh quad{"quad",
                    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                    {{0, 1, 2}, {0, 2, 3}},
                    // The groups name m2 first, but face 0, the first face, is m1's.
                    {{"m2", {1}}, {"m1", {0}}},
                    {},
                    {}};
    // A vertex without faces still becomes a node here, with a box whose two corners are both (1,
    // 2, 3).
    Mesh single{"point", {{1, 2, 3}}, {}, {}, {}, {}};
    Mesh textured = Triangle("textured");
    // Two pairs for three vertices: the third vertex is expected to get 0, 0, so that the buffer
    // still has a pair for each vertex.
    textured.texels = {{0.25f, 0.5f}, {0.75f, 1.0f}};
    // In the node lists, parent 0xFFFF marks a root, and a child's position adds to its parent's:
    // "alpha" at (20, 0, 0) with child "a2" at (0, 5, 0) puts the triangle at (20, 5, 0). The
    // pivot is subtracted, so a pivot of (1, 1, 0) on a node at the origin gives (-1, -1, 0). Type
    // 0xB003 is a camera node, and the box hung below it must not appear. Files without a node
    // list show each mesh at the coordinates written in it.
    return {
        {"FirstOfTwoSameNamedMaterialsWins",
         File({Material("paint", {1, 0, 0}), Material("paint", {0, 0, 1}),
               Object(WithMaterial(Triangle("tri"), "paint"))}),
         {{TriangleAt(0, 0, 0), kTriangle, StyleExpect{{1, 0, 0, 0}, false}, {}}}},
        {"TransparencyIsTheAlphaAndOnlyStrictlyBetweenIsTransparent",
         File({Material("clear", {0, 1, 0}, 0), Material("half", {0, 1, 0}, 50),
               Material("opaque", {0, 1, 0}, 100), Object(WithMaterial(Triangle("a"), "clear")),
               Object(WithMaterial(Triangle("b"), "half")), Object(WithMaterial(Triangle("c"), "opaque"))}),
         {{TriangleAt(0, 0, 0), kTriangle, StyleExpect{{0, 1, 0, 0}, false}, {}},
          {TriangleAt(0, 0, 0), kTriangle, StyleExpect{{0, 1, 0, 0.5f}, true}, {}},
          {TriangleAt(0, 0, 0), kTriangle, StyleExpect{{0, 1, 0, 1}, false}, {}}}},
        {"TheFirstFaceWithAKnownMaterialGivesTheStyle",
         File({Material("m1", {1, 1, 0}), Material("m2", {0, 1, 1}), Object(quad)}),
         {{{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 3}, StyleExpect{{1, 1, 0, 0}, false}, {}}}},
        {"FacesWithoutAKnownMaterialGiveNoStyle",
         File({Material("red", {1, 0, 0}), Object(WithMaterial(Triangle("tri"), "ghost"))}),
         {{TriangleAt(0, 0, 0), kTriangle, std::nullopt, {}}}},
        {"MeshesBelowACameraAreLeftOut",
         File({Object(Triangle("box"))},
              {Node{0, "box", 0xFFFF, {1, 0, 0}}, Node{1, "camera", 0xFFFF, {}, {}, 0xB003},
               Node{2, "box", 1, {}, {}, 0xB002, "hidden"}}),
         {{TriangleAt(1, 0, 0), kTriangle, std::nullopt, {}}}},
        {"AFileWithoutNodesShowsEveryMeshInObjectOrder",
         File({Object(Triangle("zeta", {0, 0, 0})), Object(Triangle("alpha", {5, 0, 0}))}),
         {{TriangleAt(0, 0, 0), kTriangle, std::nullopt, {}},
          {TriangleAt(5, 0, 0), kTriangle, std::nullopt, {}}}},
        {"SiblingsKeepFileOrderWhenTheirNamesSortTheOtherWay",
         File({Object(Triangle("alpha")), Object(Triangle("zeta"))},
              {Node{0, "zeta", 0xFFFF, {10, 0, 0}}, Node{1, "alpha", 0xFFFF, {20, 0, 0}},
               Node{2, "zeta", 1, {0, 0, 0}, {}, 0xB002, "z2"},
               Node{3, "alpha", 1, {0, 5, 0}, {}, 0xB002, "a2"}}),
         {{TriangleAt(10, 0, 0), kTriangle, std::nullopt, {}},
          {TriangleAt(20, 0, 0), kTriangle, std::nullopt, {}},
          {TriangleAt(20, 0, 0), kTriangle, std::nullopt, {}},
          {TriangleAt(20, 5, 0), kTriangle, std::nullopt, {}}}},
        {"AMeshPlacedTwiceIsMovedOnlyByEachOwnNode",
         File({Object(Triangle("box"))},
              {Node{0, "box", 0xFFFF, {10, 0, 0}}, Node{1, "box", 0xFFFF, {0, 20, 0}, {}, 0xB002, "copy"}}),
         {{TriangleAt(10, 0, 0), kTriangle, std::nullopt, {}},
          {TriangleAt(0, 20, 0), kTriangle, std::nullopt, {}}}},
        {"ThePivotIsTakenOff",
         File({Object(Triangle("box"))}, {Node{0, "box", 0xFFFF, {0, 0, 0}, {1, 1, 0}}}),
         {{TriangleAt(-1, -1, 0), kTriangle, std::nullopt, {}}}},
        {"ASingleVertexIsItsOwnBox", File({Object(single)}), {{{1, 2, 3}, {}, std::nullopt, {}}}},
        {"GeometryFarFromTheOriginGetsItsOwnBox",
         File({Object(Triangle("far", {200000, -20000, 200000})),
               Object(Triangle("low", {-20000, -20000, -20000}))}),
         {{TriangleAt(200000, -20000, 200000), kTriangle, std::nullopt, {}},
          {TriangleAt(-20000, -20000, -20000), kTriangle, std::nullopt, {}}}},
        {"ChunksTheReaderDoesNotUseAreSkipped",
         WithUnusedChunks(),
         {{TriangleAt(0, 0, 0), kTriangle, StyleExpect{{1, 0, 0, 0}, false}, {}}}},
        {"MissingTextureCoordinatesAreZero",
         File({Object(textured)}),
         {{TriangleAt(0, 0, 0), kTriangle, std::nullopt, {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.0f}}}},
    };
}

class SceneReader3dsCase : public ::testing::TestWithParam<SceneCase>
{
};

TEST_P(SceneReader3dsCase, GivesTheExpectedNodesInOrder)
{
    const SceneCase& c = GetParam();
    ZymTest::TempFolder folder;
    ASSERT_TRUE(Write(folder.File("scene.3ds"), c.bytes));
    ZymTest::LogCapture log;
    ASceneReader3ds reader;
    ASSERT_TRUE(reader.Load(folder.WFile("scene.3ds")));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

    const auto nodes = EntityNodes(reader.GetSceneNode());
    // This must stop the test on a mismatch, because the loop uses one index for both lists. The
    // size check on the vertices below guards its loop in the same way.
    ASSERT_EQ(nodes.size(), c.nodes.size());
    AMath::AxisAlignedBox all;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        SCOPED_TRACE("node " + std::to_string(i));
        const NodeExpect& expect = c.nodes[i];
        const std::shared_ptr<ASubMesh> mesh = SubMeshOf(nodes[i]);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->VertexBuffer().size(), expect.vertices.size());
        // The tolerance allows for rounding when a node's placement is applied. At 200000
        // neighbouring floats lie 0.015625 apart, so there it admits only the exact value.
        for (size_t k = 0; k < expect.vertices.size(); ++k)
            EXPECT_NEAR(mesh->VertexBuffer()[k], expect.vertices[k], 1e-3) << "vertex value " << k;
        EXPECT_EQ(mesh->IndexBuffer(), expect.indices);
        EXPECT_EQ(mesh->TexCoordBuffer(), expect.uv);
        // One unit normal per face corner; every fixture lies in a plane z = constant.
        ASSERT_EQ(mesh->NormalBuffer().size(), 3 * expect.indices.size());
        // The sign is dropped, so the winding of a face is not tested. Writing the bound as k + 2
        // < size also keeps the loop from running for the single point, whose normal buffer is
        // empty.
        for (size_t k = 0; k + 2 < mesh->NormalBuffer().size(); k += 3)
            EXPECT_NEAR(std::fabs(mesh->NormalBuffer()[k + 2]), 1.0f, 1e-5) << "normal " << k / 3;

        // Mesh, entity and node must all report the same box. That holds because the vertices
        // already contain the placement, so the node has nothing further to move.
        const AMath::AxisAlignedBox box = BoxOf(expect.vertices);
        EXPECT_EQ(mesh->GetBBox(), box);
        EXPECT_EQ(nodes[i]->GetEntity()->GetBBox(), box);
        EXPECT_EQ(nodes[i]->GetBBox(), box);
        all.merge(box);

        // Casting a null style gives null, so a node without a style and one with another kind of
        // style both count as having none.
        const auto style = std::dynamic_pointer_cast<AFaceStyle>(nodes[i]->GetStyle(FaceStyleIndex));
        ASSERT_EQ(style != nullptr, expect.style.has_value());
        if (style)
        {
            // The colour is stored twice, in the style and as the diffuse colour of its material,
            // and both copies must carry the alpha.
            EXPECT_EQ(style->GetColor(), expect.style->colour);
            EXPECT_EQ(style->IsTransparent(), expect.style->transparent);
            ASSERT_NE(style->GetMaterial(), nullptr);
            EXPECT_EQ(style->GetMaterial()->GetDiffuse(), expect.style->colour);
            EXPECT_TRUE(style->IsUseMaterial());
        }
    }
    // The root's box is the union of the boxes gathered in the loop.
    EXPECT_EQ(reader.GetSceneNode()->GetBBox(), all);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReader3dsCase, ::testing::ValuesIn(SceneCases()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST(SceneReader3ds, TheMaterialGivesAmbientSpecularAndShininessAsWritten)
{
    ZymTest::TempFolder folder;
    // The 0 after the diffuse colour is the transparency and ends up in the diffuse alpha only;
    // ambient and specular get alpha 1. The shininess of 40 is a percentage and is read back as
    // 0.4.
    ASSERT_TRUE(Write(folder.File("scene.3ds"), File({Material("paint", {0.5f, 0.25f, 1}, 0,
                                                               {0.2f, 0.3f, 0.4f}, {0.6f, 0.7f, 0.8f}, 40),
                                                      Object(WithMaterial(Triangle("tri"), "paint"))})));
    ASceneReader3ds reader;
    ASSERT_TRUE(reader.Load(folder.WFile("scene.3ds")));
    const auto nodes = EntityNodes(reader.GetSceneNode());
    ASSERT_EQ(nodes.size(), 1u);
    const auto style = std::dynamic_pointer_cast<AFaceStyle>(nodes[0]->GetStyle(FaceStyleIndex));
    ASSERT_NE(style, nullptr);
    const std::shared_ptr<AMaterial> material = style->GetMaterial();
    EXPECT_EQ(material->GetAmbient(), AMath::ColourValue(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(material->GetSpecular(), AMath::ColourValue(0.6f, 0.7f, 0.8f, 1));
    EXPECT_EQ(material->GetDiffuse(), AMath::ColourValue(0.5f, 0.25f, 1, 0));
    EXPECT_FLOAT_EQ(material->GetShininess(), 0.4f);
}

TEST(SceneReader3ds, MaterialsOfAnEarlierLoadWinAndAFailedLoadChangesNothing)
{
    ZymTest::TempFolder folder;
    // Both files define "paint", red here and blue in the next file, and the triangles lie in
    // different places. That shows separately which load gave the colour and which gave the
    // geometry.
    ASSERT_TRUE(Write(folder.File("red.3ds"),
                      File({Material("paint", {1, 0, 0}), Object(WithMaterial(Triangle("a"), "paint"))})));
    ASSERT_TRUE(
        Write(folder.File("blue.3ds"),
              File({Material("paint", {0, 0, 1}), Object(WithMaterial(Triangle("b", {3, 0, 0}), "paint"))})));
    ASSERT_TRUE(Write(folder.File("cameras.3ds"), File({}, {Node{0, "camera", 0xFFFF, {}, {}, 0xB003}})));

    ASceneReader3ds reader;
    ASSERT_TRUE(reader.Load(folder.WFile("red.3ds")));
    ASSERT_TRUE(reader.Load(folder.WFile("blue.3ds")));
    // Kept so that the later checks can compare the pointer itself: the reader must still hold
    // this very node, not an equal one.
    const std::shared_ptr<ASceneNode> blue = reader.GetSceneNode();
    const auto nodes = EntityNodes(blue);
    // One node, not two: a second load replaces the scene, although the material table is carried
    // over from the first.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(SubMeshOf(nodes[0])->VertexBuffer(), TriangleAt(3, 0, 0));
    const auto style = std::dynamic_pointer_cast<AFaceStyle>(nodes[0]->GetStyle(FaceStyleIndex));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetColor(), AMath::ColourValue(1, 0, 0, 0));

    // A file that makes no node, and one that cannot be read, leave the node of the last load.
    EXPECT_TRUE(reader.Load(folder.WFile("cameras.3ds")));
    EXPECT_EQ(reader.GetSceneNode(), blue);
    // Started only now, so that the one message counted below comes from the missing file.
    ZymTest::LogCapture log;
    EXPECT_FALSE(reader.Load(folder.WFile("missing.3ds")));
    EXPECT_EQ(reader.GetSceneNode(), blue);
    EXPECT_EQ(log.Messages().size(), 1u);

    // With no earlier load to fall back on, the camera file leaves the node null while Load still
    // returns true. Callers therefore have to test the node as well as the result.
    ASceneReader3ds fresh;
    EXPECT_TRUE(fresh.Load(folder.WFile("cameras.3ds")));
    EXPECT_EQ(fresh.GetSceneNode(), nullptr);
}

} // namespace
