// The host program's set-up: plug-in loading by Initialize, and Trace.
#include <ZymoraFoundation/Application.h>

#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ARenderServiceManager.h>

#include <gtest/gtest.h>

using namespace Zymora::API;
using ZymTest::LogCapture;
using ZymTest::LoggedExactly;

TEST(ApplicationTest, TraceRaisesOneTraceEvent)
{
    LogCapture log;
    // The bytes C3 97 are the UTF-8 form of U+00D7. The space after \x97 also ends the hex escape,
    // which would otherwise take in the 4 as another digit.
    Application::Trace("width = 3 \xc3\x97 4");
    Application::Trace("");
    Application::Trace(nullptr);
    // Three calls must give three events in call order: empty text and a null pointer each still
    // raise one, with an empty message.
    EXPECT_TRUE(LoggedExactly(log, {"width = 3 \xc3\x97 4", "", ""}, ZymCore::LOG_TRACE));
    // The wide form must hold one character where the narrow one has two bytes, so this fails if
    // the text is widened byte by byte.
    EXPECT_EQ(log.WideMessages().front(), L"width = 3 \u00d7 4");
}

// The manager and the services are process-wide, so the calls are made in order in one test.
TEST(ApplicationTest, InitializeLoadsEachPluginOnceAndFilesTheLuaService)
{
    ZymCore::ADllManager& manager = ZymCore::ADllManager::Instance();
    ZymCore::ARenderServiceManager& services = ZymCore::ARenderServiceManager::Instance();
    // The checks after the first call expect this plug-in to be absent, which tells something only
    // if nothing in the process loaded it earlier.
    ASSERT_EQ(manager.FindDll(L"ZymVizCoreGL"), nullptr);
    Application application;
    LogCapture log;

    // With true, the script plug-in is loaded and the GL renderer is left out; the call with false
    // further down adds the renderer.
    EXPECT_TRUE(application.Initialize(true));
    EXPECT_TRUE(log.Messages().empty());
    const auto lua = manager.FindDll(L"ZymScriptLua");
    ASSERT_NE(lua, nullptr);
    EXPECT_TRUE(lua->IsLoaded());
    const auto script = ZymCore::AScriptServiceManager::Instance().GetObject(L"Lua");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(manager.FindDll(L"ZymVizCoreGL"), nullptr);
    EXPECT_EQ(services.GetObject(L"RenderServiceGL"), nullptr);

    log.Clear();
    EXPECT_TRUE(application.Initialize(false));
    const auto renderer = manager.FindDll(L"ZymVizCoreGL");
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsLoaded());
    const auto service = services.GetObject(L"RenderServiceGL");
    ASSERT_NE(service, nullptr);

    log.Clear();
    EXPECT_TRUE(application.Initialize(false));
    // Comparing pointers with those kept from the earlier calls shows that the same objects
    // remain, not equal replacements.
    EXPECT_EQ(manager.FindDll(L"ZymVizCoreGL"), renderer);
    EXPECT_EQ(ZymCore::AScriptServiceManager::Instance().GetObject(L"Lua"), script);
    EXPECT_EQ(services.GetObject(L"RenderServiceGL"), service);

    // The view commands a host's views run are filed, once: a second call files nothing more.
    const ZymCore::ACommandManager& commands = ZymCore::ACommandManager::Instance();
    EXPECT_NE(commands.findCommand(L"ConstrainedOrbit"), nullptr);
    EXPECT_NE(commands.findCommand(6006u), nullptr);
    // Counted after three calls, so the fourth must leave the number unchanged.
    const size_t filed = commands.GetCommands().size();
    EXPECT_TRUE(application.Initialize(true));
    EXPECT_EQ(commands.GetCommands().size(), filed);
    application.Destroy();
}
