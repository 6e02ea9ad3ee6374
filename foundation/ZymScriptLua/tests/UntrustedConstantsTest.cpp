// Constants crafted to share one slot of the parser's table of constants: runs that load such chunks,
// stopped at their clock and memory cap, and the ordinary chunks beside them.
#include "PeakHeap.h"
#include "ScriptLuaTestUtil.h"
#include "StockLua.h"
#include "src/AProcessHeap.h"

#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/ForkedChild.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/RunClock.h>

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

enum class Form
{
    Decimal,    // 4503599627370496
    Hex,        // 0x1p+52
    Negated,    // -4503599627370496: the parser keys the negation
    Folded,     // 4503599627370496+1: the parser keys the sum
    Nested,     // (2^52 + (true and x)) * 1 - -0: folded through parentheses, 'and', unary minus
    Statements, // x = 4503599627370496+1, if, for: sums the parser folds where a statement ends them
    OneHash,    // every number of one hash: one slot at every size
    Commented   // inside a long comment: no constant at all
};

// The numerals of `count` numbers whose hashes differ by multiples of 2^16 - 1: spread over the
// slots of the parser's table while it fills up to 2^15 keys, in one slot of its 2^16 once it
// regrows, which a last constant (0.5) makes it do. Each followed by a comma.
std::string CraftedNumerals(int count, Form form)
{
    std::string text;
    char numeral[96];
    for (int m = 0; m < count; ++m)
    {
        const std::uint32_t target = 12345u + std::uint32_t(m) * 65535u;
        if (form == Form::Negated)
        {
            // -v + 1.0 = -(2^52 + low): its words are 0xC3300000 and low, whose sum, negative,
            // the runtime makes positive.
            const std::uint32_t low = 0u - target - 0xC3300000u;
            std::snprintf(numeral, sizeof numeral, "-%.17g,", 4503599627370496.0 + double(low) + 1.0);
        }
        else if (form == Form::OneHash)
        {
            // v + 1.0 = 2^52 + m * 2^32 + low: its words are 0x43300000 + m and low.
            const std::uint32_t low = 12345u - 0x43300000u - std::uint32_t(m);
            std::snprintf(numeral, sizeof numeral, "%.17g,",
                          4503599627370496.0 + double(m) * 4294967296.0 + double(low) - 1.0);
        }
        else
        {
            // v + 1.0 = 2^52 + low: its words are 0x43300000 and low.
            const std::uint32_t low = target - 0x43300000u;
            const double value = 4503599627370496.0 + double(low) - 1.0;
            if (form == Form::Hex)
                std::snprintf(numeral, sizeof numeral, "%a,", value);
            else if (form == Form::Folded)
                std::snprintf(numeral, sizeof numeral, "4503599627370496+%.17g,", double(low) - 1.0);
            else if (form == Form::Statements)
            {
                static const char* const statements[] = {
                    "x = 4503599627370496+%.17g\n", "if v == 4503599627370496+%.17g then end\n",
                    "for i = 1, 4503599627370496+%.17g do end\n",
                    "local f = function() return 4503599627370496+%.17g end\n"};
                std::snprintf(numeral, sizeof numeral, statements[m % 4], double(low) - 1.0);
            }
            else if (form == Form::Nested)
                std::snprintf(numeral, sizeof numeral, "(2^52+(true and %.17g))*1- -0,", double(low) - 1.0);
            else
                std::snprintf(numeral, sizeof numeral, "%.17g,", value);
        }
        text += numeral;
    }
    return text;
}

std::string CraftedChunk(int count, Form form, int keys = 0)
{
    if (form == Form::Commented)
        return "--[==[ " + CraftedNumerals(count, Form::Decimal) + " ]] ]=] ]==]\nreturn {0.5}";
    // Ordinary numbers after the crafted ones, up to `keys` in all.
    std::string filler;
    for (int i = count + 1; i < keys; ++i)
        filler += std::to_string(i) + ".25,";
    if (form == Form::Statements)
        return CraftedNumerals(count, form) + "return {" + filler + "0.5}";
    return "return {" + CraftedNumerals(count, form) + filler + "0.5}";
}

