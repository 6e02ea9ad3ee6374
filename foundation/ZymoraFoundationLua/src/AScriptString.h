// AScriptString: a string argument of a bound function taken whole, for a parameter that takes a C string.
#pragma once

#include <ZymCoreStr/AScriptText.h>

#include <luabind/detail/format_signature.hpp>
#include <luabind/detail/policy.hpp>

#include <lauxlib.h>
#include <lua.hpp>

#include <cstring>

namespace Zymora
{
namespace Lua
{

// A script's string (or nil, a null text) as a C string that holds all of it: a `const char*`
// parameter ends at the string's first zero byte, and a function that keeps or shows the text would
// lose what follows. A string with zero bytes is handed over as a copy made in the Lua heap, under the
// run's memory cap, with each zero byte replaced as AScriptText replaces it; the copy takes the
// argument's place on the stack, so it lives while the call lasts.
struct AScriptString
{
    const char* text = nullptr;

    // So that a bound constructor that takes a C string takes it whole: luabind makes the object
    // from the converted arguments as they are.
    operator const char*() const { return text; }
};

} // namespace Lua
} // namespace Zymora

namespace luabind
{

// Matches what a `const char*` parameter matches: a string or nil.
template <> struct default_converter<Zymora::Lua::AScriptString>
{
    typedef boost::mpl::true_ is_native;

    int consumed_args() const { return 1; }

    template <class U> static int match(lua_State* L, U, int index)
    {
        const int type = lua_type(L, index);
        return (type == LUA_TSTRING || type == LUA_TNIL) ? 0 : -1;
    }

    template <class U> Zymora::Lua::AScriptString apply(lua_State* L, U, int index)
    {
        Zymora::Lua::AScriptString string;
        if (lua_type(L, index) != LUA_TSTRING)
            return string;
        const int at = lua_absindex(L, index);
        std::size_t size = 0;
        const char* text = lua_tolstring(L, at, &size);
        if (std::memchr(text, 0, size))
        {
            luaL_Buffer whole;
            luaL_buffinit(L, &whole);
            for (const char* end = text + size; text < end;)
            {
                const char* zero = static_cast<const char*>(std::memchr(text, 0, std::size_t(end - text)));
                const char* stop = zero ? zero : end;
                luaL_addlstring(&whole, text, std::size_t(stop - text));
                if (zero)
                    luaL_addstring(&whole, ZymCore::AScriptText::ZeroByte);
                text = zero ? zero + 1 : end;
            }
            luaL_pushresult(&whole);
            lua_replace(L, at);
        }
        string.text = lua_tostring(L, at);
        return string;
    }

    template <class U> void converter_postcall(lua_State*, U, int) {}
};

namespace detail
{

// Named in signatures as a C string is, so that a call that matches no overload reads the same.
template <> struct type_to_string<Zymora::Lua::AScriptString>
{
    static void get(lua_State* L) { lua_pushliteral(L, "char const*"); }
};

} // namespace detail
} // namespace luabind
