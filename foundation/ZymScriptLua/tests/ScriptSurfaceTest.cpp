// Every native function a script can reach in the state the script service runs documents in is a
// row of the table of costs and guards, every row names one, and every row whose cost grows with an
// input has a probe that makes that input large.
#include "CostProbes.h"
#include "ScriptLuaTestUtil.h"
#include "ScriptSurface.h"

#include <ZymScriptLua/ALuaState.h>

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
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
// its rows are held to this check once the state has the library. A row of the runtime's own work
// ("vm:collect") names an operation of the probes.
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
        const bool known = row.isClass ? classes.count(row.name) != 0
                                       : reachable.count(row.name) != 0 ||
                                             std::count(CostProbes::Operations().begin(),
                                                        CostProbes::Operations().end(), row.name) != 0;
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

// A row whose cost grows with an input, or one of the runtime's own operations on long strings and large
// tables, is measured by a probe (tests/probes), which the untrusted suite runs; a probe names rows that
// exist.
TEST(ScriptSurface, EveryGrowingCostHasAProbe)
{
    std::vector<std::string> errors;
    std::vector<CostProbes::CostRow> rows;
    for (const Row& row : ReadTable(TablePath(), errors))
    {
        if (!row.isClass)
            rows.push_back({row.name, row.cost});
    }
    const std::vector<CostProbes::Probe> probes = CostProbes::ReadProbes(CostProbes::ProbeFolder(), errors);
    EXPECT_TRUE(errors.empty()) << Missing(errors);
    const CostProbes::Coverage coverage = CostProbes::Check(rows, probes);
    EXPECT_TRUE(coverage.unprobed.empty())
        << "rows of " << TablePath() << " whose cost grows with an input but that no probe of "
        << CostProbes::ProbeFolder()
        << " measures (add a probe whose 'rows:' line names them):" << Missing(coverage.unprobed);
    EXPECT_TRUE(coverage.unknown.empty()) << "probes naming no row:" << Missing(coverage.unknown);
}

// Which costs grow, and what the check of the probes finds for a table and its probes.
TEST(ScriptSurface, ARowWhoseCostGrowsWithoutAProbeFailsTheCheck)
{
    const std::pair<const char*, bool> costs[] = {
        {"O(1)", false},
        {"O(1) amortised", false},
        {"O(1); its iterator O(1) per step", false},
        {"O(1), or the value's __tostring", false},
        {"O(length of s)", true},
        {"O(1); its iterator O(matching steps) per match", true},
        {"O(1), or O(length of the name)", true},
        {"Worse than quadratic in the edges", true},
    };
    for (const auto& cost : costs)
        EXPECT_EQ(cost.second, CostProbes::CostGrows(cost.first)) << cost.first;

    std::vector<std::string> errors;
    const std::vector<CostProbes::Probe> probes = {
        CostProbes::ParseProbe("upper", "-- Upper case.\n-- rows: string.upper\n-- ends: done\nx = 1\n",
                               errors),
        CostProbes::ParseProbe(
            "runtime", "-- rows: vm:.. vm:< vm:<= vm:== vm:rehash vm:collect\n-- ends: stopped\n", errors),
        CostProbes::ParseProbe("stale", "-- rows: string.gone\n-- ends: refused too long\n", errors)};
    EXPECT_TRUE(errors.empty()) << Missing(errors);
    EXPECT_EQ(CostProbes::Ends::Refused, probes[2].ends);
    EXPECT_EQ("too long", probes[2].expected);
    const std::vector<CostProbes::CostRow> rows = {{"string.len", "O(1)"},
                                                   {"string.upper", "O(length of s)"},
                                                   {"string.lower", "O(length of s)"},
                                                   {"string.find", "O(matching steps)"}};
    const CostProbes::Coverage coverage = CostProbes::Check(rows, probes);
    EXPECT_EQ((std::vector<std::string>{"string.find (O(matching steps))", "string.lower (O(length of s))"}),
              coverage.unprobed);
    EXPECT_EQ(std::vector<std::string>{"stale: string.gone"}, coverage.unknown);

    // A probe's head must say what it measures and how its run ends.
    errors.clear();
    CostProbes::ParseProbe("bare", "-- A probe with no head.\nx = 1\n", errors);
    CostProbes::ParseProbe("odd", "-- rows: print\n-- ends: maybe\n", errors);
    EXPECT_EQ(3u, errors.size()) << Missing(errors);
}
