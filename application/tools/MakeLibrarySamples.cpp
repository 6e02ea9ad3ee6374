// ZymMakeLibrarySamples: writes the sample packed model of the library folders (the new component's
// box, saved through the packed model serializer) with its 16 x 16 tool icon, so the build needs no
// model files from anywhere else.
// Usage: ZymMakeLibrarySamples <library page folder>...   (each gets Box.zsmm and Box.bmp)
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuProductTypeEditor.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{

constexpr int kIconSide = 16;

struct Rgb
{
    std::uint8_t r, g, b;
};

// A box seen from above and in front: a light top, a mid front and a dark side on white.
Rgb IconPixel(int x, int y)
{
    const Rgb paper{255, 255, 255}, top{150, 185, 235}, front{90, 130, 205}, side{50, 85, 150},
        ink{30, 50, 90};
    const bool inFront = x >= 1 && x <= 10 && y >= 5 && y <= 14;
    const bool inTop = y >= 1 && y <= 4 && x >= 5 - y && x <= 14 - y;
    const bool inSide = x >= 11 && x <= 14 && y >= 15 - x && y <= 24 - x;
    const bool frontEdge = inFront && (x == 1 || x == 10 || y == 5 || y == 14);
    if (frontEdge)
        return ink;
    if (inFront)
        return front;
    if (inTop)
        return top;
    if (inSide)
        return side;
    return paper;
}

void PutLe(std::vector<char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit uncompressed Windows bitmap, rows bottom-up, each padded to four bytes.
bool WriteIcon(const std::filesystem::path& path)
{
    const std::uint32_t rowBytes = (kIconSide * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * kIconSide;
    std::vector<char> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 54 + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, kIconSide, 4);
    PutLe(out, kIconSide, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, pixelBytes, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = kIconSide - 1; y >= 0; --y)
    {
        for (int x = 0; x < kIconSide; ++x)
        {
            const Rgb pixel = IconPixel(x, y);
            out.push_back(static_cast<char>(pixel.b));
            out.push_back(static_cast<char>(pixel.g));
            out.push_back(static_cast<char>(pixel.r));
        }
        for (std::uint32_t pad = kIconSide * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

// The new component's box as a type element of its own.
std::shared_ptr<ZymCore::AProceduralElement> SampleBox()
{
    auto element = std::make_shared<ZymCore::AProceduralElement>();
    element->SetName(L"Box");
    element->GetGeometryScript()->m_Language = L"Lua";
    element->GetGeometryScript()->m_Content = ZymCore::AuProductTypeEditor::DefaultScript;
    return element;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: ZymMakeLibrarySamples <library page folder>...\n");
        return 2;
    }
    ZymCore::AProceduralElemSerializer serializer;
    const std::shared_ptr<ZymCore::AProceduralElement> box = SampleBox();
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path folder(argv[i]);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
        {
            std::fprintf(stderr, "ZymMakeLibrarySamples: cannot make %s: %s\n", argv[i],
                         error.message().c_str());
            return 1;
        }
        if (!serializer.Save((folder / "Box.zsmm").wstring(), box) || !WriteIcon(folder / "Box.bmp"))
        {
            std::fprintf(stderr, "ZymMakeLibrarySamples: cannot write the sample into %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
