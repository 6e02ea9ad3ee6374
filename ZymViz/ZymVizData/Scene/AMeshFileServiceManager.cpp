// AMeshFileServiceManager: the one registry of mesh file services, instantiated here for the process.
#include <ZymVizData/AMeshFileServiceManager.h>

namespace ZymCore
{

template class TSingleton<AMeshFileServiceManager>;

AMeshFileServiceManager::~AMeshFileServiceManager() {}

} // namespace ZymCore
