// Untrusted input: crafted models through the whole import, which ends at once with a log line or
// stores sound values.
#include "SkpTestUtil.h"

#include <AApplicationSkp.h>
#include <SkpComPtr.h>

#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizData/ATexture.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace
{

using namespace ZymCore;
using namespace ZymSkpTest;

TEST(UntrustedSkpImport, RunawayNestingIsAbandonedWithALogLine)
{
    const std::string face = "face\nloop 0 0 0 1 0 0 1 1 0\nend\n";
    // Thirty levels, each placing the next twice: 2^30 faces if walked out.
    std::string doubling = "ZYMSKP 1\ndefinition d0\n" + face + "end\n";
    // A level adds one definition of two instances, so the text grows by a few lines while the
    // faces double: d1 holds 2, d2 holds 4 and d30 holds 2^30.
    for (int level = 1; level <= 30; ++level)
    {
        const std::string inner = "d" + std::to_string(level - 1);
        doubling += "definition d" + std::to_string(level) + "\ninstance " + inner + " " + Move(0, 0, 0) +
                    "\ninstance " + inner + " " + Move(1, 0, 0) + "\nend\n";
    }
    doubling += "instance d30 " + Move(0, 0, 0) + "\n";
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
    };
    // The two kinds of runaway meet different limits. A definition that contains itself, directly
    // or through another, has no end and stops at the depth limit. The second such case has no
    // face at all, so a count of faces alone could not stop it. Thirty doubled levels are finite
    // and stop at the entity limit instead.
    const Case cases[] = {
        {"a definition inside itself",
         "ZYMSKP 1\ndefinition d\n" + face + "instance d " + Move(0, 0, 0) + "\nend\ninstance d " +
             Move(0, 0, 0) + "\n",
         "The SketchUp model is nested too deep!"},
        {"two definitions inside each other",
         "ZYMSKP 1\ndefinition a\ninstance b " + Move(0, 0, 0) + "\nend\ndefinition b\ninstance a " +
             Move(0, 0, 0) + "\nend\ninstance a " + Move(0, 0, 0) + "\n",
         "The SketchUp model is nested too deep!"},
        {"instances doubled thirty levels deep", doubling, "The SketchUp model has too many entities!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZymTest::TempFolder folder;
        ZymTest::LogCapture log;
        // An abandoned import returns null and not the part of the tree built so far.
        EXPECT_EQ(Import(WriteModel(folder, c.text)), nullptr);
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.message}));
        // The one object left is the application that the plug-in keeps. Any more would be a
        // reference lost on the way out of the abandoned walk.
        EXPECT_EQ(LiveObjects(), 1);
    }
}

TEST(UntrustedSkpImport, PolygonsWithoutThreeSeparateCornersGetAZeroNormal)
{
    ZymTest::TempFolder folder;
    // The faces have in turn no corners, two corners, three corners on a line before a fourth, one
    // point three times, and several loops with mesh polygons. The third has an area, but its
    // edges from (0, 0, 0) to (1, 0, 0) and on to (2, 0, 0) are parallel, so their cross product
    // is zero.
    const std::string text = "ZYMSKP 1\n"
                             "face\nloop\nend\n"
                             "face\nloop 0 0 0 1 0 0\nend\n"
                             "face\nloop 0 0 0 1 0 0 2 0 0 2 5 0\nend\n"
                             "face\nloop 3 3 3 3 3 3 3 3 3\nend\n"
                             "face\nloop 0 0 0 1 0 0 1 1 0\nloop 0 0 0\npolygon 1 1 1\npolygon\n"
                             "polygon 0 0 0 1 1 1 2 2 2\nend\n";
    ZymTest::LogCapture log;
    std::vector<FaceView> faces = Faces(Import(WriteModel(folder, text)));
    ASSERT_EQ(faces.size(), 5u);
    // Such faces are kept without a log line. They are not a reason to refuse the model.
    EXPECT_TRUE(log.Messages().empty());
    for (const FaceView& face : faces)
    {
        ASSERT_FALSE(face.polygons.empty());
        for (const std::shared_ptr<ASubPolygon>& polygon : face.polygons)
            EXPECT_EQ(polygon->GetNormal(), AMath::Vector3::ZERO);
    }
    // The fifth face has more than one loop, and its polygons come from the three polygon lines.
    // Its first loop is a proper triangle with a non-zero normal, so the check above would fail if
    // that loop were among them.
    EXPECT_EQ(faces[4].polygons.size(), 3u);
    // A polygon without corners keeps its place in the list instead of being dropped.
    EXPECT_TRUE(faces[4].polygons[1]->VertexBuffer().empty());
}

