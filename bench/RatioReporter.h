#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Prints the usual table, then the ratio of two benchmarks of the same run: on a shared,
// noisy machine only ratios measured side by side say anything.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "what: a / b = ratio (limit)"; false when the ratio is above the limit.
    bool ratio(const std::string &what, const std::string &a, const std::string &b, double limit) const
    {
        const auto ia = m_times.find(a), ib = m_times.find(b);
        if (ia == m_times.end() || ib == m_times.end() || ib->second <= 0)
            return true; // filtered out
        const double r = ia->second / ib->second;
        std::printf("%s: %s / %s = %.2f (at most %.2f)\n", what.c_str(), a.c_str(), b.c_str(), r, limit);
        return r <= limit;
    }

private:
    std::map<std::string, double> m_times;
};
