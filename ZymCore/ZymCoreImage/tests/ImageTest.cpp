// Images: raw bits, PNG round trips, pixel formats, toolkit copies, and the image cache by name.
#include "ImageTestFiles.h"

#include <ZymCoreImage/AImage.h>
#include <ZymCoreImage/AImageLibrary.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZymCore;
using namespace ImageTest;

namespace
{

// width x height pixels of bpp bits, rows unpadded, every byte distinct within a row.
std::vector<unsigned char> RawRows(int width, int height, int bpp)
{
    // bpp must be a multiple of 8, as bpp / 8 drops the rest. The bytes run 7, 20, 33 and so on
    // modulo 256; since 13 is odd, none repeats within 256 bytes, so swapped channels, pixels or
    // rows show up in a comparison.
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * (bpp / 8));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<unsigned char>(i * 13 + 7);
    return rows;
}

// The size is tested first, so a file shorter than the signature is never compared past its end.
bool StartsWithPngSignature(const std::string& path)
{
    const std::vector<char> bytes = ZymTest::ReadFileBytes(path);
    return bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

} // namespace

TEST(Image, RawBitsRoundTripThroughPngKeepingEveryPixelAndTheRowOrder)
{
    ZymTest::TempFolder folder;
    // At width 3 the two depths cover both row layouts: 24 bits give 9 bytes, which a bitmap
    // aligned to 4 bytes pads to 12, and 32 bits give 12 bytes with no padding.
    for (int bpp : {24, 32})
    {
        SCOPED_TRACE(bpp);
        const int width = 3, height = 2, rowBytes = width * bpp / 8; // 9 bytes a row: padded inside
        const std::vector<unsigned char> rows = RawRows(width, height, bpp);
        AImage image;
        ASSERT_TRUE(image.LoadFromRawBits(rows.data(), width, height, bpp));
        EXPECT_EQ(image.Width(), width);
        EXPECT_EQ(image.Height(), height);
        EXPECT_EQ(image.BPP(), bpp);
        EXPECT_EQ(image.Depth(), 1);
        EXPECT_TRUE(HasRows(image, rows.data(), rowBytes));

        // The extension does not choose the format: the file is PNG.
        const std::string path = folder.File("shot" + std::to_string(bpp) + ".jpg");
        ASSERT_TRUE(image.SaveImage(Wide(path)));
        EXPECT_TRUE(StartsWithPngSignature(path));
        AImage loaded;
        ASSERT_TRUE(loaded.LoadImage(Wide(path)));
        EXPECT_EQ(loaded.Width(), width);
        EXPECT_EQ(loaded.Height(), height);
        EXPECT_EQ(loaded.BPP(), bpp);
        EXPECT_TRUE(HasRows(loaded, rows.data(), rowBytes));
        EXPECT_EQ(loaded.GetPixelFormat(), bpp == 24 ? PIXEL_RGB24 : PIXEL_RGBA32);
    }
    // The exact set of names also shows that saving left no temporary file beside the images.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"shot24.jpg", "shot32.jpg"}));
}

TEST(Image, RefusedRawBitsKeepTheHeldBitmap)
{
    const std::vector<unsigned char> rows = RawRows(3, 2, 24);
    AImage image;
    ASSERT_TRUE(image.LoadFromRawBits(rows.data(), 3, 2, 24));
    struct Case
    {
        const unsigned char* bits;
        int width, height, bpp;
    };
    const std::vector<unsigned char> big(64);
    // One fault in each case: no data, zero width, negative height, a depth of 12 bits, and a side
    // one over the limit. The buffer holds only 64 bytes, so the oversized row has to be refused
    // from its dimensions, before its pixels are read.
    for (const Case& c : {Case{nullptr, 3, 2, 24}, Case{big.data(), 0, 2, 24}, Case{big.data(), 2, -1, 24},
                          Case{big.data(), 2, 2, 12}, Case{big.data(), AImage::MaxSide + 1, 1, 8}})
    {
        EXPECT_FALSE(image.LoadFromRawBits(c.bits, c.width, c.height, c.bpp)) << c.width << "x" << c.height;
        EXPECT_FALSE(AImage::LastError().empty());
        // The image loaded before the loop must survive each refusal, so a new bitmap may replace
        // the held one only once it is complete.
        EXPECT_TRUE(HasRows(image, rows.data(), 9));
    }
}

