// AMeshFileService: the mesh kind of file service, and its instantiation of the service base.
#include <ZymVizData/AMeshFileService.h>

#include "FileServiceMembers.h"

namespace ZymCore
{

template class TFileService<AEntity>;

AMeshFileService::AMeshFileService() {}

AMeshFileService::AMeshFileService(const AMeshFileService& other) = default;

AMeshFileService& AMeshFileService::operator=(const AMeshFileService& other) = default;

AMeshFileService::~AMeshFileService() {}

} // namespace ZymCore