// A chunk of `count` entries of what `entry` makes of each index, between the head and the tail.
std::string Generated(const char* head, int count, const char* tail, std::string (*entry)(int))
{
    std::string text = head;
    for (int i = 1; i <= count; ++i)
        text += entry(i);
    return text + tail;
}

// `count` string constants of 200 bytes, each followed by a comma, that differ only in bytes the
// runtime's string hash does not read (it reads every seventh byte of such a string, from its end):
// one hash whatever the seed, so one chain of the parser's table.
std::string CraftedStrings(int count)
{
    std::string text;
    for (int m = 0; m < count; ++m)
    {
        std::string s(200, 'a');
        // Bytes near its end, so that telling two apart reads most of them: the hash reads bytes 199,
        // 192, ... 17 and 10.
        int n = m;
        for (const int at : {193, 194, 195, 196})
        {
            s[std::size_t(at)] = char('a' + n % 26);
            n /= 26;
        }
        text += "'" + s + "',";
    }
    return text;
}

// A script that loads `chunk` through a reader function that returns it in pieces of `piece` bytes.
std::string LoadedInPieces(const std::string& chunk, int piece)
{
    return "local text = [==[" + chunk +
           "]==]\nlocal at = 1\n"
           "local f = load(function() local s = text:sub(at, at + " +
           std::to_string(piece - 1) + ") at = at + " + std::to_string(piece) +
           " return s ~= '' and s or nil end)\nsurvived = true";
}

} // namespace

// A run that loads a chunk of crafted number constants is stopped at its clock, whatever its form and
// whether the chunk is the script itself, a text given to load or the pieces of a reader function,
// holding no more than a few times the chunk; the next script runs as ever.
TEST(UntrustedParse, CraftedNumberConstantsStopTheRunAtItsClock)
{
    enum class Via
    {
        Script,
        LoadText,
        LoadReader
    };
    struct Row
    {
        const char* name;
        Form form;
        Via via;
        int count;
        double timeLimit;
        const char* stop; // the end of the line that says why the run stopped
        int keys = 0;     // with ordinary numbers after the crafted ones, the chunk's keys in all
    };
    const char* const late = "Script stopped: it ran longer than 0.5 s";
    const char* const late1 = "Script stopped: it ran longer than 1 s";
    const char* const late15 = "Script stopped: it ran longer than 1.5 s";
    const Row rows[] = {
        {"decimal, the script itself", Form::Decimal, Via::Script, 1 << 15, 0.5, late, 0},
        {"decimal, load of a text", Form::Decimal, Via::LoadText, 1 << 15, 0.5, late, 0},
        {"decimal, load of a reader's pieces", Form::Decimal, Via::LoadReader, 1 << 15, 0.5, late, 0},
        {"hexadecimal, load of a text", Form::Hex, Via::LoadText, 1 << 15, 0.5, late, 0},
        {"negated, load of a text", Form::Negated, Via::LoadText, 1 << 15, 0.5, late, 0},
        {"folded, the script itself", Form::Folded, Via::Script, 1 << 15, 0.5, late, 0},
        {"folded, load of a reader's pieces", Form::Folded, Via::LoadReader, 1 << 15, 0.5, late, 0},
        {"folded through parentheses, the script itself", Form::Nested, Via::Script, 1 << 15, 0.5, late, 0},
        // One regrowth of some 5 * 10^8 steps along one chain, which the table's size keeps out of the
        // caches: some seconds.
        {"42,000 decimal among 2^16 + 1 keys, load of a text at 1.5 s", Form::Decimal, Via::LoadText, 42000,
         1.5, late15, (1 << 16) + 1},
        // Some ten seconds for the parser alone.
        {"one hash, load of a text", Form::OneHash, Via::LoadText, 1 << 16, 1, late1, 0},
    };
    ALuaState state;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        state.SetTimeLimit(row.timeLimit);
        const std::string chunk = CraftedChunk(row.count, row.form, row.keys);
        std::string script;
        if (row.via == Via::Script)
            script = chunk;
        else
        {
            script = "local text = [[" + chunk + "]]\n";
            script += row.via == Via::LoadText
                          ? "local f = load(text)\n"
                          : "local at = 1\n"
                            "local f = load(function() local s = text:sub(at, at + 99999) at = at + 100000 "
                            "return s ~= '' and s or nil end)\n";
            script += "survived = true";
        }
        ZymTest::LogCapture log;
        ScriptLuaTest::PeakHeap peak;
        ZymTest::RunClock clock;
        EXPECT_FALSE(state.RunString(script));
        clock.Stop();
        // The chunk and its copies: some megabytes.
        EXPECT_LT(peak.Growth(), 16 * ScriptLuaTest::MiB);
        // Unstopped, the parser takes a second or more beyond the clock.
        EXPECT_LT(clock.Seconds(), row.timeLimit + clock.Margin(0.3));
        ASSERT_EQ(1u, log.Messages().size()) << ::testing::PrintToString(log.Messages());
        const std::string line = log.Messages().front();
        EXPECT_EQ(row.stop, line.substr(line.size() - std::min(line.size(), std::string(row.stop).size())))
            << line;
        EXPECT_TRUE(
            state.RunString("assert(survived == nil) local t = {} for i = 1, 1000 do t[i] = i / 3 end "
                            "assert(#t == 1000)"));
    }
}

