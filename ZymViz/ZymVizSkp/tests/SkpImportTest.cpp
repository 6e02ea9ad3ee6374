// Tests of importing models through the "skp" service: the walk, the faces, materials and textures.
#include "SkpTestUtil.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/ATexture.h>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace
{

using namespace ZymCore;
using namespace ZymSkpTest;

// Writes small text models to a temporary folder, imports them and checks the flat list of face
// views that Faces makes from the root. Most tests give each face its own x position or colour, so
// that a wrong order, transform or material shows up as a wrong number. The tests share the
// process, so a changed working folder or an injected fault has to be undone before the next
// import. The square here runs counter-clockwise seen from +z, which the expected normals rely on.
const std::string kSquare = "loop 0 0 5 10 0 5 10 10 5 0 10 5\n";

// The first corner of each face, x only: tells copies and the child order apart.
std::vector<float> FirstXs(const std::vector<FaceView>& faces)
{
    // A face without corners yields -1, which no model here uses as a first x, so it fails the
    // comparison instead of reading past an empty buffer.
    std::vector<float> xs;
    for (const FaceView& face : faces)
        xs.push_back(face.polygons.empty() || face.polygons[0]->VertexBuffer().empty()
                         ? -1.0f
                         : face.polygons[0]->VertexBuffer()[0]);
    return xs;
}

// One model text with the check of its imported faces.
struct ImportCase
{
    // Shown by SCOPED_TRACE when a check fails.
    const char* name;
    std::string text;
    std::function<void(const std::vector<FaceView>&)> check;
};

// Each case must give a group node as root, even for the empty model, and must log nothing.
TEST(SkpImport, ModelsBecomeFlatFaceNodes)
{
    const ImportCase cases[] = {
        {"empty model", "ZYMSKP 1\n", [](const std::vector<FaceView>& faces) { EXPECT_TRUE(faces.empty()); }},
        {"one definition placed three times",
         "ZYMSKP 1\ndefinition d\nface\nloop 1 0 0 2 0 0 2 1 0\nend\nend\n"
         "instance d " +
             Move(0, 0, 0) + "\ninstance d " + Move(10, 0, 0) + "\ninstance d " + Move(20, 0, 0) + "\n",
         [](const std::vector<FaceView>& faces) {
             // The definition's first corner at x = 1, moved by 0, 10 and 20: each placement gets
             // a node of its own, in file order.
             EXPECT_EQ(FirstXs(faces), (std::vector<float>{1, 11, 21}));
         }},
        {"instance contents, then group contents, then the level's faces",
         "ZYMSKP 1\ndefinition d\nface\nloop 2 0 0 3 0 0 3 1 0\nend\nend\n"
         "face\nloop 0 0 0 1 0 0 1 1 0\nend\n"
         "group " +
             Move(0, 0, 0) +
             "\nface\nloop 1 0 0 2 0 0 2 1 0\nend\nend\n"
             "instance d " +
             Move(0, 0, 0) + "\n",
         [](const std::vector<FaceView>& faces) {
             // The text lists them in the opposite order, with the level's own face first, so file
             // order would give 0, 1, 2.
             EXPECT_EQ(FirstXs(faces), (std::vector<float>{2, 1, 0}));
         }},
        {"the square at z = 5 under (100, 0, 0)",
         "ZYMSKP 1\ndefinition d\nface\n" + kSquare + "end\nend\ninstance d " + Move(100, 0, 0) + "\n",
         [](const std::vector<FaceView>& faces)
         {
             // An ASSERT, because the lines below index the first face.
             ASSERT_EQ(faces.size(), 1u);
             // One loop gives a single polygon; only a holed face becomes a list.
             EXPECT_FALSE(faces[0].isList);
             ASSERT_EQ(faces[0].polygons.size(), 1u);
             // Four corners of three floats each, with 100 added to every x by the instance: the
             // stored corners are already placed, not local.
             EXPECT_EQ(faces[0].polygons[0]->VertexBuffer(),
                       (std::vector<float>{100, 0, 5, 110, 0, 5, 110, 10, 5, 100, 10, 5}));
             // Counter-clockwise corners seen from +z give a normal towards +z.
             EXPECT_EQ(faces[0].polygons[0]->GetNormal(), AMath::Vector3(0, 0, 1));
             // The box is that of the placed corners too, so x starts at 100 and not at 0.
             EXPECT_EQ(faces[0].node->GetEntity()->GetBBox().getMinimum(), AMath::Vector3(100, 0, 5));
             EXPECT_EQ(faces[0].node->GetEntity()->GetBBox().getMaximum(), AMath::Vector3(110, 10, 5));
             // No texture, so no texture coordinates.
             EXPECT_TRUE(faces[0].polygons[0]->TexCoordBuffer().empty());
             // Neither the face nor the instance has a material.
             EXPECT_EQ(faces[0].style, nullptr);
         }},
        {"element 15 = 0.5 halves every coordinate, translation included",
         "ZYMSKP 1\ndefinition d\nface\nloop 2 4 6 4 4 6 4 8 6\nend\nend\ninstance d " + Move(10, 0, 0, 0.5) +
             "\n",
         [](const std::vector<FaceView>& faces)
         {
             ASSERT_EQ(faces.size(), 1u);
             // The first corner (2, 4, 6) becomes ((2 + 10) * 0.5, 4 * 0.5, 6 * 0.5) = (6, 2, 3).
             // Halving before the move would give x = 11.
             EXPECT_EQ(faces[0].polygons[0]->VertexBuffer(), (std::vector<float>{6, 2, 3, 7, 2, 3, 7, 4, 3}));
         }},
        {"a holed face is a list of the mesh's polygons",
         "ZYMSKP 1\nface\n" + kSquare +
             "loop 4 4 5 6 4 5 6 6 5\n"
             "polygon 0 0 5 10 0 5 10 10 5\npolygon 0 0 5 10 10 5 0 10 5 0 5 5\nend\n",
         [](const std::vector<FaceView>& faces)
         {
             ASSERT_EQ(faces.size(), 1u);
             EXPECT_TRUE(faces[0].isList);
             ASSERT_EQ(faces[0].polygons.size(), 2u);
             // The second polygon has four corners of three floats; the loops themselves are not
             // stored.
             EXPECT_EQ(faces[0].polygons[1]->VertexBuffer().size(), 12u);
             // (P0 - P1) x (P2 - P1): the other way round from a one-loop face.
             EXPECT_EQ(faces[0].polygons[0]->GetNormal(), AMath::Vector3(0, 0, -1));
             // Each polygon of a list has its own box, and the entity's box covers them together.
             EXPECT_EQ(faces[0].polygons[1]->GetBBox().getMaximum(), AMath::Vector3(10, 10, 5));
             EXPECT_EQ(faces[0].node->GetEntity()->GetBBox().getMinimum(), AMath::Vector3(0, 0, 5));
         }},
    };
    for (const ImportCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZymTest::TempFolder folder;
        ZymTest::LogCapture log;
        std::shared_ptr<ASceneNode> root = Import(WriteModel(folder, c.text));
        // The cast gives null both for no root and for a root of another type.
        ASSERT_NE(std::dynamic_pointer_cast<AGroupSceneNode>(root), nullptr);
        c.check(Faces(root));
        EXPECT_TRUE(log.Messages().empty());
    }
}

// Nests a group with a material and one without inside an instance with a material, so each step
// of the search is met: the face's own, the nearest element's, and one further out. Nothing but
// the first corner's x and the red byte tells the faces apart.
TEST(SkpImport, MaterialsComeFromTheFaceElseTheInnermostElement)
{
    ZymTest::TempFolder folder;
    // Colours by red byte: instance 0x10, group 0x20, own front 0x30.
    const std::string text = "ZYMSKP 1\nmaterial inst colour 10000000\nmaterial grp colour "
                             "20000000\nmaterial own colour 30000000\n"
                             "material backonly colour 40000000\n"
                             "definition d\n"
                             "group " +
                             Move(0, 0, 0) +
                             " material grp\n"
                             "face\nloop 0 0 0 1 0 0 1 1 0\nend\n"
                             "face front own\nloop 1 0 0 2 0 0 2 1 0\nend\n"
                             "face back backonly\nloop 2 0 0 3 0 0 3 1 0\nend\n"
                             "end\n"
                             "group " +
                             Move(0, 0, 0) +
                             "\nface\nloop 3 0 0 4 0 0 4 1 0\nend\nend\n"
                             "end\n"
                             "instance d " +
                             Move(0, 0, 0) +
                             " material inst\n"
                             "face\nloop 9 0 0 10 0 0 10 1 0\nend\n";
    // The order follows the walk: three faces of the first group, one of the second, then the
    // top-level face.
    std::vector<FaceView> faces = Faces(Import(WriteModel(folder, text)));
    ASSERT_EQ(faces.size(), 5u);
    // Turns the float back into its byte by rounding, so 16 / 255 reads as 0x10 again; -1 stands
    // for no style.
    auto red = [](const FaceView& face)
    { return face.style ? static_cast<int>(face.style->GetColor().r * 255.0f + 0.5f) : -1; };
    EXPECT_EQ(red(faces[0]), 0x20); // the group's
    EXPECT_EQ(red(faces[1]), 0x30); // its own
    EXPECT_EQ(red(faces[2]), 0x20); // a back material of its own leaves the front inherited
    EXPECT_EQ(red(faces[3]), 0x10); // a group without material: the instance's
    EXPECT_EQ(red(faces[4]), -1);   // top level, no material: no style
}

// Shows how the colour's own alpha and the separate opacity combine into the style's colour and
// its transparency flag.
TEST(SkpImport, ColourOpacityAndTheirDefaults)
{
    struct Case
    {
        // The words after the material's name in the model text; empty for a material that states
        // nothing.
        const char* material;
        AMath::ColourValue colour;
        bool transparent;
    };
    // The last colour byte, 0x80, gives alpha 128 / 255 but does not make the style transparent. A
    // stated opacity replaces that alpha and sets the flag. Without a colour the grey 0.5 is used,
    // with alpha 1 unless an opacity is given.
    const Case cases[] = {
        {"colour FF000080", AMath::ColourValue(1, 0, 0, 128.0f / 255.0f), false},
        {"colour FF000080 opacity 0.25", AMath::ColourValue(1, 0, 0, 0.25f), true},
        {"opacity 0.25", AMath::ColourValue(0.5f, 0.5f, 0.5f, 0.25f), true},
        {"", AMath::ColourValue(0.5f, 0.5f, 0.5f, 1.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.material);
        ZymTest::TempFolder folder;
        std::vector<FaceView> faces =
            Faces(Import(WriteModel(folder, std::string("ZYMSKP 1\nmaterial m ") + c.material +
                                                "\nface front m\n" + kSquare + "end\n")));
        ASSERT_EQ(faces.size(), 1u);
        ASSERT_NE(faces[0].style, nullptr);
        EXPECT_EQ(faces[0].style->GetColor(), c.colour);
        EXPECT_EQ(faces[0].style->IsTransparent(), c.transparent);
        // A material without a texture ends up in the style's colour alone, although the
        // use-material flag below is still set.
        EXPECT_EQ(faces[0].style->GetMaterial(), nullptr);
        EXPECT_TRUE(faces[0].style->IsUseMaterial());
    }
}

// Mixes both separators: the model's path has only '\', so its folder is "D:\m\", while the
// texture's path has a '/' as its last separator, so its name is "wood.jpg". The file is expected
// in the model's folder, not in the one the texture's path names.
TEST(SkpImport, ATextureNamedInAWindowsPathIsWrittenBesideTheModel)
{
    ZymTest::TempFolder folder;
    // On a POSIX system "D:" is an ordinary folder name, so the Windows-style path can be laid out
    // below the temporary folder.
    ASSERT_EQ(::mkdir(folder.File("D:").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.File("D:/m").c_str(), 0755), 0);
    std::ofstream(folder.File("D:/m/house.skp"))
        << "ZYMSKP 1\nmaterial wood colour 80402000 texture C:\\tex/wood.jpg\n"
           "face front wood uv 0.1 0 0 0 0 0.2 0 0\n" +
               kSquare +
               "end\n"
               "face front wood\nloop 0 0 0 1 0 0 1 1 0\nend\n";
    // The working folder belongs to the whole process, so it is kept here and put back after the
    // import.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    ZymTest::LogCapture log;
    std::vector<FaceView> faces = Faces(Import(L"D:\\m\\house.skp"));
    // Looked up while the working folder is still the temporary one, since the path is relative.
    const bool written = std::ifstream("D:/m/wood.jpg").good();
    // Put back before the checks on the result: a failing ASSERT leaves the test at once and would
    // strand later tests in this folder.
    ASSERT_EQ(::chdir(previous), 0);

    EXPECT_TRUE(written);
    // Both faces use the same texture name. The walker decides once per name, so the file written
    // for the first face does not cause a refusal, and a log line, for the second.
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(faces.size(), 2u);
    std::shared_ptr<AMaterial> materials[2];
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(faces[i].style, nullptr);
        materials[i] = faces[i].style->GetMaterial();
        ASSERT_NE(materials[i], nullptr);
        // The colour stands in the style and again as the material's diffuse, and the two must
        // agree.
        EXPECT_EQ(materials[i]->GetDiffuse(), faces[i].style->GetColor());
        ASSERT_NE(materials[i]->GetDiffuseTexture(), nullptr);
        EXPECT_EQ(materials[i]->GetDiffuseTexture()->GetName(), L"wood.jpg");
        // The folder keeps the separators of the path that was passed in; only the name is
        // appended.
        EXPECT_EQ(materials[i]->GetDiffuseTexture()->GetFileName(), L"D:\\m\\wood.jpg");
    }
    // Every face has objects of its own.
    EXPECT_NE(materials[0], materials[1]);
    EXPECT_NE(materials[0]->GetDiffuseTexture(), materials[1]->GetDiffuseTexture());
    // u = 0.1 x, v = 0.2 y of the placed corners.
    EXPECT_EQ(faces[0].polygons[0]->TexCoordBuffer(), (std::vector<float>{0, 0, 1, 0, 1, 2, 0, 2}));
}

// With a texture only on the back, the face still takes the textured route through the reader, but
// the result shows only the front, which has neither texture nor style here. The second half
// proves the route by breaking one face call at a time and seeing whether the import survives.
TEST(SkpImport, ABackOnlyTextureAsksForTheMapperAndTheTexturedMeshButStoresNoUVs)
{
    const std::string text = "ZYMSKP 1\nmaterial t texture t.png\nface back t\n" + kSquare +
                             "loop 4 4 5 6 4 5 6 6 5\npolygon 0 0 5 10 0 5 10 10 5\nend\n";
    ZymTest::TempFolder folder;
    std::vector<FaceView> faces = Faces(Import(WriteModel(folder, text)));
    ASSERT_EQ(faces.size(), 1u);
    // The one polygon line of the mesh, not the two loops.
    ASSERT_EQ(faces[0].polygons.size(), 1u);
    EXPECT_TRUE(faces[0].polygons[0]->TexCoordBuffer().empty());
    // The back material does not stand in for a missing front one.
    EXPECT_EQ(faces[0].style, nullptr);

    // Failing the mapper or emptying the textured mesh abandons it: both were asked for; the plain
    // mesh was not.
    struct Case
    {
        int slot;
        SkpFaultMode mode;
        bool imported;
    };
    // Slot 15 is the mapper, 17 the textured mesh and 11 the plain mesh. The last row must still
    // import, because a fault in a call that is never made changes nothing.
    for (const Case& c :
         {Case{15, SkpFaultFail, false}, Case{17, SkpFaultNullOut, false}, Case{11, SkpFaultNullOut, true}})
    {
        SetFault(SkpKindFace, c.slot, c.mode);
        EXPECT_EQ(Import(WriteModel(folder, text)) != nullptr, c.imported) << "face slot " << c.slot;
        // Clears the fault before the next row, which would otherwise run with two.
        ClearFaults();
    }
}

} // namespace
