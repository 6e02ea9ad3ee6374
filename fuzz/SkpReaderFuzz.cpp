// libFuzzer target: arbitrary bytes as a model file of the SketchUp reader library, opened through
// its file reader and walked through its entity lists.
#include "FuzzSupport.h"
#include "SkpSamples.h"

#include <AApplicationSkp.h>

#include <cstddef>
#include <cstdint>

using namespace SkpReader;

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    for (const auto& sample : SkpSamples())
        ZymFuzz::WriteSeed(folder, sample.first, sample.second);
}

namespace
{

// Counts every face below the list, through instances and groups, one level deep.
void Touch(ISkpEntities* entities)
{
    ISkpCollection* faces = nullptr;
    if (Failed(entities->GetFaces(&faces)) || !faces)
        return;
    // Preset to 0 so that a GetCount that fails without writing leaves the loop with nothing to
    // do.
    int32_t count = 0;
    faces->GetCount(&count);
    for (int32_t i = 0; i < count; ++i)
    {
        ISkpFace* face = nullptr;
        if (!Failed(faces->GetItem(i, reinterpret_cast<void**>(&face))) && face)
        {
            ISkpPolygonMesh* mesh = nullptr;
            face->GetMesh(0, nullptr, &mesh);
            // The result code of GetMesh is not consulted; the pointer, null before the call,
            // decides whether there is a mesh to read and release.
            if (mesh)
            {
                int32_t polygons = 0;
                mesh->GetPolygonCount(&polygons);
                // Polygons are numbered from 1 up to and including the count, unlike the faces
                // above, which start at 0: 3 polygons give k = 1, 2, 3.
                for (int32_t k = 1; k <= polygons; ++k)
                {
                    int32_t corners = 0;
                    mesh->GetPolygonPointCount(k, &corners);
                }
                mesh->Release();
            }
            face->Release();
        }
    }
    faces->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static, so the library is loaded on the first input and the result is kept for the rest of
    // the process.
    static const bool loaded = ZymCore::AApplicationSkp::Instance().Load();
    ISkpApplication* app = ZymCore::AApplicationSkp::Instance().GetApplication();
    if (!loaded || !app)
        ZymFuzz::Fail("the reader library loads");
    const std::wstring path = ZymFuzz::WriteScratch("input.skp", data, size);
    ISkpFileReader* reader = nullptr;
    app->QueryInterface(IID_ISkpFileReader, reinterpret_cast<void**>(&reader));
    if (!reader)
        ZymFuzz::Fail("the application gives a file reader");
    BSTR name = SysAllocString(path.c_str());
    ISkpDocument* document = nullptr;
    reader->OpenFile(name, &document);
    // The string is owned here and freed on every path, whether or not a document was opened.
    SysFreeString(name);
    reader->Release();
    // A rejected file leaves the pointer null and counts as a pass. The document holds its own
    // reference, so it is used after the reader is released.
    if (document)
    {
        ISkpEntities* entities = nullptr;
        document->QueryInterface(IID_ISkpEntities, reinterpret_cast<void**>(&entities));
        if (entities)
        {
            Touch(entities);
            entities->Release();
        }
        document->Release();
    }
    return 0;
}
