// Calls that a script makes on empty wrappers: each posts one nil-object message and gives the
// neutral result instead of reaching a missing core object.
#include <ZymoraFoundation/AssemblyScriptContext.h>
#include <ZymoraFoundation/BrepTools.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/GeometryElement.h>
#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/ScriptContext.h>
#include <ZymoraFoundation/TypeElement.h>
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

#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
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

// Calls wrapper methods while the wrapper holds no core object, or one of the wrong class, and
// checks for one nil-object message and a neutral result. Each row of Cases() pairs a method name
// with a callable that makes the call and judges what comes back; the main test builds the
// expected message from the name, so a row's name must match the posted text letter for letter.
// The helpers make such wrappers and recognise neutral values. The remaining tests follow chains
// and look-ups in which some steps must stay silent.
struct NilCase
{
    // Class and method as they stand at the end of the message, not a unique key: the
    // CreateParameter overloads share one name, and TypeElement::Regenerate appears once for an
    // empty wrapper and once for one of the wrong class.
    const char* method;
    // Makes the call on an empty wrapper; true when the result is the neutral one.
    std::function<bool()> call;
};

// Compares exactly, without a tolerance, because a neutral vector is expected to be plain zeros; a
// NaN component fails the test.
bool Zero(const Vector3& v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// Alpha counts too, so neutral means (0, 0, 0, 0). Opaque black, (0, 0, 0, 1), which is a default
// material's emission, does not pass.
bool Zero(const ColorValue& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// Neutral is a box with both corners at the origin, so a box of no volume elsewhere is rejected.
bool Zero(const AABox& box)
{
    return Zero(box.minPt) && Zero(box.maxPt);
}

// Neutral text is an empty string, not a null pointer. The pointer is tested first, so a null
// return fails the row instead of being read.
bool Empty(const char* text)
{
    return text && *text == '\0';
}

// A default ParameterItem has no core object, so the plain constructor is enough here, unlike for
// the styles, materials and textures below.
ParameterItem NilItem()
{
    return ParameterItem();
}

// A default FaceStyle comes with a core object, so the empty one has to be built from a null
// pointer.
FaceStyle NilFace()
{
    return FaceStyle(std::shared_ptr<ZymCore::AFaceStyle>());
}

LineStyle NilLine()
{
    return LineStyle(std::shared_ptr<ZymCore::ALineStyle>());
}

// With a default Material the getters would answer with the core's values, for example a shininess
// of 89.6 where the table expects 0.
Material NilMaterial()
{
    return Material(std::shared_ptr<ZymCore::AMaterial>());
}

Texture NilTexture()
{
    return Texture(std::shared_ptr<ZymCore::ATexture>());
}

// Gives the AddShape row a real shape, so that its -1 can only come from the empty ReturnShapes.
// It is built while that row's log is being captured, so making it must post nothing.
TopoShape Cube()
{
    return BrepTools().MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
}

// An element wrapper whose element is of another class than the wrapper expects, as a script gets
// from AsInstanceElement of a type element held in an InstanceElement variable.
InstanceElement NotAnInstance()
{
    InstanceElement wrong;
    // SetImpl takes an element of another class without a message; the mismatch shows only when a
    // method needs an instance. That keeps such rows at one message.
    wrong.SetImpl(std::make_shared<ZymCore::AProceduralElement>());
    return wrong;
}

// The reverse mismatch: a geometry instance held in a type wrapper, which must behave like a
// wrapper with nothing in it.
TypeElement NotAType()
{
    TypeElement wrong;
    wrong.SetImpl(std::make_shared<ZymCore::AGeometryInstanceElement>());
    return wrong;
}

// Each callable makes its wrapper when it runs, not when the table is built, so whatever the
// wrapper posts falls into the log of its own row.
std::vector<NilCase> Cases()
{
    // Captured by value in the rows, because the callables are run after this function has
    // returned and its locals are gone.
    const ColorValue red(1, 0, 0, 1);
    // Neutral depends on the return type: false, 0, empty text, a zero vector, colour or box, an
    // empty wrapper, and -1 for ids and shape indices. Where a call has no result to judge, the
    // comma operator drops it and yields true, so such a row rests on its message alone.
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
             // The message comes from GetParameterIterator. The iterator it returns has to answer
             // IsEnd, Next and Current quietly, or the row would collect more than the one
             // expected line.
             ParameterIterator it = ParameterItemSet().GetParameterIterator();
             return it.IsEnd() && !it.Next() && it.Current().IsNull();
         }},
        {"ParameterIterator::ParameterIterator",
         []
         {
             // The braces matter: with round brackets this line would declare a function instead
             // of an iterator. Here the constructor posts the message.
             ParameterIterator it{ParameterItemSet()};
             return it.IsEnd() && it.Current().IsNull();
         }},
        {"ParameterIterator::Begin",
         []
         {
             // Constructing an iterator without a set is silent; it is Begin that posts the
             // message.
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
        {"Element::GetId", [] { return Element().GetId() == -1; }},
        {"Element::GetName", [] { return Empty(Element().GetName()); }},
        {"Element::SetName", [] { return Element().SetName("x"), true; }},
        {"Element::AsTypeElement", [] { return Element().AsTypeElement().GetImpl() == nullptr; }},
        {"Element::AsInstanceElement", [] { return Element().AsInstanceElement().GetImpl() == nullptr; }},
        {"TypeElement::GetParameters", [] { return TypeElement().GetParameters().IsNull(); }},
        {"TypeElement::GetParameters", [] { return NotAType().GetParameters().IsNull(); }},
        {"TypeElement::Regenerate", [] { return TypeElement().Regenerate(2), true; }},
        {"TypeElement::Regenerate", [] { return NotAType().Regenerate(2), true; }},
        {"GeometryElement::GetParameters", [] { return GeometryElement().GetParameters().IsNull(); }},
        {"InstanceElement::AsElement", [] { return InstanceElement().AsElement().GetImpl() == nullptr; }},
        {"InstanceElement::GetTypeElementId", [] { return NotAnInstance().GetTypeElementId() == -1; }},
        {"InstanceElement::GetPosition", [] { return Zero(InstanceElement().GetPosition()); }},
        {"InstanceElement::SetPosition", [] { return NotAnInstance().SetPosition(Vector3(1, 1, 1)), true; }},
        {"InstanceElement::GetScale", [] { return Zero(NotAnInstance().GetScale()); }},
        {"InstanceElement::SetScale", [] { return InstanceElement().SetScale(Vector3(1, 1, 1)), true; }},
        {"InstanceElement::GetRotation", [] { return Zero(InstanceElement().GetRotation()); }},
        {"InstanceElement::SetRotation", [] { return NotAnInstance().SetRotation(Vector3(1, 1, 1)), true; }},
        {"InstanceElement::GetSize", [] { return Zero(NotAnInstance().GetSize()); }},
        {"InstanceElement::SetSize", [] { return InstanceElement().SetSize(Vector3(1, 1, 1)), true; }},
        {"InstanceElement::TransformPoint",
         [] { return Zero(NotAnInstance().TransformPoint(Vector3(1, 1, 1))); }},
        {"InstanceElement::Regenerate", [] { return InstanceElement().Regenerate(8), true; }},
        {"InstanceElement::GetBBox", [] { return Zero(NotAnInstance().GetBBox()); }},
        {"InstanceElement::GetFaceStyle",
         [] { return InstanceElement().GetFaceStyle().GetImpl() == nullptr; }},
        {"InstanceElement::SetFaceStyle", [] { return NotAnInstance().SetFaceStyle(FaceStyle()), true; }},
        {"InstanceElement::GetLineStyle", [] { return NotAnInstance().GetLineStyle().GetImpl() == nullptr; }},
        {"InstanceElement::SetLineStyle", [] { return InstanceElement().SetLineStyle(LineStyle()), true; }},
        {"InstanceElement::GetParameters", [] { return NotAnInstance().GetParameters().IsNull(); }},
        {"InstanceElement::GetConnections",
         []
         {
             // Starts empty, so a size of 0 afterwards shows that the call added nothing.
             ObjectIdSet ids;
             InstanceElement().GetConnections(ids);
             return ids.Size() == 0;
         }},
        {"InstanceElement::GetSubInstances",
         []
         {
             ObjectIdSet ids;
             // An id put in beforehand shows more than an empty set could: the size must stay 1,
             // so the call neither clears the caller's set nor adds to it.
             ids.Add(7);
             NotAnInstance().GetSubInstances(ids);
             return ids.Size() == 1;
         }},
        {"ScriptContext::Succeed", [] { return ScriptContext().Succeed(), true; }},
        {"ScriptContext::Failed", [] { return ScriptContext().Failed(), true; }},
        {"AssemblyScriptContext::Succeed", [] { return AssemblyScriptContext().Succeed(), true; }},
        {"AssemblyScriptContext::Failed", [] { return AssemblyScriptContext().Failed(), true; }},
        {"AssemblyScriptContext::FindInstance",
         [] { return AssemblyScriptContext().FindInstance("Door").GetImpl() == nullptr; }},
        {"AssemblyScriptContext::FindElement",
         [] { return AssemblyScriptContext().FindElement(1).GetImpl() == nullptr; }},
    };
}

} // namespace

