// Face and line styles, materials and textures: core defaults, float colours, sharing.
#include <ZymoraFoundation/FaceStyle.h>
#include <ZymoraFoundation/LineStyle.h>
#include <ZymoraFoundation/Material.h>
#include <ZymoraFoundation/Texture.h>

#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/ATexture.h>

#include <gtest/gtest.h>

using namespace Zymora::API;
using ZymTest::LogCapture;

namespace
{

// Checks that the style, material and texture wrappers start with the core's defaults, keep
// colours as floats, and share one core object among copies and owners. The helper takes float
// arguments and widens them, so an expected 0.1f matches a component that was stored as a float
// and read back as a double. The sharing tests change an object through one wrapper and read it
// through another or through GetImpl(), then hand over empty wrappers to show removal and release.
void ExpectColour(const ColorValue& c, float r, float g, float b, float a)
{
    // Exactly the float widened: no rounding back to the decimal the caller wrote.
    EXPECT_EQ(c.r, static_cast<double>(r));
    EXPECT_EQ(c.g, static_cast<double>(g));
    EXPECT_EQ(c.b, static_cast<double>(b));
    EXPECT_EQ(c.a, static_cast<double>(a));
}

} // namespace

TEST(StyleTest, DefaultsAreTheCores)
{
    LogCapture log;
    FaceStyle face;
    ExpectColour(face.GetColor(), 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_TRUE(face.IsUseMaterial());
    EXPECT_FALSE(face.IsTransparent());
    // The use-material flag is on from the start although no material is set, so the flag alone
    // does not tell that GetMaterial() gives a filled wrapper.
    EXPECT_TRUE(face.GetMaterial().IsNull());

    LineStyle line;
    ASSERT_FALSE(line.IsNull());
    EXPECT_EQ(line.GetImpl()->GetColor(), AMath::ColourValue(0, 0, 1, 1));
    EXPECT_EQ(line.GetImpl()->GetLineWidth(), 1.0f);

    Material material;
    ExpectColour(material.GetAmbient(), 0.23125f, 0.23125f, 0.23125f, 1.0f);
    ExpectColour(material.GetDiffuse(), 0.2775f, 0.2775f, 0.2775f, 1.0f);
    ExpectColour(material.GetSpecular(), 0.773911f, 0.773911f, 0.773911f, 1.0f);
    ExpectColour(material.GetEmission(), 0, 0, 0, 1);
    EXPECT_EQ(material.GetShininess(), 89.6f);
    EXPECT_TRUE(material.GetDiffuseTexture().IsNull());
    EXPECT_TRUE(material.GetReflectionTexture().IsNull());

    Texture texture;
    EXPECT_EQ(texture.GetName(), "");
    EXPECT_EQ(texture.GetFileName(), "");
    EXPECT_FALSE(texture.IsEnableMask());
    EXPECT_TRUE(log.Messages().empty());
}

TEST(StyleTest, ColoursAreNarrowedToFloatAndNeverClamped)
{
    FaceStyle face;
    face.SetColor(ColorValue(0.1, 2.0, -1.0, 0.5));
    // This is the float nearest to 0.1 written out as a double; comparing with plain 0.1 would
    // fail. 2.0 and -1.0 are exact in a float and come back unchanged although they lie outside 0
    // to 1.
    EXPECT_EQ(face.GetColor().r, 0.100000001490116119384765625);
    EXPECT_EQ(face.GetColor().g, 2.0);
    EXPECT_EQ(face.GetColor().b, -1.0);

    LineStyle line;
    line.SetColor(ColorValue(1, 0, 0, 0.5));
    line.SetLineWidth(-3.5f);
    line.SetModelLine(true);
    EXPECT_EQ(line.GetImpl()->GetColor(), AMath::ColourValue(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(line.GetImpl()->GetLineWidth(), -3.5f);
    EXPECT_TRUE(line.GetImpl()->IsModelLine());

    Material material;
    material.SetEmission(ColorValue(0.1, 0.2, 0.3, 0.4));
    ExpectColour(material.GetEmission(), 0.1f, 0.2f, 0.3f, 0.4f);
}

TEST(StyleTest, CopiesAndOwnersShareTheCoreObjects)
{
    FaceStyle face;
    FaceStyle copy = face;
    copy.SetColor(ColorValue(1, 0, 0, 1));
    ExpectColour(face.GetColor(), 1, 0, 0, 1);

    Material material;
    face.SetMaterial(material);
    // The order matters: the diffuse colour changes after the material was handed to the face, so
    // seeing green through the face rules out a copy taken in SetMaterial.
    material.SetDiffuse(ColorValue(0, 1, 0, 1));
    ExpectColour(face.GetMaterial().GetDiffuse(), 0, 1, 0, 1);

    Texture texture;
    material.SetReflectionTexture(texture);
    // The two escaped bytes are the UTF-8 form of U+00E9. The wrapper takes and returns UTF-8
    // while the core holds a wide string, as the two checks below show.
    texture.SetFileName("sky/\xc3\xa9.png");
    EXPECT_EQ(face.GetMaterial().GetReflectionTexture().GetFileName(), "sky/\xc3\xa9.png");
    EXPECT_EQ(material.GetImpl()->GetReflectionTexture()->GetFileName(), L"sky/\u00e9.png");

    // An empty wrapper removes what it replaces.
    material.SetReflectionTexture(Texture(std::shared_ptr<ZymCore::ATexture>()));
    EXPECT_TRUE(material.GetReflectionTexture().IsNull());
    // The null pointer is spelled out because a default Material has a core object of its own and
    // would replace the old material instead of removing it.
    face.SetMaterial(Material(std::shared_ptr<ZymCore::AMaterial>()));
    EXPECT_TRUE(face.GetMaterial().IsNull());
}

TEST(StyleTest, NamedMaterialComesFromTheSystemTable)
{
    Material ruby("ruby");
    ExpectColour(ruby.GetDiffuse(), 0.61424f, 0.04136f, 0.04136f, 1.0f);
    EXPECT_EQ(ruby.GetShininess(), 76.8f);

    // Names are exact; an unknown one keeps the defaults without a message.
    LogCapture log;
    // "Ruby" differs from the known name only by its capital, so the look-up is case-sensitive.
    for (const char* unknown : {"Ruby", "no such material", ""})
    {
        Material m(unknown);
        ExpectColour(m.GetSpecular(), 0.773911f, 0.773911f, 0.773911f, 1.0f);
        EXPECT_EQ(m.GetShininess(), 89.6f);
    }
    EXPECT_TRUE(log.Messages().empty());
}

TEST(StyleTest, ReleasingTheLastHolderFreesTheCore)
{
    FaceStyle face;
    // A weak pointer observes the core object without keeping it alive.
    std::weak_ptr<ZymCore::AFaceStyle> watch = face.GetImpl();
    FaceStyle copy = face;
    face.SetImpl(nullptr);
    EXPECT_TRUE(face.IsNull());
    EXPECT_FALSE(watch.expired());
    // Assigning the emptied wrapper drops the last owner, so the core object goes at this line.
    copy = face;
    EXPECT_TRUE(watch.expired());
}
