// The binary scene stream: header, strings, shared references, collectors and entity lists.
#include "VizDataTestUtil.h"

#include <ZymCoreData/TObjectCreator.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymVizData/AScenePtrCollectorFactory.h>
#include <ZymVizData/SceneEntityList.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Empties the collector factory for one test and puts it back afterwards.
class EmptyCollectorFactory
{
public:
    // The copy is taken in the initializer list, before the body clears the singleton. The other
    // order would save an empty factory.
    EmptyCollectorFactory() : m_Saved(TSingleton<AScenePtrCollectorFactory>::Instance())
    {
        TSingleton<AScenePtrCollectorFactory>::Instance().Clear();
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // later tests find their collectors again.
    ~EmptyCollectorFactory() { TSingleton<AScenePtrCollectorFactory>::Instance() = m_Saved; }

private:
    // Held by value: a reference to the singleton would be emptied along with it.
    AScenePtrCollectorFactory m_Saved;
};

// The same pointer may be passed more than once. The sharing test uses this to put one entity into
// a group twice.
std::shared_ptr<AGroupEntity> GroupOf(std::initializer_list<std::shared_ptr<AEntity>> children)
{
    auto group = std::make_shared<AGroupEntity>();
    for (const auto& child : children)
        group->AddEntity(child);
    return group;
}

// The number also becomes the entity's tag, so a test can recognise an entity after reading it
// back.
std::shared_ptr<AMeshEntity> MeshEntity(int tag)
{
    auto entity = std::make_shared<AMeshEntity>();
    entity->SetItem(Mesh(tag));
    entity->SetTag(tag);
    return entity;
}

} // namespace

TEST(SceneStream, EmptySceneIsTheEightHeaderBytes)
{
    const std::vector<char> bytes = WriteScene([](ASceneSerializeContext&) {});
    // Two little-endian 32-bit numbers: the magic 2011, which is 0x7DB and so stored as DB 07 00
    // 00, and then the version 3.
    EXPECT_EQ(bytes, (std::vector<char>{char(0xDB), 0x07, 0, 0, 0x03, 0, 0, 0}));
    ExpectMatchesGolden(bytes, "empty_scene.bin");
}

struct HeaderCase
{
    std::string name;
    std::vector<char> bytes;
    bool begins;
};

class SceneStreamHeader : public ::testing::TestWithParam<HeaderCase>
{
};

// Only the magic number decides; a failed Begin reports nothing and leaves the stream failed.
TEST_P(SceneStreamHeader, BeginAcceptsTheMagicNumberWhateverTheVersion)
{
    const HeaderCase& c = GetParam();
    const TempFolder folder;
    WriteFileBytes(folder.File("scene.bin"), c.bytes);
    LogCapture log;
    ASceneSerializeContext context(folder.WFile("scene.bin"), false);
    // The result and the failed flag have to agree: a refused header also marks the context as
    // failed, so later code can ask either one.
    EXPECT_EQ(context.Begin(), c.begins);
    EXPECT_EQ(context.HasFailed(), !c.begins);
    // End is called whether or not Begin succeeded, and it must stay silent in both cases.
    context.End();
    EXPECT_TRUE(LoggedExactly(log, {}));
}

// The version can be 0, 3 or 4, but all eight bytes have to be there. "MagicAlone" and
// "SevenBytes" have the right magic and still fail because the version is cut short.
const HeaderCase kHeaders[] = {
    {"Version3", StreamBytes().Header(2011, 3).Bytes(), true},
    {"Version4", StreamBytes().Header(2011, 4).Bytes(), true},
    {"Version0WithBody", StreamBytes().Header(2011, 0).Int32(0).Bytes(), true},
    {"OtherMagic", StreamBytes().Header(2012, 3).Bytes(), false},
    {"MagicByteSwapped", StreamBytes().Header(static_cast<int32_t>(0xDB070000), 3).Bytes(), false},
    {"MagicAlone", StreamBytes().Int32(2011).Bytes(), false},
    {"SevenBytes", std::vector<char>{char(0xDB), 0x07, 0, 0, 0x03, 0, 0}, false},
    {"Empty", {}, false},
};
INSTANTIATE_TEST_SUITE_P(Table, SceneStreamHeader, ::testing::ValuesIn(kHeaders), CaseName());

TEST(SceneStream, BeginFailsForMissingFilesAndFolders)
{
    const TempFolder folder;
    // The second path is the folder itself, which exists but cannot be read as a scene file.
    for (const std::wstring& path : {folder.WFile("absent.bin"), AStringUtil::Utf82W(folder.Path())})
    {
        ASceneSerializeContext context(path, false);
        EXPECT_FALSE(context.Begin());
        context.End();
    }
    // A writer reports a missing target folder from Begin already, so the caller learns of it
    // before writing any objects.
    ASceneSerializeContext writer(folder.WFile("no/such/folder/scene.bin"), true);
    EXPECT_FALSE(writer.Begin());
    writer.End();
}

