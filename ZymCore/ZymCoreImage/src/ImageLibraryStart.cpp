// Start and end of the image library: FreeImage with its readers, and its messages kept per thread.
#include "ImageDecode.h"

#include <FreeImage.h>

namespace ZymCore
{
namespace
{

void KeepMessage(FREE_IMAGE_FORMAT, const char* message)
{
    KeepFreeImageMessage(message);
}

// FreeImage's messages never reach the user; the last one on a thread explains a failed load.
struct ImageLibraryStart
{
    ImageLibraryStart()
    {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(KeepMessage);
    }
    ~ImageLibraryStart() { FreeImage_DeInitialise(); }
};

const ImageLibraryStart s_ImageLibraryStart;

} // namespace
} // namespace ZymCore
