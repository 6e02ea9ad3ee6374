// The modelling kernel's messages: in the program's log at their level, never on standard output.
#include <ZymTestSupport/LogCapture.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>

#include <gtest/gtest.h>

#include <string>

namespace
{

struct KernelMessageCase
{
    Message_Gravity gravity;
    const char* text;
    bool event; // an error event (else a line of the log file alone)
};

TEST(KernelMessages, GoIntoTheLogAtTheirLevelAndNotToStandardOutput)
{
    const KernelMessageCase cases[] = {{Message_Fail, "File not found : /proc/self/fd/7", true},
                                       {Message_Alarm, "an alarm of the kernel", true},
                                       {Message_Warning, "a warning of the kernel", false},
                                       {Message_Info, "Step File Reading : information", false},
                                       {Message_Trace, "a trace of the kernel", false}};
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
        if (c.event)
        {
            EXPECT_TRUE(
                ZymTest::LoggedExactly(log, {std::string("Geometry kernel: ") + c.text}, ZymCore::LOG_ERROR));
        }
        else
        {
            EXPECT_TRUE(log.Messages().empty());
        }
    }
}

} // namespace
