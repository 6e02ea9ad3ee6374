// Tests of loading the reader library: the messages without it or without its entry, and unload.
#include "SkpTestUtil.h"

#include <AApplicationSkp.h>
#include <ADymObjectSkp.h>
#include <ASceneFileServiceSkp.h>

#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/ASceneFileServiceManager.h>
#include <gtest/gtest.h>

namespace
{

using namespace ZymCore;

// Each case loads the named library in place of the reader, then puts the reader back.
class SkpLoading : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ADymObjectSkp().OnUnload();
        AApplicationSkp::Instance().SetLibraryName(L"SketchUpReader.dll");
        ASSERT_TRUE(ADymObjectSkp().OnLoad());
    }
};

TEST_F(SkpLoading, WithoutTheLibraryOrItsEntryNoServiceIsFiled)
{
    struct Case
    {
        const wchar_t* library;
        const char* message;
    };
    const Case cases[] = {
        {L"NoSuchReader.dll", "Failed to load SketchUpReader.dll"},
        // A library of ours that lacks the entry.
        {L"ZymCoreMath.dll", "Failed to get GetSketchUpSkpApplication"},
    };
    for (const Case& c : cases)
    {
        ZymSkpTest::LoadPlugin();
        ADymObjectSkp object;
        object.OnUnload();
        ASSERT_EQ(ASceneFileServiceManager::Instance().GetObject(L"skp"), nullptr);
        AApplicationSkp::Instance().SetLibraryName(c.library);
        ZymTest::LogCapture log;
        EXPECT_FALSE(object.OnLoad());
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.message}, LOG_CRITICAL));
        EXPECT_EQ(ASceneFileServiceManager::Instance().GetObject(L"skp"), nullptr);
        EXPECT_EQ(AApplicationSkp::Instance().GetApplication(), nullptr);
        // Unloading after the failed load still removes "skp", here filed by someone else.
        ASSERT_TRUE(ASceneFileServiceManager::Instance().AddObject(std::make_shared<ASceneFileServiceSkp>()));
        object.OnUnload();
        EXPECT_EQ(ASceneFileServiceManager::Instance().GetObject(L"skp"), nullptr);
        EXPECT_EQ(AApplicationSkp::Instance().GetModule(), nullptr);
        AApplicationSkp::Instance().SetLibraryName(L"SketchUpReader.dll");
        ASSERT_TRUE(object.OnLoad());
    }
}

TEST_F(SkpLoading, ASecondServiceNamedSkpIsRefusedAndTheFirstKept)
{
    ZymSkpTest::LoadPlugin();
    std::shared_ptr<ASceneFileService> first = ASceneFileServiceManager::Instance().GetObject(L"skp");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(ADymObjectSkp().OnLoad());
    EXPECT_EQ(ASceneFileServiceManager::Instance().GetObject(L"skp"), first);
}

} // namespace