TEST(Image, SavingNeedsAnImageAndNeverLeavesAPartFile)
{
    ZymTest::TempFolder folder;
    AImage empty;
    EXPECT_FALSE(empty.SaveImage(folder.WFile("empty.png")));
    EXPECT_TRUE(folder.Names().empty());

    const std::vector<unsigned char> rows = RawRows(2, 2, 24);
    AImage image;
    ASSERT_TRUE(image.LoadFromRawBits(rows.data(), 2, 2, 24));
    // Saving does not create the missing folder; it fails instead.
    EXPECT_FALSE(image.SaveImage(folder.WFile("missing folder/shot.png")));

    // A save that cannot complete leaves no part file behind, and what was there stays.
    ASSERT_EQ(::mkdir(folder.File("taken.png").c_str(), 0777), 0);
    // A folder already has the target name, so the finished image cannot take its place.
    EXPECT_FALSE(image.SaveImage(folder.WFile("taken.png")));
    EXPECT_FALSE(AImage::LastError().empty());
    // isFileExist has to answer true for a folder as well for this check to hold.
    EXPECT_TRUE(AFileUtil::isFileExist(folder.WFile("taken.png")));

    // An existing file is replaced: its three old bytes must give way to a full PNG.
    ASSERT_TRUE(ZymTest::WriteFileBytes(folder.File("keep.png"), Bytes{'o', 'l', 'd'}));
    ASSERT_TRUE(image.SaveImage(folder.WFile("keep.png")));
    EXPECT_TRUE(StartsWithPngSignature(folder.File("keep.png")));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"keep.png", "taken.png"}));
}

namespace
{

// One row of the pixel format table. The file is a function, so its bytes are built when the test
// asks for them and not when the table is made; bppAfter is the depth once loading has done its
// conversions, which can differ from the depth in the file.
struct FormatCase
{
    std::string name;
    std::function<Bytes()> file;
    PixelFormat format;
    int bppAfter;
};

// Test names print as the case name.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// Evenly spaced greys from black to white with the same value in all three channels. A count of 2
// gives 0 and 255, and a count of 256 gives entry i the value i. The count must be at least 2,
// because the step divides by count - 1.
const std::vector<uint32_t> GreyPalette(int count)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t v = static_cast<uint32_t>(i * 255 / (count - 1));
        palette.push_back(v << 16 | v << 8 | v);
    }
    return palette;
}

// Row bytes are rounded up to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes, and 9
// pixels of 1 bit take 2. Palette and masks are left for the caller to add.
BmpSpec BmpOf(int width, int height, uint16_t bpp)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bpp = bpp;
    spec.pixels = PatternRows(height, (width * bpp + 7) / 8);
    return spec;
}

std::vector<FormatCase> FormatCases()
{
    std::vector<FormatCase> cases;
    cases.push_back({"Rgb24Bmp", [] { return Bmp(BmpOf(5, 3, 24)); }, PIXEL_RGB24, 24});
    cases.push_back({"Rgba32Bmp", [] { return Bmp(BmpOf(5, 3, 32)); }, PIXEL_RGBA32, 32});
    cases.push_back({"ColourPalette4BmpBecomes24Bits",
                     []
                     {
                         BmpSpec spec = BmpOf(5, 3, 4);
                         // The three channels differ in every entry, from 0, 255, 40 to 240, 135,
                         // 40, so the palette cannot pass for grey and the image has to grow to 24
                         // bits.
                         for (uint32_t i = 0; i < 16; ++i)
                             spec.palette.push_back((i * 16) << 16 | (255 - i * 8) << 8 | 40);
                         return Bmp(spec);
                     },
                     PIXEL_RGB24, 24});
    cases.push_back({"GreyPalette8Bmp",
                     []
                     {
                         BmpSpec spec = BmpOf(5, 3, 8);
                         // Entry i is grey i, so the stored indexes already are the grey values
                         // and the image can stay at 8 bits.
                         spec.palette = GreyPalette(256);
                         return Bmp(spec);
                     },
                     PIXEL_L8, 8});
    cases.push_back({"BlackAndWhite1BmpBecomesGrey",
                     []
                     {
                         // Nine pixels spill one bit into a second byte, which tests a row that
                         // does not end on a byte boundary.
                         BmpSpec spec = BmpOf(9, 3, 1);
                         spec.palette = GreyPalette(2);
                         return Bmp(spec);
                     },
                     PIXEL_L8, 8});
    cases.push_back({"R5G6B5Bmp",
                     []
                     {
                         BmpSpec spec = BmpOf(5, 3, 16);
                         // Compression 3 means that channel masks follow the BMP header. Without
                         // them a 16-bit BMP is read as 5-5-5, which is the next case.
                         spec.compression = 3;
                         spec.masks = {0xF800, 0x07E0, 0x001F};
                         return Bmp(spec);
                     },
                     PIXEL_R5G6B5, 16});
    cases.push_back({"X1R5G5B5Bmp", [] { return Bmp(BmpOf(5, 3, 16)); }, PIXEL_A1R5G5B5, 16});
    // In PNG, colour type 0 is grey, 2 is RGB and 6 is RGBA. At 16 bits a channel they come to 16,
    // 48 and 64 bits a pixel.
    cases.push_back({"Grey16Png", [] { return Png(4, 3, 16, 0); }, PIXEL_L16, 16});
    cases.push_back({"Rgb16Png", [] { return Png(4, 3, 16, 2); }, PIXEL_SHORT_RGB, 48});
    cases.push_back({"Rgba16Png", [] { return Png(4, 3, 16, 6); }, PIXEL_SHORT_RGBA, 64});
    // The last argument counts floats, not bytes: 4 x 3 pixels of 3 channels are 36, and one
    // channel gives 12.
    cases.push_back({"RgbFloatPfm", [] { return Pfm(true, "4 3", 36); }, PIXEL_FLOAT_RGB, 96});
    cases.push_back({"GreyFloatPfm", [] { return Pfm(false, "4 3", 12); }, PIXEL_FLOAT_L, 32});
    return cases;
}

