// Tests of abandoned imports: a failed call the import needs leaves no node and no reference held.
#include "SkpTestUtil.h"

#include <ZymTestSupport/LogCapture.h>
#include <gtest/gtest.h>

namespace
{

using namespace ZymCore;
using namespace ZymSkpTest;

// Reaches every call the import makes: an instance and a group with materials, a textured one-loop
// face, textured and plain holed faces, and a back-only texture.
std::string FullModel()
{
    // The second loop makes the hole, and the polygon line is what the face's mesh delivers. The
    // three faces that use this text reach the mesh calls; the one-loop face in the definition
    // reaches the loop and vertex calls.
    const std::string holed = "loop 0 0 0 4 0 0 4 4 0\nloop 1 1 0 2 1 0 2 2 0\npolygon 0 0 0 4 0 0 4 4 0\n";
    return "ZYMSKP 1\n"
           "material tex colour 11223344 opacity 0.5 texture img/t.png\n"
           "material plain colour 55667788\n"
           "definition d\n"
           "face front tex\nloop 0 0 0 1 0 0 1 1 0\nend\n"
           "end\n"
           "instance d " +
           Move(1, 0, 0) +
           " material plain\n"
           "group " +
           Move(0, 1, 0) +
           " material tex\n"
           "face\n" +
           holed +
           "end\n"
           "end\n"
           "face front plain\n" +
           holed +
           "end\n"
           "face back tex\n" +
           holed + "end\n";
}

// One injected fault and the outcome expected of an import of FullModel under it.
struct AbandonCase
{
    SkpObjectKind kind;
    // Number of the call, counted within the interface of that kind of object.
    int slot;
    SkpFaultMode mode;
    // True when the import must get over the fault and still return a root node.
    bool imported;
    // The complete log expected, so an extra line fails the case as much as a missing one.
    std::vector<std::string> log;
};

// Imports the same model once per row, with one call broken each time. Each row checks three
// things: whether a root came back, what was logged and how many reader objects are still alive. A
// call added to the import needs a row here, and FullModel must contain something that reaches it;
// otherwise the fault never fires and the import succeeds.
TEST(SkpAbandon, EveryCallTheImportNeedsAbandonsItWhenItFailsAndReleasesEverything)
{
    // SkpCheck throws without logging, so a plain failed call leaves the log empty; only
    // SkpAbandon writes a line.
    const std::vector<std::string> none;
    // Shared by three faults on the way to the writer: the application's call failing, the same
    // call giving nothing, and the texture host giving nothing.
    const std::vector<std::string> noWriter = {"The SketchUp reader gave no texture writer!"};
    // Shared by the plain mesh (face slot 11) and the textured mesh (face slot 17), which is why
    // FullModel has holed faces of both sorts.
    const std::vector<std::string> noMesh = {"A SketchUp face has no polygon mesh!"};
    // The first makes the call return a failure; the second delivers no object, which the import
    // has to notice by testing the pointer.
    const SkpFaultMode fail = SkpFaultFail, empty = SkpFaultNullOut;
    const AbandonCase cases[] = {
        {SkpKindEntities, 5, fail, false, none},
        {SkpKindEntities, 11, fail, false, none},
        {SkpKindEntities, 15, fail, false, none},
        {SkpKindCollection, 3, fail, false, none},
        {SkpKindCollection, 4, fail, false, none},
        {SkpKindComponentInstance, 0, fail, false, none},
        {SkpKindComponentInstance, 3, fail, false, none},
        {SkpKindComponentInstance, 4, fail, false, none},
        {SkpKindComponentDefinition, 0, fail, false, none},
        {SkpKindGroup, 0, fail, false, none},
        {SkpKindGroup, 5, fail, false, none},
        {SkpKindElement, 5, fail, false, none},
        {SkpKindElement, 6, fail, false, none},
        {SkpKindTransformation, 3, fail, false, none},
        {SkpKindFace, 4, fail, false, none},
        {SkpKindFace, 5, fail, false, none},
        {SkpKindFace, 15, fail, false, none},
        {SkpKindLoop, 5, fail, false, none},
        {SkpKindVertex, 4, fail, false, none},
        {SkpKindPolygonMesh, 3, fail, false, none},
        {SkpKindPolygonMesh, 11, fail, false, none},
        {SkpKindPolygonMesh, 13, fail, false, none},
        {SkpKindMaterial, 4, fail, false, none},
        {SkpKindMaterial, 5, fail, false, none},
        {SkpKindMaterial, 7, fail, false, none},
        {SkpKindMaterial, 8, fail, false, none},
        {SkpKindMaterial, 9, fail, false, none},
        {SkpKindTexture, 4, fail, false, none},
        {SkpKindTextureWriter, 0, fail, false, none},
        {SkpKindTextureWriter, 3, fail, false, none},
        // Objects the import cannot go on without, delivered as nothing.
        {SkpKindApplication, 9, empty, false, noWriter},
        {SkpKindApplication, 9, fail, false, noWriter},
        {SkpKindTextureHost, 0, empty, false, noWriter},
        {SkpKindFace, 11, empty, false, noMesh},
        {SkpKindFace, 17, empty, false, noMesh},
        // Calls whose failure the import takes as "nothing there".
        {SkpKindFace, 12, fail, true, none},
        {SkpKindFace, 13, fail, true, none},
        {SkpKindMaterial, 6, fail, true, none},
        {SkpKindPoint, 4, fail, true, none},
        {SkpKindUVMapper, 3, fail, true, none},
        {SkpKindTextureWriter, 11, fail, true, none},
    };
    ZymTest::TempFolder folder;
    LoadPlugin();
    // A run without faults first: it shows that the model itself imports, so a missing root below
    // is due to the fault.
    ASSERT_NE(Import(WriteModel(folder, FullModel())), nullptr);
    // The root has already been dropped here, so this is the resting count that each case must
    // return to.
    EXPECT_EQ(LiveObjects(), 1);
    for (const AbandonCase& c : cases)
    {
        // All rows share the assertions below, so the trace is what tells which one failed.
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " slot " + std::to_string(c.slot) + " mode " +
                     std::to_string(c.mode));
        // A folder of its own: an image already beside the model is not written again.
        ZymTest::TempFolder caseFolder;
        const std::wstring path = WriteModel(caseFolder, FullModel());
        ZymTest::LogCapture log;
        // Set just before the import and cleared right after it, so that the fault cannot reach
        // the next row.
        SetFault(c.kind, c.slot, c.mode);
        std::shared_ptr<ASceneNode> root = Import(path);
        ClearFaults();
        EXPECT_EQ(root != nullptr, c.imported);
        // Also catches an import that abandons at the right call but reports it twice or with
        // another message.
        EXPECT_TRUE(ZymTest::LoggedExactly(log, c.log));
        // Only the application object the plug-in holds is left.
        EXPECT_EQ(LiveObjects(), 1);
    }
}

// Covers the two ways to fail before the walk has a list to visit: the file cannot be loaded,
// which is logged, and the document gives no entity list, which is silent.
TEST(SkpAbandon, AFileThatDoesNotLoadOrHasNoEntityListGivesNoNode)
{
    ZymTest::TempFolder folder;
    LoadPlugin();
    {
        ZymTest::LogCapture log;
        // The name is never created in the folder, so the load itself fails.
        EXPECT_EQ(Import(folder.WFile("missing.skp")), nullptr);
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Failed to load skp file!"}));
    }
    {
        ZymTest::LogCapture log;
        // The model written here is a good one; only the document's first call delivers nothing.
        SetFault(SkpKindDocument, 0, SkpFaultNullOut);
        EXPECT_EQ(Import(WriteModel(folder, FullModel())), nullptr);
        ClearFaults();
        EXPECT_TRUE(log.Messages().empty());
    }
    // Checked once after both failures, so a reference leaked by either would show.
    EXPECT_EQ(LiveObjects(), 1);
}

} // namespace
