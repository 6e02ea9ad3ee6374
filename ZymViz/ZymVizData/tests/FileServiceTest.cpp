// Mesh and scene file services: the per-path load cache and the files it follows, the texts, and
// the registries by name.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>

#include <ZymVizData/AMeshFileServiceManager.h>
#include <ZymVizData/ASceneFileServiceManager.h>

#include <map>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// What a test service makes for a path it can read, and the service and registry of its kind.
struct MeshKind
{
    // The templates below reach the service, registry and result only through these names, so each
    // kind has to offer the same ones.
    typedef AMeshFileService Service;
    typedef AMeshFileServiceManager Manager;
    typedef AEntity Result;
    // Makes a new object on each call. The tests rely on it: an equal pointer means the cached
    // result, a different one means that the file was read again.
    static std::shared_ptr<Result> Make() { return std::make_shared<AGroupEntity>(); }
};

// The scene counterpart of MeshKind. The result is declared as the base node because that is what
// OnLoadFile has to return for this kind.
struct SceneKind
{
    typedef ASceneFileService Service;
    typedef ASceneFileServiceManager Manager;
    typedef ASceneNode Result;
    static std::shared_ptr<Result> Make() { return std::make_shared<AGroupSceneNode>(); }
};

// Counts the reads of each path; a path ending in ".bad" cannot be read. Copies share the counts.
template <class Kind> class CountingService : public Kind::Service
{
public:
    typedef std::map<std::wstring, int> Counts;

    // The counts live behind a shared pointer, so a copied or assigned service adds to the same
    // map. That is how a test can ask one service for the reads of all its copies.
    explicit CountingService(const std::wstring& name = L"count") : m_Counts(std::make_shared<Counts>())
    {
        this->SetName(name);
    }

    // Looks the path up with find, as operator[] would add an entry and is not allowed on a const
    // map.
    int Reads(const std::wstring& path) const
    {
        const auto found = m_Counts->find(path);
        return found == m_Counts->end() ? 0 : found->second;
    }
    int AllReads() const
    {
        int total = 0;
        for (const auto& entry : *m_Counts)
            total += entry.second;
        return total;
    }

protected:
    // Called by LoadFile when it has no result it can reuse. It never opens the path: the name
    // alone decides whether the read succeeds.
    std::shared_ptr<typename Kind::Result> OnLoadFile(const std::wstring& path) override
    {
        // Counted before the outcome is known, so failed reads count too. A path not met before
        // starts from zero.
        ++(*m_Counts)[path];
        // The length is checked first because size() - 4 would wrap round for a shorter path and
        // compare would throw.
        const bool bad = path.size() >= 4 && path.compare(path.size() - 4, 4, L".bad") == 0;
        return bad ? nullptr : Kind::Make();
    }

private:
    std::shared_ptr<Counts> m_Counts;
};

// A service of the kind that reads nothing, for the registry tests.
template <class Kind> class NamedService : public Kind::Service
{
public:
    explicit NamedService(const std::wstring& name) { this->SetName(name); }

protected:
    std::shared_ptr<typename Kind::Result> OnLoadFile(const std::wstring&) override { return nullptr; }
};

} // namespace

template <class Kind> class FileServiceCache : public ::testing::Test
{
};

// Each typed test runs once per kind, so mesh and scene services are held to the same caching
// rules.
typedef ::testing::Types<MeshKind, SceneKind> ServiceKinds;
TYPED_TEST_SUITE(FileServiceCache, ServiceKinds);

TYPED_TEST(FileServiceCache, EachPathIsReadOnce)
{
    CountingService<TypeParam> service;
    const auto first = service.LoadFile(L"/models/a.3ds");
    ASSERT_TRUE(first);
    EXPECT_EQ(service.LoadFile(L"/models/a.3ds"), first);
    EXPECT_EQ(service.Reads(L"/models/a.3ds"), 1);

    // An unreadable file answers empty, and is tried again on the next load.
    EXPECT_FALSE(service.LoadFile(L"/models/broken.bad"));
    // A failure is not cached: the second load calls OnLoadFile again and the count becomes 2.
    EXPECT_FALSE(service.LoadFile(L"/models/broken.bad"));
    EXPECT_EQ(service.Reads(L"/models/broken.bad"), 2);

    // Another spelling of a path is another entry.
    for (const wchar_t* spelling :
         {L"/Models/a.3ds", L"/models/A.3DS", L"\\models\\a.3ds", L"/models//a.3ds"})
    {
        // Case, slash direction and doubled slashes are not evened out, so each spelling is read
        // and kept by itself and gives another object.
        const auto other = service.LoadFile(spelling);
        EXPECT_TRUE(other && other != first);
        EXPECT_EQ(service.Reads(spelling), 1);
    }
    // One read for the first path, two for the broken one and one for each of the four spellings.
    EXPECT_EQ(service.AllReads(), 7);
}

