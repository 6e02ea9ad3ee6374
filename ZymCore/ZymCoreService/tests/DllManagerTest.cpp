// The plug-in library manager with real plug-in modules from the program folder.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

// Records every log event raised while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        m_Handle = ALogEvent::RegisterObserver([this](ALogEvent& e) { lines.push_back(e.GetMessage()); });
    }
    // The explicit disconnect is needed because a handle does not end its connection when it is
    // destroyed. The observer holds this, so a log event raised later would otherwise append to a
    // recorder that no longer exists.
    ~LogRecorder() { m_Handle.Disconnect(); }
    std::vector<std::wstring> lines;

private:
    AEventHandle m_Handle;
};

// The record filed under the id: a new one, or the one an earlier test in this process filed.
std::shared_ptr<ADllObject> Register(const std::wstring& path, const std::wstring& id)
{
    // The result is ignored because an id that is already filed is refused. FindDll then returns
    // the earlier record, and the path given here has no effect, so tests that share an id must
    // also agree on its path.
    ADllManager::Instance().RegisterDll(std::make_shared<ADllObject>(path, id));
    return ADllManager::Instance().FindDll(id);
}

} // namespace

TEST(DllManager, ResolvesWindowsNamesIntoTheProgramFolder)
{
    const std::string dir = AStringUtil::W2Utf8(AFileUtil::moduleDirectory());
    // The .dll ending, in either case, becomes .so, and lib goes before the file name, not before
    // the folder: Plugins\Reader.DLL ends as Plugins/libReader.so. A name already in that form
    // gets no second prefix, and an absolute path is not placed under the program folder.
    EXPECT_EQ(ADllObject::ResolvePath(L"ZymVizCoreGL.dll"), dir + "/libZymVizCoreGL.so");
    EXPECT_EQ(ADllObject::ResolvePath(L"Plugins\\Reader.DLL"), dir + "/Plugins/libReader.so");
    EXPECT_EQ(ADllObject::ResolvePath(L"libZymThing.so"), dir + "/libZymThing.so");
    EXPECT_EQ(ADllObject::ResolvePath(L"/opt/x/libY.so"), "/opt/x/libY.so");
}

TEST(DllManager, LoadsOnceRunsHooksAndCanLoadAgainAfterUnload)
{
    ADllManager& manager = ADllManager::Instance();
    LogRecorder log;
    auto dll = Register(L"ZymServiceTestProbe.dll", L"ZymTestProbe");
    EXPECT_FALSE(manager.RegisterDll(std::make_shared<ADllObject>(L"other", L"ZymTestProbe")));
    EXPECT_EQ(manager.FindDll(L"ZymTestProbe"), dll);

    EXPECT_TRUE(manager.LoadDll(L"ZymTestProbe"));
    // Loading a loaded library succeeds without running its hook again; the log compared at the
    // end has one OnLoad before the first OnUnload.
    EXPECT_TRUE(manager.LoadDll(L"ZymTestProbe"));
    EXPECT_TRUE(dll->IsLoaded());

    EXPECT_TRUE(manager.UnloadDll(L"ZymTestProbe"));
    EXPECT_FALSE(dll->IsLoaded());
    // Unloading keeps the record filed, so the id stays valid and can be loaded again below. A
    // second unload in a row reports false.
    EXPECT_TRUE(manager.IsValidGuid(L"ZymTestProbe"));
    EXPECT_FALSE(manager.UnloadDll(L"ZymTestProbe"));

    EXPECT_TRUE(manager.LoadDll(L"ZymTestProbe"));
    EXPECT_TRUE(manager.UnloadDll(L"ZymTestProbe"));
    EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"probe OnLoad", L"probe OnUnload", L"probe OnLoad",
                                                    L"probe OnUnload"}));
}

TEST(DllManager, ReportsUnknownIdsAndMissingFiles)
{
    ADllManager& manager = ADllManager::Instance();
    LogRecorder log;
    EXPECT_FALSE(manager.LoadDll(L"NoSuchId"));
    // Stops the test before the first line of an empty list is read.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], L"Can't find DLL by ID: NoSuchId");
    EXPECT_FALSE(manager.FindDll(L"NoSuchId"));
    EXPECT_FALSE(manager.IsValidGuid(L"NoSuchId"));

    log.lines.clear();
    auto missing = Register(L"ZymNotThere.dll", L"MissingId");
    EXPECT_FALSE(manager.LoadDll(L"MissingId"));
    ASSERT_FALSE(log.lines.empty());
    // This id is filed, so the lookup succeeds and the failure comes from the library itself, with
    // a different message from the one for an unknown id.
    EXPECT_EQ(log.lines[0], L"Failed to load dll: MissingId");
    EXPECT_FALSE(missing->IsLoaded());

    log.lines.clear();
    EXPECT_FALSE(manager.UnloadDll(L"NoSuchId"));
    EXPECT_EQ(log.lines, std::vector<std::wstring>{L""});
}

TEST(DllManager, UnloadAllUnloadsWhatIsLoadedAndSkipsTheRest)
{
    ADllManager& manager = ADllManager::Instance();
    LogRecorder log;
    auto probe = Register(L"ZymServiceTestProbe.dll", L"ZymTestProbe");
    auto plain = Register(L"libZymServiceTestPlugin.so", L"PlainPlugin");
    auto idle = Register(L"ZymNeverLoaded.dll", L"IdlePlugin");
    ASSERT_TRUE(manager.LoadDll(L"ZymTestProbe"));
    // A library that files no dynamic object still loads.
    ASSERT_TRUE(manager.LoadDll(L"PlainPlugin"));
    manager.UnloadAll();
    EXPECT_FALSE(probe->IsLoaded());
    EXPECT_FALSE(plain->IsLoaded());
    EXPECT_FALSE(idle->IsLoaded());
    EXPECT_TRUE(manager.IsValidGuid(L"IdlePlugin"));
    // Only the probe adds lines. The idle record was never loaded, so UnloadAll passes over it
    // without a message and leaves it filed.
    EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"probe OnLoad", L"probe OnUnload"}));
}
