// IdsProbe: what a library linking the UI core saw of the command names in its own start-up code.
#pragma once

#include <string>

namespace ZymUITest
{

// Filled by the probe library's static initialiser.
extern std::wstring g_SelectSeenAtStartup;
extern int g_SelectIdSeenAtStartup;

} // namespace ZymUITest
