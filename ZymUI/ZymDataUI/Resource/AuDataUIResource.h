// AuDataUIResource: the document UI's resource library "ZymDataUIRes.dll", loaded on first use.
#pragma once

#include <ZymUICore/ASwitchRes.h>

namespace ZymCore
{

// The module handle of the library, for ASwitchRes; null (nothing found through it) when it cannot
// be loaded, which the library loader reports once.
ASwitchRes::ResourceHandle DataUIResourceHandle();

} // namespace ZymCore
