// Fuzz target of the self-contained 3ds chunk reader: every sub-mesh it makes must be drawable.
#include "FuzzSupport.h"

#include "Fixture3ds.h"

#include <ZymViz3DS/AReader3ds.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

// Each input goes through a scratch file into a fresh reader, and the meshes that come back are
// checked for whole triangles, running indices and finite coordinates. The seeds are the fixture's
// sample files.
void ZymFuzz::WriteSeeds(const std::string& folder)
{
    for (const auto& [name, bytes] : Fixture3ds::SampleFiles())
        WriteSeed(folder, name, bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = ZymFuzz::WriteScratch("input.3ds", data, size);
    ZymCore::AReader3ds reader;
    if (!reader.Load(path))
        ZymFuzz::Fail("a regular file always loads");
    for (const auto& mesh : reader.GetMeshes())
    {
        const size_t corners = mesh->IndexBuffer().size();
        // Both buffers are flat floats, so one face means 3 corners, 9 vertex floats and 9 normal
        // floats. Zero corners needs its own test because 0 % 3 is 0.
        if (corners == 0 || corners % 3 != 0 || mesh->VertexBuffer().size() != 3 * corners ||
            mesh->NormalBuffer().size() != 3 * corners)
            ZymFuzz::Fail("a sub-mesh has three vertices and normals per face");
        for (size_t i = 0; i < corners; ++i)
        {
            if (mesh->IndexBuffer()[i] != i)
                ZymFuzz::Fail("a sub-mesh's indices count up");
        }
        for (float value : mesh->VertexBuffer())
        {
            if (!std::isfinite(value))
                ZymFuzz::Fail("vertices are finite");
        }
    }
    // Input that yields no mesh passes, and its box is left unchecked.
    if (!reader.GetMeshes().empty() && !reader.GetBBox().isFinite())
        ZymFuzz::Fail("the overall box is finite");
    return 0;
}
