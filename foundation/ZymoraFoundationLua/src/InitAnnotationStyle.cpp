// The annotation, scene node, style, material, texture and returned-shape classes of the Lua binding.
#include "AInitialize.h"
#include "AScriptString.h"

#include <ZymoraFoundation/AnnotationTools.h>
#include <ZymoraFoundation/FaceStyle.h>
#include <ZymoraFoundation/LineStyle.h>
#include <ZymoraFoundation/Material.h>
#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/SceneNode.h>
#include <ZymoraFoundation/SceneNodeList.h>
#include <ZymoraFoundation/Texture.h>

#include <luabind/luabind.hpp>

using namespace Zymora::API;

namespace Zymora
{
namespace Lua
{

// Files the annotation, style and returned-shape classes in a Lua state, so that scripts can build
// such objects and hand them to the C++ side. Each of the three functions makes one
// luabind::module call without a module name, which puts its classes among the globals of the
// state it is given. They share nothing but that state. A class filed with a constructor can be
// created by a script; SceneNode and ReturnShapes have none, so a script must be handed theirs by
// C++ code. Signatures also use classes filed elsewhere, such as Vector3 and ColorValue, which
// must be registered in the same state by the time a script makes the call.
void AInitializeAnnotation::InitAnnotation(lua_State* L)
{
    using luabind::class_;
    using luabind::constructor;
    // MakeDistanceAnnotation can stand before SceneNode in this list because luabind looks up the
    // class of a result when the call is made, not when the method is filed.
    luabind::module(L)[class_<AnnotationTools>("AnnotationTools")
                           .def(constructor<>())
                           .def("MakeDistanceAnnotation", &AnnotationTools::MakeDistanceAnnotation),
                       class_<SceneNodeList>("SceneNodeList")
                           .def(constructor<>())
                           .def("Size", &SceneNodeList::Size)
                           .def("Add", &SceneNodeList::Add),
                       class_<SceneNode>("SceneNode")
                           .def("IsNull", &SceneNode::IsNull)
                           .def("GetBBox", &SceneNode::GetBBox)];
}

// The methods are filed by plain member pointers, which compile as long as each name has a single
// overload. A second overload of, say, SetColor would need a cast here to pick one.
void AInitializeStyle::InitStyle(lua_State* L)
{
    using luabind::class_;
    using luabind::constructor;
    // Material has two constructors, told apart by their arguments: Material() takes the first,
    // Material('steel') the one that receives its text through AScriptString. LineStyle is filed
    // with setters alone, so a script cannot read its values back.
    luabind::module(L)[class_<LineStyle>("LineStyle")
                           .def(constructor<>())
                           .def("SetColor", &LineStyle::SetColor)
                           .def("SetLineWidth", &LineStyle::SetLineWidth)
                           .def("SetModelLine", &LineStyle::SetModelLine),
                       class_<FaceStyle>("FaceStyle")
                           .def(constructor<>())
                           .def("SetColor", &FaceStyle::SetColor)
                           .def("GetColor", &FaceStyle::GetColor)
                           .def("SetUseMaterial", &FaceStyle::SetUseMaterial)
                           .def("IsUseMaterial", &FaceStyle::IsUseMaterial)
                           .def("SetMaterial", &FaceStyle::SetMaterial)
                           .def("GetMaterial", &FaceStyle::GetMaterial)
                           .def("SetTransparent", &FaceStyle::SetTransparent)
                           .def("IsTransparent", &FaceStyle::IsTransparent),
                       class_<Material>("Material")
                           .def(constructor<>())
                           .def(constructor<Zymora::Lua::AScriptString>())
                           .def("SetDiffuse", &Material::SetDiffuse)
                           .def("GetDiffuse", &Material::GetDiffuse)
                           .def("SetAmbient", &Material::SetAmbient)
                           .def("GetAmbient", &Material::GetAmbient)
                           .def("SetSpecular", &Material::SetSpecular)
                           .def("GetSpecular", &Material::GetSpecular)
                           .def("SetEmission", &Material::SetEmission)
                           .def("GetEmission", &Material::GetEmission)
                           .def("SetShininess", &Material::SetShininess)
                           .def("GetShininess", &Material::GetShininess)
                           .def("SetDiffuseTexture", &Material::SetDiffuseTexture)
                           .def("GetDiffuseTexture", &Material::GetDiffuseTexture)
                           .def("SetReflectionTexture", &Material::SetReflectionTexture)
                           .def("GetReflectionTexture", &Material::GetReflectionTexture),
                       class_<Texture>("Texture")
                           .def(constructor<>())
                           .def("SetName", &Texture::SetName)
                           .def("GetName", &Texture::GetName)
                           .def("SetFileName", &Texture::SetFileName)
                           .def("GetFileName", &Texture::GetFileName)
                           .def("IsEnableMask", &Texture::IsEnableMask)
                           .def("SetEnableMask", &Texture::SetEnableMask)];
}

void AInitializeReturnShapes::InitReturnShapes(lua_State* L)
{
    // With no constructor filed, calling ReturnShapes() in a script is an error; the methods work
    // on an object that C++ code has put within the script's reach.
    luabind::module(L)[luabind::class_<ReturnShapes>("ReturnShapes")
                           .def("AddShape", &ReturnShapes::AddShape)
                           .def("SetFaceStyle", &ReturnShapes::SetFaceStyle)
                           .def("SetLineStyle", &ReturnShapes::SetLineStyle)
                           .def("AddAnnotation", &ReturnShapes::AddAnnotation)];
}

} // namespace Lua
} // namespace Zymora
