// Number constants crafted to share one slot of the parser's table of constants once it regrows: what
// the scan ahead of the parser finds in a chunk, and runs that load such chunks.
#include "PeakHeap.h"
#include "src/ALuaConstants.h"

#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace ZymCore;
using ZymCore::LuaSandbox::ConstantScan;

namespace
{

enum class Form
{
    Decimal,  // 4503599627370496
    Hex,      // 0x1p+52
    Negated,  // -4503599627370496: the parser keys the negation
    Folded,   // 4503599627370496+1: the parser keys the sum
    OneHash,  // every number of one hash: one slot at every size
    Commented // inside a long comment: no constant at all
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
            else
                std::snprintf(numeral, sizeof numeral, "%.17g,", value);
        }
        text += numeral;
    }
    return text;
}

std::string CraftedChunk(int count, Form form)
{
    if (form == Form::Commented)
        return "--[==[ " + CraftedNumerals(count, Form::Decimal) + " ]] ]=] ]==]\nreturn {0.5}";
    return "return {" + CraftedNumerals(count, form) + "0.5}";
}

std::uint64_t Scan(const std::string& text, std::size_t piece)
{
    ConstantScan scan;
    if (piece >= text.size())
        return scan.ReadAll(text.data(), text.size());
    std::uint64_t steps = 0;
    for (std::size_t at = 0; at < text.size(); at += piece)
        steps = scan.Feed(text.data() + at, std::min(piece, text.size() - at));
    return steps;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    };
    const char* const late = "Script stopped: the parser would run longer than 0.5 s on its number constants";
    const char* const long_ = "Script stopped: it ran more than 1000000000 instructions";
    const Row rows[] = {
        {"decimal, the script itself", Form::Decimal, Via::Script, 1 << 15, 0.5, late},
        {"decimal, load of a text", Form::Decimal, Via::LoadText, 1 << 15, 0.5, late},
        {"decimal, load of a reader's pieces", Form::Decimal, Via::LoadReader, 1 << 15, 0.5, late},
        {"hexadecimal, load of a text", Form::Hex, Via::LoadText, 1 << 15, 0.5, late},
        {"negated, load of a text", Form::Negated, Via::LoadText, 1 << 15, 0.5, late},
        {"folded, the script itself", Form::Folded, Via::Script, 1 << 15, 0.5, late},
        {"folded, load of a reader's pieces", Form::Folded, Via::LoadReader, 1 << 15, 0.5, late},
        {"one hash, at the default limits", Form::OneHash, Via::LoadText, 1 << 16, 0, long_},
    };
    ALuaState state;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        state.SetTimeLimit(row.timeLimit > 0 ? row.timeLimit : ALuaState::DefaultTimeLimit);
        const std::string chunk = CraftedChunk(row.count, row.form);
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
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(state.RunString(script));
        const double seconds = SecondsSince(start);
        // The chunk, its copies and what the scan holds for it: some megabytes.
        EXPECT_LT(peak.Growth(), 16 * ScriptLuaTest::MiB);
        // Unstopped, the parser takes about a second beyond the clock, or ten at the default limits.
        EXPECT_LT(seconds, row.timeLimit > 0 ? row.timeLimit + 0.3 : 1.0);
        ASSERT_EQ(1u, log.Messages().size()) << ::testing::PrintToString(log.Messages());
        const std::string line = log.Messages().front();
        EXPECT_EQ(row.stop, line.substr(line.size() - std::min(line.size(), std::string(row.stop).size())))
            << line;
        EXPECT_TRUE(
            state.RunString("assert(survived == nil) local t = {} for i = 1, 1000 do t[i] = i / 3 end "
                            "assert(#t == 1000)"));
    }
}
