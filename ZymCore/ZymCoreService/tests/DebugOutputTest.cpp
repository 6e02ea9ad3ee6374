// Debug console: the banner once before the first line, whichever overload comes first, and wide
// and narrow lines both as UTF-8 on one standard output (captured from child processes).
#include "ChildProcess.h"

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/CaseName.h>

#include <gtest/gtest.h>

#include <csignal>

using namespace ZymCore;

namespace
{

const std::string kBanner = "************************************************************\n"
                            "*               Zymora Console v2010                       *\n"
                            "*               Zymora Component Designer developers       *\n"
                            "************************************************************\n";
const std::string kWideLine = "zwei Gr\xC3\xBC\xC3\x9F"
                              "e \xC3\xA9t\xC3\xA9\n";
const std::string kLines = "eins\n" + kWideLine + "\ndrei\n";

struct ConsoleCase
{
    std::string name;
    std::string order;
    std::string expected;
};

// Test names print as the case name.
void PrintTo(const ConsoleCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugConsole : public ::testing::TestWithParam<ConsoleCase>
{
};

} // namespace

TEST_P(DebugConsole, PrintsTheBannerOnceBeforeTheFirstLine)
{
    const ServiceTest::ChildResult run =
        ServiceTest::RunChild(AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/ZymDebugOutputProbe",
                              {GetParam().order}, {"LANG=C.UTF-8"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(DebugOutput, DebugConsole,
                         ::testing::Values(ConsoleCase{"NarrowFirst", "narrow-first", kBanner + kLines},
                                           ConsoleCase{"WideFirst", "wide-first",
                                                       kBanner + kWideLine + kLines},
                                           ConsoleCase{"AfterTheProgramWroteWideText", "after-wide-stream",
                                                       "from the wide stream\n" + kBanner + kLines}),
                         ZymTest::CaseName());

struct ClosedPipeCase
{
    std::string name;
    std::string how;
    std::string state; // the signal state the child reports after its lines
};

void PrintTo(const ClosedPipeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugConsoleOnAClosedPipe : public ::testing::TestWithParam<ClosedPipeCase>
{
};

// Lines to a standard output nobody reads are dropped: the program lives on, and its SIGPIPE
// handling, its mask and a SIGPIPE it had pending itself are as before.
TEST_P(DebugConsoleOnAClosedPipe, DropsTheLinesAndLeavesTheSignalStateAlone)
{
    const ServiceTest::ChildResult run =
        ServiceTest::RunChild(AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/ZymDebugOutputProbe",
                              {GetParam().how}, {"LANG=C.UTF-8"});
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.Signalled(SIGPIPE));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, GetParam().state + "\n");
}

INSTANTIATE_TEST_SUITE_P(DebugOutput, DebugConsoleOnAClosedPipe,
                         ::testing::Values(ClosedPipeCase{"SignalUnblocked", "closed-pipe",
                                                          "handler default, blocked no, pending no"},
                                           ClosedPipeCase{"SignalBlockedAndPending", "closed-pipe-pending",
                                                          "handler default, blocked yes, pending yes"}),
                         ZymTest::CaseName());

TEST(DebugOutput, TheBannerLinesAreSixtyCharactersWide)
{
    size_t start = 0;
    for (int line = 0; line < 4; ++line)
    {
        const size_t end = kBanner.find('\n', start);
        EXPECT_EQ(end - start, 60u) << line;
        start = end + 1;
    }
}