struct TextCase
{
    std::string name;
    std::wstring text;
    // Counts UTF-16 code units, not characters. The emoji in the last case needs a surrogate pair,
    // so three characters give 4 units.
    int32_t units;
};

class SceneStreamText : public ::testing::TestWithParam<TextCase>
{
};

// Wide text is stored as UTF-16 code units, little-endian, after their count.
TEST_P(SceneStreamText, TextIsCountedUtf16UnitsAndReadsBack)
{
    const TextCase& c = GetParam();
    const std::vector<char> bytes = WriteScene([&](ASceneSerializeContext& s) { s.Write(c.text); });
    EXPECT_EQ(bytes, StreamBytes().Header().Text(c.text).Bytes());
    // 12 is the 8-byte header plus the 4-byte count, and each unit adds 2 bytes: "abc" gives 12 +
    // 6 = 18.
    ASSERT_EQ(bytes.size(), 12u + 2 * c.units);
    EXPECT_EQ(Int32At(bytes, 8), c.units);

    std::wstring read = L"before";
    const ReadOutcome outcome = ReadScene(bytes, [&](ASceneSerializeContext& s) { s.Read(read); });
    EXPECT_FALSE(outcome.failed);
    // An empty text does not clear the target, so the earlier value survives. A caller that reads
    // into a used string has to empty it first.
    EXPECT_EQ(read, c.text.empty() ? L"before" : c.text);
}

const TextCase kTexts[] = {
    {"Empty", L"", 0},
    {"Ascii", L"abc", 3},
    {"Latin", L"Gr\u00FC\u00DFe", 5},
    {"Cjk", L"\u90E8\u54C1", 2},
    {"BeyondTheBasicPlane", L"a\U0001F600b", 4},
};
INSTANTIATE_TEST_SUITE_P(Table, SceneStreamText, ::testing::ValuesIn(kTexts), CaseName());

TEST(SceneStream, UnpairedSurrogatesReadAsReplacementCharacters)
{
    // A high surrogate followed by a plain letter, then a low surrogate with nothing before it.
    // Each becomes one U+FFFD, the letters around them are kept, and the read does not count as
    // failed.
    const uint16_t units[] = {0x41, 0xD800, 0x42, 0xDC00};
    const std::vector<char> bytes = StreamBytes().Header().Int32(4).Raw(units, sizeof(units)).Bytes();
    std::wstring read;
    EXPECT_FALSE(ReadScene(bytes, [&](ASceneSerializeContext& s) { s.Read(read); }).failed);
    EXPECT_EQ(read, L"A\uFFFDB\uFFFD");
}

// Keys number the objects of one stream from 1; a shared object is written once, then by key alone.
TEST(SceneStream, SharedObjectsAreWrittenOnceAndKeysStartAgainInEveryStream)
{
    const auto child = MeshEntity(7);
    // The second pass writes the same object to a new stream. It must get key 1 again, so keys
    // cannot be remembered across streams.
    for (int stream = 0; stream < 2; ++stream)
    {
        const std::vector<char> bytes = WriteScene(
            [&](ASceneSerializeContext& s)
            {
                s.Collector().WritePtr<AEntity>(s, child);
                s.Collector().WritePtr<AEntity>(s, std::shared_ptr<AEntity>());
                s.Collector().WritePtr<AEntity>(s, child);
            });
        EXPECT_EQ(Int32At(bytes, 8), 1);
        // The last two references take 4 bytes each: 0 for the null pointer, then the bare key 1
        // for the repeated child.
        const size_t tail = bytes.size() - 8;
        EXPECT_EQ(Int32At(bytes, tail), 0);
        EXPECT_EQ(Int32At(bytes, tail + 4), 1);
    }
}