TYPED_TEST(FileServiceCache, CopiesShareTheCache)
{
    CountingService<TypeParam> service;
    service.SetTitle(L"Count files");
    service.SetFileFilter(L"Count Files (*.cnt)|*.cnt||");
    const auto loaded = service.LoadFile(L"a.cnt");

    // The copy takes over what is already cached, so loading the same path through it reads
    // nothing.
    CountingService<TypeParam> copy(service);
    EXPECT_EQ(copy.GetName(), L"count");
    EXPECT_EQ(copy.GetTitle(), L"Count files");
    EXPECT_EQ(copy.GetFileFilter(), L"Count Files (*.cnt)|*.cnt||");
    EXPECT_EQ(copy.LoadFile(L"a.cnt"), loaded);

    CountingService<TypeParam> assigned(L"other");
    // Starts under another name and with its own counts. The assignment replaces both, which is
    // why the single read below covers all three services.
    assigned = service;
    EXPECT_EQ(assigned.GetName(), L"count");
    EXPECT_EQ(assigned.LoadFile(L"a.cnt"), loaded);
    EXPECT_EQ(service.AllReads(), 1);

    // Later loads through the copy stay the copy's own.
    copy.LoadFile(L"b.cnt");
    // The caches are separate after copying, so the copy's result is unknown here and the file is
    // read once more. The shared counts show both reads.
    service.LoadFile(L"b.cnt");
    EXPECT_EQ(service.Reads(L"b.cnt"), 2);
}

namespace
{

// Reads a real file: one that holds "bad" or is missing cannot be read.
template <class Kind> class FileReadingService : public Kind::Service
{
public:
    // A plain member, unlike the shared counts above: it counts the reads of this one object.
    int reads = 0;

protected:
    std::shared_ptr<typename Kind::Result> OnLoadFile(const std::wstring& path) override
    {
        ++reads;
        // No bytes and the text "bad" both give an empty result, so an empty file counts as
        // unreadable just like a missing one.
        const std::vector<char> bytes = ReadFileBytes(AStringUtil::W2Utf8(path));
        return bytes.empty() || std::string(bytes.begin(), bytes.end()) == "bad" ? nullptr : Kind::Make();
    }
};

// One step on the file, or a load and what it should give: a result read anew, the result of the
// load before, or nothing.
enum class Step
{
    WriteGood,   // "good"
    WriteBad,    // "bad"
    WriteOther,  // "gold": as long as "good"
    WriteLonger, // "better"
    // A rewrite of the same length may fall within the resolution of the file's timestamps and
    // look unchanged. Moving the time on makes the difference certain.
    MoveTimeOn,  // the modification time ten seconds on
    Remove,
    LoadsNew,
    LoadsSame,
    LoadsNothing
};

// reads is the number of OnLoadFile calls after the last step, which also catches a needless read
// that gives the right result.
struct FollowCase
{
    std::string name;
    std::vector<Step> steps;
    int reads;
};

// In the mended case both loads of the bad file read it, the good file is read once and the last
// load comes from the cache, which makes 3. A removed file costs a second read: the cached result
// may not be given, and the new attempt finds nothing.
const FollowCase kFollowCases[] = {
    {"UnchangedFileIsReadOnce", {Step::WriteGood, Step::LoadsNew, Step::LoadsSame, Step::LoadsSame}, 1},
    {"MendedFileIsReadAfterAFailure",
     {Step::WriteBad, Step::LoadsNothing, Step::LoadsNothing, Step::WriteGood, Step::LoadsNew,
      Step::LoadsSame},
     3},
    {"FileOfAnotherSizeIsReadAgain", {Step::WriteGood, Step::LoadsNew, Step::WriteLonger, Step::LoadsNew}, 2},
    {"FileOfTheSameSizeWithANewTimeIsReadAgain",
     {Step::WriteGood, Step::LoadsNew, Step::WriteOther, Step::MoveTimeOn, Step::LoadsNew, Step::LoadsSame},
     2},
    {"FileThatBrokeGivesNothingThenItsMend",
     {Step::WriteGood, Step::LoadsNew, Step::WriteBad, Step::LoadsNothing, Step::WriteGood, Step::LoadsNew},
     3},
    {"RemovedFileGivesNothing", {Step::WriteGood, Step::LoadsNew, Step::Remove, Step::LoadsNothing}, 2},
};

// The test library finds this overload by the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each call has its own folder and service, so neither files nor cached results pass from one kind
// to the next. It returns void because the ASSERT macros need that.
template <class Kind> void FollowSteps(const FollowCase& c)
{
    TempFolder folder;
    const std::string path = folder.File("model.cnt");
    FileReadingService<Kind> service;
    // Empty until the first good load, so the first LoadsNew asks only for a result.
    std::shared_ptr<typename Kind::Result> last;
    int index = 0;
    for (Step step : c.steps)
    {
        SCOPED_TRACE("step " + std::to_string(index++));
        const auto write = [&](const std::string& text)
        { ASSERT_TRUE(WriteFileBytes(path, std::vector<char>(text.begin(), text.end()))); };
        switch (step)
        {
        case Step::WriteGood:
            write("good");
            break;
        case Step::WriteBad:
            write("bad");
            break;
        case Step::WriteOther:
            write("gold");
            break;
        case Step::WriteLonger:
            write("better");
            break;
        case Step::MoveTimeOn:
        {
            struct stat status;
            ASSERT_EQ(::stat(path.c_str(), &status), 0);
            // The access time is kept and only the second entry, the modification time, moves. Ten
            // seconds is well beyond the coarseness of file timestamps.
            timespec times[2] = {status.st_atim, status.st_mtim};
            times[1].tv_sec += 10;
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            break;
        }
        case Step::Remove:
            ASSERT_EQ(::unlink(path.c_str()), 0);
            break;
        case Step::LoadsNew:
        {
            const auto loaded = service.LoadFile(folder.WFile("model.cnt"));
            EXPECT_TRUE(loaded && loaded != last);
            // Holding the last good result keeps its address from being reused, so a different
            // pointer really means a new object. LoadsNothing leaves it alone: after a file broke
            // and was mended, the new result must differ from the one before the break.
            last = loaded;
            break;
        }
        case Step::LoadsSame:
            EXPECT_EQ(service.LoadFile(folder.WFile("model.cnt")), last);
            break;
        case Step::LoadsNothing:
            EXPECT_FALSE(service.LoadFile(folder.WFile("model.cnt")));
            break;
        }
    }
    EXPECT_EQ(service.reads, c.reads);
}

class FileServiceFollowsTheFile : public ::testing::TestWithParam<FollowCase>
{
};

} // namespace

