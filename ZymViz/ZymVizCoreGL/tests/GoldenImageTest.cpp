// The test kit's comparison of pictures with golden files: what a failure leaves to look at.
#include "GLTestUtil.h"

#include <ZymCoreImage/AImage.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/TempFolder.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using ZymCore::AImage;
using ZymCore::AStringUtil;

// A white picture of 4 x 2 pixels as a PNG file; `dark` makes the pixel at (1, 0) from the top left
// black.
std::string WritePicture(const ZymTest::TempFolder& folder, const std::string& name, bool dark, int width = 4)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bits(stride * 2, 255);
    if (dark)
        // Rows run from the bottom: the top row is the second one.
        std::fill_n(bits.begin() + stride + 3, 3, 0);
    AImage image;
    EXPECT_TRUE(image.LoadFromRawBits(bits.data(), width, 2, 24));
    EXPECT_TRUE(image.SaveImage(folder.WFile(name)));
    return folder.File(name);
}

// The path the failure message names after `label`, up to the next comma or semicolon.
std::string NamedPath(const std::string& message, const std::string& label)
{
    const size_t at = message.find(label);
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + label.size();
    return message.substr(start, message.find_first_of(",;", start) - start);
}

TEST(GoldenImage, AFailureKeepsTheActualPictureAndWherePicturesMatchInSizeADifferencePicture)
{
    ZymTest::TempFolder folder;
    const std::string golden = WritePicture(folder, "golden.png", false);
    struct Case
    {
        const char* what;
        bool dark;
        int width;
        bool difference;
    };
    const Case cases[] = {{"one pixel differs", true, 4, true}, {"another size", false, 5, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string actual = WritePicture(folder, "actual.png", c.dark, c.width);
        const ::testing::AssertionResult result = ZymTestGL::ImageMatchesGoldenFile(actual, golden);
        ASSERT_FALSE(result);
        const std::string message = result.message();
        const std::string kept = NamedPath(message, "actual picture ");
        ASSERT_FALSE(kept.empty()) << message;
        EXPECT_EQ(std::filesystem::path(kept).filename(), "golden.actual.png");
        EXPECT_EQ(std::filesystem::path(kept).parent_path().filename(),
                  std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        AImage keptImage;
        ASSERT_TRUE(keptImage.LoadImage(AStringUtil::Utf82W(kept))) << kept;
        EXPECT_EQ(keptImage.Width(), c.width);

        const std::string difference = NamedPath(message, "difference (red beyond the tolerance) ");
        EXPECT_EQ(!difference.empty(), c.difference) << message;
        if (difference.empty())
            continue;
        AImage differenceImage;
        ASSERT_TRUE(differenceImage.LoadImage(AStringUtil::Utf82W(difference))) << difference;
        ASSERT_EQ(differenceImage.Width(), 4);
        ASSERT_EQ(differenceImage.Height(), 2);
        const int bytes = differenceImage.BPP() / 8;
        const int stride = (4 * bytes + 3) / 4 * 4;
        const unsigned char* bits = differenceImage.GetBits();
        // Blue, green, red: the differing pixel is red, the others keep the golden picture's white.
        const unsigned char* differing = bits + stride + bytes;
        EXPECT_EQ(std::vector<int>(differing, differing + 3), (std::vector<int>{0, 0, 255}));
        const unsigned char* same = bits + stride;
        EXPECT_EQ(std::vector<int>(same, same + 3), (std::vector<int>{255, 255, 255}));
    }
}

} // namespace
