// Hostile image files: forged headers, truncated data and refused formats give an empty image and
// a log line saying why.
#include "ImageTestFiles.h"

#include <ZymCoreImage/AImage.h>
#include <ZymCoreImage/AImageLibrary.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>

using namespace ZymCore;
using namespace ImageTest;

namespace
{

// One parameter of the UntrustedImage suite: the test body builds the file, loads it, and looks
// for `reason` inside the error text.
struct HostileCase
{
    std::string name;
    // A function rather than ready bytes, so a file is built, or read from disk, only when its own
    // test runs.
    std::function<Bytes()> file;
    std::string reason; // a part of AImage::LastError()
};

// Test names print as the case name.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// The minimum keeps resize from growing a short file with zero bytes: asking for 200 of 150 bytes
// gives all 150.
Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// A real JPEG, found relative to the module directory. Its name is one that WriteSide in
// MakeTextures.cpp saves, so the two must change together.
Bytes SkyTexture()
{
    return ZymTest::ReadFileBytes(AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) +
                                  "/../Library/Textures/skybox/cloudy_noon_FR.jpg");
}

// `pixelBytes` is independent of the sides, so the header can promise more than follows. An honest
// 4 x 4 file needs 48 bytes: four rows of 12.
BmpSpec Bmp24(int32_t width, int32_t height, size_t pixelBytes)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.pixels = Bytes(pixelBytes, '\x5a');
    return spec;
}

// An 18-byte header for uncompressed 32-bit pixels, 64 bytes of pixel data whatever the sides say
// (enough for 16 pixels), then the 26-byte footer that marks a TARGA file.
Bytes Tga(uint16_t width, uint16_t height)
{
    Bytes out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU16(out, width);
    PutU16(out, height);
    out.push_back(32);
    out.push_back(8);
    Append(out, Bytes(64, '\x11'));
    const std::string footer = std::string(8, '\0') + "TRUEVISION-XFILE.";
    out.insert(out.end(), footer.begin(), footer.end());
    // The signature ends in a zero byte, which joining the literal to the string leaves out.
    out.push_back('\0');
    return out;
}

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    cases.push_back({"Empty", [] { return Bytes(); }, "file is empty"});
    cases.push_back(
        {"Text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, "not an image of a known format"});
    // The sides are huge as well, but the expected reason names the format, so the refusal must
    // come from the format check.
    cases.push_back({"RefusedFormat",
                     []
                     {
                         Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
                         PutU16(gif, 65535);
                         PutU16(gif, 65535);
                         Append(gif, Bytes{0, 0, 0, ';'});
                         return gif;
                     },
                     "image format GIF is not accepted"});
    cases.push_back({"RefusedFormatTiff", [] { return Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}; },
                     "image format TIFF is not accepted"});
    // Headers announcing more pixels than allowed: refused before any pixel memory is made.
    cases.push_back({"PngHugeSides", [] { return Png(100000, 100000, 8, 6, false); }, "too large"});
    // One row of one-byte pixels keeps the total small, so this case aims at the side limit.
    cases.push_back(
        {"PngOneSideTooLong", [] { return Png(AImage::MaxSide + 1, 1, 8, 0, false); }, "too large"});
    // Four 16-bit channels take 8 bytes a pixel, so 8192 x 8192 announces 512 MiB.
    cases.push_back({"PngTooManyBytes", [] { return Png(8192, 8192, 16, 6, false); }, "too large"});
    cases.push_back({"BmpHugeSides", [] { return Bmp(Bmp24(60000, 60000, 16)); }, "too large"});
    // A negative BMP height means rows stored top first. INT32_MIN has no positive counterpart in
    // 32 bits, so simply negating it to get the row count would overflow.
    cases.push_back({"BmpMostNegativeHeight", [] { return Bmp(Bmp24(4, INT32_MIN, 16)); }, ""});
    cases.push_back({"PfmHugeSides", [] { return Pfm(true, "100000 100000", 3); }, "too large"});
    cases.push_back({"TgaHugeSides", [] { return Tga(65535, 65535); }, "too large"});
    // Headers that make no sense.
    cases.push_back({"PngZeroWidth", [] { return Png(0, 4, 8, 2); }, "header"});
    // PNG defines colour types 0, 2, 3, 4 and 6. Png() writes four channels for type 5, so pixel
    // data is present and only the header is wrong.
    cases.push_back({"PngUnknownColourType", [] { return Png(4, 4, 8, 5); }, "header"});
    cases.push_back({"BmpForgedPaletteCount",
                     []
                     {
                         BmpSpec spec = Bmp24(4, 4, 16);
                         spec.bpp = 8;
                         // An 8-bit image has at most 256 colours. At 4 bytes an entry this count
                         // also exceeds 32 bits: 0x7FFFFFFF * 4 = 0x1FFFFFFFC.
                         spec.coloursUsed = 0x7FFFFFFF;
                         return Bmp(spec);
                     },
                     ""});
    cases.push_back({"BmpPixelsPastTheEnd",
                     []
                     {
                         BmpSpec spec = Bmp24(4, 4, 48);
                         // Just below the signed 32-bit limit: adding the 48 pixel bytes gives
                         // 0x80000020, which wraps negative in an int.
                         spec.pixelOffset = 0x7FFFFFF0;
                         return Bmp(spec);
                     },
                     ""});
    // Found by the fuzz target: a TARGA header whose colour-map fields made its reader ask for
    // an impossible allocation.
    cases.push_back({"TgaForgedColourMap",
                     []
                     {
                         const unsigned char bytes[] = {0x5e, 0x00, 0x0a, 0x80, 0x00, 0x3f, 0xbc,
                                                        0xbb, 0x3b, 0x3f, 0xb5, 0xb4, 0x34, 0x3f,
                                                        0x17, 0x00, 0x18, 0xfd, 0xfc};
                         return Bytes(bytes, bytes + sizeof(bytes));
                     },
                     "broken TARGA header"});
    // Found by the fuzz target: a width too long for an int made the PBM reader overrun a buffer.
    cases.push_back({"PbmOverflowingWidth",
                     []
                     {
                         const std::string text = "P4" + std::string(98, '9') + "z}3\xff\x86\x31\x07\xe0\xf8";
                         return Bytes(text.begin(), text.end());
                     },
                     "broken PNM header"});
    // PNM allows a maximum of at most 65535.
    cases.push_back(
        {"PgmMaximumOutOfRange",
         [] { return Bytes{'P', '5', ' ', '2', ' ', '2', ' ', '7', '0', '0', '0', '0', '\n', 1, 2, 3, 4}; },
         "broken PNM header"});
    // Twenty nines exceed even an unsigned 64-bit integer, whose largest value is about 1.8e19.
    cases.push_back({"PfmOverflowingSize", [] { return Pfm(true, "99999999999999999999 2", 12); }, ""});
    // Data that ends early.
    cases.push_back({"PngCutInItsPixels", [] { return Cut(Png(64, 64, 8, 2), 3000); }, ""});
    cases.push_back({"PngCorruptPixels",
                     []
                     {
                         Bytes png = Png(16, 16, 8, 2);
                         // The raw rows start at byte 48, after the signature, IHDR and the IDAT,
                         // zlib and block headers. With 49 bytes a row, this range damages row 0
                         // and the start of row 1, including its filter byte at 97. The checksums
                         // are left as they were, so they no longer match.
                         for (size_t i = 60; i < 120; ++i)
                             png[i] = static_cast<char>(png[i] ^ 0x5A);
                         return png;
                     },
                     ""});
    // 64 rows of 192 bytes need 12288 bytes; 10 are there.
    cases.push_back({"BmpCutInItsPixels", [] { return Bmp(Bmp24(64, 64, 10)); }, "truncated"});
    cases.push_back(
        {"JpegCutInItsPixels", [] { return Cut(SkyTexture(), SkyTexture().size() * 3 / 4); }, "truncated"});
    cases.push_back({"JpegHeaderOnly", [] { return Cut(SkyTexture(), 200); }, ""});
    // Keeps the 18-byte header and 22 bytes of pixels; the footer is lost too.
    cases.push_back({"TgaCutInItsPixels", [] { return Cut(Tga(64, 64), 40); }, ""});
    return cases;
}