TEST_P(FileServiceFollowsTheFile, KeepsOnlyGoodReadsOfTheFileAsItIs)
{
    // The steps are values and the kinds are types, so one parameterised test runs the same case
    // for both in turn.
    FollowSteps<MeshKind>(GetParam());
    FollowSteps<SceneKind>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cache, FileServiceFollowsTheFile, ::testing::ValuesIn(kFollowCases), CaseName());

template <class Kind> class FileServiceRegistry : public ::testing::Test
{
protected:
    typedef typename Kind::Manager Manager;
    typedef NamedService<Kind> Service;

    // The registry is one object for the whole process. Clearing it before and after each test
    // lets the sizes start from zero and leaves nothing behind for other tests.
    void SetUp() override { Manager::Instance().Clear(); }
    void TearDown() override { Manager::Instance().Clear(); }
};

TYPED_TEST_SUITE(FileServiceRegistry, ServiceKinds);

TYPED_TEST(FileServiceRegistry, FilesByNameAndKeepsTheFirst)
{
    typedef typename TestFixture::Service Service;
    auto& registry = TestFixture::Manager::Instance();
    EXPECT_EQ(&registry, &TestFixture::Manager::Instance());
    EXPECT_EQ(registry.size(), 0);
    EXPECT_TRUE(registry.AddObject(std::make_shared<Service>(L"skp")));
    // Names are told apart by case, so this is a second entry and not a duplicate of the one
    // before.
    EXPECT_TRUE(registry.AddObject(std::make_shared<Service>(L"Skp")));
    const auto first = std::make_shared<Service>(L"3ds");
    EXPECT_TRUE(registry.AddObject(first));
    // A name already filed is refused and the first service stays, as the lookup below confirms. A
    // null service is refused as well.
    EXPECT_FALSE(registry.AddObject(std::make_shared<Service>(L"3ds")));
    EXPECT_FALSE(registry.AddObject(nullptr));
    EXPECT_EQ(registry.GetObject(L"3ds"), first);
    EXPECT_FALSE(registry.GetObject(L"3DS"));
    EXPECT_EQ(registry.size(), 3);

    std::vector<std::wstring> names;
    for (const auto& entry : registry)
        names.push_back(entry.first);
    // Entries come in the order of their character codes: the digit before the capital S, the
    // capital before the small s.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"3ds", L"Skp", L"skp"}));

    // The entry keeps the name the service had when filed; a removed service lives on in its holder.
    first->SetName(L"renamed");
    EXPECT_EQ(registry.GetObject(L"3ds"), first);
    EXPECT_FALSE(registry.GetObject(L"renamed"));
    registry.RemoveObject(L"3ds");
    // Removing a name that is not filed does nothing; the size of 2 below comes from the one real
    // removal.
    registry.RemoveObject(L"absent");
    EXPECT_FALSE(registry.GetObject(L"3ds"));
    EXPECT_EQ(registry.size(), 2);
    EXPECT_EQ(first->GetName(), L"renamed");

    registry.Clear();
    EXPECT_EQ(registry.size(), 0);
    EXPECT_TRUE(registry.begin() == registry.end());
}
