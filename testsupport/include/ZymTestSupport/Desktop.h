// Desktop: the one desktop every GUI test program, and every program such a test starts, runs in,
// whatever the machine has installed and however its user set up the desktop.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZymTest
{

// The environment of the pinned desktop, as variables and values (no value: the variable is removed):
// the fonts of testsupport/desktop/fonts.conf alone, with its fixed rendering, in place of the
// machine's fontconfig; GTK's built-in Adwaita theme at scale 1 and the default resolution, with its
// font and settings, reading no settings.ini, CSS or theme of the user or of the desktop (a private,
// empty configuration and data folder); the X11 backend, GTK's own input method, no added GTK module
// and no accessibility bridge. The locale is left as it is. The private folders live as long as the
// process.
const std::vector<std::pair<std::string, std::optional<std::string>>>& PinnedDesktop();

// Puts the pinned desktop into this process's environment. Called by the UI and GL test kits before
// the toolkit, fontconfig or GLib read any of it (they keep what they read first); later calls do
// nothing, so a test may set a variable of its own afterwards.
void PinDesktop();

// The environment `entries` ("NAME=value") with the pinned desktop in place of what they say about
// its variables: the environment of a program a test starts.
std::vector<std::string> WithPinnedDesktop(const std::vector<std::string>& entries);

} // namespace ZymTest
