// The probes of the table of costs: scripts that make one input of a row large at little cost, read
// from the probe folder, and the rule that says which rows need one.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace CostProbes
{

// How a probe's run must end.
enum class Ends
{
    Stopped, // a limit stops it ("Script stopped: ...")
    Refused, // an error that is not a limit's stop, containing `expected`
    Done     // it runs to its end without an error
};

// One probe file: "-- key: value" lines at its head, then the script.
struct Probe
{
    std::string name;              // the file's name without ".lua"
    std::vector<std::string> rows; // the rows (or the runtime's operations) it measures
    Ends ends = Ends::Done;
    std::string expected; // what the line of a refusal holds
    double seconds = 1.0; // the run's clock
    std::size_t mebibytes = 64;
    bool assembly = false; // "run: assembly": the script of an assembly of a document's instances
    std::string script;    // the whole file
};

// The text without the blanks at its ends, a carriage return at its end among them: a line of the
// probes' heads or of the table of costs.
std::string Trim(const std::string& text);

// The runtime's own operations on long strings and large tables, and its collector, measured as rows
// are: the names a probe gives them in its "rows:" line, and the table's rows of them ("vm:collect").
const std::vector<std::string>& Operations();

// True when the row's cost grows with an input: any O(...) term but O(1), or a cost in words.
bool CostGrows(const std::string& cost);

// The probes of the folder, by name. `errors` gets a line for each file that cannot be read or whose
// head is not a probe's.
std::vector<Probe> ReadProbes(const std::string& folder, std::vector<std::string>& errors);

// Reads one probe from its text; `errors` gets a line for each fault of its head.
Probe ParseProbe(const std::string& name, const std::string& text, std::vector<std::string>& errors);

// Where the probes live in the checkout.
std::string ProbeFolder();

// The rows whose cost grows and that no probe measures, given as "name (cost)"; and the names the probes give
// that are neither rows nor operations, as "probe: name".
struct Coverage
{
    std::vector<std::string> unprobed;
    std::vector<std::string> unknown;
};
struct CostRow
{
    std::string name;
    std::string cost;
};
Coverage Check(const std::vector<CostRow>& rows, const std::vector<Probe>& probes);

} // namespace CostProbes
