// Fuzz target of the native B-rep file reader, whose checking parse runs in a separate process.
#include "FuzzSupport.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoFaceExplor.h>

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace ZymCore;
using AMath::Vector3;

namespace
{

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The checking parse has a deadline of its own, far beyond what any real file needs; a file that
// reaches it holds the reader for a minute, which a user sees as a hang. The fuzzer's per-input
// timeout is set above that deadline, so the reader always ends the parse itself.
const std::chrono::seconds kSlowRead(20);

// The file is text of counts, indices and coordinates: most byte-level changes only break a word,
// while a changed number keeps the file readable and tests what the reader trusts it for.
const char* const kNumbers[] = {"0",          "1",           "-1",         "2",     "3",      "7",
                                "2147483647", "-2147483648", "4294967295", "1e308", "-1e308", "1e-320",
                                "nan",        "inf",         "-0",         "65536"};

bool IsNumberStart(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// Replaces one number of the text, or repeats or drops one line; false when there is nothing to change.
bool MutateWords(std::string& text, std::minstd_rand& random)
{
    std::vector<std::pair<size_t, size_t>> numbers;
    for (size_t i = 0; i < text.size();)
    {
        if (std::isspace(static_cast<unsigned char>(text[i])))
        {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (IsNumberStart(text[i]))
            numbers.emplace_back(i, end - i);
        i = end;
    }
    if (numbers.empty())
        return false;
    const auto [at, length] = numbers[random() % numbers.size()];
    switch (random() % 8)
    {
    case 0:
    {
        // Repeat or drop the line that holds the number.
        const size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        const size_t end = text.find('\n', at) == std::string::npos ? text.size() : text.find('\n', at) + 1;
        const std::string line = text.substr(begin, end - begin);
        if (random() % 2)
            text.insert(begin, line);
        else
            text.erase(begin, end - begin);
        return true;
    }
    case 1:
    case 2:
    {
        // A neighbour of the number: off-by-one counts and indices.
        const long long value = std::atoll(text.substr(at, length).c_str());
        text.replace(at, length, std::to_string(value + (random() % 2 ? 1 : -1) * (1 + random() % 2)));
        return true;
    }
    case 3:
    {
        // Another number of the same file.
        const auto [from, fromLength] = numbers[random() % numbers.size()];
        text.replace(at, length, text.substr(from, fromLength));
        return true;
    }
    default:
        text.replace(at, length, kNumbers[random() % (sizeof(kNumbers) / sizeof(kNumbers[0]))]);
        return true;
    }
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 3 != 0)
    {
        std::string text(reinterpret_cast<const char*>(data), size);
        const int changes = 1 + static_cast<int>(random() % 3);
        bool changed = false;
        for (int i = 0; i < changes; ++i)
            changed = MutateWords(text, random) || changed;
        if (changed && text.size() <= maxSize)
        {
            std::memcpy(data, text.data(), text.size());
            return text.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::wstring path = ScratchPath("seed.brep");
    const auto save = [&](const std::string& name, const std::shared_ptr<ATopoShape>& shape)
    {
        if (!ABrepTools::SaveBrepFile(shape, path, nullptr))
        {
            std::fprintf(stderr, "cannot write the seed %s\n", name.c_str());
            std::exit(1);
        }
        // A reader that refuses its own files would leave every input refused and the fuzzer blind.
        if (!ABrepTools::ReadBrepFile(path, nullptr))
        {
            std::fprintf(stderr, "the reader refuses the seed %s that the writer made\n", name.c_str());
            std::exit(1);
        }
        WriteSeed(folder, name, ReadFileBytes(path));
    };
    save("box.brep", ABrepTools::MakeBox(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector3(10, 20, 30)));
    save("cylinder.brep", ABrepTools::MakeCylinder(Vector3(0, 0, 0), Vector3(0, 1, 0), 5, 12, 90));
    save("sphere.brep", ABrepTools::MakeSphere(Vector3(0, 0, 0), 3));
    // A box whose faces carry the triangulations of a tessellation, as a displayed shape does.
    const std::shared_ptr<ATopoShape> meshed =
        ABrepTools::MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(4, 5, 6));
    std::list<std::shared_ptr<ATopoShape>> faces;
    ATopoFaceExplor::Explor(meshed, faces);
    for (const std::shared_ptr<ATopoShape>& face : faces)
    {
        std::vector<float> positions, normals, texCoords;
        std::vector<unsigned int> indices;
        ATopoFaceExplor::Explor(face, &positions, &indices, &normals, &texCoords, 1.0);
    }
    save("meshed-box.brep", meshed);
    const Vector3 points[] = {Vector3(0, 0, 0), Vector3(4, 1, 0), Vector3(6, 5, 2), Vector3(2, 7, 1)};
    save("wire.brep",
         ABrepTools::MakeCompound({ABrepTools::MakeSpline(points, 4), ABrepTools::MakePolygon(points, 3),
                                   ABrepTools::MakeVertex(Vector3(9, 9, 9))}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = ZymFuzz::WriteScratch("input.brep", data, size);
    const auto start = std::chrono::steady_clock::now();
    const std::shared_ptr<ATopoShape> shape = ABrepTools::ReadBrepFile(path, nullptr);
    if (std::chrono::steady_clock::now() - start > kSlowRead)
        ZymFuzz::Fail("the reader decides within seconds");
    if (!shape)
        return 0;
    if (shape->IsNull() || shape->GetShapeType() > TOPO_VERTEX)
        ZymFuzz::Fail("a file that reads gives a shape");
    const AMath::AxisAlignedBox box = shape->GetBBox();
    if (!box.isFinite() || !IsFinite(box.getMinimum()) || !IsFinite(box.getMaximum()))
        ZymFuzz::Fail("a shape's box is finite");
    // A shape that was read is saved again with a document: it must read back.
    const std::wstring copy = ZymFuzz::ScratchPath("saved.brep");
    if (!ABrepTools::SaveBrepFile(shape, copy, nullptr))
        ZymFuzz::Fail("a shape that was read saves");
    const std::shared_ptr<ATopoShape> reread = ABrepTools::ReadBrepFile(copy, nullptr);
    if (!reread || reread->GetShapeType() != shape->GetShapeType())
        ZymFuzz::Fail("a saved shape reads back");
    return 0;
}