class PixelFormats : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(PixelFormats, FollowTheTableAfterTheConversions)
{
    ZymTest::TempFolder folder;
    // The file has no extension, so its type must be found from its content.
    ASSERT_TRUE(ZymTest::WriteFileBytes(folder.File("image"), GetParam().file()));
    AImage image;
    ASSERT_TRUE(image.LoadImage(folder.WFile("image"))) << AStringUtil::W2Utf8(AImage::LastError());
    EXPECT_EQ(image.GetPixelFormat(), GetParam().format);
    EXPECT_EQ(image.BPP(), GetParam().bppAfter);
    // Asked a second time to show that reading the format and depth does not change the answer.
    EXPECT_EQ(image.GetPixelFormat(), GetParam().format);

    // Every format has its toolkit copy; alpha where the pixels carry it.
    const AImage::RgbBitmap bitmap = image.CreateCompitableBitmap();
    EXPECT_EQ(bitmap.Width, image.Width());
    EXPECT_EQ(bitmap.Height, image.Height());
    // Formats without alpha, grey ones included, are expected to come out as three channels.
    const bool alpha = GetParam().format == PIXEL_RGBA32 || GetParam().format == PIXEL_SHORT_RGBA;
    EXPECT_EQ(bitmap.Channels, alpha ? 4 : 3);
    // Rows of the copy are packed without padding: 5 x 3 pixels of 3 channels are 45 bytes.
    EXPECT_EQ(bitmap.Pixels.size(), static_cast<size_t>(bitmap.Width * bitmap.Height * bitmap.Channels));
}

INSTANTIATE_TEST_SUITE_P(Image, PixelFormats, ::testing::ValuesIn(FormatCases()), ZymTest::CaseName());

