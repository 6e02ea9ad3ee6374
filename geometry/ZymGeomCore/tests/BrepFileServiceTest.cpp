// B-rep file services: the per-path cache, the base save, the registry, and a service filed by a plug-in.
#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include "GeomTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymGeomCore/AKernelBudget.h>

#include <BRepBuilderAPI_Copy.hxx>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <list>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

// Counts its reads; a path containing "missing" cannot be read, any other gives a new box, or the
// answer given.
class CountingService : public ABrepFileService
{
public:
    explicit CountingService(const std::wstring& name = L"Counting") { SetName(name); }

    int m_Reads = 0;
    ShapePtr m_Answer;

protected:
    ShapePtr doLoadFile(const std::wstring& path) override
    {
        ++m_Reads;
        if (path.find(L"missing") != std::wstring::npos)
            return ShapePtr();
        return m_Answer ? m_Answer : BoxBetween(Vector3(0, 0, 0), Vector3(1, 1, 1));
    }
};

} // namespace

TEST(BrepFileServiceCache, ReadsAPathOnceAndReturnsTheSameHandle)
{
    CountingService service;
    const ShapePtr first = service.LoadFile(L"/models/part.brep");
    ASSERT_TRUE(first);
    EXPECT_EQ(service.LoadFile(L"/models/part.brep"), first);
    EXPECT_EQ(service.m_Reads, 1);
}

// The answers kept hold at most the service's bound: loads of many paths forget those loaded longest
// ago, whose paths are read again, and keep the last ones and one loaded again between them.
TEST(BrepFileServiceCache, KeepsAnswersWithinItsBoundForgettingThoseLoadedLongestAgo)
{
    std::list<ShapePtr> boxes;
    for (int i = 0; i < 64; ++i)
        boxes.push_back(BoxBetween(Vector3(2 * i, 0, 0), Vector3(2 * i + 1, 1, 1)));
    CountingService service;
    service.m_Answer = ABrepTools::MakeCompound(boxes);
    ASSERT_TRUE(service.m_Answer);
    const std::size_t bytes = AKernelBudget::BytesOf(*service.m_Answer);
    // Twice as many paths as the bound holds answers.
    const int paths = int(2 * ABrepFileService::kCacheBytes / bytes) + 1;
    ASSERT_GT(paths, 4);
    const auto name = [](int i) { return L"/models/part" + std::to_wstring(i) + L".brep"; };
    for (int i = 0; i < paths; ++i)
    {
        service.LoadFile(name(i));
        service.LoadFile(L"/models/often.brep");
    }
    EXPECT_EQ(service.m_Reads, paths + 1);
    // The last paths and the one loaded again and again are answered from what is kept.
    service.LoadFile(L"/models/often.brep");
    service.LoadFile(name(paths - 1));
    service.LoadFile(name(paths - 2));
    EXPECT_EQ(service.m_Reads, paths + 1);
    // The first paths are read again.
    service.LoadFile(name(0));
    service.LoadFile(name(1));
    EXPECT_EQ(service.m_Reads, paths + 3);
    // An answer beyond the bound alone is not kept; the others stay.
    std::list<ShapePtr> many;
    for (std::size_t i = 0; i * bytes <= ABrepFileService::kCacheBytes; ++i)
        many.push_back(Wrap(BRepBuilderAPI_Copy(Occ(service.m_Answer)).Shape()));
    const ShapePtr answer = service.m_Answer;
    service.m_Answer = ABrepTools::MakeCompound(many);
    ASSERT_GT(AKernelBudget::BytesOf(*service.m_Answer), ABrepFileService::kCacheBytes);
    service.LoadFile(L"/models/huge.brep");
    service.LoadFile(L"/models/huge.brep");
    EXPECT_EQ(service.m_Reads, paths + 5);
    EXPECT_EQ(service.LoadFile(name(paths - 1)), answer);
    EXPECT_EQ(service.m_Reads, paths + 5);
}

