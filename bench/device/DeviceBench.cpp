// The dimmer link's figures: an upload of ten 50-step modes (522 requests) to the simulated
// dimmer, without latency as host time per request, and with 1 ms latency per answer as total
// time against the 522 ms the answers alone take. Wall-clock time: every request crosses to
// the simulated device's thread and back through the event loop.
#include "BenchTable.h"
#include "SimulatedController.h"
#include "dmLX751.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

constexpr int32_t REQUESTS = 522;

TAllModes TenFullModes() {
    TAllModes all;
    for (int32_t m = 0; m < SCHEMACOUNT; ++m) {
        auto& mode = all[static_cast<std::size_t>(m)];
        mode.Name = "mode" + std::to_string(m);
        mode.StepCount = STEPSPERMODE;
        for (int32_t s = 0; s < STEPSPERMODE; ++s)
            mode.Steps[static_cast<std::size_t>(s)] = {static_cast<uint8_t>(s * 29 / 60),
                                                       static_cast<uint8_t>(s * 29 % 60),
                                                       static_cast<uint8_t>(s),
                                                       10,
                                                       20,
                                                       30,
                                                       40,
                                                       0};
    }
    return all;
}

void Upload(benchmark::State& state, const char* Faults) {
    TLX751Module module(std::make_unique<TSimulatedController>(ParseDimmerFaults(Faults)));
    // The first discovery arrives through the event loop; give it a moment on a busy machine.
    QElapsedTimer waited;
    waited.start();
    while (!module.Connected() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!module.Connected()) state.SkipWithError("simulated dimmer not claimed");
    const TAllModes modes = TenFullModes();
    bool failed = false;
    QEventLoop loop;
    module.SetOnLX751Failed([&](QObject*) { failed = true; });
    module.SetOnLX751Idle([&](QObject*) { loop.quit(); });
    for (auto _ : state) {
        module.SendAllModes(modes);
        loop.exec();
    }
    if (failed) state.SkipWithError("upload failed");
    state.counters["per_request_us"] =
        benchmark::Counter(static_cast<double>(REQUESTS) * static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Upload522NoLatency(benchmark::State& state) {
    Upload(state, "");
}
BENCHMARK(BM_Upload522NoLatency)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_Upload522Latency1(benchmark::State& state) {
    Upload(state, "latency=1");
}
BENCHMARK(BM_Upload522Latency1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Medians of wall-clock time, in nanoseconds.
class TRealMedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const double scale = run.time_unit == benchmark::kMillisecond ? 1e6 : 1.0;
                fMedianNs[run.run_name.function_name] = run.GetAdjustedRealTime() * scale;
                fMedianCpuNs[run.run_name.function_name] = run.GetAdjustedCPUTime() * scale;
            }
    }
    double MedianNs(const std::string& name) const {
        const auto it = fMedianNs.find(name);
        return it == fMedianNs.end() ? 0.0 : it->second;
    }
    // Median CPU time of the benchmark's (the GUI) thread, in nanoseconds.
    double MedianCpuNs(const std::string& name) const {
        const auto it = fMedianCpuNs.find(name);
        return it == fMedianCpuNs.end() ? 0.0 : it->second;
    }

  private:
    std::map<std::string, double> fMedianNs;
    std::map<std::string, double> fMedianCpuNs;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRealMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double perRequestUs = reporter.MedianNs("BM_Upload522NoLatency") / REQUESTS / 1e3;
    if (perRequestUs <= 0)
        PrintRow("upload 522 requests to the simulated dimmer, no latency, per request", "failed", "us", "-",
                 "-", "< 20 us", false);
    if (perRequestUs > 0)
        PrintRow("upload 522 requests to the simulated dimmer, no latency, per request",
                 Fixed(perRequestUs, 2), "us", "-", "-", "< 20 us", perRequestUs < 20.0);
    // The host's own share: CPU time of the thread that runs the module, without the waits for
    // the simulated dimmer's thread.
    const double cpuPerRequestUs = reporter.MedianCpuNs("BM_Upload522NoLatency") / REQUESTS / 1e3;
    if (cpuPerRequestUs > 0)
        PrintRow("upload 522 requests to the simulated dimmer, no latency, host CPU per request",
                 Fixed(cpuPerRequestUs, 2), "us", "-", "-", "< 20 us", cpuPerRequestUs < 20.0);
    const double totalMs = reporter.MedianNs("BM_Upload522Latency1") / 1e6;
    if (totalMs <= 0)
        PrintRow("upload 522 requests to the simulated dimmer, latency 1 ms", "failed", "ms", "522", "-",
                 "< 1.05", false);
    if (totalMs > 0)
        PrintRow("upload 522 requests to the simulated dimmer, latency 1 ms", Fixed(totalMs, 1), "ms", "522",
                 Fixed(totalMs / 522.0, 3), "< 1.05", totalMs / 522.0 < 1.05);
    return 0;
}