TEST(Image, ToolkitBitmapIsTopDownRgbAndCopiesBack)
{
    // Bottom row first, blue-green-red: pixel (0, bottom) is red, (1, bottom) green, the top row
    // blue and white.
    const unsigned char rows[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    AImage image;
    ASSERT_TRUE(image.LoadFromRawBits(rows, 2, 2, 24));
    const AImage::RgbBitmap bitmap = image.CreateCompitableBitmap();
    EXPECT_EQ(bitmap.Width, 2);
    EXPECT_EQ(bitmap.Height, 2);
    EXPECT_EQ(bitmap.Channels, 3);
    // The last source row comes first and each triple is reversed, so 255, 0, 0 at the start of
    // the source's top row becomes 0, 0, 255 here.
    EXPECT_EQ(bitmap.Pixels, (std::vector<unsigned char>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));

    AImage copy;
    ASSERT_TRUE(copy.CopyBitmap(bitmap));
    // Copying back must undo both the row flip and the channel swap to give the source bytes
    // again.
    EXPECT_TRUE(HasRows(copy, rows, 6));

    const std::vector<unsigned char> rgba = RawRows(3, 2, 32);
    ASSERT_TRUE(image.LoadFromRawBits(rgba.data(), 3, 2, 32));
    const AImage::RgbBitmap withAlpha = image.CreateCompitableBitmap();
    EXPECT_EQ(withAlpha.Channels, 4);
    ASSERT_TRUE(copy.CopyBitmap(withAlpha));
    EXPECT_TRUE(HasRows(copy, rgba.data(), 12));

    EXPECT_TRUE(AImage().CreateCompitableBitmap().IsEmpty());
}

TEST(Image, InconsistentToolkitBitmapsAreRefused)
{
    const unsigned char rows[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    AImage image;
    ASSERT_TRUE(image.LoadFromRawBits(rows, 2, 2, 24));
    AImage::RgbBitmap good = image.CreateCompitableBitmap();
    // Each copy is broken in one way. The good one holds 2 x 2 x 3 = 12 bytes; the first is a byte
    // short, and the last claims 3 rows, which would need 18.
    std::vector<AImage::RgbBitmap> bad(4, good);
    bad[0].Pixels.pop_back();
    bad[1].Channels = 2;
    bad[2].Width = 0;
    bad[3].Height = 3;
    AImage target;
    // The target is filled first, so the loop can see that a refused bitmap leaves the old one in
    // place.
    ASSERT_TRUE(target.CopyBitmap(good));
    for (const AImage::RgbBitmap& bitmap : bad)
    {
        EXPECT_FALSE(target.CopyBitmap(bitmap));
        EXPECT_EQ(target.Width(), 2);
    }
    EXPECT_FALSE(target.CopyBitmap(AImage::RgbBitmap()));
}

TEST(Image, StretchMakesARescaledCopy)
{
    AImage empty, target;
    // The result tells the outcomes apart: -1 when the source holds no image, 0 when the requested
    // size is refused, and otherwise a positive number, here 3 for a height of 3.
    EXPECT_EQ(empty.Stretch(target, 4, 4), -1);

    const std::vector<unsigned char> rows = RawRows(2, 2, 24);
    AImage image;
    ASSERT_TRUE(image.LoadFromRawBits(rows.data(), 2, 2, 24));
    EXPECT_EQ(image.Stretch(target, 5, 3), 3);
    EXPECT_EQ(target.Width(), 5);
    EXPECT_EQ(target.Height(), 3);
    EXPECT_EQ(target.BPP(), 24);
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Stretch(target, 0, 3), 0);
    EXPECT_EQ(image.Stretch(target, AImage::MaxSide + 1, 1), 0);
}

TEST(Image, CopiesHoldTheirOwnBitmap)
{
    const std::vector<unsigned char> rows = RawRows(2, 2, 24);
    AImage image;
    ASSERT_TRUE(image.LoadFromRawBits(rows.data(), 2, 2, 24));
    AImage copy(image);
    ASSERT_NE(copy.GetBits(), image.GetBits());
    // Writing through the copy's pointer would show in the source if the two shared pixels.
    copy.GetBits()[0] ^= 0xFF;
    EXPECT_TRUE(HasRows(image, rows.data(), 6));

    AImage assigned;
    assigned = image;
    EXPECT_TRUE(HasRows(assigned, rows.data(), 6));
    // Assigning an empty image must drop the held bitmap, not keep it.
    assigned = AImage();
    EXPECT_FALSE(assigned.IsValid());
    EXPECT_EQ(assigned.GetBits(), nullptr);
    EXPECT_EQ(assigned.Width(), 0);
}

// The library comes from Instance(), and nothing here empties its cache, so a name loaded by one
// test stays cached for later ones. The tests build their full names from the folder of the
// fixture.
class ImageLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes the test framework skip the test body, so no test runs
        // without its files.
        ASSERT_TRUE(m_Folder.IsMade());
        const std::vector<unsigned char> rows = RawRows(2, 2, 24);
        AImage image;
        ASSERT_TRUE(image.LoadFromRawBits(rows.data(), 2, 2, 24));
        ASSERT_TRUE(image.SaveImage(m_Folder.WFile("Tex.png")));
        // The two spellings are separate files only where the file system tells letter case apart.
        // Their pixels are equal, so the tests compare pointers, not content.
        ASSERT_TRUE(image.SaveImage(m_Folder.WFile("tex.png")));
        ASSERT_TRUE(image.SaveImage(m_Folder.WFile("ab")));
    }
    AImageLibrary& Library() { return AImageLibrary::Instance(); }
    ZymTest::TempFolder m_Folder;
};

