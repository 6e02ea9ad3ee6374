// libFuzzer target: arbitrary bytes as an image file, loaded and converted through AImage.
#include "FuzzSupport.h"

#include <ZymCoreImage/AImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    // Small pictures of both depths, saved by the library itself.
    for (int bpp : {24, 32})
    {
        const int width = 5, height = 3, bytes = bpp / 8;
        std::vector<unsigned char> bits(static_cast<size_t>(width * height * bytes));
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = static_cast<unsigned char>(i * 37);
        ZymCore::AImage image;
        const std::wstring path = ZymFuzz::ScratchPath("seed.png");
        if (image.LoadFromRawBits(bits.data(), width, height, bpp) && image.SaveImage(path))
            ZymFuzz::WriteSeed(folder, "raw" + std::to_string(bpp) + ".png", ZymFuzz::ReadFileBytes(path));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = ZymFuzz::WriteScratch("input.img", data, size);
    ZymCore::AImage image;
    if (!image.LoadImage(path))
        return 0;
    // The conversions read every pixel the decoder delivered.
    image.CreateCompitableBitmap();
    image.GetPixelFormat();
    ZymCore::AImage small;
    image.Stretch(small, 3, 2);
    return 0;
}
