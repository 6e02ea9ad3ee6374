// Fuzz target of the 3ds scene import: the bounded chunk check, then lib3ds, then the scene reader;
// what comes back must be drawable.
#include "FuzzSupport.h"

#include "Fixture3ds.h"
#include "SceneCheck3ds.h"

#include <Reader/Lib3dsAdaptor.h>
#include <Reader/Precheck3ds.h>
#include <ZymViz3DS/ASceneReader3ds.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    for (const auto& [name, bytes] : Fixture3ds::SampleFiles())
        WriteSeed(folder, name, bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // lib3ds keeps a record of the chunks it is inside for the life of the process, and a read that
    // fails half-way leaves it behind: every file the check passes must read through.
    std::vector<unsigned char> bytes(data, data + size);
    std::vector<std::string> meshNames;
    std::string why;
    if (ZymCore::Precheck3ds(bytes, meshNames, why))
    {
        Lib3dsFile* file = ZymCore::Lib3ds::LoadFile(bytes);
        if (!file)
            ZymFuzz::Fail("lib3ds reads every file the check passes");
        ZymCore::Lib3ds::FreeFile(file);
    }

    const std::wstring path = ZymFuzz::WriteScratch("input.3ds", data, size);
    ZymCore::ASceneReader3ds reader;
    reader.Load(path);
    for (const auto& node : SceneCheck3ds::EntityNodes(reader.GetSceneNode()))
    {
        const std::shared_ptr<ZymCore::ASubMesh> mesh = SceneCheck3ds::SubMeshOf(node);
        if (!mesh)
            ZymFuzz::Fail("every imported node shows one mesh");
        const size_t vertices = mesh->VertexBuffer().size() / 3;
        if (vertices == 0 || mesh->VertexBuffer().size() != 3 * vertices)
            ZymFuzz::Fail("a mesh has whole vertices");
        for (unsigned int index : mesh->IndexBuffer())
        {
            if (index >= vertices)
                ZymFuzz::Fail("indices name vertices of their mesh");
        }
        if (mesh->NormalBuffer().size() != 3 * mesh->IndexBuffer().size())
            ZymFuzz::Fail("a mesh has one normal per face corner");
        if (!mesh->TexCoordBuffer().empty() && mesh->TexCoordBuffer().size() != 2 * vertices)
            ZymFuzz::Fail("texture coordinates are one pair per vertex");
        for (float value : mesh->VertexBuffer())
        {
            if (!std::isfinite(value))
                ZymFuzz::Fail("vertices are finite");
        }
        if (!mesh->GetBBox().isFinite())
            ZymFuzz::Fail("a mesh's box is finite");
    }
    return 0;
}
