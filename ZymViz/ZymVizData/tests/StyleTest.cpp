// Node, line and face styles: defaults, shared materials and their scene stream records.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

const AMath::ColourValue kGrey(0.5f, 0.5f, 0.5f, 1);

// Builds a style whose four colour channels all differ, so a swapped channel shows in the bytes.
// The values are exact in binary (0.125 is 1/8), so they can be compared without a tolerance. A
// null material leaves the style with an empty reference.
std::shared_ptr<AFaceStyle> FaceStyle(bool transparent, bool useMaterial,
                                      const std::shared_ptr<AMaterial>& material)
{
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(0.25f, 0.5f, 0.75f, 0.125f));
    style->SetTransparent(transparent);
    style->SetUseMaterial(useMaterial);
    style->SetMaterial(material);
    return style;
}

} // namespace

TEST(Style, NewStylesHaveTheirDefaults)
{
    EXPECT_EQ(ANodeStyle().GetColor(), kGrey);

    const ALineStyle line;
    EXPECT_EQ(line.GetColor(), AMath::ColourValue(0, 0, 1, 1));
    EXPECT_EQ(line.GetLineWidth(), 1.0f);
    EXPECT_FALSE(line.IsModelLine());

    const ALineStyle red(2.5f, AMath::ColourValue::Red);
    EXPECT_EQ(red.GetLineWidth(), 2.5f);
    EXPECT_EQ(red.GetColor(), AMath::ColourValue::Red);
    EXPECT_FALSE(red.IsModelLine());

    const AFaceStyle face;
    EXPECT_EQ(face.GetColor(), kGrey);
    EXPECT_EQ(face.GetMaterial(), nullptr);
    EXPECT_FALSE(face.IsTransparent());
    EXPECT_TRUE(face.IsUseMaterial());
}

// Copying a face style copies the pointer, not the material behind it. The test shows both sides
// of that: an edit through one style is seen by the other, while giving one style a new material
// leaves the other alone.
TEST(Style, CopiesOfAFaceStyleShareItsMaterial)
{
    auto material = std::make_shared<AMaterial>(L"gold");
    AFaceStyle style;
    style.SetMaterial(material);
    style.SetTransparent(true);
    AFaceStyle copy(style);
    EXPECT_EQ(copy.GetMaterial(), material);
    EXPECT_TRUE(copy.IsTransparent());
    copy.GetMaterial()->SetDiffuse(AMath::ColourValue::Blue);
    EXPECT_EQ(style.GetMaterial()->GetDiffuse(), AMath::ColourValue::Blue);

    copy.SetMaterial(std::make_shared<AMaterial>());
    EXPECT_EQ(style.GetMaterial(), material);
    AFaceStyle assigned;
    assigned = style;
    EXPECT_EQ(assigned.GetMaterial(), material);
}

