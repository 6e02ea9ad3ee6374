// Number constants crafted to share one slot of the parser's table of constants once it regrows: what
// the scan ahead of the parser finds in a chunk, and runs that load such chunks.
#include "PeakHeap.h"
#include "ScriptLuaTestUtil.h"
#include "StockLua.h"
#include "src/AProcessHeap.h"
#include "src/ALuaConstants.h"

#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/RunClock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace ZymCore;
using ZymCore::LuaSandbox::ConstantScan;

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

std::uint64_t Scan(const std::string& text, std::size_t piece)
{
    ConstantScan scan;
    for (std::size_t at = 0; at < text.size(); at += piece)
        scan.Feed(text.data() + at, std::min(piece, text.size() - at));
    return scan.Finish();
}

// A chunk of `count` entries of what `entry` makes of each index, between the head and the tail.
std::string Generated(const char* head, int count, const char* tail, std::string (*entry)(int))
{
    std::string text = head;
    for (int i = 1; i <= count; ++i)
        text += entry(i);
    return text + tail;
}

// The digits of n, then zeros, `width` digits in all (n has no more).
std::string Widened(const std::string& n, std::size_t width)
{
    return n + std::string(width - n.size(), '0');
}

// The i-th of numerals of up to eight digits before and after a point, followed by the exponent (the
// same number again where it is "e0", read another way) and a comma.
std::string ShortNumerals(int i, const char* exponent)
{
    const std::string n = std::to_string(i);
    const std::string seven = Widened(n, 7);
    const std::string eight = Widened(n, 8);
    const std::string forms[] = {n,
                                 seven + "." + seven,
                                 n + "." + seven,
                                 eight + "." + seven,
                                 seven + "." + eight,
                                 n + ".",
                                 "0" + n + ".5",
                                 eight};
    return forms[i % 8] + exponent + ",";
}

} // namespace

