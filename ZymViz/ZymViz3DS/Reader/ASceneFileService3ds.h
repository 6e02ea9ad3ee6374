// ASceneFileService3ds: the scene file service "3ds" that imports 3DS files.
#pragma once

#include <ZymVizData/ASceneFileService.h>

namespace ZymCore
{

class ASceneFileService3ds : public ASceneFileService
{
public:
    ASceneFileService3ds();
    ~ASceneFileService3ds() override;

protected:
    // A fresh reader per file, so that material names never carry over between files.
    std::shared_ptr<ASceneNode> OnLoadFile(const std::wstring& fileName) override;
};

} // namespace ZymCore
