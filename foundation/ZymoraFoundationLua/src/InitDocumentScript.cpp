// The element classes, the regeneration hints and the script contexts of the Lua binding.
#include "AInitialize.h"
#include "AScriptString.h"

#include <ZymoraFoundation/AssemblyScriptContext.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/FaceStyle.h>
#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/LineStyle.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ScriptContext.h>
#include <ZymoraFoundation/TypeElement.h>
#include <ZymoraFoundation/Vector3.h>

#include <luabind/luabind.hpp>

using namespace Zymora::API;

namespace
{

// The plain wrapper test: true when the wrapper holds no core object, without a log message.
template <class T> bool IsEmpty(const T& object)
{
    return object.IsNull();
}

// An instance found by a script's name for it, all of the name (AScriptString).
InstanceElement FindInstance(const AssemblyScriptContext& context, Zymora::Lua::AScriptString name)
{
    return context.FindInstance(name.text);
}

// The name under which the regeneration hints are filed; it has no constructor.
struct RegenHint
{
};

} // namespace

namespace Zymora
{
namespace Lua
{

void AInitializeDocument::InitDocument(lua_State* L)
{
    using luabind::class_;
    using luabind::value;
    // GetParameters is filed once: a second filing with the same target would make every call an
    // ambiguous overload.
    luabind::module(L)[class_<InstanceElement>("InstanceElement")
                           .def("IsNull", &IsEmpty<InstanceElement>)
                           .def("GetTypeElementId", &InstanceElement::GetTypeElementId)
                           .def("GetParameters", &InstanceElement::GetParameters)
                           .def("GetPosition", &InstanceElement::GetPosition)
                           .def("SetPosition", &InstanceElement::SetPosition)
                           .def("GetScale", &InstanceElement::GetScale)
                           .def("SetScale", &InstanceElement::SetScale)
                           .def("GetSize", &InstanceElement::GetSize)
                           .def("SetSize", &InstanceElement::SetSize)
                           .def("GetRotation", &InstanceElement::GetRotation)
                           .def("SetRotation", &InstanceElement::SetRotation)
                           .def("SetFaceStyle", &InstanceElement::SetFaceStyle)
                           .def("GetFaceStyle", &InstanceElement::GetFaceStyle)
                           .def("SetLineStyle", &InstanceElement::SetLineStyle)
                           .def("GetLineStyle", &InstanceElement::GetLineStyle)
                           .def("Regenerate", &InstanceElement::Regenerate),
                       class_<TypeElement>("TypeElement")
                           .def("IsNull", &IsEmpty<TypeElement>)
                           .def("GetParameters", &TypeElement::GetParameters)
                           .def("Regenerate", &TypeElement::Regenerate),
                       class_<Element>("Element")
                           .def("IsNull", &IsEmpty<Element>)
                           .def("AsInstanceElement", &Element::AsInstanceElement)
                           .def("AsTypeElement", &Element::AsTypeElement),
                       class_<RegenHint>("RegenHint")
                           .enum_("constants")[value("Generic", 1), value("Geometry", 2),
                                               value("Transform", 8), value("Style", 4)]];
}

void AInitializeScript::InitScript(lua_State* L)
{
    using luabind::class_;
    luabind::module(L)[class_<AssemblyScriptContext>("AssemblyScriptContext")
                           .def("Succeed", &AssemblyScriptContext::Succeed)
                           .def("Failed", &AssemblyScriptContext::Failed)
                           .def("IsNull", &IsEmpty<AssemblyScriptContext>)
                           .def("FindInstance", &FindInstance)
                           .def("FindElement", &AssemblyScriptContext::FindElement),
                       class_<ScriptContext>("ScriptContext")
                           .def("Succeed", &ScriptContext::Succeed)
                           .def("Failed", &ScriptContext::Failed)
                           .def("IsNull", &IsEmpty<ScriptContext>)];
}

} // namespace Lua
} // namespace Zymora
