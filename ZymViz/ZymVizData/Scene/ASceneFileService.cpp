// ASceneFileService: the scene kind of file service, and its instantiation of the service base.
#include <ZymVizData/ASceneFileService.h>

#include "FileServiceMembers.h"

namespace ZymCore
{

template class TFileService<ASceneNode>;

ASceneFileService::ASceneFileService() {}

ASceneFileService::ASceneFileService(const ASceneFileService& other) = default;

ASceneFileService& ASceneFileService::operator=(const ASceneFileService& other) = default;

ASceneFileService::~ASceneFileService() {}

} // namespace ZymCore