TEST(BrepFileServiceCache, KeepsAFailedLoadAsTheAnswerForThatPath)
{
    CountingService service;
    EXPECT_FALSE(service.LoadFile(L"/models/missing.brep"));
    EXPECT_FALSE(service.LoadFile(L"/models/missing.brep"));
    EXPECT_EQ(service.m_Reads, 1);
}

TEST(BrepFileServiceCache, KeysByTheExactPathString)
{
    CountingService service;
    const ShapePtr upper = service.LoadFile(L"/Models/PART.brep");
    const ShapePtr lower = service.LoadFile(L"/models/part.brep");
    const ShapePtr relative = service.LoadFile(L"/models/../models/part.brep");
    EXPECT_EQ(service.m_Reads, 3);
    EXPECT_NE(upper, lower);
    EXPECT_NE(lower, relative);
    EXPECT_EQ(service.LoadFile(L"/Models/PART.brep"), upper);
}

TEST(BrepFileServiceCache, ACopyStartsWithTheCacheAndThenGoesItsOwnWay)
{
    CountingService service;
    service.SetTitle(L"Counting files");
    service.SetFileFilter(L"Counting Files (*.cnt)|*.cnt||");
    const ShapePtr loaded = service.LoadFile(L"a.brep");

    CountingService copy(service);
    EXPECT_EQ(copy.GetName(), L"Counting");
    EXPECT_EQ(copy.GetTitle(), L"Counting files");
    EXPECT_EQ(copy.GetFileFilter(), L"Counting Files (*.cnt)|*.cnt||");
    EXPECT_EQ(copy.LoadFile(L"a.brep"), loaded);
    EXPECT_EQ(copy.m_Reads, 1);

    const ShapePtr later = service.LoadFile(L"b.brep");
    EXPECT_NE(copy.LoadFile(L"b.brep"), later);
    EXPECT_EQ(copy.m_Reads, 2);
}

TEST(BrepFileServiceCache, AssignmentReplacesTheCacheAndSelfAssignmentKeepsIt)
{
    CountingService source(L"Source"), target(L"Target");
    const ShapePtr fromSource = source.LoadFile(L"a.brep");
    const ShapePtr fromTarget = target.LoadFile(L"b.brep");

    target = source;
    EXPECT_EQ(target.GetName(), L"Source");
    EXPECT_EQ(target.LoadFile(L"a.brep"), fromSource);
    EXPECT_NE(target.LoadFile(L"b.brep"), fromTarget);

    ABrepFileService& self = source;
    source = static_cast<const CountingService&>(self);
    EXPECT_EQ(source.LoadFile(L"a.brep"), fromSource);
}

TEST(BrepFileServiceSave, TheBaseWritesNothingAndSaysSo)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    CountingService service;
    LogCapture log;
    EXPECT_FALSE(
        service.SaveFile({BoxBetween(Vector3(0, 0, 0), Vector3(1, 1, 1))}, folder.WFile("out.brep")));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Not implemented!"});
    EXPECT_EQ(log.Levels(), std::vector<LogLevel>{LOG_CRITICAL});
    EXPECT_FALSE(std::filesystem::exists(folder.WFile("out.brep")));
}

TEST(BrepFileServiceRegistry, FilesOneServicePerNameUntilRemoved)
{
    ABrepFileServiceManager registry;
    const auto first = std::make_shared<CountingService>(L"Stl");
    const auto second = std::make_shared<CountingService>(L"Stl");
    EXPECT_TRUE(registry.AddObject(first));
    EXPECT_FALSE(registry.AddObject(second));
    EXPECT_EQ(registry.GetObject(L"Stl"), first);
    EXPECT_FALSE(registry.GetObject(L"stl"));
    EXPECT_EQ(registry.size(), 1);

    registry.RemoveObject(L"Stl");
    registry.RemoveObject(L"Stl");
    EXPECT_FALSE(registry.GetObject(L"Stl"));
    EXPECT_EQ(registry.size(), 0);
}

// The plug-in ZymGeomTestBrepService files the service "TestBrep" in the process-wide registry when
// it loads and removes it when it unloads; its reads raise "TestBrep reads <path>".
class BrepFileServicePlugin : public ::testing::Test
{
protected:
    static constexpr const wchar_t* kId = L"ZymGeomTestBrepService";

