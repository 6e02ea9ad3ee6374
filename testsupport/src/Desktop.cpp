// Desktop: the environment of the pinned desktop of the GUI tests.
#include <ZymTestSupport/Desktop.h>

#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <cstdlib>
#include <filesystem>

namespace ZymTest
{

// Keeps one table of environment variables, each with a value to set or nullopt for one to remove,
// and applies it in two ways. PinDesktop changes this process's own environment; WithPinnedDesktop
// rewrites a list of NAME=value entries and leaves the process alone. Both read the same table,
// built on first use, so the two ways agree.
const std::vector<std::pair<std::string, std::optional<std::string>>>& PinnedDesktop()
{
    // Comes before the table, whose initializer takes paths from it. Being static, it keeps the
    // folder on disk until the process destroys its statics at exit.
    static const TempFolder s_Folder;
    static const std::vector<std::pair<std::string, std::optional<std::string>>> s_Pinned = []
    {
        std::error_code ignored;
        // File only joins strings, so the three folders the table points to are made here.
        for (const char* name : {"config", "config-dirs", "data"})
            std::filesystem::create_directories(s_Folder.File(name), ignored);
        return std::vector<std::pair<std::string, std::optional<std::string>>>{
            {"FONTCONFIG_FILE", SourceFolder() + "/testsupport/desktop/fonts.conf"},
            {"FONTCONFIG_PATH", std::nullopt},
            {"FONTCONFIG_SYSROOT", std::nullopt},
            {"XDG_CONFIG_HOME", s_Folder.File("config")},
            {"XDG_CONFIG_DIRS", s_Folder.File("config-dirs")},
            {"XDG_DATA_HOME", s_Folder.File("data")},
            {"XDG_DATA_DIRS", std::string("/usr/share")},
            {"GDK_BACKEND", std::string("x11")},
            {"GTK_THEME", std::string("Adwaita")},
            {"GDK_SCALE", std::string("1")},
            {"GDK_DPI_SCALE", std::string("1")},
            {"GTK_CSD", std::string("0")},
            {"GTK_OVERLAY_SCROLLING", std::nullopt},
            {"GTK_IM_MODULE", std::string("gtk-im-context-simple")},
            {"GTK_MODULES", std::nullopt},
            {"GTK3_MODULES", std::nullopt},
            {"GTK_DATA_PREFIX", std::nullopt},
            {"GTK_EXE_PREFIX", std::nullopt},
            {"GTK_PATH", std::nullopt},
            {"PANGOCAIRO_BACKEND", std::nullopt},
            {"NO_AT_BRIDGE", std::string("1")}};
    }();
    return s_Pinned;
}

void PinDesktop()
{
    // The initializer runs once, so a later call does not restore a variable changed since. setenv
    // must not run while another thread reads the environment, so the first call belongs before
    // such threads start.
    static const bool s_Pinned = []
    {
        for (const auto& variable : PinnedDesktop())
        {
            if (variable.second)
                ::setenv(variable.first.c_str(), variable.second->c_str(), 1);
            else
                ::unsetenv(variable.first.c_str());
        }
        return true;
    }();
    (void)s_Pinned;
}

std::vector<std::string> WithPinnedDesktop(const std::vector<std::string>& entries)
{
    const auto& pinned = PinnedDesktop();
    std::vector<std::string> result;
    for (const std::string& entry : entries)
    {
        // An entry without '=' counts as a name as a whole, since substr then takes everything.
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& variable : pinned)
            replaced = replaced || variable.first == name;
        if (!replaced)
            result.push_back(entry);
    }
    // Removed variables were dropped above and are not added back: GTK_PATH=/x disappears, while
    // GTK_THEME=Dark becomes GTK_THEME=Adwaita at the end.
    for (const auto& variable : pinned)
        if (variable.second)
            result.push_back(variable.first + "=" + *variable.second);
    return result;
}

} // namespace ZymTest
