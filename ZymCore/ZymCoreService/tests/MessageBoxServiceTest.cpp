// The registered message box: caption and text reach it in that order, and a process without one
// logs the text and answers OK.
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZymCore;

namespace
{

class RecordingBox : public AMessageBoxService
{
public:
    int Show(const std::wstring& caption, const std::wstring& text) override
    {
        // The box unregisters itself while it is shown and still answers.
        AMessageBoxService::SetService(nullptr);
        seen = caption + L"|" + text;
        return 7;
    }
    std::wstring seen;
};

struct ServiceGuard
{
    ~ServiceGuard() { AMessageBoxService::SetService(nullptr); }
};

TEST(MessageBoxService, WithoutServiceLogsTheTextAndAnswersOK)
{
    ServiceGuard guard;
    AMessageBoxService::SetService(nullptr);
    ZymTest::LogCapture log;
    EXPECT_EQ(AMessageBoxService::OK, AMessageBoxService::Ask(L"Caption", L"Gr\u00fc\u00dfe"));
    EXPECT_TRUE(ZymTest::LoggedExactly(log,
                                       {"Gr\xC3\xBC\xC3\x9F"
                                        "e"},
                                       LOG_TRACE));
}

TEST(MessageBoxService, CaptionAndTextReachTheServiceWhichAnswers)
{
    ServiceGuard guard;
    const auto box = std::make_shared<RecordingBox>();
    AMessageBoxService::SetService(box);
    ZymTest::LogCapture log;
    EXPECT_EQ(7, AMessageBoxService::Ask(L"Title", L"Body"));
    EXPECT_EQ(L"Title|Body", box->seen);
    EXPECT_EQ(nullptr, AMessageBoxService::GetService());
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
