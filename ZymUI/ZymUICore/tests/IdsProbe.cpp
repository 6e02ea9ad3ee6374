// IdsProbe: a library whose static initialiser reads ACommandIds, as a registering library does.
#include "IdsProbe.h"

#include <ZymUICore/ACommandIds.h>

namespace ZymUITest
{

std::wstring g_SelectSeenAtStartup;
int g_SelectIdSeenAtStartup = -1;

namespace
{

struct Probe
{
    Probe()
    {
        g_SelectSeenAtStartup = ZymCore::ACommandIds::Select;
        g_SelectIdSeenAtStartup = ZymCore::ACommandIds::SelectId;
    }
};

const Probe s_Probe;

} // namespace

} // namespace ZymUITest