// The colour, the width and the flag: 21 bytes after the class name.
TEST(StyleStream, LineStyleRecord)
{
    auto line = std::make_shared<ALineStyle>(2.5f, AMath::ColourValue(1, 0.5f, 0.25f, 1));
    line->SetModelLine(true);
    const std::vector<char> bytes = WriteObject<ANodeStyle>(line);
    ExpectMatchesGolden(bytes, "line_style.bin");
    EXPECT_EQ(OwnData(bytes, L"ALineStyle"),
              StreamBytes().Colour(1, 0.5f, 0.25f, 1).Float(2.5f).Byte(1).Bytes());

    // Starts with the wrong answer, so the check below passes only if the read really sets it to
    // false.
    bool failed = true;
    const auto read = ReadObject<ANodeStyle>(bytes, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(DescribeStyle(read), DescribeStyle(line));
}

// The colour, the transparent flag, the use-material flag, then the material reference with the
// material's record (and its textures') the first time it is met.
TEST(StyleStream, FaceStyleRecord)
{
    auto material = std::make_shared<AMaterial>(L"gold");
    auto texture = std::make_shared<ATexture>();
    texture->SetName(L"brick");
    texture->SetFileName(L"#textures\\brick.jpg");
    material->SetDiffuseTexture(texture);
    const auto face = FaceStyle(true, false, material);
    const std::vector<char> bytes = WriteObject<ANodeStyle>(face);
    ExpectMatchesGolden(bytes, "face_style.bin");

    const std::vector<char> own = OwnData(bytes, L"AFaceStyle");
    // The flags are written as 1 and 0, so a swap of the two would show. The style itself takes
    // key 1, hence the material gets 2 and its texture 3.
    const std::vector<char> head =
        StreamBytes().Colour(0.25f, 0.5f, 0.75f, 0.125f).Byte(1).Byte(0).Object(2, L"AMaterial").Bytes();
    // Must stop the test here: with a shorter record the iterator range below would run past its
    // end.
    ASSERT_GT(own.size(), head.size());
    EXPECT_EQ(std::vector<char>(own.begin(), own.begin() + head.size()), head);
    // The 68 bytes are the material's fields ahead of its texture reference: four colours of 16
    // bytes and one float of 4. The texture adds its key and class name, two strings and a flag
    // byte; 4 more bytes close the record.
    EXPECT_EQ(own.size(),
              head.size() + 68 + StreamBytes().Object(3, L"ATexture").Bytes().size() +
                  StreamBytes().Text(L"brick").Text(L"#textures\\brick.jpg").Byte(0).Bytes().size() + 4);

    bool failed = true;
    const auto read = ReadObject<ANodeStyle>(bytes, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(DescribeStyle(read), DescribeStyle(face));
}

struct FaceFlagsCase
{
    std::string name;
    bool transparent;
    bool useMaterial;
};

class FaceStyleFlags : public ::testing::TestWithParam<FaceFlagsCase>
{
};

// A missing material is written as key 0, four zero bytes with no class name or record after it,
// which gives 16 + 1 + 1 + 4 = 22 bytes whatever the flags are.
TEST_P(FaceStyleFlags, FaceStyleWithoutMaterialReadsBackWithItsFlags)
{
    const FaceFlagsCase& c = GetParam();
    const auto face = FaceStyle(c.transparent, c.useMaterial, nullptr);
    const std::vector<char> bytes = WriteObject<ANodeStyle>(face);
    EXPECT_EQ(OwnData(bytes, L"AFaceStyle"), StreamBytes()
                                                 .Colour(0.25f, 0.5f, 0.75f, 0.125f)
                                                 .Byte(c.transparent)
                                                 .Byte(c.useMaterial)
                                                 .Int32(0)
                                                 .Bytes());
    const auto read = std::dynamic_pointer_cast<AFaceStyle>(ReadObject<ANodeStyle>(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMaterial(), nullptr);
    EXPECT_EQ(read->IsTransparent(), c.transparent);
    EXPECT_EQ(read->IsUseMaterial(), c.useMaterial);
}

// The two middle rows set just one flag and are the ones that catch flags stored in the wrong
// order; with equal flags a swap would go unnoticed.
const FaceFlagsCase kFaceFlags[] = {
    {"Neither", false, false},
    {"Transparent", true, false},
    {"UseMaterial", false, true},
    {"Both", true, true},
};
INSTANTIATE_TEST_SUITE_P(Table, FaceStyleFlags, ::testing::ValuesIn(kFaceFlags), CaseName());

TEST(StyleStream, FaceStylesSharingAMaterialReadBackSharingIt)
{
    auto material = std::make_shared<AMaterial>(L"chrome");
    const auto first = FaceStyle(false, true, material);
    const auto second = FaceStyle(true, true, material);
    // Both styles have to go through one scene, because sharing is kept by the object keys of a
    // single stream. The reads below follow the order of the writes.
    const std::vector<char> bytes = WriteScene(
        [&](ASceneSerializeContext& s)
        {
            s.Collector().WritePtr<ANodeStyle>(s, first);
            s.Collector().WritePtr<ANodeStyle>(s, second);
        });
    std::shared_ptr<ANodeStyle> a, b;
    ReadScene(bytes,
              [&](ASceneSerializeContext& s)
              {
                  s.Collector().ReadBasePtr<ANodeStyle>(s, a);
                  s.Collector().ReadBasePtr<ANodeStyle>(s, b);
              });
    const auto faceA = std::dynamic_pointer_cast<AFaceStyle>(a);
    const auto faceB = std::dynamic_pointer_cast<AFaceStyle>(b);
    ASSERT_NE(faceA, nullptr);
    ASSERT_NE(faceB, nullptr);
    // Without this check two null materials would compare equal and the sharing test would pass
    // for nothing.
    ASSERT_NE(faceA->GetMaterial(), nullptr);
    EXPECT_EQ(faceA->GetMaterial(), faceB->GetMaterial());
    EXPECT_TRUE(faceB->IsTransparent());
}

// Without a material collector the reference is neither written nor read and the material stays.
TEST(StyleStream, WithoutTheMaterialCollectorTheMaterialStaysAsItWas)
{
    WithoutCollectors without({L"AMaterial"});
    const auto face = FaceStyle(true, true, std::make_shared<AMaterial>());
    LogCapture log;
    const std::vector<char> bytes = WriteObject<ANodeStyle>(face);
    // 16 bytes of colour and two flags: there is not even the 4-byte empty reference that a null
    // material gets.
    EXPECT_EQ(OwnData(bytes, L"AFaceStyle").size(), 18u);

    const auto kept = std::make_shared<AMaterial>(L"jade");
    AFaceStyle target;
    target.SetMaterial(kept);
    // No key or class name stands in front, since Serialize is called on the target directly. The
    // record ends after the flags, so an attempt to read a material reference would hit the end
    // and fail.
    const std::vector<char> record = StreamBytes().Header().Colour(1, 0, 0, 1).Byte(1).Byte(0).Bytes();
    EXPECT_FALSE(ReadScene(record, [&](ASceneSerializeContext& s) { target.Serialize(s); }).failed);
    EXPECT_EQ(target.GetMaterial(), kept);
    EXPECT_EQ(target.GetColor(), AMath::ColourValue::Red);
    EXPECT_FALSE(target.IsUseMaterial());
    const std::string missing = "Failed to find collector!", cast = "Failed to cast collector";
    // The pair of messages is expected twice, for one write and one read; the read still succeeds.
    EXPECT_TRUE(LoggedExactly(log, {missing, cast, missing, cast}));
}

// The base style is not in the class factory: a stream naming it cannot be read back.
TEST(StyleStream, BaseStyleIsWrittenButCannotBeReadBack)
{
    const std::vector<char> bytes =
        WriteObject<ANodeStyle>(std::make_shared<ANodeStyle>(AMath::ColourValue::Red));
    EXPECT_EQ(OwnData(bytes, L"ANodeStyle"), StreamBytes().Colour(1, 0, 0, 1).Bytes());
    LogCapture log;
    bool failed = false;
    EXPECT_EQ(ReadObject<ANodeStyle>(bytes, &failed), nullptr);
    EXPECT_TRUE(failed);
    // Two messages come from one cause: no object is created for the name, and the cast to the
    // requested type then has nothing to work on.
    EXPECT_TRUE(
        LoggedExactly(log, {"Failed to create object ANodeStyle", "Failed to cast object: ANodeStyle"}));
}
