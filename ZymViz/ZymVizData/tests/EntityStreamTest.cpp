// Entities and sub-entities in the binary scene stream: byte layouts, round trips and sharing.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// The item goes through the collector of its base family, so its run-time class name travels in
// the bytes and ReadSubEntity can make the derived class again without being told which one it
// was.
std::vector<char> WriteSubEntity(const std::shared_ptr<ASubEntity>& item)
{
    return WriteScene([&](ASceneSerializeContext& s) { s.Collector().WritePtr<ASubEntity>(s, item); });
}

// The outcome of ReadScene is dropped here, so a caller sees a failed read only as a null pointer.
// The item starts empty and the collector fills it only after the object's own data has been read
// whole.
std::shared_ptr<ASubEntity> ReadSubEntity(const std::vector<char>& bytes)
{
    std::shared_ptr<ASubEntity> item;
    ReadScene(bytes, [&](ASceneSerializeContext& s) { s.Collector().ReadBasePtr<ASubEntity>(s, item); });
    return item;
}

// T has to be named by the caller while Item is deduced from the braces, so the items of one call
// must all have the same static pointer type. The concrete list type is returned because SetFaces
// and SetEdges take it.
template <class T, class Item> std::shared_ptr<T> ListOf(std::initializer_list<std::shared_ptr<Item>> items)
{
    auto list = std::make_shared<T>();
    for (const auto& item : items)
        list->AddItem(item);
    return list;
}

} // namespace

// The golden bytes pin the whole stream, the offsets pin the object's own part. The four counts
// lie at 52, 92, 108 and 148: for instance the first buffer takes 4 + 36 bytes, so the second
// count is at 52 + 40 = 92. The total is 176 bytes.
TEST(EntityStream, SubMeshLayout)
{
    const auto mesh = Mesh(5);
    const std::vector<char> bytes = WriteSubEntity(mesh);
    ExpectMatchesGolden(bytes, "sub_mesh.bin");

    // 52 bytes of base part, then each buffer as a count and its 4-byte elements (3 vertices, 1 triangle).
    const std::vector<char> own = OwnData(bytes, L"ASubMesh");
    // An ASSERT, because the offsets read below exist only if the size is right. A count tells
    // single numbers, not vertices: 3 vertices give 9 elements, and 3 texture coordinate pairs
    // give 6.
    ASSERT_EQ(own.size(), 52u + (4 + 36) + (4 + 12) + (4 + 36) + (4 + 24));
    EXPECT_EQ(Int32At(own, 0), 5);
    EXPECT_EQ(Int32At(own, 52), 9);
    EXPECT_EQ(Int32At(own, 52 + 40), 3);
    EXPECT_EQ(Int32At(own, 52 + 40 + 16), 9);
    EXPECT_EQ(Int32At(own, 52 + 40 + 16 + 40), 6);
    // The object read is another instance than the one written, so the two are compared by their
    // descriptions and not by pointer.
    EXPECT_EQ(Describe(ReadSubEntity(bytes)), Describe(mesh));
}

// An empty buffer is still written, as a count of zero, so a reader meets four counts for every
// mesh. Here the data is 52 + 40 + 16 + 4 + 4 = 116 bytes and the last two counts lie at 108 and
// 112.
TEST(EntityStream, SubMeshWithoutNormalsOrTexCoordsEndsInTwoZeroCounts)
{
    const auto mesh = Mesh(1, false);
    const std::vector<char> own = OwnData(WriteSubEntity(mesh), L"ASubMesh");
    ASSERT_EQ(own.size(), 52u + (4 + 36) + (4 + 12) + 4 + 4);
    EXPECT_EQ(Int32At(own, own.size() - 8), 0);
    EXPECT_EQ(Int32At(own, own.size() - 4), 0);
    const auto read = std::dynamic_pointer_cast<ASubMesh>(ReadSubEntity(WriteSubEntity(mesh)));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->NormalBuffer().empty());
    EXPECT_TRUE(read->TexCoordBuffer().empty());
}

TEST(EntityStream, SubTextLayout)
{
    const auto text = Text(2, L"abc");
    const std::vector<char> bytes = WriteSubEntity(text);
    ExpectMatchesGolden(bytes, "sub_text.bin");

    // Base part, the count 3 and six bytes of UTF-16, the 24-byte position, the 16-byte colour.
    const std::vector<char> own = OwnData(bytes, L"ASubText");
    ASSERT_EQ(own.size(), 52u + 4 + 6 + 24 + 16);
    // The ten bytes from 52 to 62 are the 4-byte count and three 2-byte units of the text.
    EXPECT_EQ(std::vector<char>(own.begin() + 52, own.begin() + 62), StreamBytes().Text(L"abc").Bytes());
    EXPECT_EQ(Describe(ReadSubEntity(bytes)), Describe(text));

    // An empty text keeps its count, and the position follows right after it: 52 + 4 + 24 + 16 =
    // 96 bytes, six fewer than for the three letters.
    const std::vector<char> empty = OwnData(WriteSubEntity(Text(2, L"")), L"ASubText");
    ASSERT_EQ(empty.size(), 52u + 4 + 24 + 16);
    EXPECT_EQ(Int32At(empty, 52), 0);
}