TEST(UntrustedNilObjectTest, EveryCallOnAnEmptyWrapperPostsOneMessageAndGivesTheNeutralResult)
{
    for (const NilCase& c : Cases())
    {
        // Names the row in any failure below; rows that share a method name also share this trace.
        SCOPED_TRACE(c.method);
        // One capture for each row, since the comparison is with the whole log and an earlier
        // row's message would spoil it.
        LogCapture log;
        // The call runs here, so its message is already in the log when the check below reads it.
        const bool neutral = c.call();
        // For "Texture::GetName" the one expected line is "Attempt to call nil object in
        // Zymora::API::Texture::GetName".
        EXPECT_TRUE(FailedWith(neutral, log,
                               {std::string("Attempt to call nil object in Zymora::API::") + c.method}));
    }
}

// The chain a script writes on a style without a material.
TEST(UntrustedNilObjectTest, ShininessOfAStyleWithoutMaterial)
{
    // This style has a core object but no material, so GetMaterial() quietly returns an empty
    // wrapper and only GetShininess posts. In the table, GetMaterial posts itself because the
    // style is the empty one.
    FaceStyle style;
    LogCapture log;
    EXPECT_TRUE(FailedWith(style.GetMaterial().GetShininess() == 0.0f, log,
                           {"Attempt to call nil object in Zymora::API::Material::GetShininess"}));
}

