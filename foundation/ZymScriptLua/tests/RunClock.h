// RunClock: how long a script's run took, and the margin past its time limit it may end within on
// this machine now (ZymTestSupport/RunClock.h).
#pragma once

#include "src/AProcessHeap.h"

#include <ZymTestSupport/RunClock.h>

namespace ScriptLuaTest
{

using ZymTest::kCheckedBuildSlowdown;
using ZymTest::RunClock;

} // namespace ScriptLuaTest
