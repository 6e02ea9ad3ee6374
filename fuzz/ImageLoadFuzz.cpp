// libFuzzer target: arbitrary bytes as an image file, loaded and converted through AImage.
#include <ZymCoreImage/AImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// One scratch file for the whole run: the image library reads files, not memory.
struct ScratchFile
{
    ScratchFile()
    {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/ImageLoadFuzz.XXXXXX";
        fd = ::mkstemp(&pattern[0]);
        if (fd < 0)
            std::abort();
        ::unlink(pattern.c_str()); // reached through /proc while the descriptor is open
        path = L"/proc/self/fd/" + std::to_wstring(fd);
    }
    int fd;
    std::wstring path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch;
    if (::ftruncate(scratch.fd, 0) != 0 || ::pwrite(scratch.fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;

    ZymCore::AImage image;
    if (!image.LoadImage(scratch.path))
        return 0;
    // The conversions read every pixel the decoder delivered.
    image.CreateCompitableBitmap();
    image.GetPixelFormat();
    ZymCore::AImage small;
    image.Stretch(small, 3, 2);
    return 0;
}
