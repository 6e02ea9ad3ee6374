// The one returned-shapes cache of the process lives in this library.
#include <ZymDataCore/AReturnShapesCache.h>

namespace ZymCore
{

template class TSingleton<AReturnShapesCache>;

} // namespace ZymCore
