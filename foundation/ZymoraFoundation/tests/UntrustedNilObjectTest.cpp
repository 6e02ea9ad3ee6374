// Calls that a script makes on empty wrappers: each posts one nil-object message and gives the
// neutral result instead of reaching a missing core object.
#include <ZymoraFoundation/BrepTools.h>
#include <ZymoraFoundation/FaceStyle.h>
#include <ZymoraFoundation/LineStyle.h>
#include <ZymoraFoundation/Material.h>
#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ParameterIterator.h>
#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/SceneNode.h>
#include <ZymoraFoundation/Texture.h>
#include <ZymoraFoundation/TopoShape.h>

#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Zymora::API;
using ZymTest::FailedWith;
using ZymTest::LogCapture;

namespace
{

struct NilCase
{
    const char* method;
    // Makes the call on an empty wrapper; true when the result is the neutral one.
    std::function<bool()> call;
};

bool Zero(const Vector3& v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}

bool Zero(const ColorValue& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

bool Zero(const AABox& box)
{
    return Zero(box.minPt) && Zero(box.maxPt);
}

bool Empty(const char* text)
{
    return text && *text == '\0';
}

ParameterItem NilItem()
{
    return ParameterItem();
}

FaceStyle NilFace()
{
    return FaceStyle(std::shared_ptr<ZymCore::AFaceStyle>());
}

LineStyle NilLine()
{
    return LineStyle(std::shared_ptr<ZymCore::ALineStyle>());
}

Material NilMaterial()
{
    return Material(std::shared_ptr<ZymCore::AMaterial>());
}

Texture NilTexture()
{
    return Texture(std::shared_ptr<ZymCore::ATexture>());
}

TopoShape Cube()
{
    return BrepTools().MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
}

std::vector<NilCase> Cases()
{
    const ColorValue red(1, 0, 0, 1);
    return {
        {"ParameterItem::GetId", [] { return Empty(NilItem().GetId()); }},
        {"ParameterItem::GetCaption", [] { return Empty(NilItem().GetCaption()); }},
        {"ParameterItem::AsString", [] { return Empty(NilItem().AsString()); }},
        {"ParameterItem::SetString", [] { return !NilItem().SetString("x"); }},
        {"ParameterItem::AsBoolean", [] { return !NilItem().AsBoolean(); }},
        {"ParameterItem::SetBoolean", [] { return !NilItem().SetBoolean(true); }},
        {"ParameterItem::AsInteger", [] { return NilItem().AsInteger() == 0; }},
        {"ParameterItem::SetInteger", [] { return !NilItem().SetInteger(1); }},
        {"ParameterItem::AsDouble", [] { return NilItem().AsDouble() == 0.0; }},
        {"ParameterItem::SetDouble", [] { return !NilItem().SetDouble(1); }},
        {"ParameterItem::AsVector3", [] { return Zero(NilItem().AsVector3()); }},
        {"ParameterItem::SetVector3", [] { return !NilItem().SetVector3(Vector3(1, 2, 3)); }},
        {"ParameterItem::AsColorValue", [] { return Zero(NilItem().AsColorValue()); }},
        {"ParameterItem::GetValueType", [] { return NilItem().GetValueType() == 0; }},
        {"ParameterItemSet::FindParameter", [] { return ParameterItemSet().FindParameter("a").IsNull(); }},
        {"ParameterItemSet::CreateParameter",
         [] { return ParameterItemSet().CreateParameter("a", 1.0).IsNull(); }},
        {"ParameterItemSet::CreateParameter",
         [] { return ParameterItemSet().CreateParameter("a", 1).IsNull(); }},
        {"ParameterItemSet::CreateParameter",
         [] { return ParameterItemSet().CreateParameter("a", "b").IsNull(); }},
        {"ParameterItemSet::GetParameterIterator",
         []
         {
             ParameterIterator it = ParameterItemSet().GetParameterIterator();
             return it.IsEnd() && !it.Next() && it.Current().IsNull();
         }},
        {"ParameterIterator::ParameterIterator",
         []
         {
             ParameterIterator it{ParameterItemSet()};
             return it.IsEnd() && it.Current().IsNull();
         }},
        {"ParameterIterator::Begin",
         []
         {
             ParameterIterator it;
             it.Begin();
             return it.IsEnd();
         }},
        {"FaceStyle::SetColor", [red] { return NilFace().SetColor(red), true; }},
        {"FaceStyle::GetColor", [] { return Zero(NilFace().GetColor()); }},
        {"FaceStyle::SetUseMaterial", [] { return NilFace().SetUseMaterial(true), true; }},
        {"FaceStyle::IsUseMaterial", [] { return !NilFace().IsUseMaterial(); }},
        {"FaceStyle::SetTransparent", [] { return NilFace().SetTransparent(true), true; }},
        {"FaceStyle::IsTransparent", [] { return !NilFace().IsTransparent(); }},
        {"FaceStyle::SetMaterial", [] { return NilFace().SetMaterial(Material()), true; }},
        {"FaceStyle::GetMaterial", [] { return NilFace().GetMaterial().IsNull(); }},
        {"LineStyle::SetColor", [red] { return NilLine().SetColor(red), true; }},
        {"LineStyle::SetLineWidth", [] { return NilLine().SetLineWidth(2), true; }},
        {"LineStyle::SetModelLine", [] { return NilLine().SetModelLine(true), true; }},
        {"Material::SetAmbient", [red] { return NilMaterial().SetAmbient(red), true; }},
        {"Material::GetAmbient", [] { return Zero(NilMaterial().GetAmbient()); }},
        {"Material::SetDiffuse", [red] { return NilMaterial().SetDiffuse(red), true; }},
        {"Material::GetDiffuse", [] { return Zero(NilMaterial().GetDiffuse()); }},
        {"Material::SetSpecular", [red] { return NilMaterial().SetSpecular(red), true; }},
        {"Material::GetSpecular", [] { return Zero(NilMaterial().GetSpecular()); }},
        {"Material::SetEmission", [red] { return NilMaterial().SetEmission(red), true; }},
        {"Material::GetEmission", [] { return Zero(NilMaterial().GetEmission()); }},
        {"Material::SetShininess", [] { return NilMaterial().SetShininess(5), true; }},
        {"Material::GetShininess", [] { return NilMaterial().GetShininess() == 0.0f; }},
        {"Material::SetDiffuseTexture", [] { return NilMaterial().SetDiffuseTexture(Texture()), true; }},
        {"Material::GetDiffuseTexture", [] { return NilMaterial().GetDiffuseTexture().IsNull(); }},
        {"Material::SetReflectionTexture",
         [] { return NilMaterial().SetReflectionTexture(Texture()), true; }},
        {"Material::GetReflectionTexture", [] { return NilMaterial().GetReflectionTexture().IsNull(); }},
        {"Texture::SetName", [] { return NilTexture().SetName("n"), true; }},
        {"Texture::GetName", [] { return NilTexture().GetName().empty(); }},
        {"Texture::SetFileName", [] { return NilTexture().SetFileName("f"), true; }},
        {"Texture::GetFileName", [] { return NilTexture().GetFileName().empty(); }},
        {"Texture::SetEnableMask", [] { return NilTexture().SetEnableMask(true), true; }},
        {"Texture::IsEnableMask", [] { return !NilTexture().IsEnableMask(); }},
        {"TopoShape::IsNull", [] { return TopoShape().IsNull(); }},
        {"TopoShape::GetBBox", [] { return Zero(TopoShape().GetBBox()); }},
        {"SceneNode::IsNull", [] { return SceneNode().IsNull(); }},
        {"SceneNode::GetBBox", [] { return Zero(SceneNode().GetBBox()); }},
        {"ReturnShapes::AddShape", [] { return ReturnShapes().AddShape(Cube()) == -1; }},
        {"ReturnShapes::SetFaceStyle", [] { return ReturnShapes().SetFaceStyle(0, FaceStyle()), true; }},
        {"ReturnShapes::SetLineStyle", [] { return ReturnShapes().SetLineStyle(0, LineStyle()), true; }},
        {"ReturnShapes::AddAnnotation", [] { return ReturnShapes().AddAnnotation(SceneNode()), true; }},
    };
}

} // namespace

TEST(UntrustedNilObjectTest, EveryCallOnAnEmptyWrapperPostsOneMessageAndGivesTheNeutralResult)
{
    for (const NilCase& c : Cases())
    {
        SCOPED_TRACE(c.method);
        LogCapture log;
        const bool neutral = c.call();
        EXPECT_TRUE(FailedWith(neutral, log,
                               {std::string("Attempt to call nil object in Zymora::API::") + c.method}));
    }
}

// The chain a script writes on a style without a material.
TEST(UntrustedNilObjectTest, ShininessOfAStyleWithoutMaterial)
{
    FaceStyle style;
    LogCapture log;
    EXPECT_TRUE(FailedWith(style.GetMaterial().GetShininess() == 0.0f, log,
                           {"Attempt to call nil object in Zymora::API::Material::GetShininess"}));
}

TEST(UntrustedNilObjectTest, IteratorWithoutPositionIsSilent)
{
    ParameterIterator it;
    LogCapture log;
    EXPECT_TRUE(it.IsEnd());
    EXPECT_FALSE(it.Next());
    EXPECT_TRUE(it.Current().IsNull());
    EXPECT_TRUE(log.Messages().empty());
}
