// The picture tests on a desktop set up against them: the pictures depend on the repository and the
// listed packages alone, not on the machine's fonts or its user's GTK settings.
#include "UICoreTestUtil.h"

#include <ZymTestSupport/Desktop.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// A user's fontconfig file that prefers other faces to the monospace and sans ones and renders them
// otherwise, as another installed monospace font or a desktop's font settings do.
const char* const kUserFonts = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>monospace</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <alias binding="strong"><family>Sans</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
  </match>
</fontconfig>
)";

// GTK settings as a desktop's settings tool writes them: another font, theme and resolution.
const char* const kUserGtkSettings = "[Settings]\n"
                                     "gtk-theme-name=HighContrast\n"
                                     "gtk-application-prefer-dark-theme=true\n"
                                     "gtk-font-name=DejaVu Serif 13\n"
                                     "gtk-xft-dpi=122880\n"
                                     "gtk-xft-antialias=0\n"
                                     "gtk-xft-hintstyle=hintfull\n";

void WriteText(const std::string& path, const char* text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PinnedDesktop, PicturesMatchUnderTheUsersFontsThemeAndScale)
{
    ZYM_REQUIRE_WX();
    ZymTest::TempFolder folder;
    const std::string home = folder.File("home");
    WriteText(home + "/.config/fontconfig/fonts.conf", kUserFonts);
    WriteText(home + "/.config/gtk-3.0/settings.ini", kUserGtkSettings);

    // This program's picture tests of the monospace script editor and of a pane in the GUI font, started
    // as from a developer's shell: the machine's own fontconfig, the user's configuration folder and
    // the session's scale variables; no golden file is rewritten.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool pinned = name == "ZYM_UPDATE_GOLDEN" || name == "HOME";
        for (const auto& variable : ZymTest::PinnedDesktop())
            pinned = pinned || variable.first == name;
        if (!pinned)
            environment.push_back(text);
    }
    for (const std::string& variable :
         std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                  "GTK_THEME=HighContrast:dark", "GDK_SCALE=2", "GDK_DPI_SCALE=1.25"})
        environment.push_back(variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);

    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ScriptPanelTest.PaneShowsToolbarAndNumberedScript:PropertiesWndTest."
                         "PaneShowsTypeToolbarAndGrid";
    char* argv[] = {&program[0], &filter[0], nullptr};
    const std::string output = folder.File("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << std::strerror(spawned);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string text = ReadText(output);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                        text.find("[  PASSED  ] 2 tests.") != std::string::npos &&
                        text.find("SKIPPED") == std::string::npos;
    EXPECT_TRUE(passed) << text;
}

} // namespace
