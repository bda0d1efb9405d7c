// Collects the medians (CPU time: the figures are single-threaded work, and CPU time does not
// count what other processes on the machine take) of a Google Benchmark run and prints the rows of
// bench/run's table:
//   ROW figure | median | unit | baseline | ratio | target | met
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class TMedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                fMedianNs[run.run_name.function_name] = run.GetAdjustedCPUTime() * Scale(run.time_unit);
    }
    // Median CPU time of a benchmark in nanoseconds (0 when it did not run).
    double MedianNs(const std::string& name) const {
        const auto it = fMedianNs.find(name);
        return it == fMedianNs.end() ? 0.0 : it->second;
    }

  private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1.0;
        }
    }
    std::map<std::string, double> fMedianNs;
};

inline std::string Fixed(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

inline void PrintRow(const std::string& figure, const std::string& median, const std::string& unit,
                     const std::string& baseline, const std::string& ratio, const std::string& target,
                     bool met) {
    std::printf("ROW %s | %s | %s | %s | %s | %s | %s\n", figure.c_str(), median.c_str(), unit.c_str(),
                baseline.c_str(), ratio.c_str(), target.c_str(), met ? "yes" : "no");
}

inline void PrintRow(const std::string& figure, const std::string& median, const std::string& unit) {
    std::printf("ROW %s | %s | %s | - | - | - | -\n", figure.c_str(), median.c_str(), unit.c_str());
}
