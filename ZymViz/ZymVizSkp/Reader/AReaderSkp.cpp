// AReaderSkp: one load of a model file through the reader library, into one group of face nodes.
#include "AReaderSkp.h"

#include "AApplicationSkp.h"
#include "ASkpEntityWalker.h"
#include "SkpMath.h"

#include <ZymCoreService/AcAssert.h>

#include <new>

namespace ZymCore
{

using namespace SkpReader;

// Runs one import from opening the document to writing its textures, and turns an abandoned walk
// into a plain false. SkpAbandon logs its message and throws, so it does not return to its caller;
// Load is where that exception ends. Walk opens the document, gets its entity list and the texture
// writer, lets an ASkpEntityWalker fill a root group, and writes the textures last.
void SkpAbandon(const char* message)
{
    AcAssert::Assert(false, message, __FILE__, __LINE__);
    throw ASkpAbandon();
}

AReaderSkp::AReaderSkp(ISkpFileReader* fileReader) : m_pFileReader(fileReader) {}

AReaderSkp::~AReaderSkp() {}

bool AReaderSkp::Load(const std::wstring& path)
{
    // SkpAbandon has logged its reason before throwing, so its handler stays empty. Exceptions of
    // other types than these two pass on to the caller.
    try
    {
        return Walk(path);
    }
    catch (const ASkpAbandon&)
    {
    }
    catch (const std::bad_alloc&)
    {
        AcAssert::Assert(false, "Out of memory reading skp file!", __FILE__, __LINE__);
    }
    // Nothing made so far survives an abandoned import.
    m_pRootNode.reset();
    m_pDocument.Reset();
    return false;
}

bool AReaderSkp::Walk(const std::wstring& path)
{
    BSTR name = SysAllocString(path.c_str());
    m_pFileReader->OpenFile(name, m_pDocument.Out());
    SysFreeString(name);
    if (!m_pDocument)
    {
        AcAssert::Assert(false, "Failed to load skp file!", __FILE__, __LINE__);
        return false;
    }
    const std::wstring folder = SkpModelFolder(path);

    TSkpPtr<ISkpEntities> entities;
    m_pDocument->QueryInterface(IID_ISkpEntities, entities.OutVoid());
    if (!entities)
    {
        m_pDocument.Reset();
        return true;
    }

    ISkpApplication* application = AApplicationSkp::Instance().GetApplication();
    TSkpPtr<IUnknown> host;
    TSkpPtr<ISkpTextureWriter> writer;
    if (application)
        application->GetTextureWriterHost(host.Out());
    if (host)
        host->QueryInterface(IID_ISkpTextureWriter, writer.OutVoid());
    if (!writer)
        SkpAbandon("The SketchUp reader gave no texture writer!");

    // The group stays local until the walk has ended, so m_pRootNode does not receive a
    // half-filled tree.
    std::shared_ptr<AGroupSceneNode> root = std::make_shared<AGroupSceneNode>();
    {
        ASkpEntityWalker walker(writer.Get(), folder);
        walker.WalkEntities(entities.Get(), *root);
    }
    m_pRootNode = root;
    // Writes what the walker registered with LoadFace. The walker's existence checks count on no
    // texture being written before this point.
    writer->WriteAllTextures(folder.c_str(), 0);
    m_pDocument.Reset();
    return true;
}

} // namespace ZymCore
