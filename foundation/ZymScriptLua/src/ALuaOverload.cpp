// The binding's report of a call that no overload takes, told in the script's own terms.
#include "ALuaOverload.h"

#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace ZymCore
{

namespace
{

const char kNoOverload[] = "No matching overload found, candidates:\n";

// The parameter types of one signature "R name(T1,T2,...)", split at the commas outside brackets.
bool ParseSignature(const std::string& line, std::string& name, std::vector<std::string>& types)
{
    const std::size_t open = line.find('(');
    if (open == std::string::npos || line.empty() || line.back() != ')')
        return false;
    const std::size_t blank = line.rfind(' ', open);
    name = line.substr(blank == std::string::npos ? 0 : blank + 1,
                       open - (blank == std::string::npos ? 0 : blank + 1));
    types.clear();
    const std::string list = line.substr(open + 1, line.size() - open - 2);
    int depth = 0;
    std::string type;
    for (char c : list)
    {
        if (c == '<' || c == '[' || c == '(')
            ++depth;
        else if (c == '>' || c == ']' || c == ')')
            --depth;
        if (c == ',' && depth == 0)
        {
            types.push_back(type);
            type.clear();
        }
        else
            type += c;
    }
    if (!type.empty())
        types.push_back(type);
    return !name.empty();
}

bool EndsWith(const std::string& text, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// A C++ parameter type as a script author knows it: Lua's type names for numbers, booleans and
// strings, the class name for bound classes. Empty for what the binding fills in itself.
std::string ScriptType(std::string type)
{
    for (bool trimmed = true; trimmed;)
    {
        trimmed = false;
        for (const char* tail : {" const", "&", "*"})
            if (EndsWith(type, tail))
            {
                type.erase(type.size() - std::strlen(tail));
                trimmed = true;
            }
        while (!type.empty() && type.back() == ' ')
            type.pop_back();
    }
    if (type.compare(0, 8, "custom [") == 0 && type.back() == ']')
        type = type.substr(8, type.size() - 9);
    if (type == "lua_State")
        return std::string();
    static const char* const numbers[] = {"double",      "float",         "int",         "long",
                                          "short",       "char",          "unsigned",    "long long",
                                          "std::size_t", "unsigned long", "unsigned int"};
    for (const char* number : numbers)
        if (type == number)
            return "number";
    if (type == "bool")
        return "boolean";
    if (type == "std::string" || type == "char const" || type.find("basic_string") != std::string::npos)
        return "string";
    if (type == "luabind::object" || type == "luabind::argument")
        return "any value";
    if (type.compare(0, 14, "luabind::table") == 0)
        return "table";
    const std::size_t scope = type.rfind("::");
    return scope == std::string::npos ? type : type.substr(scope + 2);
}

// The class of a bound object at `index`, or null.
luabind::detail::class_rep* ClassOf(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA)
        return nullptr;
    luabind::detail::object_rep* object = luabind::detail::get_instance(L, index);
    return object ? object->crep() : nullptr;
}

std::string ValueType(lua_State* L, int index)
{
    if (luabind::detail::class_rep* crep = ClassOf(L, index))
        return crep->name();
    return luaL_typename(L, index);
}

// Whether the function at stack `level` was called as a member of a table or object (`t.f(...)`,
// `t:f(...)`), not by a global's or local's name.
bool CalledAsMember(lua_State* L, int level)
{
    lua_Debug ar;
    if (!lua_getstack(L, level, &ar) || !lua_getinfo(L, "n", &ar) || !ar.namewhat)
        return false;
    return std::strcmp(ar.namewhat, "field") == 0 || std::strcmp(ar.namewhat, "method") == 0;
}

// The name of a local of the function at stack `level`, or else of one of its upvalues, that holds an
// object of the class `type`: what the script calls the object a method works on. Empty when none does.
std::string ReceiverName(lua_State* L, int level, const std::string& type)
{
    lua_Debug ar;
    if (!lua_getstack(L, level, &ar))
        return std::string();
    for (int n = 1;; ++n)
    {
        const char* local = lua_getlocal(L, &ar, n);
        if (!local)
            break;
        const bool found = local[0] != '(' && ValueType(L, -1) == type;
        lua_pop(L, 1);
        if (found)
            return local;
    }
    if (!lua_getinfo(L, "f", &ar))
        return std::string();
    std::string name;
    for (int n = 1; name.empty(); ++n)
    {
        const char* upvalue = lua_getupvalue(L, -1, n);
        if (!upvalue)
            break;
        if (upvalue[0] != '\0' && ValueType(L, -1) == type)
            name = upvalue;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return name;
}

std::string Join(const std::vector<std::string>& items, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < items.size(); ++i)
        if (!items[i].empty())
            text += (text.empty() ? "" : ", ") + items[i];
    return text;
}

// "a Vector3", "an integer": a type as the reference names one in a sentence.
std::string WithArticle(const std::string& type)
{
    if (type == "any value")
        return type;
    const bool vowel = !type.empty() && std::strchr("AEIOUaeiou", type[0]) != nullptr;
    return (vowel ? "an " : "a ") + type;
}

// Whether a value of the type `given` names can stand where a parameter of type `taken` is.
bool Takes(const std::string& taken, const std::string& given)
{
    return taken.empty() || taken == "any value" || taken == given;
}

// "argument 2 should be a Vector3, not a string": the first argument where the candidates that took
// every argument before it part from the call, and what they take there; empty when no one argument
// tells (every candidate takes as many arguments as given, a different count than given).
std::string WrongArgument(const std::vector<std::vector<std::string>>& candidates,
                          const std::vector<std::string>& given, std::size_t skip)
{
    std::size_t best = 0;
    for (const auto& candidate : candidates)
    {
        std::size_t at = skip;
        while (at < candidate.size() && at < given.size() && Takes(candidate[at], given[at]))
            ++at;
        best = std::max(best, at);
    }
    std::vector<std::string> wanted;
    for (const auto& candidate : candidates)
    {
        std::size_t at = skip;
        while (at < candidate.size() && at < given.size() && Takes(candidate[at], given[at]))
            ++at;
        if (at == best && at < candidate.size() &&
            std::find(wanted.begin(), wanted.end(), candidate[at]) == wanted.end())
            wanted.push_back(candidate[at]);
    }
    if (wanted.empty())
        return std::string();
    std::string should;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        should += (i == 0 ? "" : i + 1 == wanted.size() ? " or " : ", ") + WithArticle(wanted[i]);
    const std::string value = best < given.size() ? WithArticle(given[best]) : std::string("missing");
    return "argument " + std::to_string(best + 1 - skip) + " should be " + should +
           (best < given.size() ? ", not " + value : ", and is missing");
}

} // namespace

bool PushOverloadMismatch(lua_State* L, int message, int level)
{
    if (lua_type(L, message) != LUA_TSTRING)
        return false;
    std::size_t length = 0;
    const char* bytes = lua_tolstring(L, message, &length);
    const std::string text(bytes, length);
    if (text.compare(0, sizeof kNoOverload - 1, kNoOverload) != 0)
        return false;
    // The candidates, each as its parameters in script terms.
    std::string name;
    std::vector<std::vector<std::string>> candidates;
    for (std::size_t at = sizeof kNoOverload - 1; at < text.size();)
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> types;
        if (ParseSignature(text.substr(at, end - at), name, types))
        {
            for (std::string& type : types)
                type = ScriptType(type);
            candidates.push_back(types);
        }
        at = end + 1;
    }
    if (candidates.empty())
        return false;

    // The arguments the function was given, still on its frame: the binding raises before it pops
    // anything.
    std::vector<std::string> given;
    lua_Debug ar;
    if (lua_getstack(L, level, &ar))
        for (int n = 1; lua_getlocal(L, &ar, n); ++n)
        {
            given.push_back(ValueType(L, -1));
            lua_pop(L, 1);
        }

    // A constructor's first parameter is the new object: it is named after the class. A method's
    // first parameter is the object it is called on, the same class in every candidate.
    std::string callee = name;
    std::size_t skip = 0;
    if (name == "__init")
    {
        callee = given.empty() ? std::string("constructor") : given.front();
        skip = 1;
    }
    else
    {
        const std::string& self = candidates.front().empty() ? std::string() : candidates.front().front();
        bool method = !self.empty() && self != "number" && self != "boolean" && self != "string" &&
                      self != "table" && self != "any value";
        for (const auto& candidate : candidates)
            method = method && !candidate.empty() && candidate.front() == self;
        if (method && !given.empty() && given.front() == self)
        {
            callee = self + ":" + name;
            skip = 1;
        }
        else if (method && CalledAsMember(L, level))
        {
            // A method called with a dot for a colon: the object it works on was never passed.
            const std::string receiver = ReceiverName(L, level + 1, self);
            std::string named = self;
            named[0] = char(std::tolower(static_cast<unsigned char>(named[0])));
            const std::string line =
                name + ": the " + self + " it works on is missing; call it " +
                (receiver.empty() ? "with a colon on a " + self + ": " + named : "as " + receiver) + ":" +
                name + "(\u2026)";
            lua_pushlstring(L, line.data(), line.size());
            return true;
        }
    }
    // A method names the argument that parts from every candidate, in the words of the reference.
    if (skip == 1 && name != "__init")
    {
        const std::string argument = WrongArgument(candidates, given, skip);
        if (!argument.empty())
        {
            const std::string line = name + ": " + argument;
            lua_pushlstring(L, line.data(), line.size());
            return true;
        }
    }
    std::string taken;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        if (i > 0)
            taken += i + 1 == candidates.size() ? " or " : ", ";
        taken += "(" + Join(candidates[i], std::min(skip, candidates[i].size())) + ")";
    }
    const std::string line = callee + "(" + Join(given, std::min(skip, given.size())) +
                             "): no overload takes these arguments; " + callee + " takes " + taken;
    lua_pushlstring(L, line.data(), line.size());
    return true;
}

} // namespace ZymCore
