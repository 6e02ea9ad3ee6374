// OpenXDisplay: a connection to the X server named by DISPLAY, asked for again while the server is busy.
#pragma once

struct _XDisplay;

namespace ZymCore
{

// A busy X server refuses a connection now and then (its listening queue is full) and accepts it a
// little later, so a refusal is retried for up to about a second. Null without DISPLAY or when the
// server keeps refusing; the caller closes what it gets with XCloseDisplay.
_XDisplay* OpenXDisplay();

} // namespace ZymCore
