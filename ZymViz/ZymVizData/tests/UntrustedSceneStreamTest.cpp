// Scene streams from outside: forged, truncated and damaged files fail cleanly with a neutral result.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>

#include <limits>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// A scene of every entity kind that can travel, with shared items, lists and entities.
std::shared_ptr<AEntity> RichScene()
{
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(Mesh(0));
    faces->AddItem(Mesh(1, false));
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Edge(0));
    auto topo = std::make_shared<ATopoEntity>();
    topo->SetFaces(faces);
    topo->SetEdges(edges);
    auto texts = std::make_shared<ATextListEntity>();
    // The text mixes ASCII with letters beyond it and one character above U+FFFF, which takes two
    // units where wchar_t is 16 bits wide.
    texts->AddItem(Text(0, L"Gr\u00FC\u00DFe \U0001F600"));
    auto polygon = std::make_shared<APolygonEntity>();
    polygon->SetItem(Polygon(2));
    auto shared = std::make_shared<AMeshEntity>();
    shared->SetItem(faces->GetItems().front());
    auto emptyList = std::make_shared<APolygonListEntity>();
    // Set by hand on a list without items, so the scene also covers an item count of 0 next to a
    // box that has a size.
    emptyList->SetBBox(Box(-1, -1, -1, 0, 0, 0));
    auto group = std::make_shared<AGroupEntity>();
    // The order matters: topo comes before shared, so the mesh they have in common is met first
    // inside the face list and later as a repeated reference. topo itself appears twice, which
    // makes six entries of five entities.
    for (const std::shared_ptr<AEntity>& child :
         std::vector<std::shared_ptr<AEntity>>{topo, texts, polygon, shared, topo, emptyList})
        group->AddEntity(child);
    return group;
}

typedef DamagedReading<AEntity> Reading;

// Reads one entity reference, then checks that a failed stream reads nothing more.
Reading ReadDamaged(const std::vector<char>& bytes)
{
    return ReadDamagedObject<AEntity>(bytes,
                                      [](ASceneSerializeContext& s)
                                      {
                                          std::shared_ptr<AEntity> next;
                                          s.Collector().ReadBasePtr<AEntity>(s, next);
                                          // Starts with a value of its own, because the rule for a
                                          // string differs from that for a count: a failed stream
                                          // leaves the string as it was but gives a count of 0.
                                          std::wstring text = L"kept";
                                          s.Read(text);
                                          EXPECT_EQ(next, nullptr);
                                          EXPECT_EQ(text, L"kept");
                                          EXPECT_EQ(s.ReadCount(1), 0);
                                      });
}

// A mesh entity holding a mesh whose buffers follow.
StreamBytes MeshDataOfAMeshEntity()
{
    StreamBytes bytes;
    // Entity and mesh each carry a base part of their own. The buffer counts that come next count
    // numbers and not points: the row with a NaN vertex writes 3 for the three floats of one
    // vertex.
    bytes.Header().Object(1, L"AMeshEntity").BasePart().Object(2, L"ASubMesh").BasePart();
    return bytes;
}

// A mesh entity whose base part has the value at index (0 to 5: the box's minimum, then maximum).
StreamBytes EntityBoxWith(int index, double value)
{
    StreamBytes bytes;
    bytes.Header().Object(1, L"AMeshEntity").Int32(-1);
    // Only the six box numbers are written, zero except at index: 1 is the second number of the
    // minimum, 5 the last of the maximum. The caller adds the empty item reference, so the entity
    // is complete apart from the bad number.
    for (int i = 0; i < 6; ++i)
        bytes.Double(i == index ? value : 0.0);
    return bytes;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

StreamBytes Nested(int depth)
{
    StreamBytes bytes;
    bytes.Header();
    // The count of 1 at the end of a round is filled by the object of the next round. The caller
    // closes the chain with one more Int32: Nested(3).Int32(0) holds groups 1, 2 and 3, the last
    // with an empty child.
    for (int key = 1; key <= depth; ++key)
        bytes.Object(key, L"AGroupEntity").BasePart().Int32(1);
    return bytes;
}

} // namespace

