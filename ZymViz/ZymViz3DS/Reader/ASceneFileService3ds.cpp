// ASceneFileService3ds: names the "3ds" service and reads each file with a reader of its own.
#include "ASceneFileService3ds.h"

#include <ZymViz3DS/ASceneReader3ds.h>

namespace ZymCore
{

ASceneFileService3ds::ASceneFileService3ds()
{
    SetName(L"3ds");
    SetTitle(L"3ds");
    SetFileFilter(L"3ds Files (*.3ds)|*.3ds||");
}

ASceneFileService3ds::~ASceneFileService3ds() {}

std::shared_ptr<ASceneNode> ASceneFileService3ds::OnLoadFile(const std::wstring& fileName)
{
    ASceneReader3ds reader;
    if (!reader.Load(fileName))
        return nullptr;
    return reader.GetSceneNode();
}

} // namespace ZymCore
