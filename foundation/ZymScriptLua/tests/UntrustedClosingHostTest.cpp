// Long chunks loaded in a host that closes the descriptors it did not open, among them the channels of the
// compiling programs that wait for the next chunk.
#include "ScriptLuaTestUtil.h"

#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/ForkedChild.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

using namespace ZymCore;

namespace
{

struct ClosingHostCase
{
    const char* name;
    bool takesNumbers; // the host opens files of its own on the numbers it closed
};

void PrintTo(const ClosingHostCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClosingHost : public ::testing::TestWithParam<ClosingHostCase>
{
};

} // namespace

// A host that closes every descriptor from 3 up (as daemons and some plug-in hosts do) after a run closes
// the channels of the programs kept for the next long chunk, and may then open its own files on those
// numbers: the next runs' long chunks load as ever, nothing is logged, and the host's own files stay open
// on what it opened. The host is a forked child of the test.
TEST_P(ClosingHost, LoadsLongChunksAfterItClosedItsDescriptors)
{
    const ClosingHostCase& c = GetParam();
    const std::string end = ZymTest::RunForked(
        [&c]
        {
            ALuaState state;
            ZymTest::LogCapture log;
            if (!state.RunString(ScriptLuaTest::LongChunkReturning(1)) || !log.Messages().empty())
                return 1;
            ::close_range(3, ~0U, 0);
            std::optional<ZymTest::HostFiles> hostFiles;
            if (c.takesNumbers && !hostFiles.emplace().Opened())
                return 2;
            for (int value = 2; value < 5; ++value)
                if (!state.RunString(ScriptLuaTest::LongChunkReturning(value)) || !log.Messages().empty())
                {
                    std::fprintf(stderr, "run %d: %s\n", value, log.Last().c_str());
                    return 3;
                }
            return hostFiles && !hostFiles->Kept() ? 4 : 0;
        },
        60);
    EXPECT_EQ(end, "exit 0") << "1 the first run failed, 2 no host files, 3 a later run failed, 4 a host "
                                "file was closed";
}

INSTANTIATE_TEST_SUITE_P(Runs, ClosingHost,
                         ::testing::Values(ClosingHostCase{"NumbersLeftClosed", false},
                                           ClosingHostCase{"NumbersTaken", true}),
                         [](const ::testing::TestParamInfo<ClosingHostCase>& info)
                         { return info.param.name; });
