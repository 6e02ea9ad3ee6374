// Materials, textures and the system material table: presets, sharing, XML forms and stream records.
#include "VizDataTestUtil.h"

#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymVizData/ASystemMaterialTable.h>

#include <set>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Every call returns the same singleton, so a change made through it outlives the test that made
// it and reaches AMaterial's by-name constructor in later tests. Tests that change the table must
// put it back.
ASystemMaterialTable& Table()
{
    return TSingleton<ASystemMaterialTable>::Instance();
}

// Puts the system material table back as it was when the test changed it.
class TableGuard
{
public:
    // The copy is taken here, so a guard has to be declared before the first change to the table;
    // declared later, it would save the changed state.
    TableGuard() : m_Saved(Table()) {}
    // The destructor also runs when a failed ASSERT returns early from the test body, which a
    // restoring line at the end of the test would miss.
    ~TableGuard() { Table() = m_Saved; }

private:
    ASystemMaterialTable m_Saved;
};

// The object form under a bare root element <Root>, as printed.
std::string WriteXml(AObject& object)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    AOStreamXML out(xml);
    out.Initialize(L"Root");
    object.Serialize(out);
    // Pop closes the element that Initialize opened, and comes before WriteMemory so that the
    // printed document is complete.
    out.Pop();
    std::vector<char> bytes;
    xml.WriteMemory(bytes);
    // The string is built from the byte range, so its length comes from the vector and not from a
    // terminator.
    return std::string(bytes.begin(), bytes.end());
}

// Fills the given object in place, so whatever the text leaves out stays as the caller set it. The
// function returns void because ASSERT_TRUE needs that, and a failed ASSERT leaves only this
// helper: the calling test goes on with an object that was not read.
void ReadXml(const std::string& text, AObject& object)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(std::vector<char>(text.begin(), text.end()));
    AIStreamXML in(xml);
    // The name must match the root that WriteXml writes, and any hand-written text passed in needs
    // the same root.
    ASSERT_TRUE(in.Initialize(L"Root"));
    object.Serialize(in);
    in.Pop();
}

::testing::AssertionResult SameColour(const AMath::ColourValue& actual, const AMath::ColourValue& expected)
{
    // The comparison is the colour type's own ==, with no tolerance added here; a mismatch prints
    // all four components of both colours.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not ("
           << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

// Each call makes a new object, so tests can compare pointers to tell a shared texture from an
// equal one. The tag is left at its default; tests that care about it set it themselves.
std::shared_ptr<ATexture> MakeTexture(const std::wstring& name, const std::wstring& file, bool mask)
{
    auto texture = std::make_shared<ATexture>();
    texture->SetName(name);
    texture->SetFileName(file);
    texture->SetEnableMask(mask);
    return texture;
}

// These three colours, with a shininess of 89.6, are what a default-made material has and also
// what an unknown preset name falls back to.
const AMath::ColourValue kSilverAmbient(0.23125f, 0.23125f, 0.23125f, 1);
const AMath::ColourValue kSilverDiffuse(0.2775f, 0.2775f, 0.2775f, 1);
const AMath::ColourValue kSilverSpecular(0.773911f, 0.773911f, 0.773911f, 1);
// Black, but with an alpha of 1, so an emission of all zeros would not match.
const AMath::ColourValue kNoEmission(0, 0, 0, 1);

} // namespace

// One row of the preset table. The name labels the test case and so keeps to letters, digits and
// underscores, as GoogleTest requires; preset is the exact text to look up and may hold spaces, as
// in "black plastic" under the label black_plastic.
struct PresetCase
{
    std::string name;
    std::wstring preset;
    // Rows that give three numbers leave the fourth to the colour type's default. For gold that
    // has to come out as 1, the alpha its XML form shows.
    AMath::ColourValue ambient;
    AMath::ColourValue diffuse;
    AMath::ColourValue specular;
    float shininess;
};

// The fixture has no state of its own; it only ties the parameter type to the test.
class MaterialPreset : public ::testing::TestWithParam<PresetCase>
{
};

