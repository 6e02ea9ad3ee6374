// The process locale chosen when the service library loads, in fresh processes: the user's locale
// for text, the classic rules for numbers.
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

// Runs the probe with the given environment settings; returns its output lines and "exit <status>".
std::vector<std::string> RunProbe(const std::string& environment)
{
    const std::string command = "env -u LC_ALL " + environment + " " +
                                AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/ZymLocaleProbe 2>&1";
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

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A decimal-comma locale for the probes: the system's de_DE.UTF-8 when it is installed, else one
// generated from the locale sources into a folder that LOCPATH names.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale()
    {
        if (locale_t installed = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr))
        {
            ::freelocale(installed);
            m_Ready = true;
            return;
        }
        if (!m_Folder.IsMade())
        {
            m_Reason = "no temporary folder for the generated locale";
            return;
        }
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + m_Folder.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        if (status != 0)
        {
            m_Reason = "de_DE.UTF-8 is not installed and localedef could not generate it (status " +
                       std::to_string(status) + "; the Debian package 'locales' provides the sources)";
            return;
        }
        // glibc keeps the search path that LOCPATH gives newlocale without freeing it; a leak
        // checker in a sanitizer build must not count that against the probe.
        std::ofstream(m_Folder.File("lsan.supp")) << "leak:__argz_add_sep\n";
        m_Environment = "LOCPATH='" + m_Folder.Path() + "' LSAN_OPTIONS=print_suppressions=0:suppressions='" +
                        m_Folder.File("lsan.supp") + "' ";
        m_Ready = true;
    }

    bool Ready() const { return m_Ready; }
    const std::string& Reason() const { return m_Reason; }
    // Settings that make the locale findable, to put before LANG in a probe's environment.
    const std::string& Environment() const { return m_Environment; }

private:
    ZymTest::TempFolder m_Folder;
    bool m_Ready = false;
    std::string m_Reason;
    std::string m_Environment;
};

} // namespace

TEST(ProcessLocale, AMissingUserLocaleFallsBackAndTheLogKeepsEveryLine)
{
    struct Case
    {
        const char* environment;
        const char* expected;
    };
    const Case cases[] = {
        {"LANG=xx_YY.UTF-8", "C.UTF-8"},
        {"LANG=C.UTF-8", "C.UTF-8"},
        {"LANG=C", "C"},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::string> lines = RunProbe(c.environment);
        ASSERT_EQ(lines.size(), 8u) << c.environment;
        EXPECT_EQ(lines[0], c.expected) << c.environment;
        EXPECT_EQ(lines[7], "exit 0") << c.environment;
        EXPECT_EQ(Contents(lines[6]), "Gr\xC3\xBC\xC3\x9F"
                                      "e\nnext\n")
            << c.environment;
        std::remove(lines[6].c_str());
    }
}

// Under a decimal-comma locale the text categories follow the user, while the C library and the
// global stream locale keep writing and reading "0.5".
TEST(ProcessLocale, DecimalCommaUserLocaleKeepsClassicNumbers)
{
    static const std::unique_ptr<DecimalCommaLocale> s_Locale = std::make_unique<DecimalCommaLocale>();
    if (!s_Locale->Ready())
        GTEST_SKIP() << s_Locale->Reason();

    const std::vector<std::string> lines = RunProbe(s_Locale->Environment() + "LANG=de_DE.UTF-8");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "de_DE.UTF-8");
    ASSERT_EQ(lines[2], ",") << "the user's locale under test has no decimal comma";
    EXPECT_EQ(lines[1], "C");
    EXPECT_EQ(lines[3], "0.5");
    EXPECT_EQ(lines[4], "0.5");
    EXPECT_EQ(lines[5], "0.5 1000");
    EXPECT_EQ(lines[7], "exit 0");
    EXPECT_EQ(Contents(lines[6]), "Gr\xC3\xBC\xC3\x9F"
                                  "e\nnext\n");
    std::remove(lines[6].c_str());
}
