// ASceneFileServiceSkp: the "skp" scene file service, which imports model files as face nodes.
#pragma once

#include <ZymVizData/ASceneFileService.h>

namespace ZymCore
{

class ASceneFileServiceSkp : public ASceneFileService
{
public:
    ASceneFileServiceSkp();
    ~ASceneFileServiceSkp() override;

protected:
    // One group of face nodes; null when there is no reader, the file does not load, the model has
    // no entity list or the import is abandoned.
    std::shared_ptr<ASceneNode> OnLoadFile(const std::wstring& fileName) override;
};

} // namespace ZymCore