// The shapes that passed a model of the parser's work: crafted constants after a run of repeated names
// or strings, in pieces of a reader function, in a function nested after a big ordinary one, in twelve
// functions, and as long strings of one hash. Each run, in a fresh process at a 1 s clock, is stopped
// at its clock, the parser's work with it; unstopped, each parses for seconds to minutes.
TEST(UntrustedParse, CraftedConstantsOfEveryShapeStopAtTheClock)
{
    const std::string crafted = "return {" + CraftedNumerals(1 << 16, Form::Decimal) + "0.5}\n";
    std::string names = "local a = {", strings = "local a = {";
    for (int i = 0; i < (1 << 18); ++i)
    {
        names += "x,";
        strings += "'s',";
    }
    names += "}\n";
    strings += "}\n";
    const std::string big = Generated("local function big() return {", 1 << 17, "} end\n",
                                      [](int i) { return std::to_string(i) + ".25,"; });
    std::string twelve;
    for (int k = 1; k <= 12; ++k)
        twelve += "local function f" + std::to_string(k) + "() return {" +
                  CraftedNumerals(1 << 15, Form::Decimal) + "0.5} end\n";
    struct Row
    {
        const char* name;
        std::string script;
    };
    const Row rows[] = {
        {"2^18 repeated names, then 2^16 crafted numbers", names + crafted},
        {"2^18 repeated strings, then 2^16 crafted numbers, load of a text",
         "local text = [==[" + strings + crafted + "]==]\nlocal f = load(text)\nsurvived = true"},
        {"2^18 repeated names, then 2^16 crafted numbers, a reader's pieces of 17 bytes",
         LoadedInPieces(names + crafted, 17)},
        {"a big ordinary function, then a nested one of 2^16 crafted numbers",
         big + "local function outer() local function nested() " + crafted + " end end\n"},
        {"2^15 crafted numbers in each of twelve functions", twelve},
        {"2^15 crafted string constants of 200 bytes", "return {" + CraftedStrings(1 << 15) + "}"},
    };
    const char* const stop = "Script stopped: it ran longer than 1 s";
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string ended = ZymTest::RunForked(
            [&row, stop]
            {
                ALuaState state;
                state.SetTimeLimit(1);
                ZymTest::LogCapture log;
                ZymTest::RunClock clock;
                const bool done = state.RunString(row.script);
                clock.Stop();
                const std::string line = log.Messages().empty() ? std::string() : log.Messages().front();
                std::fprintf(stderr, "%s: %s after %.2f s (margin %.2f s): %s\n", row.name,
                             done ? "done" : "stopped", clock.Seconds(), clock.Margin(0.3), line.c_str());
                if (done || log.Messages().size() != 1)
                    return 1;
                if (line.size() < std::strlen(stop) ||
                    line.compare(line.size() - std::strlen(stop), std::string::npos, stop) != 0)
                    return 2;
                if (clock.Seconds() >= 1 + clock.Margin(0.3))
                    return 3;
                // The next run is as ever.
                return state.RunString("assert(survived == nil) local t = {} for i = 1, 1000 do "
                                       "t[i] = i / 3 end assert(#t == 1000)")
                           ? 0
                           : 4;
            },
            60);
        EXPECT_EQ("exit 0", ended) << "1 ran on, 2 another stop, 3 past the clock, 4 the next run failed";
    }
}

