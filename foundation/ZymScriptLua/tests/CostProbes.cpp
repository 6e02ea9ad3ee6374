// The reader of the probe folder and the rule that holds every growing cost of the table to a probe.
#include "CostProbes.h"

#include <ZymTestSupport/TestFiles.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace CostProbes
{

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    // Both ends are kept, hence the + 1: for " a b\r", first is 1 and last is 3, so three
    // characters remain.
    return text.substr(first, last - first + 1);
}

// Returns a reference to one static list, so Check can take begin() from one call and end() from
// another; two copies would not form a range.
const std::vector<std::string>& Operations()
{
    // Comparison and equality of long strings, concatenation, the regrowing of a table's parts, and the
    // collector.
    static const std::vector<std::string> operations = {
        "vm:<", "vm:<=", "vm:==", "vm:..", "vm:rehash", "vm:collect"};
    return operations;
}

bool CostGrows(const std::string& cost)
{
    std::size_t at = cost.find("O(");
    // A cost without an O(...) term is written in words and counts as growing, so such a row needs
    // a probe.
    if (at == std::string::npos)
        return true;
    for (; at != std::string::npos; at = cost.find("O(", at + 2))
    {
        // The closing parenthesis is part of the comparison, so "O(10)" is not taken for constant.
        // "O(1) + O(n)" passes its first term at 0 and returns true at the second, at 7.
        if (cost.compare(at, 4, "O(1)") != 0)
            return true;
    }
    return false;
}

// A fault adds a line to `errors` but does not stop the reading: the probe is returned anyway,
// with defaults where nothing valid was given.
Probe ParseProbe(const std::string& name, const std::string& text, std::vector<std::string>& errors)
{
    Probe probe;
    probe.name = name;
    probe.script = text;
    bool ends = false;
    std::istringstream lines(text);
    std::string line;
    // The head ends at the first line that does not begin with "--", an empty one included, so
    // comments further down the script are never read as keys.
    while (std::getline(lines, line) && line.compare(0, 2, "--") == 0)
    {
        const std::string body = Trim(line.substr(2));
        const std::size_t colon = body.find(':');
        // Keys are single words; the first line says in words what the probe does.
        if (colon == std::string::npos || body.find(' ') < colon)
            continue;
        const std::string key = body.substr(0, colon);
        const std::string value = Trim(body.substr(colon + 1));
        if (key == "rows")
        {
            std::istringstream names(value);
            std::string row;
            while (names >> row)
                probe.rows.push_back(row);
        }
        else if (key == "ends")
        {
            // Set before the value is checked, so a misspelt ending gives one error and not also
            // the one for a missing line.
            ends = true;
            if (value == "stopped")
                probe.ends = Ends::Stopped;
            else if (value == "done")
                probe.ends = Ends::Done;
            else if (value.compare(0, 7, "refused") == 0 && !Trim(value.substr(7)).empty())
            {
                // "refused out of range" leaves "out of range" in `expected`; "refused" alone
                // fails the condition above and is an error.
                probe.ends = Ends::Refused;
                probe.expected = Trim(value.substr(7));
            }
            else
                errors.push_back(name + ": 'ends:' is 'stopped', 'refused <words of the message>' or 'done'");
        }
        else if (key == "clock")
            probe.seconds = std::atof(value.c_str());
        else if (key == "cap")
            probe.mebibytes = std::size_t(std::atol(value.c_str()));
        else if (key == "run")
        {
            if (value == "assembly")
                probe.assembly = true;
            else
                errors.push_back(name + ": 'run:' is 'assembly' or absent");
        }
    }
    if (probe.rows.empty())
        errors.push_back(name + ": no 'rows:' line names what the probe measures");
    if (!ends)
        errors.push_back(name + ": no 'ends:' line says how its run ends");
    // atof and atol give 0 for text that is no number, which is caught here; the negated
    // comparison catches NaN as well.
    if (!(probe.seconds > 0) || probe.mebibytes == 0)
        errors.push_back(name + ": its clock and cap are positive");
    return probe;
}

std::vector<Probe> ReadProbes(const std::string& folder, std::vector<std::string>& errors)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.path().extension() == ".lua")
            files.push_back(entry.path().string());
    }
    if (error)
        errors.push_back("cannot read " + folder + ": " + error.message());
    // A directory is iterated in no specified order; sorting keeps the probes and their errors in
    // the same order on each run.
    std::sort(files.begin(), files.end());
    std::vector<Probe> probes;
    for (const std::string& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that cannot be opened arrives as empty text, so it is reported through its
        // missing 'rows:' and 'ends:' lines.
        probes.push_back(ParseProbe(std::filesystem::path(file).stem().string(), text.str(), errors));
    }
    return probes;
}

std::string ProbeFolder()
{
    return ZymTest::SourceFolder() + "/foundation/ZymScriptLua/tests/probes";
}

Coverage Check(const std::vector<CostRow>& rows, const std::vector<Probe>& probes)
{
    std::map<std::string, std::string> growing;
    std::set<std::string> known(Operations().begin(), Operations().end());
    for (const CostRow& row : rows)
    {
        known.insert(row.name);
        if (CostGrows(row.cost))
            growing[row.name] = row.cost;
    }
    // Operations need a probe whatever the table says: a row of the same name, even an O(1) one,
    // is entered as growing with this text as its cost.
    for (const std::string& operation : Operations())
        growing[operation] = "the runtime's own";
    Coverage coverage;
    std::set<std::string> probed;
    for (const Probe& probe : probes)
    {
        for (const std::string& row : probe.rows)
        {
            probed.insert(row);
            // A probe may name a row of constant cost, since `known` holds every row and not only
            // the growing ones.
            if (!known.count(row))
                coverage.unknown.push_back(probe.name + ": " + row);
        }
    }
    for (const auto& row : growing)
    {
        // The map is ordered by name and holds a name once, so the result is sorted and free of
        // duplicates; one probe naming the row is enough.
        if (!probed.count(row.first))
            coverage.unprobed.push_back(row.first + " (" + row.second + ")");
    }
    return coverage;
}

} // namespace CostProbes