TEST(UntrustedSkpImport, ATextureNameThatIsNoFileLeavesTheMaterialWithoutTexture)
{
    // What counts is the part after the last separator: "C:\\tex/.." leaves ".." and "dir/" leaves
    // an empty name, so these behave like the bare forms.
    for (const char* name : {"", ".", "..", "C:\\tex/..", "dir/"})
    {
        SCOPED_TRACE(name);
        ZymTest::TempFolder folder;
        ZymTest::LogCapture log;
        std::vector<FaceView> faces =
            Faces(Import(WriteModel(folder, std::string("ZYMSKP 1\nmaterial m colour FF0000FF texture ") +
                                                name + "\nface front m\nloop 0 0 0 1 0 0 1 1 0\nend\n")));
        ASSERT_EQ(faces.size(), 1u);
        ASSERT_NE(faces[0].style, nullptr);
        // Only the texture is given up. The face still gets its style and the material itself.
        ASSERT_NE(faces[0].style->GetMaterial(), nullptr);
        EXPECT_EQ(faces[0].style->GetMaterial()->GetDiffuseTexture(), nullptr);
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(folder.Names().size(), 1u); // the model alone: no image written
        EXPECT_EQ(LiveObjects(), 1);
    }
}

TEST(UntrustedSkpImport, AnImportReplacesNoFileBesideTheModel)
{
    struct Case
    {
        const char* what;
        const char* model;                         // the model's file name
        std::map<std::string, std::string> beside; // files beside it before the import
        std::vector<std::string> textures;         // one material and face each
        std::vector<bool> textured;                // whether each face keeps a texture
        std::vector<std::string> messages;         // of log events
        std::vector<std::string> lines;            // of the log file, events included; '$' is the folder
        std::set<std::string> made;                // the files the import adds
    };
    const std::string taken = "A SketchUp texture file exists beside the model and is not written: $/";
    const std::string noImage = "A SketchUp texture is not named as an image file: ";
    // In the first case no name is accepted as an image, so the faces lose their textures and each
    // refusal is logged as an event. In the second the names are fine but some are taken: those
    // faces keep a texture, and the notice reaches the log file without an event. "wood.jpg" is
    // used by two materials but noted once.
    const Case cases[] = {
        {"a document and the model itself",
         "house.skp",
         {{"notes.txt", "my notes\n"}},
         {"notes.txt", "C:\\docs/house.skp", "notes.TXT"},
         {false, false, false},
         {noImage + "notes.txt", noImage + "C:\\docs/house.skp", noImage + "notes.TXT"},
         {noImage + "notes.txt", noImage + "C:\\docs/house.skp", noImage + "notes.TXT"},
         {}},
        {"image names that are taken, the model's own and a link to nothing among them",
         "scene.png",
         {{"wood.jpg", "my photo"}},
         {"wood.jpg", "scene.png", "wood.jpg", "link.png", "new.png"},
         {true, true, true, true, true},
         {},
         {taken + "wood.jpg", taken + "scene.png", taken + "link.png"},
         {"new.png"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZymTest::TempFolder folder;
        std::string text = "ZYMSKP 1\n";
        // Materials are written before the faces that name them, and face i uses material i, so
        // the index of a view also selects the expected value in the case.
        for (std::size_t i = 0; i < c.textures.size(); ++i)
            text += "material m" + std::to_string(i) + " colour 11223344 texture " + c.textures[i] + "\n";
        for (std::size_t i = 0; i < c.textures.size(); ++i)
            text += "face front m" + std::to_string(i) + "\nloop 0 0 0 1 0 0 1 1 0\nend\n";
        std::map<std::string, std::string> before = c.beside;
        // The model is listed with its own text, so the check after the import also proves that
        // the model was not overwritten.
        before[c.model] = text;
        for (const auto& file : before)
            std::ofstream(folder.File(file.first), std::ios::binary) << file.second;
        // The link's target does not exist. A check that follows links would find nothing there,
        // and writing through the link would create "gone.png".
        ASSERT_EQ(::symlink(folder.File("gone.png").c_str(), folder.File("link.png").c_str()), 0);

        ZymTest::LogCapture log;
        // Taken after the files are set up and just before the import, so only lines that the
        // import adds are compared.
        const LogFileTail tail;
        std::vector<FaceView> faces = Faces(Import(folder.WFile(c.model)));
        ASSERT_EQ(faces.size(), c.textures.size());
        for (std::size_t i = 0; i < faces.size(); ++i)
        {
            ASSERT_NE(faces[i].style, nullptr);
            ASSERT_NE(faces[i].style->GetMaterial(), nullptr);
            EXPECT_EQ(faces[i].style->GetMaterial()->GetDiffuseTexture() != nullptr, c.textured[i]) << i;
        }
        EXPECT_EQ(log.Messages(), c.messages);
        std::vector<std::string> lines;
        for (std::string line : c.lines)
        {
            // The folder differs from run to run, so its path is filled in here. The line is a
            // copy, which leaves the case itself unchanged.
            const std::string::size_type at = line.find('$');
            lines.push_back(at == std::string::npos ? line : line.replace(at, 1, folder.Path()));
        }
        EXPECT_EQ(tail.Lines(), lines);
        std::set<std::string> names = c.made;
        names.insert("link.png");
        for (const auto& file : before)
        {
            names.insert(file.first);
            // The contents are compared as well as the names, since a replaced file would still
            // have the same name.
            const std::vector<char> bytes = ZymTest::ReadFileBytes(folder.File(file.first));
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file.second) << file.first;
        }
        // The whole set must match, so a file made through the link, such as "gone.png", fails the
        // test too.
        EXPECT_EQ(folder.Names(), names);
        EXPECT_EQ(LiveObjects(), 1);
    }
}

// The reader library's own writer, asked directly, makes only new files under image names, whatever
// its caller registered.
TEST(UntrustedSkpImport, TheReadersTextureWriterMakesOnlyNewImageFiles)
{
    using namespace SkpReader;
    ZymTest::TempFolder folder;
    std::ofstream(folder.File("notes.txt"), std::ios::binary) << "my notes\n";
    std::ofstream(folder.File("taken.png"), std::ios::binary) << "my picture";
    const std::string square = "loop 0 0 0 1 0 0 1 1 0\nend\n";
    // Each material stands for one outcome: "notes.txt" is no image name, "taken.png" already
    // exists, and "new.png" may be written.
    const std::wstring model =
        WriteModel(folder, "ZYMSKP 1\nmaterial a texture notes.txt\nmaterial b texture "
                           "taken.png\nmaterial c texture new.png\nface front a\n" +
                               square + "face front b\n" + square + "face front c\n" + square);
    LoadPlugin();
    ISkpApplication* application = AApplicationSkp::Instance().GetApplication();
    ASSERT_NE(application, nullptr);
    {
        // The pointers in this block release their objects when it ends, which must happen before
        // the live objects are counted at the end of the test.
        TSkpPtr<ISkpFileReader> reader;
        ASSERT_EQ(application->QueryInterface(IID_ISkpFileReader, reader.OutVoid()), SKP_OK);
        BSTR name = SysAllocString(model.c_str());
        TSkpPtr<ISkpDocument> document;
        reader->OpenFile(name, document.Out());
        SysFreeString(name);
        // Success is judged by the document and not by the return code. The name is freed first,
        // so a failure here does not leak it.
        ASSERT_TRUE(document);
        TSkpPtr<ISkpEntities> entities;
        ASSERT_EQ(document->QueryInterface(IID_ISkpEntities, entities.OutVoid()), SKP_OK);
        TSkpPtr<ISkpCollection> faces;
        ASSERT_EQ(entities->GetFaces(faces.Out()), SKP_OK);
        TSkpPtr<IUnknown> host;
        ASSERT_EQ(application->GetTextureWriterHost(host.Out()), SKP_OK);
        TSkpPtr<ISkpTextureWriter> writer;
        ASSERT_EQ(host->QueryInterface(IID_ISkpTextureWriter, writer.OutVoid()), SKP_OK);
        for (int32_t i = 0; i < 3; ++i)
        {
            TSkpPtr<ISkpFace> face;
            ASSERT_EQ(faces->GetItem(i, face.OutVoid()), SKP_OK);
            int32_t index = -1;
            // The writer accepts all three faces when they are registered. A refusal comes only
            // when the files are written.
            EXPECT_EQ(writer->LoadFace(face.Get(), 1, &index), SKP_OK);
        }
        // The call reports failure because two of the textures are refused, yet it still writes
        // the third: "new.png" is found below.
        EXPECT_LT(writer->WriteAllTextures(folder.WFile("").c_str(), 0), 0);
    }
    for (const auto& kept :
         {std::make_pair("notes.txt", "my notes\n"), std::make_pair("taken.png", "my picture")})
    {
        const std::vector<char> bytes = ZymTest::ReadFileBytes(folder.File(kept.first));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kept.second) << kept.first;
    }
    EXPECT_EQ(ZymTest::ReadFileBytes(folder.File("new.png")).size(), 23u);
    // The four names are the two files made beforehand, the model and "new.png", so nothing was
    // written under a substitute name.
    EXPECT_EQ(folder.Names().size(), 4u);
    EXPECT_EQ(LiveObjects(), 1);
}

} // namespace
