// Tests of the 3ds plug-in as the system reaches it: loaded by id, its "3ds" scene file service.
#include "Fixture3ds.h"
#include "SceneCheck3ds.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizData/ASceneFileServiceManager.h>

#include <gtest/gtest.h>

namespace
{

using namespace ZymCore;

const wchar_t* const kPluginId = L"ZymViz3DS";

// Registers the plug-in before loading it by the same id, then asks the manager for the service by
// name. The checks are EXPECT because ASSERT cannot be used in a function that returns a value, so
// a failed load still reaches the return and callers must test for null.
std::shared_ptr<ASceneFileService> LoadedService()
{
    EXPECT_NE(ZymTest::RegisterTestPlugin(kPluginId, "ZymViz3DS"), nullptr);
    EXPECT_TRUE(ADllManager::Instance().LoadDll(kPluginId));
    return ASceneFileServiceManager::Instance().GetObject(L"3ds");
}

TEST(ZymViz3DSPlugin, LoadedByIdItFilesTheServiceThatImportsAScene)
{
    // The capture starts before the load, so a message logged while the plug-in loads also fails
    // the empty check after the samples.
    ZymTest::LogCapture log;
    const std::shared_ptr<ASceneFileService> service = LoadedService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetName(), L"3ds");
    EXPECT_EQ(service->GetTitle(), L"3ds");
    EXPECT_EQ(service->GetFileFilter(), L"3ds Files (*.3ds)|*.3ds||");

    ZymTest::TempFolder folder;
    for (const auto& [name, bytes] : Fixture3ds::SampleFiles())
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Fixture3ds::Write(folder.File(name), bytes));
        const std::shared_ptr<ASceneNode> root = service->LoadFile(folder.WFile(name));
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(SceneCheck3ds::EntityNodes(root).empty());
    }
    // This has to come before the text file is loaded: the log is empty here, so the single
    // message counted at the end belongs to the refused file.
    EXPECT_TRUE(log.Messages().empty());

    // A file that is no 3ds file gives a log line and nothing.
    ASSERT_TRUE(Fixture3ds::Write(folder.File("text.3ds"), "not a scene"));
    EXPECT_EQ(service->LoadFile(folder.WFile("text.3ds")), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(ZymViz3DSPlugin, UnloadingRemovesTheServiceAndLoadingAgainFilesItAgain)
{
    // The returned pointer is a temporary that ends with this statement, so the test holds no
    // reference to the service while the plug-in is unloaded.
    ASSERT_NE(LoadedService(), nullptr);
    EXPECT_TRUE(ADllManager::Instance().UnloadDll(kPluginId));
    EXPECT_EQ(ASceneFileServiceManager::Instance().GetObject(L"3ds"), nullptr);
    EXPECT_NE(LoadedService(), nullptr);
}

} // namespace
