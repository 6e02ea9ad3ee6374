// The render device interface's out-of-line destructor, which anchors its type information here.
#include <ZymVizCore/ARenderDevice.h>

namespace ZymCore
{

ARenderDevice::~ARenderDevice() {}

} // namespace ZymCore
