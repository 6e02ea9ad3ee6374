// Every native function a script can reach in the state the script service runs documents in is a
// row of the table of costs and guards, and every row names one.
#include "ScriptLuaTestUtil.h"
#include "ScriptSurface.h"

#include <ZymScriptLua/ALuaState.h>

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <map>
#include <set>

using namespace ScriptSurface;

namespace
{

std::string Missing(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

int Doubled(int value)
{
    return 2 * value;
}

struct Probe
{
    int Twice(int value) const { return 2 * value; }
    double width = 0;
};

} // namespace

TEST(ScriptSurface, EveryReachableFunctionHasARow)
{
    ZymCore::ALuaState* state = ScriptLuaTest::LuaState();
    ASSERT_TRUE(state);
    std::vector<std::string> errors;
    const std::vector<Row> rows = ReadTable(TablePath(), errors);
    EXPECT_TRUE(errors.empty()) << Missing(errors);
    std::set<std::string> listed;
    for (const Row& row : rows)
    {
        if (!row.isClass)
        {
            EXPECT_TRUE(listed.insert(row.name).second)
                << TablePath() << ":" << row.line << ": " << row.name << " has a row already";
        }
    }
    std::vector<std::string> missing;
    for (const Reachable& entry : Walk(state->GetState()))
    {
        if (entry.kind != Reachable::Constant && !listed.count(entry.name))
            missing.push_back(entry.name);
    }
    EXPECT_TRUE(missing.empty()) << "reachable from a script but not in " << TablePath()
                                 << " (add a row with its worst-case cost and its guard):"
                                 << Missing(missing);
}

// Rows of functions gone from the state are stale. The bit32 library is listed ahead of its opening:
// its rows are held to this check once the state has the library.
TEST(ScriptSurface, EveryRowNamesAReachableFunction)
{
    ZymCore::ALuaState* state = ScriptLuaTest::LuaState();
    ASSERT_TRUE(state);
    lua_State* L = state->GetState();
    std::set<std::string> reachable, classes;
    for (const Reachable& entry : Walk(L))
    {
        reachable.insert(entry.name);
        if (!entry.owner.empty())
            classes.insert(entry.owner);
    }
    lua_getglobal(L, "bit32");
    const bool bitsOpened = !lua_isnil(L, -1);
    lua_pop(L, 1);
    std::vector<std::string> errors;
    std::vector<std::string> stale;
    for (const Row& row : ReadTable(TablePath(), errors))
    {
        const bool known = row.isClass ? classes.count(row.name) != 0 : reachable.count(row.name) != 0;
        if (!known && !(row.name.compare(0, 6, "bit32.") == 0 && !bitsOpened))
            stale.push_back(std::to_string(row.line) + ": " + row.name);
    }
    EXPECT_TRUE(stale.empty()) << "rows of " << TablePath()
                               << " that name nothing a script reaches:" << Missing(stale);
}

// The walk finds what a new binding adds: free functions, classes with their constructors, methods
// and properties, and what a library table gains.
TEST(ScriptSurface, TheWalkFindsWhatANewBindingAdds)
{
    ZymCore::ALuaState state;
    lua_State* L = state.GetState();
    const auto before = Walk(L);
    std::set<std::string> known;
    for (const Reachable& entry : before)
        known.insert(entry.name);
    EXPECT_TRUE(known.count("string.format"));
    EXPECT_TRUE(known.count("print"));

    luabind::module(L)[luabind::def("Doubled", &Doubled), luabind::class_<Probe>("Probe")
                                                              .def(luabind::constructor<>())
                                                              .def("Twice", &Probe::Twice)
                                                              .def_readwrite("width", &Probe::width)];
    lua_getglobal(L, "math");
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    lua_setfield(L, -2, "extra");
    lua_pop(L, 1);

    // The first class brings the metamethods every class and object shares.
    std::map<std::string, Reachable> added;
    for (const Reachable& entry : Walk(L))
    {
        if (!known.count(entry.name) && entry.kind != Reachable::Metamethod)
            added[entry.name] = entry;
    }
    ASSERT_EQ((std::set<std::string>{"Doubled", "Probe()", "Probe:Twice", "Probe.width", "math.extra"}),
              [&]
              {
                  std::set<std::string> names;
                  for (const auto& entry : added)
                      names.insert(entry.first);
                  return names;
              }());
    EXPECT_EQ(Reachable::Function, added["Doubled"].kind);
    EXPECT_EQ(Reachable::Constructor, added["Probe()"].kind);
    EXPECT_EQ(Reachable::Method, added["Probe:Twice"].kind);
    EXPECT_EQ(Reachable::Property, added["Probe.width"].kind);
    EXPECT_TRUE(added["Probe.width"].writable);
    ASSERT_EQ(1u, added["Probe:Twice"].signatures.size());
    EXPECT_EQ("Twice(number) -> number", ScriptSignature(added["Probe:Twice"].signatures[0], true, "Twice"));
    ASSERT_EQ(1u, added["Doubled"].signatures.size());
    EXPECT_EQ("Doubled(number) -> number", ScriptSignature(added["Doubled"].signatures[0], false, "Doubled"));
}
