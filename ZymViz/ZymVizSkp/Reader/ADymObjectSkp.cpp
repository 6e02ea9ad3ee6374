// ADymObjectSkp: the plug-in's dynamic object, which loads the reader library and files "skp".
#include "ADymObjectSkp.h"

#include "AApplicationSkp.h"
#include "ASceneFileServiceSkp.h"

#include <ZymVizData/ASceneFileServiceManager.h>

namespace ZymCore
{

ADymObjectSkp::ADymObjectSkp()
{
    SetId(L"ZymVizSkp");
}

ADymObjectSkp::~ADymObjectSkp() {}

bool ADymObjectSkp::OnLoad()
{
    if (!AApplicationSkp::Instance().Load())
        return false;
    return ASceneFileServiceManager::Instance().AddObject(std::make_shared<ASceneFileServiceSkp>());
}

void ADymObjectSkp::OnUnload()
{
    AApplicationSkp::Instance().Unload();
    ASceneFileServiceManager::Instance().RemoveObject(L"skp");
}

} // namespace ZymCore
