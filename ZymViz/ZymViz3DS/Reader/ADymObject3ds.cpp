// ADymObject3ds: files the "3ds" scene file service on load and removes it on unload.
#include "ADymObject3ds.h"

#include "ASceneFileService3ds.h"

#include <ZymVizData/ASceneFileServiceManager.h>

#include <memory>

namespace ZymCore
{

ADymObject3ds::ADymObject3ds()
{
    SetId(L"ZymViz3DS");
}

ADymObject3ds::~ADymObject3ds() {}

bool ADymObject3ds::OnLoad()
{
    return ASceneFileServiceManager::Instance().AddObject(std::make_shared<ASceneFileService3ds>());
}

void ADymObject3ds::OnUnload()
{
    ASceneFileServiceManager::Instance().RemoveObject(L"3ds");
}

} // namespace ZymCore