TEST(SceneStream, SharedChildOfAGroupIsWrittenOnceAndReadBackShared)
{
    const auto child = MeshEntity(1);
    const auto group = GroupOf({child, MeshEntity(2), child});
    const std::vector<char> bytes = WriteEntity(group);
    ExpectMatchesGolden(bytes, "shared_child.bin");

    const auto read = std::dynamic_pointer_cast<AGroupEntity>(ReadEntity(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Describe(read), Describe(group));
    const std::vector<std::shared_ptr<AEntity>> children(read->GetAll().begin(), read->GetAll().end());
    ASSERT_EQ(children.size(), 3u);
    // Pointer equality shows that the repeated child was resolved by its key and not built a
    // second time.
    EXPECT_EQ(children[0], children[2]);
    EXPECT_NE(children[0], children[1]);
}

TEST(SceneStream, CollectorFindsWhatWasReadByKey)
{
    const auto child = MeshEntity(3);
    const std::vector<char> bytes = WriteEntity(GroupOf({child}));
    ReadScene(bytes,
              [](ASceneSerializeContext& s)
              {
                  std::shared_ptr<AEntity> group;
                  s.Collector().ReadBasePtr<AEntity>(s, group);
                  auto* collector = s.Collector().GetCollector<AEntity>();
                  // ASSERT leaves only the enclosing function, here the lambda, which therefore
                  // has to return void.
                  ASSERT_NE(collector, nullptr);
                  // Keys follow the order in which objects are first met. The group comes before
                  // its content, so it has key 1 and its child key 2.
                  EXPECT_EQ(collector->Find(1), group);
                  ASSERT_NE(collector->Find(2), nullptr);
                  EXPECT_EQ(collector->Find(2)->GetTag(), 3);
                  EXPECT_EQ(collector->Find(4), nullptr);
              });
}

TEST(SceneStream, ReferenceOfAnUnknownClassReportsBothMessagesAndStaysEmpty)
{
    const std::vector<char> bytes = StreamBytes().Header().Object(1, L"ANoSuchEntity").BasePart().Bytes();
    LogCapture log;
    // The target starts with an entity to show what a failed read does to it: it is left
    // untouched, as the tag below proves.
    std::shared_ptr<AEntity> entity = MeshEntity(1);
    const ReadOutcome outcome =
        ReadScene(bytes, [&](ASceneSerializeContext& s) { s.Collector().ReadBasePtr<AEntity>(s, entity); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(entity->GetTag(), 1);
    // The failed creation leaves nothing to cast, so the cast message follows the first one.
    EXPECT_TRUE(LoggedExactly(
        log, {"Failed to create object ANoSuchEntity", "Failed to cast object: AEntity"}, LOG_CRITICAL));
}

TEST(SceneStream, ReferenceOfAnotherFamilyIsNotCast)
{
    // The class is known and can be created, so the creation message is missing this time. The
    // object is just no AEntity, and the read fails at the cast.
    const std::vector<char> bytes = StreamBytes().Header().Object(1, L"ASubMesh").BasePart().Bytes();
    LogCapture log;
    std::shared_ptr<AEntity> entity;
    EXPECT_TRUE(
        ReadScene(bytes, [&](ASceneSerializeContext& s) { s.Collector().ReadBasePtr<AEntity>(s, entity); })
            .failed);
    EXPECT_EQ(entity, nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"Failed to cast object: AEntity"}));
}

TEST(SceneStream, ReadPtrGivesEmptyForAnObjectOfAnotherClass)
{
    const std::vector<char> bytes = WriteEntity(GroupOf({}));
    std::shared_ptr<ATopoEntity> topo = std::make_shared<ATopoEntity>();
    LogCapture log;
    // The group is read correctly as an AEntity and only then found not to be an ATopoEntity. That
    // is no stream error: nothing is logged, but the target's previous pointer is replaced by
    // null.
    EXPECT_FALSE(
        ReadScene(bytes, [&](ASceneSerializeContext& s) { s.Collector().ReadPtr<AEntity>(s, topo); }).failed);
    EXPECT_EQ(topo, nullptr);
    EXPECT_TRUE(LoggedExactly(log, {}));
}

TEST(SceneStream, WithoutCollectorsReferencesAreNeitherWrittenNorRead)
{
    const auto entity = MeshEntity(1);
    std::vector<char> bytes;
    {
        // The inner scope puts the collectors back before the same entity is written properly
        // further down. That second stream is then read without collectors.
        EmptyCollectorFactory empty;
        LogCapture log;
        bytes = WriteEntity(entity);
        EXPECT_TRUE(LoggedExactly(log, {"Failed to find collector!", "Failed to cast collector"}));
    }
    // Only the header is there: without a collector not even a key is written.
    EXPECT_EQ(bytes.size(), 8u);

    const std::vector<char> withEntity = WriteEntity(entity);
    EmptyCollectorFactory empty;
    LogCapture log;
    std::shared_ptr<AEntity> read = entity;
    ReadScene(withEntity, [&](ASceneSerializeContext& s) { s.Collector().ReadBasePtr<AEntity>(s, read); });
    EXPECT_EQ(read, entity);
    EXPECT_TRUE(LoggedExactly(log, {"Failed to find collector!", "Failed to cast collector"}));
}

TEST(SceneStream, CollectorOfAnotherFamilyIsRefused)
{
    EmptyCollectorFactory empty;
    // Makes collectors for ASubEntity pointers but is registered under the name AEntity. The
    // lookup therefore succeeds and the mismatch shows only when the collector is cast.
    std::shared_ptr<TObjectCreatorBase<AScenePtrCollector>> creator(
        new TObjectCreator<TScenePtrCollector<std::shared_ptr<ASubEntity>>,
                           TObjectCreatorBase<AScenePtrCollector>>());
    TSingleton<AScenePtrCollectorFactory>::Instance().RegisterObject(L"AEntity", creator);
    LogCapture log;
    const std::vector<char> bytes = WriteEntity(MeshEntity(1));
    EXPECT_EQ(bytes.size(), 8u);
    EXPECT_TRUE(LoggedExactly(log, {"Failed to cast collector", "Failed to cast collector"}));
}

TEST(SceneStream, EntityListsAppendAndLeaveOutWhatCannotBeRead)
{
    const auto first = MeshEntity(1);
    // Holds a null entry and the first entity twice, to cover a gap and sharing in one list.
    const std::list<std::shared_ptr<AEntity>> written = {first, nullptr, MeshEntity(2), first};
    const std::vector<char> bytes =
        WriteScene([&](ASceneSerializeContext& s) { WriteEntityList(written, s); });
    // The stored count includes the null entry, so the reader knows how many references follow.
    EXPECT_EQ(Int32At(bytes, 8), 4);

    const auto kept = MeshEntity(9);
    std::list<std::shared_ptr<AEntity>> read = {kept};
    LogCapture log;
    EXPECT_FALSE(ReadScene(bytes, [&](ASceneSerializeContext& s) { ReadEntityList(read, s); }).failed);
    EXPECT_TRUE(LoggedExactly(log, {"Failed to read item!"}));
    const std::vector<std::shared_ptr<AEntity>> items(read.begin(), read.end());
    // One entity was there before and three of the four written ones are added; the null entry is
    // reported and skipped without failing the read.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], kept);
    EXPECT_EQ(items[1]->GetTag(), 1);
    EXPECT_EQ(items[2]->GetTag(), 2);
    EXPECT_EQ(items[3], items[1]);
}

// A reference back to an object still being written would recurse without end: the writer refuses
// it, and the failed save leaves the previous file alone.
TEST(SceneStream, CyclicReferenceFailsTheSaveAndKeepsThePreviousFile)
{
    auto group = std::make_shared<AGroupEntity>();
    auto inner = std::make_shared<AGroupEntity>();
    group->AddEntity(inner);
    // Closes the cycle. The two groups now keep each other alive, so the test empties `inner` at
    // the end to let both be freed.
    inner->AddEntity(group);

    const TempFolder folder;
    const std::string path = folder.File("scene.bin");
    const std::vector<char> previous = {'o', 'l', 'd'};
    WriteFileBytes(path, previous);
    LogCapture log;
    {
        ASceneSerializeContext context(AStringUtil::Utf82W(path), true);
        ASSERT_TRUE(context.Begin());
        context.Collector().WritePtr<AEntity>(context, group);
        // The failure is already visible after WritePtr. End then has to give up the save instead
        // of replacing the old file.
        EXPECT_TRUE(context.HasFailed());
        context.End();
    }
    EXPECT_TRUE(LoggedExactly(log, {"Cyclic reference in scene stream"}));
    EXPECT_EQ(ReadFileBytes(path), previous);
    // The folder holds nothing but the old file, so the abandoned save has left no partial file
    // behind.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"scene.bin"});
    *inner = AGroupEntity();
}

// Groups nested `depth` deep, the innermost empty; all with one box.
std::shared_ptr<AEntity> NestedGroups(int depth)
{
    // The innermost group counts as depth 1 and the loop adds the remaining depth - 1 wrappers:
    // depth 3 wraps twice.
    std::shared_ptr<AEntity> entity = std::make_shared<AGroupEntity>();
    entity->SetBBox(Box(0, 0, 0, 1, 2, 3));
    for (int i = 1; i < depth; ++i)
        entity = GroupOf({entity});
    return entity;
}

TEST(SceneStream, NestingUpToTheCapRoundTripsAndBeyondItFailsTheSave)
{
    // The cap is inclusive: exactly this many nested groups can be saved and read back, and one
    // more fails the save.
    const int cap = ASceneSerializeContext::MaxNesting;
    const auto deepest = NestedGroups(cap);
    const std::vector<char> bytes = WriteEntity(deepest);
    bool failed = true;
    EXPECT_EQ(Describe(ReadEntity(bytes, &failed)), Describe(deepest));
    EXPECT_FALSE(failed);

    LogCapture log;
    // Writes to a memory file, so the refused save needs no folder on disk.
    ASceneSerializeContext context(std::unique_ptr<AFile>(new AMemFile()), true);
    ASSERT_TRUE(context.Begin());
    context.Collector().WritePtr<AEntity>(context, NestedGroups(cap + 1));
    EXPECT_TRUE(context.HasFailed());
    context.End();
    EXPECT_TRUE(LoggedExactly(log, {"Scene objects nested too deeply"}));
}
