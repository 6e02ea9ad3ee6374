// AMeshFileService: the texts and the per-path cache of loads of a mesh file service.
#include <ZymVizData/AMeshFileService.h>

namespace ZymCore
{

AMeshFileService::AMeshFileService() {}

AMeshFileService::AMeshFileService(const AMeshFileService& other) = default;

AMeshFileService& AMeshFileService::operator=(const AMeshFileService& other) = default;

AMeshFileService::~AMeshFileService() {}

std::shared_ptr<AEntity> AMeshFileService::LoadFile(const std::wstring& fileName)
{
    const auto cached = m_LoadCache.find(fileName);
    if (cached != m_LoadCache.end())
        return cached->second;
    std::shared_ptr<AEntity> loaded = OnLoadFile(fileName);
    m_LoadCache.emplace(fileName, loaded);
    return loaded;
}

} // namespace ZymCore