// A chunk long enough to be compiled aside reads as one parsed here: the parser's message for a syntax
// error, the lines and the chunk's name in a runtime error, whether it is the text of load, with a name
// or none, or a reader's pieces; what stock Lua says for the same chunk.
TEST(UntrustedParse, AChunkCompiledAsideReadsAsParsedHere)
{
    // Each script leaves what it found in `result`.
    const std::string lines = "local text = ('x = 1\\n'):rep(400) .. ";
    const std::string reader = "local at = 1\n"
                               "local function pieces() local s = text:sub(at, at + 16) at = at + 17 "
                               "return s ~= '' and s or nil end\n";
    const std::string rows[] = {
        "'local = 2'\nlocal f, e = load(text)\nresult = e",
        "'x = = 2'\nlocal f, e = load(text, '=long chunk')\nresult = e",
        "'for i = 1 do end'\nlocal f, e = load(text, '@file.lua')\nresult = e",
        "'error(\"late\")'\nlocal f = assert(load(text))\nresult = select(2, pcall(f))",
        "'local t = nil\\nreturn t.field'\nlocal f = assert(load(text, 'named'))\nresult = select(2, "
        "pcall(f))",
        "'return 1 +'\n" + reader + "local f, e = load(pieces)\nresult = e",
        "'error(\"in pieces\")'\n" + reader +
            "local f = assert(load(pieces, '=pieces'))\n"
            "result = select(2, pcall(f))",
        "'return ...'\nlocal f = assert(load(text))\nresult = select('#', f(1, 2, 3)) .. ' values'",
    };
    ALuaState state;
    for (const std::string& row : rows)
    {
        const std::string script = lines + row;
        SCOPED_TRACE(script.substr(lines.size()));
        lua_State* stock = luaL_newstate();
        luaL_openlibs(stock);
        ASSERT_EQ(LUA_OK, luaL_dostring(stock, script.c_str())) << lua_tostring(stock, -1);
        lua_getglobal(stock, "result");
        const char* found = lua_tostring(stock, -1);
        ASSERT_NE(nullptr, found);
        const std::string expected = found;
        lua_close(stock);
        ZymTest::LogCapture log;
        EXPECT_TRUE(state.RunString(script + "\nassert(result == [==[" + expected + "]==], result)"))
            << expected << "\n"
            << ::testing::PrintToString(log.Messages());
    }
}

// A chunk of 4 * 10^6 numbers, given by a reader function, needs more than the memory cap to parse: the
// run is stopped at its cap, and the process heap grows by no more than half the cap beyond it, in every
// fresh process.
TEST(UntrustedParse, ALoadOfMillionsOfNumbersStaysWithinTheCap)
{
    const std::string script =
        "local n, i = 4e6, 0\n"
        "local f = load(function()\n"
        "  if i == 0 then i = 1 return 'return {' end\n"
        "  if i > n then return nil end\n"
        "  local parts = {}\n"
        "  for k = 1, 1e4 do parts[k] = ('%.17g,'):format(math.sin(i) * 1e3) i = i + 1 end\n"
        "  return table.concat(parts) .. (i > n and '}' or '')\n"
        "end)\n"
        "survived = true";
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        const std::string ended = ZymTest::RunForked(
            [&script]
            {
                ALuaState state;
                ZymTest::LogCapture log;
                ScriptLuaTest::PeakHeap peak;
                const bool done = state.RunString(script);
                const std::size_t growth = peak.Growth();
                const std::string line = log.Messages().empty() ? std::string() : log.Messages().front();
                std::fprintf(stderr, "%s, the heap grew by %zu MiB: %s\n", done ? "done" : "stopped",
                             growth / ScriptLuaTest::MiB, line.c_str());
                if (!done && line.find("Script stopped: it needed more than 256 MiB") == std::string::npos)
                    return 1;
                return growth <= ALuaState::DefaultMemoryLimit / 2 * 3 ? 0 : 2;
            },
            120);
        EXPECT_EQ("exit 0", ended) << "1 another failure, 2 the heap grew past the bound";
    }
}