class UntrustedImage : public ::testing::TestWithParam<HostileCase>
{
};

// The highest resident memory so far, which Linux reports in KiB. It never falls, so a large
// buffer shows up even after it is freed, provided its pages were touched.
long PeakMemoryKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST_P(UntrustedImage, GivesAnEmptyImageAndSaysWhy)
{
    ZymTest::TempFolder folder;
    const Bytes bytes = GetParam().file();
    // Every case is saved as .png, whatever its content, so reasons naming GIF, TIFF or TARGA must
    // come from the bytes and not the extension.
    ASSERT_TRUE(ZymTest::WriteFileBytes(folder.File("hostile.png"), bytes));
    // Taken after the file is built and written, so that work is not counted against the loaders.
    const long before = PeakMemoryKiB();

    AImage image;
    const unsigned char pixel[3] = {1, 2, 3};
    // The image starts out valid, so the IsValid check below proves that a failed load clears the
    // old picture.
    ASSERT_TRUE(image.LoadFromRawBits(pixel, 1, 1, 24));
    EXPECT_FALSE(image.LoadImage(folder.WFile("hostile.png")));
    EXPECT_FALSE(image.IsValid());
    const std::string reason = AStringUtil::W2Utf8(AImage::LastError());
    EXPECT_NE(reason.find(folder.File("hostile.png")), std::string::npos) << reason;
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
    // A file that was read and refused says so, for the callers that report why.
    EXPECT_EQ(AImage::LastRefusal(), AImage::LastError());

    // The library must refuse the file too, and must not keep an entry for it that a later
    // FindImage would return.
    EXPECT_FALSE(AImageLibrary::Instance().LoadImage(folder.WFile("hostile.png")));
    EXPECT_FALSE(AImageLibrary::Instance().FindImage(folder.WFile("hostile.png")));
    // The limit is 64 MiB of growth over both loads.
    EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "a hostile header made a large allocation";
}

INSTANTIATE_TEST_SUITE_P(Files, UntrustedImage, ::testing::ValuesIn(HostileCases()), ZymTest::CaseName());

// A folder, an endless device and a missing file must each fail with an error set. Reading
// /dev/zero to its end would never finish, so it has to be refused without that.
TEST(UntrustedImagePaths, ThingsThatAreNotRegularFilesAreNotRead)
{
    ZymTest::TempFolder folder;
    for (const std::wstring& path :
         {Wide(folder.Path()), std::wstring(L"/dev/zero"), folder.WFile("absent.png")})
    {
        AImage image;
        EXPECT_FALSE(image.LoadImage(path));
        EXPECT_FALSE(AImage::LastError().empty());
    }
}