// A material made by name copies the preset's colours and shininess exactly; an unknown name (the
// lookup is exact and case-sensitive) gives polished silver.
TEST_P(MaterialPreset, MaterialMadeByNameHasThePresetsValues)
{
    const PresetCase& c = GetParam();
    // The constructor takes its values from the shared table at this moment, so the case holds
    // only while other tests leave the presets as they found them.
    const AMaterial material(c.preset);
    EXPECT_TRUE(SameColour(material.GetAmbient(), c.ambient));
    EXPECT_TRUE(SameColour(material.GetDiffuse(), c.diffuse));
    EXPECT_TRUE(SameColour(material.GetSpecular(), c.specular));
    EXPECT_TRUE(SameColour(material.GetEmission(), kNoEmission));
    // Exact float equality works because the value is copied without arithmetic; a new row needs
    // the same literal as the table, down to 27.897436f for brass.
    EXPECT_EQ(material.GetShininess(), c.shininess);
    EXPECT_EQ(material.GetDiffuseTexture(), nullptr);
    EXPECT_EQ(material.GetReflectionTexture(), nullptr);
}

// clang-format off
const PresetCase kPresets[] = {
    {"emerald", L"emerald", {0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f}, {0.633f, 0.727811f, 0.633f}, 76.8f},
    {"jade", L"jade", {0.135f, 0.2225f, 0.1575f}, {0.54f, 0.89f, 0.63f}, {0.316228f, 0.316228f, 0.316228f}, 12.8f},
    {"obsidian", L"obsidian", {0.05375f, 0.05f, 0.06625f}, {0.18275f, 0.17f, 0.22525f}, {0.332741f, 0.328634f, 0.346435f}, 38.4f},
    {"pearl", L"pearl", {0.25f, 0.20725f, 0.20725f}, {1, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f}, 11.264f},
    {"ruby", L"ruby", {0.1745f, 0.01175f, 0.01175f}, {0.61424f, 0.04136f, 0.04136f}, {0.727811f, 0.626959f, 0.626959f}, 76.8f},
    {"turquoise", L"turquoise", {0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f}, {0.297254f, 0.30829f, 0.306678f}, 12.8f},
    {"brass", L"brass", {0.329412f, 0.223529f, 0.027451f}, {0.780392f, 0.568627f, 0.113725f}, {0.992157f, 0.941176f, 0.807843f}, 27.897436f},
    {"bronze", L"bronze", {0.2125f, 0.1275f, 0.054f}, {0.714f, 0.4284f, 0.18144f}, {0.393548f, 0.271906f, 0.166721f}, 25.6f},
    {"chrome", L"chrome", {0.25f, 0.25f, 0.25f}, {0.4f, 0.4f, 0.4f}, {0.774597f, 0.774597f, 0.774597f}, 76.8f},
    {"copper", L"copper", {0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f}, {0.256777f, 0.137622f, 0.086014f}, 12.8f},
    {"gold", L"gold", {0.24725f, 0.1995f, 0.0745f}, {0.75164f, 0.60648f, 0.22648f}, {0.628281f, 0.555802f, 0.366065f}, 51.2f},
    {"silver", L"silver", {0.19225f, 0.19225f, 0.19225f}, {0.50754f, 0.50754f, 0.50754f}, {0.508273f, 0.508273f, 0.508273f}, 51.2f},
    {"black_plastic", L"black plastic", {0, 0, 0}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f, 0.5f}, 32},
    {"cyan_plastic", L"cyan plastic", {0, 0.1f, 0.06f}, {0, 0.50980392f, 0.50980392f}, {0.50196078f, 0.50196078f, 0.50196078f}, 32},
    {"green_plastic", L"green plastic", {0, 0, 0}, {0.1f, 0.35f, 0.1f}, {0.45f, 0.55f, 0.45f}, 32},
    {"red_plastic", L"red plastic", {0, 0, 0}, {0.5f, 0, 0}, {0.7f, 0.6f, 0.6f}, 32},
    {"white_plastic", L"white plastic", {0, 0, 0}, {0.55f, 0.55f, 0.55f}, {0.7f, 0.7f, 0.7f}, 32},
    {"yellow_plastic", L"yellow plastic", {0, 0, 0}, {0.5f, 0.5f, 0}, {0.6f, 0.6f, 0.5f}, 32},
    {"black_rubber", L"black rubber", {0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.4f, 0.4f, 0.4f}, 10},
    {"cyan_rubber", L"cyan rubber", {0, 0.05f, 0.05f}, {0.4f, 0.5f, 0.5f}, {0.04f, 0.7f, 0.7f}, 10},
    {"green_rubber", L"green rubber", {0, 0.05f, 0}, {0.4f, 0.5f, 0.4f}, {0.04f, 0.7f, 0.04f}, 10},
    {"red_rubber", L"red rubber", {0.05f, 0, 0}, {0.5f, 0.4f, 0.4f}, {0.7f, 0.04f, 0.04f}, 10},
    {"white_rubber", L"white rubber", {0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.7f, 0.7f}, 10},
    {"yellow_rubber", L"yellow rubber", {0.05f, 0.05f, 0}, {0.5f, 0.5f, 0.4f}, {0.7f, 0.7f, 0.04f}, 10},
    {"Gold_capitalised", L"Gold", kSilverAmbient, kSilverDiffuse, kSilverSpecular, 89.6f},
    {"empty_name", L"", kSilverAmbient, kSilverDiffuse, kSilverSpecular, 89.6f},
    {"trailing_space", L"gold ", kSilverAmbient, kSilverDiffuse, kSilverSpecular, 89.6f},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Table, MaterialPreset, ::testing::ValuesIn(kPresets), CaseName());