// Begin on such an iterator posts a message, as the table shows, but the three queries do not. A
// loop that runs until IsEnd() therefore ends at once and leaves the log empty.
TEST(UntrustedNilObjectTest, IteratorWithoutPositionIsSilent)
{
    ParameterIterator it;
    LogCapture log;
    EXPECT_TRUE(it.IsEnd());
    EXPECT_FALSE(it.Next());
    EXPECT_TRUE(it.Current().IsNull());
    EXPECT_TRUE(log.Messages().empty());
}

// What a script writes when the assembly has no instance of that name: the look-up is silent, the
// call on its result says what went wrong, and the document is left alone.
TEST(UntrustedNilObjectTest, CallOnAMissedInstance)
{
    // The core context is real but holds no instance, so the look-up can run and simply finds
    // nothing. Without a core object, FindInstance would post a nil-object message, as its table
    // row expects.
    auto core = std::make_shared<ZymCore::AAssemblyScriptContext>();
    AssemblyScriptContext context(core);
    LogCapture log;
    InstanceElement door = context.FindInstance("Door");
    // Checked before the next calls because the log accumulates: from here on, its lines belong to
    // the calls made on the missed instance.
    EXPECT_TRUE(log.Messages().empty());
    door.SetPosition(Vector3(1, 2, 3));
    // GetPosition runs while the arguments are worked out, which puts its line after the one from
    // SetPosition. It reads zero, not (1, 2, 3), since there was nothing to store the position in.
    EXPECT_TRUE(FailedWith(Zero(door.GetPosition()), log,
                           {"Attempt to call nil object in Zymora::API::InstanceElement::SetPosition",
                            "Attempt to call nil object in Zymora::API::InstanceElement::GetPosition"}));
}
