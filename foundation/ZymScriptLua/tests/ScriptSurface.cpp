// The walk of a state for every native function a script can reach, and the reader of the table that
// lists them.
#include "ScriptSurface.h"
#include "CostProbes.h"

#include <ZymTestSupport/TestFiles.h>

#include <luabind/detail/call.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/primitives.hpp>
#include <luabind/luabind.hpp>
#include <luabind/make_function.hpp>

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace ScriptSurface
{

namespace
{

using luabind::detail::class_rep;
using luabind::detail::function_object;

// The constants a class files with enum_ are kept in a private map the binding offers no accessor
// for; an explicit instantiation may name a private member, and hands its address out here.
typedef std::map<const char*, int, luabind::detail::ltstr> ConstantMap;
// Ties one private member to one lookup: `type` is the pointer-to-member type, and the friend
// declaration makes `MemberOf` findable through an argument of this tag type.
struct ConstantsTag
{
    typedef ConstantMap class_rep::*type;
    friend type MemberOf(ConstantsTag);
};
template <class Tag, typename Tag::type Member> struct ExposeMember
{
    // Defined inside the template, so each instantiation emits an ordinary function body that
    // returns the member pointer given as template argument.
    friend typename Tag::type MemberOf(Tag) { return Member; }
};
// This instantiation supplies the body of the `MemberOf` that ConstantsTag declares. Without it
// the call in `Class` would compile but not link.
template struct ExposeMember<ConstantsTag, &class_rep::m_static_constants>;

// The overloads of the binding's function at `index`, formatted by the binding; none for another
// function.
std::vector<std::string> Signatures(lua_State* L, int index)
{
    std::vector<std::string> out;
    // Callers may pass a relative index such as -1; it is fixed here because the pushes below
    // would shift what it refers to.
    index = lua_absindex(L, index);
    if (!lua_iscfunction(L, index) || !luabind::detail::is_luabind_function(L, index))
        return out;
    if (!lua_getupvalue(L, index, 1))
        return out;
    // The first upvalue is a userdata that holds a pointer to the head of the overload chain. The
    // pointer stays good after the pop because the closure still holds the upvalue.
    const function_object* first = *static_cast<function_object* const*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    for (const function_object* f = first; f; f = f->next)
    {
        // Leaves the text on the Lua stack; it is copied into `out` before the pop, after which
        // Lua may collect it.
        f->format_signature(L, f->name.c_str());
        out.push_back(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    return out;
}

// Collects everything in one state. Tables wait in a queue, classes in a set, and findings in a
// map keyed by name, so a name met twice ends as one entry and the result comes out sorted by
// name. One walker serves one Run, since the queue and the seen set are not reset.
class Walker
{
public:
    explicit Walker(lua_State* state) : L(state) {}

    std::vector<Reachable> Run()
    {
        // Tables are queued rather than recursed into, so the stack needed stays small and does
        // not grow with how deeply tables nest.
        lua_checkstack(L, 32);
        const int top = lua_gettop(L);
        luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, registry->cpp_class());
        // The metatable carried by the userdata that stand for classes. Value compares against
        // this pointer to tell a class from another userdata, so it must be set before the first
        // Drain.
        m_ClassMeta = lua_topointer(L, -1);
        lua_pop(L, 1);

        lua_pushglobaltable(L);
        // The empty path makes Join give globals their bare key, so `string` is followed by
        // `string.format`. The global table's own `_G` entry is already seen and is not walked
        // again.
        Enqueue(-1, "");
        lua_pop(L, 1);
        lua_pushliteral(L, "");
        // Strings share a single metatable, so one string value is enough to reach it.
        if (lua_getmetatable(L, -1))
        {
            Enqueue(-1, "(string metatable)");
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        // Every class the binding knows, reachable or not by a global name: objects of any of them
        // can come back from a call.
        for (const auto& entry : registry->get_classes())
            m_Classes.insert(entry.second);
        Drain();
        // Class can come to Value, which may insert into this set while the loop runs; inserting
        // into a std::set leaves its iterators valid.
        for (class_rep* crep : m_Classes)
            Class(crep);
        // What the classes' metatables lead to.
        Drain();

        lua_settop(L, top);
        // Covers the drained entries too, since Drain advances m_Next without removing anything.
        // Skipping this would keep each walked table alive in the caller's state.
        for (const auto& queued : m_Pending)
            luaL_unref(L, LUA_REGISTRYINDEX, queued.ref);
        std::vector<Reachable> out;
        for (auto& entry : m_Found)
            out.push_back(std::move(entry.second));
        return out;
    }

private:
    // A table waiting to be walked. The registry reference keeps it alive until the end of Run, so
    // its address cannot be reused by another table and mistaken for one in m_Seen.
    struct Pending
    {
        int ref;
        std::string path;
    };

    // Queues the table at `index` once, under the first path it is met by.
    void Enqueue(int index, const std::string& path)
    {
        const void* table = lua_topointer(L, index);
        // Identity is the table's address, so cycles end here and an alias met later adds no
        // second path.
        if (!m_Seen.insert(table).second)
            return;
        lua_pushvalue(L, index);
        m_Pending.push_back({luaL_ref(L, LUA_REGISTRYINDEX), path});
    }

    // Breadth first, so that a table is named by its shortest path ("string", not
    // "package.loaded.string").
    void Drain()
    {
        // Table may append while this runs, so the size is read again on each pass. m_Next
        // survives between calls, which lets the second Drain handle just what the classes added.
        while (m_Next < m_Pending.size())
        {
            const Pending queued = m_Pending[m_Next++];
            lua_rawgeti(L, LUA_REGISTRYINDEX, queued.ref);
            Table(lua_gettop(L), queued.path);
            lua_pop(L, 1);
        }
    }

    static std::string Join(const std::string& path, const std::string& key)
    {
        return path.empty() ? key : path + "." + key;
    }

    // The keys of the table, in a fixed order: strings by text, then integers.
    std::vector<std::string> Keys(int table, std::vector<lua_Integer>& integers)
    {
        std::vector<std::string> names;
        lua_pushnil(L);
        while (lua_next(L, table))
        {
            // Drops the value and leaves the key on top, where lua_next expects it for the next
            // step. Keys of other types than string and number are skipped.
            lua_pop(L, 1);
            if (lua_type(L, -1) == LUA_TSTRING)
                names.emplace_back(lua_tostring(L, -1));
            else if (lua_type(L, -1) == LUA_TNUMBER)
                integers.push_back(lua_tointeger(L, -1));
        }
        std::sort(names.begin(), names.end());
        std::sort(integers.begin(), integers.end());
        return names;
    }

    // Names are gathered before any value is visited, so the lua_next traversal is over by the
    // time Value runs. Raw access keeps `__index` metamethods from running and answering in place
    // of the table.
    void Table(int table, const std::string& path)
    {
        std::vector<lua_Integer> integers;
        for (const std::string& key : Keys(table, integers))
        {
            lua_pushstring(L, key.c_str());
            lua_rawget(L, table);
            Value(lua_gettop(L), Join(path, key), path);
            lua_pop(L, 1);
        }
        for (const lua_Integer i : integers)
        {
            lua_rawgeti(L, table, int(i));
            // Integer keys are shown in brackets: key 2 of `list` becomes `list[2]`.
            Value(lua_gettop(L), path + "[" + std::to_string(i) + "]", path);
            lua_pop(L, 1);
        }
        if (lua_getmetatable(L, table))
        {
            Enqueue(-1, Join(path, "(metatable)"));
            lua_pop(L, 1);
        }
    }

    // `index` must be absolute, since a metatable may be pushed above the value. Functions are
    // recorded at once, tables are queued, and userdata lead on through their metatables; other
    // values are ignored.
    void Value(int index, const std::string& name, const std::string& container)
    {
        switch (lua_type(L, index))
        {
        case LUA_TFUNCTION:
        {
            Reachable& entry = Add(name, ContainerKind(container));
            entry.signatures = Signatures(L, index);
            break;
        }
        case LUA_TTABLE:
            Enqueue(index, name);
            break;
        case LUA_TUSERDATA:
            // Nothing is pushed when there is no metatable, so this exit must not pop.
            if (!lua_getmetatable(L, index))
                break;
            if (lua_topointer(L, -1) == m_ClassMeta)
            {
                m_Classes.insert(static_cast<class_rep*>(lua_touserdata(L, index)));
                // The classes share this metatable, so it gets a fixed name instead of that of
                // whichever class was met first. ContainerKind recognises the same text.
                Enqueue(-1, "[class]");
            }
            else
                Enqueue(-1, Join(name, "(metatable)"));
            lua_pop(L, 1);
            break;
        default:
            break;
        }
    }

    // What a function in the named table is: the metamethods of every class and object are the
    // binding's machinery, everything else a library's or the binding's free function.
    static Reachable::Kind ContainerKind(const std::string& container)
    {
        return container == "[class]" || container == "[object]" ? Reachable::Metamethod
                                                                 : Reachable::Function;
    }

    Reachable& Add(const std::string& name, Reachable::Kind kind)
    {
        // Creates the entry on first use and otherwise returns the existing one with its kind
        // overwritten. The reference stays valid as the map grows, so callers can fill in the
        // rest.
        Reachable& entry = m_Found[name];
        entry.name = name;
        entry.kind = kind;
        return entry;
    }

    // The class's members (its table and its table of defaults), its constants, and the metatable of
    // its objects, which scripts reach with getmetatable.
    void Class(class_rep* crep)
    {
        const std::string owner = crep->name();
        crep->get_table(L);
        Members(lua_gettop(L), owner);
        lua_pop(L, 1);
        // A key found in both tables maps to the same entry when its kind matches, and the
        // signatures read from this second table then replace the first.
        crep->get_default_table(L);
        if (lua_istable(L, -1))
            Members(lua_gettop(L), owner);
        lua_pop(L, 1);
        // The tag argument is what lets the compiler find `MemberOf`; its result is applied to
        // this class to read the private map.
        for (const auto& constant : crep->*MemberOf(ConstantsTag()))
        {
            Reachable& entry = Member(owner, constant.first, Reachable::Constant);
            entry.value = constant.second;
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, crep->metatable_ref());
        if (lua_istable(L, -1))
        {
            const int table = lua_gettop(L);
            std::vector<lua_Integer> integers;
            for (const std::string& key : Keys(table, integers))
            {
                lua_pushstring(L, key.c_str());
                lua_rawget(L, table);
                // The names leave out the class, so `__index` of every class's objects falls
                // together into the single entry `[object].__index`.
                Value(lua_gettop(L), "[object]." + key, "[object]");
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }

    Reachable& Member(const std::string& owner, const std::string& member, Reachable::Kind kind)
    {
        // The kind decides the spelling, for owner `Foo`: `Foo()` for the constructor, `Foo:Bar`
        // for a method, and `Foo.Bar` for properties, constants and operators.
        std::string name;
        switch (kind)
        {
        case Reachable::Constructor:
            name = owner + "()";
            break;
        case Reachable::Method:
            name = owner + ":" + member;
            break;
        default:
            name = owner + "." + member;
            break;
        }
        Reachable& entry = Add(name, kind);
        entry.owner = owner;
        entry.member = member;
        return entry;
    }

    void Members(int table, const std::string& owner)
    {
        std::vector<lua_Integer> integers;
        for (const std::string& key : Keys(table, integers))
        {
            lua_pushstring(L, key.c_str());
            lua_rawget(L, table);
            const int value = lua_gettop(L);
            // A property is stored as a closure over this marker function, so it must be tested
            // before the general function case, which would list it as a method. Its getter is
            // upvalue 1 and its setter upvalue 2.
            if (lua_iscfunction(L, value) && lua_tocfunction(L, value) == &luabind::detail::property_tag)
            {
                Reachable& entry = Member(owner, key, Reachable::Property);
                lua_getupvalue(L, value, 1);
                entry.signatures = Signatures(L, -1);
                lua_pop(L, 1);
                lua_getupvalue(L, value, 2);
                // A nil setter marks the property as read-only.
                entry.writable = !lua_isnil(L, -1);
                lua_pop(L, 1);
            }
            else if (lua_isfunction(L, value))
            {
                // `__init` is tested first because it also starts with two underscores. `__add`
                // becomes an operator and `Add` a method.
                const Reachable::Kind kind = key == "__init"                ? Reachable::Constructor
                                             : key.compare(0, 2, "__") == 0 ? Reachable::Operator
                                                                            : Reachable::Method;
                Reachable& entry = Member(owner, key, kind);
                entry.signatures = Signatures(L, value);
            }
            lua_pop(L, 1);
        }
    }

    lua_State* L;
    const void* m_ClassMeta = nullptr;
    // Addresses of the tables already queued, metatables included.
    std::set<const void*> m_Seen;
    std::deque<Pending> m_Pending;
    // Position of the next entry to walk; those before it are done but still hold their
    // references.
    std::size_t m_Next = 0;
    std::set<class_rep*> m_Classes;
    std::map<std::string, Reachable> m_Found;
};

std::string Demangled(const std::string& mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence `std::free` as the deleter. If it
    // fails, the mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : mangled;
}

// One type of a formatted signature in Lua's terms.
std::string LuaType(std::string type)
{
    type = CostProbes::Trim(type);
    // A type the binding has no name for comes as "custom [<mangled name>]".
    const std::string custom = "custom [";
    const std::size_t at = type.find(custom);
    if (at != std::string::npos)
    {
        const std::size_t end = type.find(']', at);
        // Swaps just the bracketed part, keeping what surrounds it: `custom [3Foo] const&` becomes
        // `Foo const&`, which the loop below reduces to `Foo`.
        type = type.substr(0, at) + Demangled(type.substr(at + custom.size(), end - at - custom.size())) +
               type.substr(end + 1);
    }
    for (const char* qualifier : {" const", "&", "*"})
    {
        std::size_t found;
        while ((found = type.find(qualifier)) != std::string::npos)
            type.erase(found, std::string(qualifier).size());
    }
    // Removing a qualifier can leave a space behind, as in `Foo &`, and the comparisons below need
    // an exact match.
    type = CostProbes::Trim(type);
    if (type == "char" || type == "std::string" ||
        type == "std::__cxx11::basic_string<char, "
                "std::char_traits<char>, std::allocator<char> >")
        return "string";
    if (type == "bool")
        return "boolean";
    if (type == "double" || type == "float" || type == "int" || type == "long" || type == "short" ||
        type == "unsigned int" || type == "unsigned long" || type == "long long" || type == "unsigned char")
        return "number";
    if (type == "luabind::adl::object" || type == "luabind::object")
        return "any";
    // The empty result tells ScriptSignature to drop the argument, as a script does not pass the
    // state itself.
    if (type == "lua_State")
        return "";
    return type;
}

} // namespace

std::vector<Reachable> Walk(lua_State* L)
{
    return Walker(L).Run();
}

// Rewrites a bound signature for readers of scripts. With `method` set and the name `Foo:Add`,
// `int Add(Foo&,lua_State*,char const*)` yields the types `Foo`, empty and `string`; the empty one
// is dropped, then the object, giving `Foo:Add(string) -> number`. Text without a pair of
// parentheses is returned as it came.
std::string ScriptSignature(const std::string& bound, bool method, const std::string& shownName)
{
    const std::size_t open = bound.find('(');
    const std::size_t close = bound.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return bound;
    const std::string head = bound.substr(0, open);
    // The last space separates result from name, so a result of several words such as `unsigned
    // int` stays whole.
    const std::size_t space = head.rfind(' ');
    const std::string result = LuaType(space == std::string::npos ? std::string() : head.substr(0, space));
    std::vector<std::string> arguments;
    std::stringstream list(bound.substr(open + 1, close - open - 1));
    std::string argument;
    // The split comes before LuaType demangles, because a demangled template name can contain
    // commas of its own.
    while (std::getline(list, argument, ','))
    {
        const std::string type = LuaType(argument);
        if (!type.empty())
            arguments.push_back(type);
    }
    // A method's first argument is the object it is called on; a constructor's the new object.
    if (method && !arguments.empty())
        arguments.erase(arguments.begin());
    std::string out = shownName + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        out += (i ? ", " : "") + arguments[i];
    out += ")";
    if (!result.empty() && result != "void")
        out += " -> " + result;
    return out;
}

// The words ReadTable accepts in the guard column. `none` has to be written out, since an empty
// guard column is rejected.
const std::vector<std::string>& Guards()
{
    static const std::vector<std::string> guards = {
        "between instructions", "charged steps",  "up-front size check", "progress break",
        "length bound",         "metered memory", "constant cost",       "none"};
    return guards;
}

// Problems are appended to `errors` and reading goes on, so one pass reports them all. The
// caller's earlier entries in `errors` are kept.
std::vector<Row> ReadTable(const std::string& path, std::vector<std::string>& errors)
{
    std::vector<Row> rows;
    std::ifstream in(path);
    if (!in)
    {
        errors.push_back("cannot read " + path);
        return rows;
    }
    std::string line;
    // Blank and comment lines are counted too, so the number matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number)
    {
        const std::string trimmed = CostProbes::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;)
        {
            const std::size_t bar = trimmed.find('|', start);
            // The text after the last bar is a field as well, so three bars give four fields.
            fields.push_back(CostProbes::Trim(
                trimmed.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        // A row for a whole class has two fields: `class Foo | text` gives the name `Foo` with
        // cost and guard left empty and the last flag set.
        if (fields.size() == 2 && fields[0].compare(0, 6, "class ") == 0)
        {
            rows.push_back(Row{CostProbes::Trim(fields[0].substr(6)), "", "", fields[1], number, true});
            continue;
        }
        // The description may be empty, the other three may not. A bar inside the description
        // makes a fifth field and the row is refused.
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || fields[2].empty())
        {
            errors.push_back(path + ":" + std::to_string(number) +
                             ": a row is 'name | cost | guard | what it does'");
            continue;
        }
        Row row{fields[0], fields[1], fields[2], fields[3], number, false};
        std::stringstream guards(row.guard);
        std::string guard;
        // Guards can be combined: `charged steps + metered memory` is checked as two names. A row
        // with an unknown guard is reported but still returned.
        while (std::getline(guards, guard, '+'))
        {
            if (std::find(Guards().begin(), Guards().end(), CostProbes::Trim(guard)) == Guards().end())
                errors.push_back(path + ":" + std::to_string(number) + ": '" + CostProbes::Trim(guard) +
                                 "' is no guard of the run's limits");
        }
        rows.push_back(row);
    }
    return rows;
}

std::string TablePath()
{
    return ZymTest::SourceFolder() + "/foundation/ZymScriptLua/ScriptFunctions.txt";
}

} // namespace ScriptSurface