// The default constructor must agree with the fallback rows at the end of kPresets: the same three
// colours, black emission and 89.6.
TEST(Material, NewMaterialIsPolishedSilverAndNewTextureIsEmpty)
{
    const AMaterial material;
    EXPECT_TRUE(SameColour(material.GetAmbient(), kSilverAmbient));
    EXPECT_TRUE(SameColour(material.GetDiffuse(), kSilverDiffuse));
    EXPECT_TRUE(SameColour(material.GetSpecular(), kSilverSpecular));
    EXPECT_TRUE(SameColour(material.GetEmission(), kNoEmission));
    EXPECT_EQ(material.GetShininess(), 89.6f);
    EXPECT_EQ(material.GetDiffuseTexture(), nullptr);
    EXPECT_EQ(material.GetReflectionTexture(), nullptr);

    const ATexture texture;
    EXPECT_EQ(texture.GetName(), L"");
    EXPECT_EQ(texture.GetFileName(), L"");
    EXPECT_FALSE(texture.IsEnableMask());
}

TEST(MaterialTable, HoldsTheTwentyFourPresetsAsSharedObjects)
{
    std::set<std::wstring> expected;
    // Relies on the row order: the first 24 rows are real presets and the last three are names
    // that must not be found. A new preset has to go before the "Gold_capitalised" row, and the
    // counts of 24 and 25 in these tests have to follow.
    for (size_t i = 0; i < 24; ++i)
        expected.insert(kPresets[i].preset);
    // The set drops duplicates, so a size of 24 also proves that no two preset rows share a name.
    ASSERT_EQ(expected.size(), 24u);
    std::set<std::wstring> filed;
    for (const auto& entry : Table().GetMaterials())
        filed.insert(entry.first);
    // Comparing whole sets catches a missing preset as well as an extra one, whatever order the
    // table keeps.
    EXPECT_EQ(filed, expected);

    const std::shared_ptr<AMaterial> jade = Table().FindMaterial(L"jade");
    ASSERT_NE(jade, nullptr);
    // Two lookups give the same pointer, so the table hands out its own object. Editing what
    // FindMaterial returns edits the preset itself.
    EXPECT_EQ(Table().FindMaterial(L"jade"), jade);
    // An unknown name gives null here, while AMaterial made with the same name gives silver.
    // Callers of FindMaterial have to check for null themselves.
    EXPECT_EQ(Table().FindMaterial(L"Jade"), nullptr);
    EXPECT_EQ(Table().FindMaterial(L""), nullptr);
}

