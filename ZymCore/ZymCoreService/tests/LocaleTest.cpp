// The process locale chosen when the service library loads, in fresh processes.
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace ZymCore;

namespace
{

// Runs the probe with the given environment settings; returns its output lines.
std::vector<std::string> RunProbe(const std::string& environment)
{
    const std::string command =
        environment + " " + AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/ZymLocaleProbe 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
    {
        std::string line(buffer.data());
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    lines.push_back("exit " + std::to_string(::pclose(pipe)));
    return lines;
}

} // namespace

TEST(ProcessLocale, AMissingUserLocaleFallsBackAndTheLogKeepsEveryLine)
{
    struct Case
    {
        const char* environment;
        const char* expected;
    };
    const Case cases[] = {
        {"env -u LC_ALL LANG=xx_YY.UTF-8", "C.UTF-8"},
        {"env -u LC_ALL LANG=C.UTF-8", "C.UTF-8"},
        {"env -u LC_ALL LANG=C", "C"},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> lines = RunProbe(c.environment);
        ASSERT_EQ(lines.size(), 3u) << c.environment;
        EXPECT_EQ(lines[0], c.expected) << c.environment;
        EXPECT_EQ(lines[2], "exit 0") << c.environment;
        std::ifstream in(lines[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "Gr\xC3\xBC\xC3\x9F"
                        "e\nnext\n")
            << c.environment;
        std::remove(lines[1].c_str());
    }
}
