// Fuzz target of the 3ds scene import: the bounded chunk check, then lib3ds, then the scene reader;
// what comes back must be drawable.
#include "FuzzSupport.h"

#include "Fixture3ds.h"
#include "SceneCheck3ds.h"

#include <Reader/Lib3dsAdaptor.h>
#include <Reader/Precheck3ds.h>
#include <ZymViz3DS/ASceneReader3ds.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{

// A chunk of the input as the mutator sees it: where it lies, whether it holds only sub-chunks, and
// where the chunks around it begin.
struct ChunkSpan
{
    size_t begin;
    size_t end;
    bool container;
    std::vector<size_t> parents;
};

uint32_t LengthAt(const uint8_t* data, size_t at)
{
    return uint32_t(data[at + 2]) | (uint32_t(data[at + 3]) << 8) | (uint32_t(data[at + 4]) << 16) |
           (uint32_t(data[at + 5]) << 24);
}

void AddToLength(uint8_t* data, size_t at, long delta)
{
    const uint32_t length = static_cast<uint32_t>(static_cast<long>(LengthAt(data, at)) + delta);
    for (int i = 0; i < 4; ++i)
        data[at + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
}

bool IsContainer(unsigned id)
{
    switch (id)
    {
    case 0x4D4D:
    case 0x3DAA:
    case 0xC23D:
    case 0x3D3D:
    case 0xAFFF:
    case 0xA010:
    case 0xA020:
    case 0xA030:
    case 0xA040:
    case 0xA050:
    case 0x4100:
    case 0xB000:
    case 0xB001:
    case 0xB002:
    case 0xB003:
    case 0xB004:
    case 0xB005:
    case 0xB006:
    case 0xB007:
        return true;
    default:
        return false;
    }
}

// Every well-formed chunk reachable through containers and objects.
void Collect(const uint8_t* data, size_t pos, size_t end, std::vector<size_t>& parents,
             std::vector<ChunkSpan>& chunks)
{
    while (end - pos >= 6 && pos < end)
    {
        const unsigned id = data[pos] | (data[pos + 1] << 8);
        const uint32_t length = LengthAt(data, pos);
        if (length < 6 || length > end - pos)
            return;
        size_t first = pos + 6;
        bool container = IsContainer(id);
        if (id == 0x4000)
        {
            while (first < pos + length && data[first] != 0)
                ++first;
            container = first < pos + length;
            ++first;
        }
        chunks.push_back(ChunkSpan{pos, pos + length, container, parents});
        if (container && parents.size() < 16)
        {
            parents.push_back(pos);
            Collect(data, first, pos + length, parents, chunks);
            parents.pop_back();
        }
        pos += length;
    }
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Half of the mutations keep the chunk structure: they change the data of one chunk, or drop or
// repeat one chunk, and set every enclosing length to match, so that the checks behind the
// lengths (counts, indices, names, parents, keys) are reached.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    std::vector<ChunkSpan> chunks;
    std::vector<size_t> parents;
    Collect(data, 0, size, parents, chunks);
    if (chunks.empty() || random() % 2 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const ChunkSpan& chunk = chunks[random() % chunks.size()];
    std::vector<uint8_t> out(data, data + chunk.begin);
    long delta = 0;
    switch (random() % 4)
    {
    case 0: // drop it
        delta = -static_cast<long>(chunk.end - chunk.begin);
        break;
    case 1: // repeat it
        if (size + (chunk.end - chunk.begin) > maxSize)
            return LLVMFuzzerMutate(data, size, maxSize);
        out.insert(out.end(), data + chunk.begin, data + chunk.end);
        out.insert(out.end(), data + chunk.begin, data + chunk.end);
        delta = static_cast<long>(chunk.end - chunk.begin);
        break;
    default: // change its own data
    {
        if (chunk.container)
            return LLVMFuzzerMutate(data, size, maxSize);
        const size_t own = chunk.end - chunk.begin - 6;
        std::vector<uint8_t> body(data + chunk.begin + 6, data + chunk.end);
        body.resize(own + (maxSize - size) + 1);
        const size_t changed = LLVMFuzzerMutate(body.data(), own, own + (maxSize - size));
        out.insert(out.end(), data + chunk.begin, data + chunk.begin + 6);
        out.insert(out.end(), body.begin(), body.begin() + static_cast<long>(changed));
        delta = static_cast<long>(changed) - static_cast<long>(own);
        AddToLength(out.data(), chunk.begin, delta);
        break;
    }
    }
    out.insert(out.end(), data + chunk.end, data + size);
    for (size_t parent : chunk.parents)
        AddToLength(out.data(), parent, delta);
    if (out.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(out.begin(), out.end(), data);
    return out.size();
}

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