// The scan finds what the parser will key, whatever piece boundaries cut the tokens, and sees no
// constant in comments and strings.
TEST(UntrustedConstantScan, FindsTheNumbersThatShareASlotOnceTheTableRegrows)
{
    const int crafted = 1 << 15;
    // The pairs of 2^15 keys in one chain.
    const std::uint64_t chained = std::uint64_t(crafted) * (crafted - 1) / 2;
    std::string spread = "return {";
    for (int i = 1; i <= (1 << 16); ++i)
    {
        char numeral[40];
        std::snprintf(numeral, sizeof numeral, "%.17g,-%d,", std::sin(double(i)) * 1000, i);
        spread += numeral;
    }
    spread += "}";
    const std::string inches =
        Generated("return {", 40000, "}",
                  [](int i) {
                      return "{" + std::to_string(i % 97) + "*25.4, " + std::to_string(i % 89) + "*2*25.4},";
                  });
    const std::string sum =
        Generated("local x = 0", 60000, " return x", [](int) { return std::string("+1"); });
    const std::string thirds =
        Generated("return {", 40000, "}", [](int i) { return std::to_string(i) + "/3, "; });
    const std::string cosines =
        Generated("return {", 30000, "}", [](int i) { return "math.cos(" + std::to_string(i) + ")*2, "; });
    const std::string mixed = Generated("return {", 30000, "}",
                                        [](int i)
                                        {
                                            return "-(" + std::to_string(i) + " + 0.5) % 7 ^ 2, f(" +
                                                   std::to_string(i) + ") - " + std::to_string(i) + ", ";
                                        });
    // Numerals read whole and numerals read a byte at a time side by side: negated ones with exponents,
    // ones right after a relation, a bracket or '..', hexadecimal ones, ones of 19 and 20 digits with
    // leading zeros or none, ones too long or too large for the fast conversion, malformed ones, and
    // ones of seven and eight digits before and after a point, where reading eight bytes at once ends.
    const std::string numerals = Generated(
        "return {", 40000, "}",
        [](int i)
        {
            const std::string n = std::to_string(i);
            const std::string padded = std::string(18 - n.size(), '0') + n;
            switch (i % 10)
            {
            case 9:
                return "9" + padded + ", 2" + padded + "0, 00" + padded + ".5, ";
            case 0:
                return "-" + n + ".125e-7, ";
            case 1:
                return "0x" + n + "p-2, 0" + n + "., ";
            case 2:
                return std::string(22, '7') + n + ", ";
            case 3:
                return n + "e999, 1e-" + std::to_string(i % 300) + ", ";
            case 4:
                return n + "x, ";
            case 5:
            {
                const std::string seven = Widened(n, 7);
                const std::string eight = Widened(n, 8);
                return n + ".5.5, " + seven + "." + seven + ", " + eight + "." + seven + ", " + seven + "." +
                       eight + ", " + seven + ", " + eight + ", ";
            }
            case 6:
                return n + "e, -" + n + "e+2, ";
            case 7:
                return n + ".75--" + n + "\n";
            default:
                return "k" + n + "=" + n + ".5, t[" + n + "], " + n + "<" + n + ".25, 's'.." + n + ", ";
            }
        });
    std::string repeated = "return {";
    for (int i = 0; i < (1 << 16); ++i)
        repeated += "0.5,1e300,";
    repeated += "}";
    struct Row
    {
        const char* name;
        std::string text;
        bool chains; // whether the scan must count at least `chained` steps; else fewer than its bytes
    };
    const Row rows[] = {
        {"decimal numerals", CraftedChunk(crafted, Form::Decimal), true},
        {"hexadecimal numerals", CraftedChunk(crafted, Form::Hex), true},
        {"negated numerals", CraftedChunk(crafted, Form::Negated), true},
        {"sums the parser folds", CraftedChunk(crafted, Form::Folded), true},
        {"sums folded through parentheses, 'and' and unary minus", CraftedChunk(crafted, Form::Nested), true},
        {"sums ended by a statement's end", CraftedChunk(crafted, Form::Statements), true},
        {"numerals of one hash", CraftedChunk(crafted, Form::OneHash), true},
        {"numerals in a long comment", CraftedChunk(crafted, Form::Commented), false},
        {"numerals in a long string", "return [=[" + CraftedNumerals(crafted, Form::Decimal) + "]]]=]",
         false},
        {"numerals in quoted strings with escapes",
         "return '\\'" + CraftedNumerals(crafted, Form::Decimal) + "\\z\n  \\\n', \"\\\"" +
             CraftedNumerals(crafted, Form::Hex) + "\"",
         false},
        {"2^17 numbers of a sine and negated counts", spread, false},
        {"two numbers repeated 2^16 times", repeated, false},
        {"numerals of every form among 40,000 entries", numerals, false},
        {"a point list in inches, 40,000 rows", inches, false},
        {"a sum of 60,000 terms", sum, false},
        {"40,000 thirds", thirds, false},
        {"30,000 cosines doubled", cosines, false},
        {"30,000 negated remainders and calls less a number", mixed, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::uint64_t whole = Scan(row.text, row.text.size());
        if (row.chains)
            EXPECT_GE(whole, chained);
        else
            EXPECT_LT(whole, row.text.size()) << "steps for " << row.text.size() << " bytes";
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(1024)})
            EXPECT_EQ(whole, Scan(row.text, piece)) << "in pieces of " << piece;
    }
}

