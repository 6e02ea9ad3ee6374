// ALuaText: a Lua value's text as the host logs it, every byte of it (AScriptText).
#pragma once

#include <ZymCoreStr/AScriptText.h>

#include <lua.hpp>

#include <cstddef>
#include <string>

namespace ZymCore
{
namespace LuaSandbox
{

inline std::wstring WideText(const char* text, std::size_t size)
{
    return AScriptText::Wide(text, size);
}

// The string or number at `index` by its own length; empty for any other value.
inline std::wstring WideText(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER)
        return std::wstring();
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return AScriptText::Wide(text, size);
}

} // namespace LuaSandbox
} // namespace ZymCore
