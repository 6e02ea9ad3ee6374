// The guards of the bound classes: the binding layer's internal entries out of a script's reach, class
// tables read-only, and operators the class does not define raised as Lua errors.
#include "AInitialize.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <lua.hpp>

#include <cstring>

namespace
{

using luabind::detail::class_rep;

// The binary operators the binding dispatches to a class. Its dispatcher stops the process when the
// left operand is no bound object and the right one's class lacks the operator.
const char* const kBinaryOperators[] = {"__add", "__sub",    "__mul", "__div", "__mod",
                                        "__pow", "__concat", "__eq",  "__lt",  "__le"};

bool IsInternalName(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TSTRING)
        return false;
    const char* name = lua_tostring(L, index);
    return name[0] == '_' && name[1] == '_';
}

// The class a bound object belongs to; null for anything else.
class_rep* ClassOf(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA)
        return nullptr;
    luabind::detail::object_rep* object = luabind::detail::get_instance(L, index);
    return object ? object->crep() : nullptr;
}

// A Lua type name for the message, or the class name of a bound object.
const char* TypeName(lua_State* L, int index)
{
    if (class_rep* crep = ClassOf(L, index))
        return crep->name();
    return luaL_typename(L, index);
}

// Whether the class defines the operator (upvalue 2) itself.
bool Defines(lua_State* L, class_rep* crep)
{
    crep->get_table(L);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_rawget(L, -2);
    const bool defined = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return defined;
}

// Raises "<before><the key><after>" at the script's line with the key whole, converted as tostring
// converts it: a "%s" of it would end at its first zero byte.
int RaiseNamingKey(lua_State* L, int key, const char* before, const char* after)
{
    luaL_where(L, 1);
    lua_pushstring(L, before);
    luaL_tolstring(L, key, nullptr);
    lua_pushstring(L, after);
    lua_concat(L, 4);
    return lua_error(L);
}

// Calls the function a guard wraps (upvalue 1) with the guard's arguments; the number of its results.
int CallWrapped(lua_State* L, int results)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, results);
    return lua_gettop(L);
}

// An operator of the instance metatable: upvalue 1 is the binding's dispatcher, upvalue 2 the name.
int GuardOperator(lua_State* L)
{
    const int count = lua_gettop(L);
    for (int i = 1; i <= count && i <= 2; ++i)
    {
        class_rep* crep = ClassOf(L, i);
        if (crep && Defines(L, crep))
        {
            return CallWrapped(L, LUA_MULTRET);
        }
    }
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    if (std::strcmp(name, "__eq") == 0)
    {
        lua_pushboolean(L, lua_rawequal(L, 1, 2));
        return 1;
    }
    const int object = ClassOf(L, 1) ? 1 : 2;
    if (std::strcmp(name, "__concat") == 0)
        return luaL_error(L, "attempt to concatenate a %s value", TypeName(L, object));
    if (std::strcmp(name, "__lt") == 0 || std::strcmp(name, "__le") == 0)
        return luaL_error(L, "attempt to compare %s with %s", TypeName(L, 1), TypeName(L, 2));
    return luaL_error(L, "attempt to perform arithmetic on a %s value", TypeName(L, object));
}

// __index of an object: the constructor and the finalizer are not members a script reaches (the
// constructor takes its object unchecked; the collector asks for the finalizer here and finds none).
int GuardObjectIndex(lua_State* L)
{
    if (IsInternalName(L, 2))
    {
        const char* name = lua_tostring(L, 2);
        if (std::strcmp(name, "__init") == 0 || std::strcmp(name, "__finalize") == 0 ||
            std::strncmp(name, "__luabind", 9) == 0)
        {
            lua_pushnil(L);
            return 1;
        }
    }
    return CallWrapped(L, 1);
}

// __newindex of an object: a name of the binding's own (a finalizer, an operator) cannot be given.
int GuardObjectNewIndex(lua_State* L)
{
    if (IsInternalName(L, 2))
        return RaiseNamingKey(L, 2, "'", lua_pushfstring(L, "' cannot be set on a %s value", TypeName(L, 1)));
    return CallWrapped(L, 0);
}

// __index of a class: its internal entries (__init and the like) are not statics a script reaches.
int GuardClassIndex(lua_State* L)
{
    if (IsInternalName(L, 2))
    {
        const class_rep* crep = static_cast<const class_rep*>(lua_touserdata(L, 1));
        return RaiseNamingKey(L, 2, "no static '",
                              lua_pushfstring(L, "' in class '%s'", crep ? crep->name() : "?"));
    }
    return CallWrapped(L, 1);
}

// __newindex of a class: every class is shared by every script of the process.
int GuardClassNewIndex(lua_State* L)
{
    const class_rep* crep = static_cast<const class_rep*>(lua_touserdata(L, 1));
    return RaiseNamingKey(L, 2, lua_pushfstring(L, "class '%s' is read-only: '", crep ? crep->name() : "?"),
                          "' cannot be set");
}

// Replaces field `name` of the table on the top with `guard` closing over the field's former value
// (and `extra` upvalues pushed beforehand, which it pops). A field already guarded stays as it is.
void Wrap(lua_State* L, const char* name, lua_CFunction guard, int extra = 0)
{
    const int table = lua_gettop(L) - extra;
    lua_getfield(L, table, name);
    if (!lua_iscfunction(L, -1) || lua_tocfunction(L, -1) == guard)
    {
        lua_pop(L, 1 + extra);
        return;
    }
    lua_insert(L, table + 1);
    lua_pushcclosure(L, guard, 1 + extra);
    lua_setfield(L, table, name);
}

// The metatable of the class on the top of the stack, the one every class shares, and the metatable of
// its objects.
void GuardClass(lua_State* L, class_rep* crep)
{
    lua_getmetatable(L, -1);
    Wrap(L, "__index", &GuardClassIndex);
    lua_pushcfunction(L, &GuardClassNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, crep->metatable_ref());
    if (lua_istable(L, -1))
    {
        for (const char* name : kBinaryOperators)
        {
            lua_pushstring(L, name);
            Wrap(L, name, &GuardOperator, 1);
        }
        Wrap(L, "__index", &GuardObjectIndex);
        Wrap(L, "__newindex", &GuardObjectNewIndex);
    }
    lua_pop(L, 1);
}

} // namespace

namespace Zymora
{
namespace Lua
{

void AGuardClasses::GuardClasses(lua_State* L)
{
    // A class is a userdata whose metatable is the registry's metatable of C++ classes.
    lua_rawgeti(L, LUA_REGISTRYINDEX, luabind::detail::class_registry::get_registry(L)->cpp_class());
    const int classes = lua_gettop(L);
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2))
    {
        if (lua_type(L, -1) == LUA_TUSERDATA && lua_getmetatable(L, -1))
        {
            const bool isClass = lua_rawequal(L, -1, classes);
            lua_pop(L, 1);
            if (isClass)
                GuardClass(L, static_cast<class_rep*>(lua_touserdata(L, -1)));
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
}

} // namespace Lua
} // namespace Zymora
