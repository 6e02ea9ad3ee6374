// Tests of the import's pure rules: the model folder, texture names and the matrix arithmetic.
#include <SkpMath.h>

#include <gtest/gtest.h>

namespace
{

using namespace ZymCore;

// Folder and name split at one separator, and the folder keeps it, so in each row folder plus name
// gives the path back. With no separator the folder is empty and the whole path is the name.
TEST(SkpPathRules, ModelFolderAndTextureName)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"D:\\m\\house.skp", L"D:\\m\\", L"house.skp"},
        // The last '/' wins even when a '\' follows it.
        {L"C:\\a/b\\m.skp", L"C:\\a/", L"b\\m.skp"},
        {L"C:\\tex/wood.jpg", L"C:\\tex/", L"wood.jpg"},
        {L"/home/u/m.skp", L"/home/u/", L"m.skp"},
        {L"m.skp", L"", L"m.skp"},
        {L"", L"", L""},
        {L"dir/", L"dir/", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SkpModelFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(SkpTextureName(c.path), c.name) << c.path;
    }
}

TEST(SkpPathRules, OnlyAPlainImageFileNameBecomesATextureFile)
{
    struct Case
    {
        const wchar_t* name;
        bool image;
    };
    // The ending is matched without regard to case and only the last one counts, so "a.b.png"
    // passes and "wood.png.txt" does not. A leading dot, a separator of either kind or a control
    // character refuses a name even when it ends in ".png".
    const Case cases[] = {
        {L"wood.jpg", true},
        {L"Wood Grain.JPEG", true},
        {L"a.b.png", true},
        {L"t.Tiff", true},
        {L"notes.txt", false},
        {L"house.skp", false},
        {L"libc.so", false},
        {L"png", false},
        {L"wood.", false},
        {L".png", false},
        {L".bashrc.png", false},
        {L"b\\wood.png", false},
        {L"a/b.png", false},
        {L"line\nbreak.png", false},
        {L"bell\x7F.png", false},
        {L"wood.png.txt", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkpIsImageFileName(c.name), c.image) << c.name;
}

TEST(SkpMatrix, ProductAppliesTheInnerMatrixFirstAndElementFifteenScales)
{
    double move[16], turn[16], product[16], out[3];
    IdentityMatrix(move);
    move[12] = 100.0;
    IdentityMatrix(turn); // a quarter turn about z: x -> y
    turn[0] = 0.0;
    turn[1] = 1.0;
    turn[4] = -1.0;
    turn[5] = 0.0;
    const double p[3] = {1.0, 0.0, 5.0};
    // Inner level turned, outer level moved: turn first, then move.
    MultiplyMatrix(turn, move, product);
    // The point (1, 0, 5) turns to (0, 1, 5) and then moves to (100, 1, 5). In the other order it
    // would end at (0, 101, 5), so the result tells the two orders apart.
    TransformPoint(product, p, out);
    EXPECT_DOUBLE_EQ(out[0], 100.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    EXPECT_DOUBLE_EQ(out[2], 5.0);

    // Element 15 scales after the translation: x is (1 + 100) * 0.5 = 50.5 and z is 5 * 0.5 = 2.5.
    move[15] = 0.5;
    TransformPoint(move, p, out);
    EXPECT_DOUBLE_EQ(out[0], 50.5);
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    EXPECT_DOUBLE_EQ(out[2], 2.5);
}

} // namespace