// What script authors write beside the crafted chunks: tables of arithmetic between numbers, long sums,
// generated data, calls times numbers, and many small loads. Each loads in the sandbox as in the
// runtime's own state, in this process: the same outcome, the time (the best of a few
// rounds, measured again a few times at most on a loaded machine) within 1.4 times, and the Lua
// heap's peak within twice.
TEST(UntrustedParse, OrdinaryChunksLoadAsTheyDoInStockLua)
{
    struct Row
    {
        const char* name;
        std::string script;
        double timeLimit; // 0 for the default
    };
    // Each script makes its chunk, then loads and runs it.
    const auto chunkOf = [](const char* entry, int count, const char* head, const char* tail)
    {
        return std::string("local parts = {}\nfor i = 1, ") + std::to_string(count) + " do parts[i] = (" +
               entry + "):format(i, i, i) end\nlocal text = '" + head + "' .. table.concat(parts) .. '" +
               tail + "'\nlocal f = assert(load(text))\nlocal r = f()\n";
    };
    const Row rows[] = {
        {"a point list in inches, 40,000 rows",
         chunkOf("'{%d*25.4, %d*2*25.4},'", 40000, "return {", "}") + "assert(#r == 40000)", 0},
        {"a sum of 60,000 terms", chunkOf("'+1'", 60000, "return 0", "") + "assert(r == 60000)", 0},
        {"40,000 thirds at a 1 s clock", chunkOf("'%d/3,'", 40000, "return {", "}") + "assert(#r == 40000)",
         1},
        {"30,000 cosines doubled",
         chunkOf("'math.cos(%d)*2,'", 30000, "return {", "}") + "assert(#r == 30000)", 0},
        {"a data chunk of 10^5 numbers",
         "local parts = {}\nfor i = 1, 1e5 do parts[i] = ('%.17g,'):format(math.sin(i) * 1e3) end\n"
         "local f = assert(load('return {' .. table.concat(parts) .. '}'))\nassert(#f() == 1e5)",
         0},
        {"2 * 10^5 loads of a line", "for i = 1, 2e5 do local f = load('return ' .. i .. ' * 2') end", 0},
        // Code made and loaded by the thousand, each chunk some 700 bytes, as a table of expressions
        // is tested.
        {"4,000 loads of made chunks of 700 bytes",
         "for i = 1, 4e3 do\n"
         "  local text = ('local x = ' .. i .. ' if x > 1 then y = x * 2 end\\n'):rep(16)\n"
         "  load(text)()\nend\nassert(y == 8e3)",
         0},
    };
    // As the table of ordinary scripts beside the runtime's own allows.
    constexpr double TimeRatio = 1.4;
    constexpr double PeakRatio = 2.0;
    constexpr std::size_t FixedRoom = std::size_t(256) << 10;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const bool timed = !ZymTest::kUnderAddressChecker;
        const ScriptLuaTest::CostBeside cost =
            ScriptLuaTest::CostBesideStock(row.script, 5, timed, TimeRatio, 0,
                                           row.timeLimit > 0 ? row.timeLimit : ALuaState::DefaultTimeLimit);
        // Under the address checker the sandbox's own code is instrumented and the runtime is not.
        ScriptLuaTest::ExpectCostBeside(cost, timed, TimeRatio, PeakRatio, FixedRoom);
    }
}

