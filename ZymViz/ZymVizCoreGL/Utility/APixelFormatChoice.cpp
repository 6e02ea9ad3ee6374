// APixelFormatChoice: the fallback pixel format rule over GLX framebuffer attributes.
#include "Utility/APixelFormatChoice.h"

#include <GL/glx.h>

namespace ZymCore
{

// One pass over the formats keeps the index of the deepest one that passes every test. The answer
// 0 can therefore mean either the first format or no match.
int ChooseBestPixelFormat(const std::vector<APixelFormatAttributes>& formats)
{
    int best = 0;
    // The strict comparison excludes 16; depths 24, 32, 32 give index 1.
    int bestDepth = 16;
    for (size_t i = 0; i < formats.size(); ++i)
    {
        const APixelFormatAttributes& f = formats[i];
        if ((f[PFA_DrawToWindow] & GLX_WINDOW_BIT) && f[PFA_Acceleration] == GLX_NONE &&
            f[PFA_SupportOpenGL] && f[PFA_DoubleBuffer] && f[PFA_RedBits] == 8 && f[PFA_GreenBits] == 8 &&
            f[PFA_BlueBits] == 8 && f[PFA_AlphaBits] == 8 && (f[PFA_PixelType] & GLX_RGBA_BIT) &&
            f[PFA_DepthBits] > bestDepth)
        {
            best = static_cast<int>(i);
            bestDepth = f[PFA_DepthBits];
        }
    }
    return best;
}

} // namespace ZymCore
