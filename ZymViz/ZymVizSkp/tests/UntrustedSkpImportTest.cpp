// Untrusted input: crafted models through the whole import, which ends at once with a log line or
// stores sound values.
#include "SkpTestUtil.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/ATexture.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace ZymCore;
using namespace ZymSkpTest;

TEST(UntrustedSkpImport, RunawayNestingIsAbandonedWithALogLine)
{
    const std::string face = "face\nloop 0 0 0 1 0 0 1 1 0\nend\n";
    // Thirty levels, each placing the next twice: 2^30 faces if walked out.
    std::string doubling = "ZYMSKP 1\ndefinition d0\n" + face + "end\n";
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
        EXPECT_EQ(Import(WriteModel(folder, c.text)), nullptr);
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.message}));
        EXPECT_EQ(LiveObjects(), 1);
    }
}

TEST(UntrustedSkpImport, PolygonsWithoutThreeSeparateCornersGetAZeroNormal)
{
    ZymTest::TempFolder folder;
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
    EXPECT_TRUE(log.Messages().empty());
    for (const FaceView& face : faces)
    {
        ASSERT_FALSE(face.polygons.empty());
        for (const std::shared_ptr<ASubPolygon>& polygon : face.polygons)
            EXPECT_EQ(polygon->GetNormal(), AMath::Vector3::ZERO);
    }
    EXPECT_EQ(faces[4].polygons.size(), 3u);
    EXPECT_TRUE(faces[4].polygons[1]->VertexBuffer().empty());
}

TEST(UntrustedSkpImport, ATextureNameThatIsNoFileLeavesTheMaterialWithoutTexture)
{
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
        ASSERT_NE(faces[0].style->GetMaterial(), nullptr);
        EXPECT_EQ(faces[0].style->GetMaterial()->GetDiffuseTexture(), nullptr);
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(folder.Names().size(), 1u); // the model alone: no image written
        EXPECT_EQ(LiveObjects(), 1);
    }
}

} // namespace
