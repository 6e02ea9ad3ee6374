// ASceneFileService: the base of a service that reads one foreign file format into a tree of scene nodes.
#pragma once

#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/TFileService.h>

namespace ZymCore
{

extern template class TFileService<ASceneNode>;

// Files itself in ASceneFileServiceManager; LoadFile gives the root node of the file.
class ASceneFileService : public TFileService<ASceneNode>
{
public:
    ASceneFileService();
    ASceneFileService(const ASceneFileService& other);
    ASceneFileService& operator=(const ASceneFileService& other);
    ~ASceneFileService() override;
};

} // namespace ZymCore