// A null box is written with its (zero) corners and comes back as a finite box of those corners.
TEST(EntityStream, NullBoxComesBackFiniteWithItsCorners)
{
    auto edge = std::make_shared<ASubEdge>();
    const auto read = ReadSubEntity(WriteSubEntity(edge));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetBBox().isFinite());
    EXPECT_EQ(read->GetBBox(), Box(0, 0, 0, 0, 0, 0));

    // The same rule holds on the entity side: a group without children has never merged a box, so
    // its own box is still null when it is written.
    auto group = std::make_shared<AGroupEntity>();
    const auto readGroup = ReadEntity(WriteEntity(group));
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(readGroup->GetBBox(), Box(0, 0, 0, 0, 0, 0));
}

// The case holds a function and not a finished entity, so the table costs no scene objects during
// static initialisation and each run builds its own.
struct RoundTripCase
{
    std::string name;
    std::function<std::shared_ptr<AEntity>()> make;
};

class EntityRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// Every field of every object, the sharing between them and the run-time classes come back.
TEST_P(EntityRoundTrip, ReadsBackWhatWasWritten)
{
    const std::shared_ptr<AEntity> entity = GetParam().make();
    LogCapture log;
    // Starts as true so that the check below also fails if the read never reports an outcome.
    bool failed = true;
    const std::shared_ptr<AEntity> read = ReadEntity(WriteEntity(entity), &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Describe(read), Describe(entity));
    // The empty list means that no message at all may be logged. The capture is made before the
    // write, so messages of both writing and reading count.
    EXPECT_TRUE(LoggedExactly(log, {}));
}

const RoundTripCase kRoundTrips[] = {
    {"MeshList",
     [] {
         return ListOf<AMeshListEntity>({Mesh(0), Mesh(1, false)});
     }},
    {"PolygonList",
     [] {
         return ListOf<APolygonListEntity>({Polygon(3), Polygon(4)});
     }},
    {"EdgeList", [] { return ListOf<AEdgeListEntity>({Edge(0)}); }},
    {"TextList",
     [] {
         // The middle character lies outside the basic plane and takes a surrogate pair in UTF-16,
         // so the text is four units or eight bytes in the stream, although a 4-byte wchar_t
         // string holds it in three elements. The second item covers an empty text.
         return ListOf<ATextListEntity>({Text(0, L"x\U0001F600y"), Text(1, L"")});
     }},
    {"EmptyList",
     []
     {
         // With no item to derive it from, the box read back can only have come from the stream.
         auto e = std::make_shared<AMeshListEntity>();
         e->SetBBox(Box(-1, -1, -1, 1, 1, 1));
         return e;
     }},
    {"MeshEntity",
     []
     {
         auto e = std::make_shared<AMeshEntity>();
         e->SetItem(Mesh(8));
         return e;
     }},
    {"PolygonEntity",
     []
     {
         auto e = std::make_shared<APolygonEntity>();
         e->SetItem(Polygon(8));
         // Differs from the default tag of -1, so a tag that was not carried over would show.
         e->SetTag(12);
         return e;
     }},
    {"EdgeEntityWithoutItem",
     []
     {
         auto e = std::make_shared<AEdgeEntity>();
         e->SetBBox(Box(0, 0, 0, 1, 0, 0));
         return e;
     }},
    {"Topo",
     []
     {
         auto topo = std::make_shared<ATopoEntity>();
         topo->SetFaces(ListOf<AMeshListEntity>({Mesh(0), Mesh(1), Mesh(2)}));
         topo->SetEdges(ListOf<AEdgeListEntity>({Edge(0), Edge(1)}));
         return topo;
     }},
    {"TopoWithoutFaces",
     []
     {
         auto topo = std::make_shared<ATopoEntity>();
         topo->SetEdges(ListOf<AEdgeListEntity>({Edge(0)}));
         return topo;
     }},
    {"GroupSharingItemsAndLists",
     []
     {
         // The mesh is held by the face list and by the single entity, the face list by two
         // topologies, and the inner group is a child twice. Each of these is written in full when
         // first met and can go as its key alone afterwards; the reader must then hand out the
         // same object again and not a second copy.
         auto mesh = Mesh(0);
         auto faces = ListOf<AMeshListEntity>({mesh, Mesh(1)});
         auto topo = std::make_shared<ATopoEntity>();
         topo->SetFaces(faces);
         auto other = std::make_shared<ATopoEntity>();
         other->SetFaces(faces);
         auto single = std::make_shared<AMeshEntity>();
         single->SetItem(mesh);
         auto inner = std::make_shared<AGroupEntity>();
         inner->AddEntity(single);
         auto group = std::make_shared<AGroupEntity>();
         group->AddEntity(topo);
         group->AddEntity(other);
         group->AddEntity(inner);
         group->AddEntity(inner);
         group->SetTag(-7);
         return group;
     }},
};
INSTANTIATE_TEST_SUITE_P(Table, EntityRoundTrip, ::testing::ValuesIn(kRoundTrips), CaseName());

