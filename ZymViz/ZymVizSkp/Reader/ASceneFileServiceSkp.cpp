// ASceneFileServiceSkp: the "skp" scene file service, which imports model files as face nodes.
#include "ASceneFileServiceSkp.h"

#include "AApplicationSkp.h"
#include "AReaderSkp.h"

namespace ZymCore
{

using namespace SkpReader;

// Connects the scene file service to the reader: the constructor sets name, title and filter, and
// OnLoadFile asks the shared application object for a file reader and runs one AReaderSkp on it.
ASceneFileServiceSkp::ASceneFileServiceSkp()
{
    SetName(L"skp");
    SetTitle(L"skp");
    SetFileFilter(L"Sketchup Files (*.skp)|*.skp||");
}

ASceneFileServiceSkp::~ASceneFileServiceSkp() {}

std::shared_ptr<ASceneNode> ASceneFileServiceSkp::OnLoadFile(const std::wstring& fileName)
{
    ISkpApplication* application = AApplicationSkp::Instance().GetApplication();
    if (!application)
        return nullptr;
    ISkpFileReader* fileReader = nullptr;
    application->QueryInterface(IID_ISkpFileReader, reinterpret_cast<void**>(&fileReader));
    if (!fileReader)
        return nullptr;
    // The reader takes over the reference that QueryInterface returned, so it is not released
    // here.
    AReaderSkp reader(fileReader);
    if (!reader.Load(fileName))
        return nullptr;
    return reader.GetRootNode();
}

} // namespace ZymCore
