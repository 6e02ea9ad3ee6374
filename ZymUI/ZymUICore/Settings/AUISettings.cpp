// AUISettings: the one instance of the process lives in the UI core.
#include <ZymUICore/AUISettings.h>

namespace ZymCore
{

template class TSingleton<AUISettings>;

} // namespace ZymCore
