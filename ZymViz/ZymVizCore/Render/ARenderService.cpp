// Render services and the process-wide registry that plug-ins file them in.
#include <ZymVizCore/ARenderService.h>
#include <ZymVizCore/ARenderServiceManager.h>

namespace ZymCore
{

// The one registry of the process lives in this library, whoever asks for it.
template class TSingleton<ARenderServiceManager>;

ARenderService::~ARenderService() {}

ARenderServiceManager::~ARenderServiceManager() {}

} // namespace ZymCore