class UntrustedSceneStreamForged : public ::testing::TestWithParam<ForgedStreamCase>
{
};

// Each forged stream fails with exactly its messages, gives no entity, and reads nothing afterwards.
TEST_P(UntrustedSceneStreamForged, FailsWithItsMessagesAndNoEntity)
{
    ExpectForgedFails<AEntity>(ReadDamaged, GetParam());
}

// A count is checked against the bytes left: 3 child references need 12 bytes where 8 remain, and
// a class name of 10 characters does not fit in the 8 bytes that follow. Such a failure repeats
// the count in its message, while a fixed-size field that is cut short reports the end of the
// stream. The row with 20000 levels has to fail just like the one right past the cap, so that
// MaxNesting sets the limit and not the size of the call stack.
const ForgedStreamCase kForged[] = {
    {"ClassNameCountHuge",
     StreamBytes().Header().Int32(1).Int32(0x7FFFFFFF).Bytes(),
     {"Invalid count in scene stream: 2147483647"}},
    {"ClassNameCountNegative",
     StreamBytes().Header().Int32(1).Int32(-5).Bytes(),
     {"Invalid count in scene stream: -5"}},
    {"ClassNameBeyondTheFile",
     StreamBytes().Header().Int32(1).Int32(10).Raw("A\0B\0C\0D\0", 8).Bytes(),
     {"Invalid count in scene stream: 10"}},
    {"EmptyClassName",
     StreamBytes().Header().Int32(1).Int32(0).BasePart().Bytes(),
     {"Failed to create object ", "Failed to cast object: AEntity"}},
    {"UnknownClass",
     StreamBytes().Header().Object(7, L"AEntityOfTheFuture").BasePart().Bytes(),
     {"Failed to create object AEntityOfTheFuture", "Failed to cast object: AEntity"}},
    {"SubEntityAsEntity",
     StreamBytes().Header().Object(1, L"ASubText").BasePart().Int32(0).Bytes(),
     {"Failed to cast object: AEntity"}},
    {"GroupCountHuge",
     StreamBytes().Header().Object(1, L"AGroupEntity").BasePart().Int32(0x40000000).Bytes(),
     {"Invalid count in scene stream: 1073741824"}},
    {"GroupCountNegative",
     StreamBytes().Header().Object(1, L"AGroupEntity").BasePart().Int32(-1).Int32(0).Bytes(),
     {"Invalid count in scene stream: -1"}},
    {"GroupCountBeyondTheFile",
     StreamBytes().Header().Object(1, L"AGroupEntity").BasePart().Int32(3).Int32(0).Int32(0).Bytes(),
     {"Invalid count in scene stream: 3"}},
    {"MeshBufferHuge",
     MeshDataOfAMeshEntity().Int32(0x20000000).Bytes(),
     {"Invalid count in scene stream: 536870912"}},
    {"MeshIndexBufferBeyondTheFile",
     MeshDataOfAMeshEntity().Int32(0).Int32(3).Int32(0).Int32(1).Bytes(),
     {"Invalid count in scene stream: 3"}},
    {"TextCountNegative",
     StreamBytes()
         .Header()
         .Object(1, L"ATextListEntity")
         .BasePart()
         .Int32(1)
         .Object(2, L"ASubText")
         .BasePart()
         .Int32(-2)
         .Bytes(),
     {"Invalid count in scene stream: -2"}},
    {"ListItemsBeyondTheFile",
     StreamBytes().Header().Object(1, L"AMeshListEntity").BasePart().Int32(1000).Int32(0).Bytes(),
     {"Invalid count in scene stream: 1000"}},
    {"ItemDataCutShort",
     StreamBytes()
         .Header()
         .Object(1, L"AEdgeEntity")
         .BasePart()
         .Object(2, L"ASubEdge")
         .Int32(5)
         .Double(1)
         .Bytes(),
     {"Unexpected end of scene stream"}},
    {"ReferenceToAnObjectNotYetRead",
     StreamBytes().Header().Object(1, L"AGroupEntity").BasePart().Int32(1).Int32(1).Bytes(),
     {"Unexpected end of scene stream"}},
    // Numbers that are not finite.
    {"EntityBoxMinimumNaN", EntityBoxWith(1, kNaN).Int32(0).Bytes(), {"Non-finite number in scene stream"}},
    {"EntityBoxMaximumInfinite",
     EntityBoxWith(5, -kInfinity).Int32(0).Bytes(),
     {"Non-finite number in scene stream"}},
    {"SubMeshBoxInfinite",
     StreamBytes()
         .Header()
         .Object(1, L"AMeshEntity")
         .BasePart()
         .Object(2, L"ASubMesh")
         .Int32(0)
         .Double(kInfinity)
         .Bytes(),
     {"Non-finite number in scene stream"}},
    {"MeshVertexNaN",
     MeshDataOfAMeshEntity().Int32(3).Float(0).Float(float(kNaN)).Float(1).Int32(0).Int32(0).Int32(0).Bytes(),
     {"Non-finite number in scene stream"}},
    {"TextPositionInfinite",
     StreamBytes()
         .Header()
         .Object(1, L"ATextListEntity")
         .BasePart()
         .Int32(1)
         .Object(2, L"ASubText")
         .BasePart()
         .Int32(0)
         .Double(0)
         .Double(kInfinity)
         .Double(0)
         .Bytes(),
     {"Non-finite number in scene stream"}},
    {"GroupsNestedBeyondTheCap",
     Nested(ASceneSerializeContext::MaxNesting + 1).Int32(0).Bytes(),
     {"Scene objects nested too deeply"}},
    {"GroupsNestedFarBeyondTheCap", Nested(20000).Int32(0).Bytes(), {"Scene objects nested too deeply"}},
};
INSTANTIATE_TEST_SUITE_P(Table, UntrustedSceneStreamForged, ::testing::ValuesIn(kForged), CaseName());