// A number read again is keyed once by the parser, and counted once by the scan, however many numbers
// share its slot and however it is written: the chunk that lists its numbers twice costs what the chunk
// that lists them once does.
TEST(UntrustedConstantScan, ANumberReadAgainIsCountedOnceHoweverCrowdedItsSlot)
{
    const std::string sines =
        Generated("", 1 << 14, "",
                  [](int i)
                  {
                      char numeral[40];
                      std::snprintf(numeral, sizeof numeral, "%.17g,", std::sin(double(i)) * 1000);
                      return std::string(numeral);
                  });
    struct Row
    {
        const char* name;
        std::string numerals; // each followed by a comma
        bool chains;          // whether the numbers cost the regrowths some steps
        std::string again;    // the same numbers as written the second time; the numerals if empty
    };
    const Row rows[] = {
        {"2^14 numbers of one hash", CraftedNumerals(1 << 14, Form::OneHash), true, ""},
        {"2^15 numbers in one slot once the table regrows", CraftedNumerals(1 << 15, Form::Decimal), true,
         ""},
        {"2^14 numbers of a sine", sines, false, ""},
        {"2^15 short numerals, again with an exponent",
         Generated("", 1 << 15, "", [](int i) { return ShortNumerals(i, ""); }), false,
         Generated("", 1 << 15, "", [](int i) { return ShortNumerals(i, "e0"); })},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string once = "return {" + row.numerals + "0.5}";
        const std::string twice =
            "return {" + row.numerals + (row.again.empty() ? row.numerals : row.again) + "0.5}";
        const std::uint64_t steps = Scan(once, once.size());
        EXPECT_EQ(row.chains, steps > once.size()) << steps << " steps";
        for (const std::size_t piece : {std::size_t(1), std::size_t(1024), twice.size()})
            EXPECT_EQ(steps, Scan(twice, piece)) << "in pieces of " << piece;
    }
}

// A run that loads a chunk of crafted number constants is stopped before the parser regrows its
// table, at its time limit as at the default limits, whether the chunk is the script itself, a text
// given to load or the pieces of a reader function, holding no more than a few times the chunk; the
// next script runs as ever.
TEST(UntrustedConstantScan, CraftedNumberConstantsStopTheRunBeforeTheParserRegrowsItsTable)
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
        double timeLimit; // 0 for the default limits
        const char* stop; // the end of the line that says why the run stopped
        int keys = 0;     // with ordinary numbers after the crafted ones, the chunk's keys in all
    };
    const char* const late = "Script stopped: the parser would run longer than 0.5 s on its number constants";
    const char* const long_ = "Script stopped: it ran more than 1000000000 instructions";
    const char* const late15 =
        "Script stopped: the parser would run longer than 1.5 s on its number constants";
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
        // caches: at 2 ns a step it would fit the clock, and it takes some seconds.
        {"42,000 decimal among 2^16 + 1 keys, load of a text at 1.5 s", Form::Decimal, Via::LoadText, 42000,
         1.5, late15, (1 << 16) + 1},
        {"one hash, at the default limits", Form::OneHash, Via::LoadText, 1 << 16, 0, long_, 0},
    };
    ALuaState state;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        state.SetTimeLimit(row.timeLimit > 0 ? row.timeLimit : ALuaState::DefaultTimeLimit);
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
        // The chunk, its copies and what the scan holds for it: some megabytes.
        EXPECT_LT(peak.Growth(), 16 * ScriptLuaTest::MiB);
        // Unstopped, the parser takes about a second beyond the clock, or ten at the default limits.
        EXPECT_LT(clock.Seconds(), row.timeLimit > 0 ? row.timeLimit + clock.Margin(0.3) : clock.Margin(1.0));
        ASSERT_EQ(1u, log.Messages().size()) << ::testing::PrintToString(log.Messages());
        const std::string line = log.Messages().front();
        EXPECT_EQ(row.stop, line.substr(line.size() - std::min(line.size(), std::string(row.stop).size())))
            << line;
        EXPECT_TRUE(
            state.RunString("assert(survived == nil) local t = {} for i = 1, 1000 do t[i] = i / 3 end "
                            "assert(#t == 1000)"));
    }
}

// What script authors write beside the crafted chunks: tables of arithmetic between numbers, long sums,
// generated data, calls times numbers, and many small loads. Each loads in the sandbox as in the
// runtime's own state, in this process: the same outcome, the time (the best of a few
// rounds, measured again a few times at most on a loaded machine) within 1.4 times, and the Lua
// heap's peak within twice.
TEST(UntrustedConstantScan, OrdinaryChunksLoadAsTheyDoInStockLua)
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

// A load of a long text ends where the parser ends it, near the clock at the latest, holding what the
// text's distinct numbers need rather than a word for every numeral; the next script, which sets a
// global, runs as ever.
TEST(UntrustedConstantScan, ALongTextEndsWhereTheParserEndsItWithinTheClock)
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