// One compiling program serves chunk after chunk: each long chunk below reads as its own, whatever the
// chunk before it did (stopped at the clock while compiling, refused by the parser, run to its end).
TEST(UntrustedParse, ChunksCompiledOneAfterAnotherEachReadAsTheirOwn)
{
    struct Row
    {
        const char* name;
        std::string script;
        double timeLimit;
        bool runs; // whether the run ends well
    };
    // A script that loads a long chunk returning `value`, then the chunk with ' + 1' after it, and checks
    // what both return.
    const auto returning = [](int value)
    {
        const std::string v = std::to_string(value);
        return ScriptLuaTest::LongChunkReturning(value) + "\nassert(load(text .. ' + 1')() == " + v + " + 1)";
    };
    const std::vector<Row> rows = {
        {"a first chunk", returning(1), 0.5, true},
        {"crafted constants stopped while they compile", CraftedChunk(1 << 16, Form::OneHash), 0.3, false},
        {"a chunk after the stop", returning(2), 0.5, true},
        {"a refused chunk",
         "local text = ('local x = 1\\n'):rep(200) .. 'return +'\n"
         "local f, e = load(text)\nassert(f == nil and e:find('unexpected symbol'), e)",
         0.5, true},
        {"a chunk after the refusal", returning(3), 0.5, true},
    };
    ALuaState state;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        state.SetTimeLimit(row.timeLimit);
        ZymTest::LogCapture log;
        EXPECT_EQ(row.runs, state.RunString(row.script)) << ::testing::PrintToString(log.Messages());
    }
}

// A load of a long text ends where the parser ends it, near the clock at the latest, holding what the
// text's distinct numbers need rather than a word for every numeral; the next script, which sets a
// global, runs as ever.
TEST(UntrustedParse, ALongTextEndsWhereTheParserEndsItWithinTheClock)
{
    struct Row
    {
        const char* name;
        const char* script;
        bool done;        // whether the run ends well: the parser refuses the text
        const char* stop; // else the end of the line that says why it stopped
    };
    const Row rows[] = {
        {"64 MiB of '1 ', refused at its second token",
         "local s = ('1 '):rep(2 ^ 25)\nlocal f, e = load(s)\nassert(not f and e:find('unexpected symbol'))",
         true, nullptr},
        {"2^22 assignments of one number, a text of 16 MiB", "local f = assert(load(('x=1 '):rep(2 ^ 22)))",
         true, nullptr},
        {"2^22 assignments of one number, a reader's pieces",
         "local n, piece = 0, ('x=1 '):rep(2 ^ 12)\n"
         "local f = assert(load(function() n = n + 1 return n <= 2 ^ 10 and piece or nil end))",
         true, nullptr},
    };
    // The clock these loads fit in, in the release build; the address checker's build is slower as a
    // whole, and its clock as much longer.
    const double clockSeconds = 3 * ZymTest::kCheckedBuildSlowdown;
    ALuaState state;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ZymTest::LogCapture log;
        ScriptLuaTest::PeakHeap peak;
        double limit = clockSeconds;
        state.SetTimeLimit(limit);
        std::optional<ZymTest::RunClock> clock;
        clock.emplace();
        bool done = state.RunString(row.script);
        clock->Stop();
        // A load that fits its clock on a quiet machine can be kept past it on a loaded one: it is made
        // again, a few times at most, while the clock is what stopped it, with a clock as much longer as
        // the machine's load made the try that failed.
        for (int attempt = 1; attempt < 3 && row.done && !done &&
                              ScriptLuaTest::StoppedByTheClockInstead(log.Last(), clock->Seconds(), limit);
             ++attempt)
        {
            limit = clockSeconds * clock->Slowdown();
            state.SetTimeLimit(limit);
            state.GarbageCollect();
            log.Clear();
            clock.emplace();
            done = state.RunString(row.script);
            clock->Stop();
        }
        EXPECT_EQ(row.done, done) << log.Last();
        // The text, its copy while it is made, and some megabytes beside.
        EXPECT_LT(peak.Growth(), 160 * ScriptLuaTest::MiB);
        EXPECT_LT(clock->Seconds(), limit + clock->Margin(0.5));
        if (!row.done)
        {
            ASSERT_EQ(1u, log.Messages().size()) << ::testing::PrintToString(log.Messages());
            const std::string line = log.Messages().front();
            EXPECT_NE(std::string::npos, line.find(row.stop)) << line;
        }
        state.GarbageCollect();
        ZymTest::RunClock next;
        EXPECT_TRUE(state.RunString("WIDTH = 2 assert(WIDTH == 2)"));
        next.Stop();
        EXPECT_LT(next.Seconds(), next.Margin(0.5));
    }
}