TEST_F(ImageLibrary, NamesOfTwoCharactersOrFewerNeverReachTheDisk)
{
    const std::wstring here = AFileUtil::currentDirectory();
    // The short name is relative, so it can reach the file only from inside the folder. The
    // results are stored and judged after the old directory is restored, so no check can end the
    // test while it is changed.
    ASSERT_EQ(::chdir(m_Folder.Path().c_str()), 0);
    const bool found = static_cast<bool>(Library().LoadImage(L"ab"));
    // Loading the same name without the library succeeds, which pins the refusal on the library's
    // length check and not on a missing file.
    const bool relative = static_cast<bool>(AImage().LoadImage(L"ab"));
    ASSERT_EQ(::chdir(AStringUtil::W2Utf8(here).c_str()), 0);
    EXPECT_TRUE(relative) << "the file is there";
    EXPECT_FALSE(found);
    EXPECT_FALSE(Library().LoadImage(L""));
    // The "#" counts towards the length, so a one-letter texture name is refused too.
    EXPECT_FALSE(Library().LoadImage(L"#a"));
}

TEST_F(ImageLibrary, ANameIsLoadedOnceAndLetterCaseMatters)
{
    const std::wstring upper = m_Folder.WFile("Tex.png"), lower = m_Folder.WFile("tex.png");
    const std::shared_ptr<AImage> first = Library().LoadImage(upper);
    ASSERT_TRUE(first);
    EXPECT_EQ(Library().FindImage(upper), first);
    const std::shared_ptr<AImage> other = Library().LoadImage(lower);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);

    // The second request reads no file: the file is gone and the cached image still comes back.
    ASSERT_EQ(std::remove(m_Folder.File("Tex.png").c_str()), 0);
    EXPECT_EQ(Library().LoadImage(upper), first);
    // A direct load fails, which proves that the image above came from the cache.
    EXPECT_FALSE(AImage().LoadImage(upper));
}

TEST_F(ImageLibrary, AMissingFileIsAskedForAgainAndNeverCached)
{
    const std::wstring name = m_Folder.WFile("nothing.png");
    // The second attempt would pass wrongly if the first had left an empty entry under the name.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_FALSE(Library().LoadImage(name));
        EXPECT_NE(AImage::LastError().find(L"nothing.png"), std::wstring::npos);
    }
    EXPECT_FALSE(Library().FindImage(name));

    // Once the file exists the same name loads.
    ASSERT_TRUE(ZymTest::WriteFileBytes(m_Folder.File("nothing.png"),
                                        ZymTest::ReadFileBytes(m_Folder.File("tex.png"))));
    EXPECT_TRUE(Library().LoadImage(name));
}

TEST_F(ImageLibrary, BackslashesInANameAreFolderSeparators)
{
    std::wstring name = m_Folder.WFile("tex.png");
    std::replace(name.begin(), name.end(), L'/', L'\\');
    const std::shared_ptr<AImage> image = Library().LoadImage(name);
    ASSERT_TRUE(image) << AStringUtil::W2Utf8(AImage::LastError());
    // The entry is kept under the backslash spelling; only the path used for reading is converted.
    EXPECT_EQ(Library().FindImage(name), image);
}

TEST(TextureFolder, TheSkyBoxSidesAreFoundByTheirHashNames)
{
    for (const char* side : {"FR", "BK", "LF", "RT", "UP", "DN"})
    {
        // For UP this is "#skybox\cloudy_noon_UP.jpg": the "#" gives way to the texture folder and
        // the backslash becomes a slash, which leads to the path checked at the end of the test.
        const std::wstring name = L"#skybox\\cloudy_noon_" + Wide(side) + L".jpg";
        const std::shared_ptr<AImage> image = AImageLibrary::Instance().LoadImage(name);
        ASSERT_TRUE(image) << side << ": " << AStringUtil::W2Utf8(AImage::LastError());
        EXPECT_EQ(image->Width(), 512);
        EXPECT_EQ(image->Height(), 512);
        EXPECT_EQ(image->GetPixelFormat(), PIXEL_RGB24);
        EXPECT_EQ(AImageLibrary::Instance().FindImage(name), image);
    }
    // The path starts from the module's folder, so finding the textures does not depend on the
    // current directory.
    EXPECT_TRUE(AFileUtil::isFileExist(AFileUtil::moduleDirectory() +
                                       L"/../Library/Textures/skybox/cloudy_noon_UP.jpg"));
}