    void SetUp() override
    {
        ADllManager& manager = ADllManager::Instance();
        if (!manager.FindDll(kId))
            manager.RegisterDll(std::make_shared<ADllObject>(L"ZymGeomTestBrepService.dll", kId));
        ASSERT_TRUE(manager.LoadDll(kId));
    }
    void TearDown() override { ADllManager::Instance().UnloadDll(kId); }
};

TEST_F(BrepFileServicePlugin, IsFoundByNameAndReadsEachPathOnce)
{
    const std::shared_ptr<ABrepFileService> service =
        ABrepFileServiceManager::Instance().GetObject(L"TestBrep");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetTitle(), L"TestBrep");
    EXPECT_EQ(service->GetFileFilter(), L"TestBrep Files (*.tbrep)|*.tbrep||");

    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::wstring path = folder.WFile("part.tbrep");
    ASSERT_TRUE(service->SaveFile({BoxBetween(Vector3(0, 0, 0), Vector3(1, 2, 3))}, path));

    LogCapture log;
    const ShapePtr first = service->LoadFile(path);
    ASSERT_TRUE(first);
    EXPECT_TRUE(HasBox(first, Vector3(0, 0, 0), Vector3(1, 2, 3)));
    EXPECT_EQ(service->LoadFile(path), first);
    EXPECT_EQ(log.Count("TestBrep reads " + AStringUtil::W2Utf8(path)), 1);
}

TEST_F(BrepFileServicePlugin, ReportsAFailedSave)
{
    const auto service = ABrepFileServiceManager::Instance().GetObject(L"TestBrep");
    ASSERT_TRUE(service);
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    EXPECT_FALSE(service->SaveFile({BoxBetween(Vector3(0, 0, 0), Vector3(1, 1, 1))},
                                   folder.WFile("no such folder/part.tbrep")));
}

TEST_F(BrepFileServicePlugin, AServiceHeldOutlivesItsRemovalAndReturnsOnReload)
{
    const auto service = ABrepFileServiceManager::Instance().GetObject(L"TestBrep");
    ASSERT_TRUE(service);
    LogCapture log;
    EXPECT_FALSE(service->LoadFile(L"/no/such/file.tbrep"));

    ASSERT_TRUE(ADllManager::Instance().UnloadDll(kId));
    EXPECT_FALSE(ABrepFileServiceManager::Instance().GetObject(L"TestBrep"));
    EXPECT_FALSE(service->LoadFile(L"/no/such/file.tbrep"));
    EXPECT_EQ(log.Count("TestBrep reads /no/such/file.tbrep"), 1);

    ASSERT_TRUE(ADllManager::Instance().LoadDll(kId));
    const auto again = ABrepFileServiceManager::Instance().GetObject(L"TestBrep");
    ASSERT_TRUE(again);
    EXPECT_NE(again, service);
}

// A file written again at the same path, as an export over an earlier one, or made where none was,
// is read again: the cache answers only for a file that stayed as it was.
TEST(BrepFileServiceCache, ReadsAFileAgainOnceItChanged)
{
    TempFolder folder;
    const std::string file = folder.File("part.brep");
    const std::wstring path = folder.WFile("part.brep");
    CountingService service;
    EXPECT_TRUE(service.LoadFile(path)); // not there yet
    EXPECT_EQ(service.m_Reads, 1);
    std::ofstream(file) << "first";
    const ShapePtr first = service.LoadFile(path);
    EXPECT_EQ(service.m_Reads, 2);
    EXPECT_EQ(service.LoadFile(path), first);
    EXPECT_EQ(service.m_Reads, 2);

    std::ofstream(file) << "second, longer";
    EXPECT_NE(service.LoadFile(path), first);
    EXPECT_EQ(service.m_Reads, 3);

    // The same size, written later.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    service.LoadFile(path);
    EXPECT_EQ(service.m_Reads, 4);
    service.LoadFile(path);
    EXPECT_EQ(service.m_Reads, 4);

    std::filesystem::remove(file);
    service.LoadFile(path);
    EXPECT_EQ(service.m_Reads, 5);
}