// A material made by name shares nothing with the preset; a changed preset shows in materials made
// by name afterwards, not in those made before.
TEST(MaterialTable, PresetsAreCopiedAtTheTimeAMaterialIsMade)
{
    const std::shared_ptr<AMaterial> ruby = Table().FindMaterial(L"ruby");
    ASSERT_NE(ruby, nullptr);
    // A copy by value, taken before any change, because ruby points at the live preset.
    const AMaterial saved = *ruby;
    AMaterial before(L"ruby");
    // Changes only the material made from the preset; the preset still has 76.8 on the next line.
    before.SetShininess(1);
    EXPECT_EQ(ruby->GetShininess(), 76.8f);

    // The change is made in place, with no call to AddMaterial, and the next material made by name
    // already sees it.
    ruby->SetDiffuse(AMath::ColourValue::Green);
    // The preset is put back right after this material is made and before its values are checked.
    // No ASSERT stands between the change and the restore, so no early return can leave a green
    // ruby for other tests.
    const AMaterial after(L"ruby");
    *ruby = saved;
    EXPECT_TRUE(SameColour(after.GetDiffuse(), AMath::ColourValue::Green));
    // Only the diffuse colour was changed, so the ambient colour still comes from the original
    // ruby.
    EXPECT_TRUE(SameColour(after.GetAmbient(), {0.1745f, 0.01175f, 0.01175f}));
    EXPECT_TRUE(SameColour(before.GetDiffuse(), {0.61424f, 0.04136f, 0.04136f}));
}

