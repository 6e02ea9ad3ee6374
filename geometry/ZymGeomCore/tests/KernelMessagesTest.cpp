// The modelling kernel's messages: in the program's log file at their level, never on standard output
// and never a second report beside the failing call's own.
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

struct KernelMessageCase
{
    Message_Gravity gravity;
    const char* text;
    const char* line; // as the log file holds it
};

std::string LogFileText()
{
    std::ifstream file(ZymCore::AStringUtil::W2Utf8(ZymCore::ALog::Instance().GetFileName()),
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(KernelMessages, GoIntoTheLogAtTheirLevelAndNotToStandardOutput)
{
    const KernelMessageCase cases[] = {
        {Message_Fail, "File not found : /proc/self/fd/7",
         "Geometry kernel failure: File not found : /proc/self/fd/7"},
        {Message_Alarm, "an alarm of the kernel", "Geometry kernel alarm: an alarm of the kernel"},
        {Message_Warning, "a warning of the kernel", "Geometry kernel warning: a warning of the kernel"},
        {Message_Info, "Step File Reading : information",
         "Geometry kernel information: Step File Reading : information"}};
    for (const KernelMessageCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ZymTest::LogCapture log;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Message::DefaultMessenger()->Send(c.text, c.gravity);
        std::cout.flush();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_NE(LogFileText().find(std::string(c.line) + "\n"), std::string::npos);
    }
}

} // namespace