TEST(UntrustedSceneStream, NestingUpToTheCapIsRead)
{
    // Preset to true, so a read that never reports its outcome cannot pass.
    bool failed = true;
    const std::shared_ptr<AEntity> read =
        ReadEntity(Nested(ASceneSerializeContext::MaxNesting).Int32(0).Bytes(), &failed);
    EXPECT_FALSE(failed);
    int depth = 0;
    // The innermost group has an empty child reference. If the group dropped it, the test for an
    // empty list ends the loop and keeps front() from being called; if it kept a null, the cast
    // ends it.
    for (auto group = std::dynamic_pointer_cast<AGroupEntity>(read); group;
         group = group->GetAll().empty() ? nullptr
                                         : std::dynamic_pointer_cast<AGroupEntity>(group->GetAll().front()))
        ++depth;
    EXPECT_EQ(depth, ASceneSerializeContext::MaxNesting);
}

// Every prefix of a good file is a truncated file: one message, no entity.
TEST(UntrustedSceneStream, TruncatedAtEveryByteFailsWithOneMessage)
{
    const std::vector<char> good = WriteEntity(RichScene());
    // Reading the full stream first proves that a prefix fails because it is cut, not because the
    // scene cannot be read at all.
    ASSERT_EQ(Describe(ReadEntity(good)), Describe(RichScene()));
    ExpectEveryTruncationFails<AEntity>(good, ReadDamaged);
}

// A flipped bit either still reads (a changed number, a dropped item) or fails with a message and no
// entity; what is read can be visited.
TEST(UntrustedSceneStream, EveryFlippedBitReadsOrFailsCleanly)
{
    // Flips that still read end in the lambda, which visits the entity; the rest are counted, and
    // for them ReadDamaged checks that nothing more is read.
    const int failures = CountFlippedBitFailures<AEntity>(WriteEntity(RichScene()), ReadDamaged,
                                                          [](const std::shared_ptr<AEntity>& entity)
                                                          {
                                                              RecordingVisitor visitor(0xF);
                                                              entity->Visit(visitor);
                                                          });
    // At least one flip has to be refused; with none, the failure path would not have been tested.
    EXPECT_GT(failures, 0);
}