TEST(MaterialTable, AddMaterialReplacesAPresetOrAddsAName)
{
    // Must precede the first AddMaterial, since both the replaced "gold" and the added "Gold"
    // would otherwise reach later tests.
    TableGuard guard;
    auto mine = std::make_shared<AMaterial>();
    mine->SetAmbient(AMath::ColourValue(0.1f, 0.2f, 0.3f, 0.4f));
    mine->SetShininess(3);
    // The texture is set only to show below that making a material by name does not take it over.
    mine->SetDiffuseTexture(MakeTexture(L"t", L"t.png", false));
    Table().AddMaterial(L"gold", mine);
    // The name was already in the table, so the entry is replaced and the count stays at 24.
    EXPECT_EQ(Table().GetMaterials().size(), 24u);
    EXPECT_EQ(Table().FindMaterial(L"gold"), mine);
    const AMaterial made(L"gold");
    // The alpha of 0.4 shows that the fourth component is copied too and not reset to 1.
    EXPECT_TRUE(SameColour(made.GetAmbient(), AMath::ColourValue(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_EQ(made.GetShininess(), 3);
    // The by-name constructor takes colours and shininess but no textures, unlike the copy
    // constructor, which keeps both texture slots.
    EXPECT_EQ(made.GetDiffuseTexture(), nullptr);

    // Names differ by case, so this is a new entry and the count goes from 24 to 25. The same
    // object is now filed under two names.
    Table().AddMaterial(L"Gold", mine);
    EXPECT_EQ(Table().GetMaterials().size(), 25u);
    // Without the entry this name gives the silver fallback with 89.6; now it finds the added
    // material and gives 3.
    EXPECT_EQ(AMaterial(L"Gold").GetShininess(), 3);
}

TEST(Material, CopiesShareTexturesAndTextureCopiesCopyEveryField)
{
    auto texture = MakeTexture(L"wood", L"#textures/wood.jpg", true);
    // Neither the tag nor the mask has its default value, so a field left out of the texture copy
    // would show.
    texture->SetTag(42);
    AMaterial material(L"gold");
    material.SetDiffuseTexture(texture);
    material.SetReflectionTexture(texture);
    AMaterial copy(material);
    EXPECT_EQ(copy.GetDiffuseTexture(), texture);
    EXPECT_EQ(copy.GetReflectionTexture(), texture);
    // Clears the slot in the copy only: the two materials share the texture object, not the slot
    // that points to it.
    copy.SetDiffuseTexture(nullptr);
    EXPECT_EQ(material.GetDiffuseTexture(), texture);

    ATexture textureCopy;
    // Assigning the texture itself copies the fields into a separate object, where copying a
    // material only shares the pointer.
    textureCopy = *texture;
    EXPECT_EQ(textureCopy.GetName(), L"wood");
    EXPECT_EQ(textureCopy.GetFileName(), L"#textures/wood.jpg");
    EXPECT_TRUE(textureCopy.IsEnableMask());
    EXPECT_EQ(textureCopy.GetTag(), 42);
}

// The XML form holds the colours and the shininess, with 6 significant digits, and no textures.
TEST(MaterialXml, MaterialWritesItsColoursAndShininessAndReadsBackWithoutTextures)
{
    AMaterial material(L"gold");
    // The four components all differ, so a swapped or dropped one changes the text.
    material.SetEmission(AMath::ColourValue(0.125f, 0, 1, 0.5f));
    material.SetDiffuseTexture(MakeTexture(L"a", L"a.png", false));
    const std::string text = WriteXml(material);
    // The empty AObject element for the base part comes before the class's own element. The order
    // of the members and the number format are both part of the expected text.
    EXPECT_EQ(text, "<Root><AObject/><AMaterial>"
                    "<m_Ambient type=\"ColorValue\">0.24725 0.1995 0.0745 1</m_Ambient>"
                    "<m_Diffuse type=\"ColorValue\">0.75164 0.60648 0.22648 1</m_Diffuse>"
                    "<m_Specular type=\"ColorValue\">0.628281 0.555802 0.366065 1</m_Specular>"
                    "<m_Emission type=\"ColorValue\">0.125 0 1 0.5</m_Emission>"
                    "<m_Shininess type=\"float\">51.2</m_Shininess>"
                    "</AMaterial></Root>");

    // Starts as silver, so a colour that was not read back would differ from gold in the next
    // check.
    AMaterial read;
    ReadXml(text, read);
    // Writing the object again must give the same text, so a second save loses nothing beyond the
    // first rounding.
    EXPECT_EQ(WriteXml(read), text);
    // A tolerance is used because the value has passed through decimal text with six significant
    // digits.
    EXPECT_NEAR(read.GetSpecular().g, 0.555802f, 1e-6);
    EXPECT_EQ(read.GetDiffuseTexture(), nullptr);
    EXPECT_EQ(read.GetReflectionTexture(), nullptr);
}

// A member whose element is missing keeps its value; the "type" attribute is not compared.
TEST(MaterialXml, MissingMembersKeepTheirValues)
{
    // Starts from jade and not from the default, so kept values can be told apart from silver
    // ones. The shininess goes from 12.8 to 5 while the diffuse colour stays jade's.
    AMaterial read(L"jade");
    ReadXml("<Root><AObject/><AMaterial><m_Shininess type=\"double\">5</m_Shininess></AMaterial></Root>",
            read);
    EXPECT_EQ(read.GetShininess(), 5);
    EXPECT_TRUE(SameColour(read.GetDiffuse(), {0.54f, 0.89f, 0.63f}));
}

TEST(MaterialXml, TextureWritesNameFileAndMaskButNeverTheTag)
{
    for (const bool mask : {true, false})
    {
        // The name mixes two non-ASCII letters with characters that XML must escape, and the file
        // name holds a backslash, which is written unchanged.
        auto texture = MakeTexture(L"Gr\u00FC\u00DFe & <co>", L"#textures\\stone.png", mask);
        texture->SetTag(77);
        const std::string text = WriteXml(*texture);
        // In UTF-8 the two letters take two bytes each, C3 BC and C3 9F. The literal is split
        // after \x9F because a hex escape takes in every hex digit that follows, and the next
        // letter, e, is one.
        EXPECT_EQ(text, std::string("<Root><AObject/><ATexture>"
                                    "<m_szName type=\"AString\">Gr\xC3\xBC\xC3\x9F"
                                    "e &amp; &lt;co&gt;</m_szName>"
                                    "<m_szFileName type=\"AString\">#textures\\stone.png</m_szFileName>"
                                    "<m_bEnableMask type=\"bool\">") +
                            (mask ? "1" : "0") + "</m_bEnableMask></ATexture></Root>");
        ATexture read;
        // The tag of 5 differs from the written texture's 77 and must survive, so reading neither
        // loads a tag nor resets it.
        read.SetTag(5);
        ReadXml(text, read);
        EXPECT_EQ(read.GetName(), texture->GetName());
        EXPECT_EQ(read.GetFileName(), texture->GetFileName());
        EXPECT_EQ(read.IsEnableMask(), mask);
        EXPECT_EQ(read.GetTag(), 5);
    }
}

// Four colours and the shininess (68 bytes), then the two texture references; one texture in both
// slots is written once and comes back shared. The tag is not stored.
TEST(MaterialStream, RecordLayoutAndSharedTexture)
{
    auto material = std::make_shared<AMaterial>(L"copper");
    auto texture = MakeTexture(L"n", L"f.png", true);
    texture->SetTag(9);
    material->SetDiffuseTexture(texture);
    material->SetReflectionTexture(texture);
    const std::vector<char> bytes = WriteObject<AMaterial>(material);
    const std::vector<char> own = OwnData(bytes, L"AMaterial");
    // The texture is the second object in the stream and so carries the number 2; its two names
    // and the mask byte follow.
    const std::vector<char> textureRecord =
        StreamBytes().Object(2, L"ATexture").Text(L"n").Text(L"f.png").Byte(1).Bytes();
    // The 68 bytes are four colours of four 4-byte floats, 64 in all, plus 4 for the shininess.
    // The last 4 bytes are the second texture slot.
    ASSERT_EQ(own.size(), 68u + textureRecord.size() + 4);
    EXPECT_EQ(std::vector<char>(own.begin(), own.begin() + 68),
              StreamBytes()
                  .Colour(0.19125f, 0.0735f, 0.0225f, 1)
                  .Colour(0.7038f, 0.27048f, 0.0828f, 1)
                  .Colour(0.256777f, 0.137622f, 0.086014f, 1)
                  .Colour(0, 0, 0, 1)
                  .Float(12.8f)
                  .Bytes());
    EXPECT_EQ(std::vector<char>(own.begin() + 68, own.end() - 4), textureRecord);
    // The second slot holds just the number 2 that the texture got in the first one. This back
    // reference is what lets the reader share one object between both slots.
    EXPECT_EQ(Int32At(own, own.size() - 4), 2);

    // Opened only now, so it covers the reading and not the writing above.
    LogCapture log;
    // Starts as true so that the check below passes only if ReadObject really sets it to false.
    bool failed = true;
    const auto read = ReadObject<AMaterial>(bytes, &failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(LoggedExactly(log, {}));
    ASSERT_NE(read, nullptr);
    // The descriptions match although the tags differ, 9 in the source and 0 in the result, which
    // is why the tag gets its own check below.
    EXPECT_EQ(DescribeMaterial(read), DescribeMaterial(material));
    ASSERT_NE(read->GetDiffuseTexture(), nullptr);
    EXPECT_EQ(read->GetDiffuseTexture(), read->GetReflectionTexture());
    EXPECT_EQ(read->GetDiffuseTexture()->GetTag(), 0);
}

TEST(MaterialStream, TextureWithEmptyNamesIsNineBytes)
{
    const std::vector<char> bytes = WriteObject<ATexture>(std::make_shared<ATexture>());
    // Two empty names take a 4-byte zero each and the mask one byte: 4 + 4 + 1 = 9.
    EXPECT_EQ(OwnData(bytes, L"ATexture"), StreamBytes().Int32(0).Int32(0).Byte(0).Bytes());
    const auto read = ReadObject<ATexture>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), L"");
    EXPECT_FALSE(read->IsEnableMask());
}

// Without a texture collector the references are skipped in both directions and the other fields
// are still handled.
TEST(MaterialStream, WithoutTheTextureCollectorTheTexturesAreSkipped)
{
    auto material = std::make_shared<AMaterial>(L"pearl");
    material->SetDiffuseTexture(MakeTexture(L"n", L"f", false));
    // Stays in force to the end of the test, so writing and reading both run without the
    // collector.
    WithoutCollectors without({L"ATexture"});
    LogCapture log;
    const std::vector<char> bytes = WriteObject<AMaterial>(material);
    // Only the colours and the shininess remain. A skipped reference leaves no placeholder, so
    // reader and writer must both skip for the record to line up.
    EXPECT_EQ(OwnData(bytes, L"AMaterial").size(), 68u);
    bool failed = true;
    const auto read = ReadObject<AMaterial>(bytes, &failed);
    // Skipped textures are logged but do not count as a failed read.
    EXPECT_FALSE(failed);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetShininess(), 11.264f);
    EXPECT_EQ(read->GetDiffuseTexture(), nullptr);
    const std::string missing = "Failed to find collector!", cast = "Failed to cast collector";
    // Each attempt logs a pair of messages. Two slots, once for writing and once for reading, make
    // four pairs, so the reflection slot is reported too although it was never set.
    EXPECT_TRUE(LoggedExactly(log, {missing, cast, missing, cast, missing, cast, missing, cast}));
}
