// ASceneFileService: the texts and the per-path cache of loads of a scene file service.
#include <ZymVizData/ASceneFileService.h>

namespace ZymCore
{

ASceneFileService::ASceneFileService() {}

ASceneFileService::ASceneFileService(const ASceneFileService& other) = default;

ASceneFileService& ASceneFileService::operator=(const ASceneFileService& other) = default;

ASceneFileService::~ASceneFileService() {}

std::shared_ptr<ASceneNode> ASceneFileService::LoadFile(const std::wstring& fileName)
{
    const auto cached = m_LoadCache.find(fileName);
    if (cached != m_LoadCache.end())
        return cached->second;
    std::shared_ptr<ASceneNode> loaded = OnLoadFile(fileName);
    m_LoadCache.emplace(fileName, loaded);
    return loaded;
}

} // namespace ZymCore
