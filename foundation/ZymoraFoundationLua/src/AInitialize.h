// The registration steps of the Lua binding: each files a group of the public classes in a Lua state.
#pragma once

struct lua_State;

namespace Zymora
{
namespace Lua
{

// Global functions MessageBox and Trace.
struct AInitializeGlobals
{
    static void InitGlobals(lua_State* L);
};

// Quaternion, AABox, ColorValue, Vector3List, Vector3, Vector2.
struct AInitializeMath
{
    static void InitMath(lua_State* L);
};

// ParameterItemSet, ParameterItem.
struct AInitializeParameter
{
    static void InitParameter(lua_State* L);
};

// BrepTools, TopoShapeList, TopoShape.
struct AInitializeGeometry
{
    static void InitGeometry(lua_State* L);
};

// AnnotationTools, SceneNodeList, SceneNode.
struct AInitializeAnnotation
{
    static void InitAnnotation(lua_State* L);
};

// LineStyle, FaceStyle, Material, Texture.
struct AInitializeStyle
{
    static void InitStyle(lua_State* L);
};

// ReturnShapes.
struct AInitializeReturnShapes
{
    static void InitReturnShapes(lua_State* L);
};

// InstanceElement, TypeElement, Element and the constants RegenHint.
struct AInitializeDocument
{
    static void InitDocument(lua_State* L);
};

// AssemblyScriptContext, ScriptContext.
struct AInitializeScript
{
    static void InitScript(lua_State* L);
};

// Run after the steps above: a script reaches a class only by calling it, its methods, statics and
// fields; class tables are read-only; an operator a class does not define is a Lua error.
struct AGuardClasses
{
    static void GuardClasses(lua_State* L);
};

} // namespace Lua
} // namespace Zymora