// The class name in the stream comes from the run-time class id, which for an edge list is
// AListEntity. Changing that id would change the bytes and leave streams already written with a
// name the factory does not file.
TEST(EntityStream, EdgeListTravelsAsAListEntity)
{
    auto topo = std::make_shared<ATopoEntity>();
    topo->SetEdges(ListOf<AEdgeListEntity>({Edge(0)}));
    const std::vector<char> bytes = WriteEntity(topo);
    EXPECT_NE(FindStreamText(bytes, L"AListEntity"), std::string::npos);
    EXPECT_EQ(FindStreamText(bytes, L"AEdgeListEntity"), std::string::npos);
    const auto read = std::dynamic_pointer_cast<ATopoEntity>(ReadEntity(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFaces(), nullptr);
    ASSERT_NE(read->GetEdges(), nullptr);
    EXPECT_EQ(read->GetEdges()->GetItems().size(), 1u);
}

// Items of another kind are left out with "Failed to read item!"; the stream stays readable.
TEST(EntityStream, ListItemsOfAnotherKindAreLeftOut)
{
    const auto texts = ListOf<ATextListEntity>({Text(0), Text(1)});
    texts->SetBBox(Box(1, 2, 3, 4, 5, 6));
    // Two lists go into one stream so that the second shows where the reader stands after the
    // first: it can be read whole only if the left-out items were consumed to their last byte.
    std::vector<char> bytes = WriteScene(
        [&](ASceneSerializeContext& s)
        {
            s.Collector().WritePtr<AEntity>(s, texts);
            // This list is a temporary, yet the collector holds a shared pointer to it until the
            // stream ends. Its address therefore cannot be reused by another object while m_Keys
            // still maps it to a key.
            s.Collector().WritePtr<AEntity>(s, ListOf<AEdgeListEntity>({Edge(3)}));
        });
    // Same length: the text list now claims to be a mesh list.
    const size_t name = FindStreamText(bytes, L"ATextListEntity");
    ASSERT_NE(name, std::string::npos);
    // Both names have 15 characters, so each is a 4-byte count and 30 bytes of text. Overwriting
    // one with the other moves nothing behind it.
    const std::vector<char> renamed = StreamBytes().Text(L"AMeshListEntity").Bytes();
    std::copy(renamed.begin(), renamed.end(), bytes.begin() + name);

    LogCapture log;
    std::shared_ptr<AEntity> first, second;
    const ReadOutcome outcome = ReadScene(bytes,
                                          [&](ASceneSerializeContext& s)
                                          {
                                              s.Collector().ReadBasePtr<AEntity>(s, first);
                                              s.Collector().ReadBasePtr<AEntity>(s, second);
                                          });
    EXPECT_FALSE(outcome.failed);
    // One message for each of the two text items, and none from the second list.
    EXPECT_TRUE(LoggedExactly(log, {"Failed to read item!", "Failed to read item!"}));
    const auto meshes = std::dynamic_pointer_cast<AMeshListEntity>(first);
    ASSERT_NE(meshes, nullptr);
    EXPECT_TRUE(meshes->GetItems().empty());
    // The box belongs to the list's own data, so it survives although none of the items that went
    // with it are left.
    EXPECT_EQ(meshes->GetBBox(), Box(1, 2, 3, 4, 5, 6));
    ASSERT_NE(std::dynamic_pointer_cast<AEdgeListEntity>(second), nullptr);
    EXPECT_EQ(Describe(second), Describe(ListOf<AEdgeListEntity>({Edge(3)})));
}

TEST(EntityStream, EmptyListIsItsBasePartAndAZeroCount)
{
    const std::vector<char> bytes = WriteEntity(std::make_shared<AMeshListEntity>());
    const std::vector<char> own = OwnData(bytes, L"AMeshListEntity");
    ASSERT_EQ(own.size(), 52u + 4);
    EXPECT_EQ(Int32At(own, 52), 0);
}

// A point is not in the class factory: it is written but cannot be made again.
TEST(EntityStream, PointSubEntityCannotBeReadBack)
{
    // The object's own data is the 52-byte base part and 24 bytes for the point. Writing needs no
    // factory, so it succeeds.
    const std::vector<char> bytes = WriteSubEntity(Vertex(1));
    const std::vector<char> own = OwnData(bytes, L"ASubVertex");
    ASSERT_EQ(own.size(), 52u + 24);
    LogCapture log;
    // The factory gives null, which logs the first message. Reading goes on to the cast, where
    // null stays null and logs the second, naming the collector's family ASubEntity and not the
    // class in the stream. The stream is then failed and the pointer stays empty.
    EXPECT_EQ(ReadSubEntity(bytes), nullptr);
    EXPECT_TRUE(
        LoggedExactly(log, {"Failed to create object ASubVertex", "Failed to cast object: ASubEntity"}));
}
