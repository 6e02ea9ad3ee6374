// RatioReporter: a console reporter that ends a run with each measured road's time over its floor's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Benchmarks run with an argument named "road": 0 is the road measured, 1 its floor, made in the
// same run. Keeps the time of every run (the median of its repetitions, when repeated) and prints
// each road-0 run's real and CPU time over its road-1 twin's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::string heading) : m_Heading(std::move(heading)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            const std::pair<double, double> times(run.GetAdjustedRealTime(), run.GetAdjustedCPUTime());
            if (run.run_type == Run::RT_Iteration)
                m_Times[NameOf(run)] = times;
            else if (run.aggregate_name == "median")
                m_Medians[NameOf(run)] = times;
        }
    }

    // The benchmark and its arguments, without settings such as a minimum time.
    static std::string NameOf(const Run& run)
    {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }

    void PrintRatios() const
    {
        const std::string measured = "/road:0", floor = "/road:1";
        std::printf("\n%s\n", m_Heading.c_str());
        for (const auto& entry : m_Times)
        {
            const size_t at = entry.first.find(measured);
            if (at == std::string::npos)
                continue;
            std::string twin = entry.first;
            twin.replace(at, measured.size(), floor);
            if (!m_Times.count(twin))
                continue;
            const std::pair<double, double> a = TimeOf(entry.first), b = TimeOf(twin);
            // The name without its road, so that runs with further arguments stay apart.
            std::string label = entry.first;
            label.erase(at, measured.size());
            std::printf("%-32s real %.3f  cpu %.3f\n", label.c_str(), a.first / b.first, a.second / b.second);
        }
    }

private:
    std::pair<double, double> TimeOf(const std::string& name) const
    {
        const auto median = m_Medians.find(name);
        return median != m_Medians.end() ? median->second : m_Times.at(name);
    }

    std::string m_Heading;
    std::map<std::string, std::pair<double, double>> m_Times, m_Medians;
};
