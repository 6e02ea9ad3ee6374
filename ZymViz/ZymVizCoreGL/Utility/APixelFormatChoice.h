// APixelFormatChoice: the rule that picks the fallback pixel format from the formats' attributes.
#pragma once

#include <array>
#include <vector>

namespace ZymCore
{

// The thirteen attributes read of every format, in this order, with GLX's values.
enum APixelFormatAttribute
{
    PFA_DrawToWindow,  // drawable-type bits
    PFA_Acceleration,  // configuration caveat
    PFA_SupportOpenGL, // X-renderable
    PFA_DoubleBuffer,
    PFA_DepthBits,
    PFA_StencilBits,
    PFA_RedBits,
    PFA_GreenBits,
    PFA_BlueBits,
    PFA_AlphaBits,
    PFA_Samples,
    PFA_SampleBuffers,
    PFA_PixelType, // render-type bits
    PFA_Count
};

typedef std::array<int, PFA_Count> APixelFormatAttributes;

// The index of the deepest full-speed, double-buffered RGBA8888 window format; of several equally
// deep the first. A format with 16 depth bits or fewer is never taken; 0 when none qualifies.
int ChooseBestPixelFormat(const std::vector<APixelFormatAttributes>& formats);

} // namespace ZymCore
