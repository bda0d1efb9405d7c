// The dimmer link's figures: an upload of ten 50-step modes (522 requests) to the simulated
// dimmer, without latency as host time per request, and with 1 ms latency per answer as total
// time against a floor measured in the same run: 522 round trips between two bare threads, one
// of which waits for each answer exactly as the simulated dimmer does. Wall-clock time: every
// request crosses to the device's I/O thread and back through the event loop.
#include "BenchTable.h"
#include "DimmerSession.h"
#include "HidIoThread.h"
#include "SimulatedController.h"
#include "dmLX751.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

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

// Waits until Value reaches Target: looks for SpinUs first, then sleeps on Wake.
void WaitFor(const std::atomic<int32_t>& Value, int32_t Target, TWakeup& Wake, int SpinUs) {
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(SpinUs);
    while (Value < Target && std::chrono::steady_clock::now() < spinUntil)
        SpinPause();
    while (Value < Target) {
        Wake.Arm();
        if (Value >= Target) {
            Wake.Disarm();
            break;
        }
        pollfd fd{Wake.Fd(), POLLIN, 0};
        const bool woken = ::poll(&fd, 1, -1) > 0;
        Wake.Disarm();
        if (woken) Wake.Drain();
    }
}

// The floor under the 1 ms row, in milliseconds: 522 round trips between two bare threads. The
// dimmer's thread waits for each answer's due time with the simulated dimmer's own wait. Between
// the two only what any hand-over between threads takes: the host sleeps until the answer comes,
// as an idle event loop does, and the dimmer's thread looks for the next request a little while
// before it sleeps, as the I/O thread does while its answer is being taken.
double FloorMs(int32_t LatencyMs) {
    std::atomic<int32_t> request{0};
    std::atomic<int32_t> answer{0};
    TWakeup toDimmer;
    TWakeup toHost;
    QElapsedTimer elapsed;
    elapsed.start();
    std::thread dimmer([&] {
        TWakeup never;
        for (int32_t i = 1; i <= REQUESTS; ++i) {
            WaitFor(request, i, toDimmer, 100);
            never.Arm();
            SimulatedLatencyWait(std::chrono::steady_clock::now() + std::chrono::milliseconds(LatencyMs),
                                 never);
            answer = i;
            toHost.Signal();
        }
    });
    for (int32_t i = 1; i <= REQUESTS; ++i) {
        request = i;
        toDimmer.Signal();
        WaitFor(answer, i, toHost, 0);
    }
    dimmer.join();
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
}

void Upload(benchmark::State& state, const char* Faults, int32_t FloorLatencyMs = -1) {
    // As the front ends upload: through the session, which claims the dimmer for each upload.
    TDimmerSession session(std::make_unique<TSimulatedController>(ParseDimmerFaults(Faults)));
    session.SetClaimWatchMs(0);
    // The first discovery arrives through the event loop; give it a moment on a busy machine.
    QElapsedTimer waited;
    waited.start();
    while (!session.Connected() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!session.Connected()) state.SkipWithError("simulated dimmer not claimed");
    const TAllModes modes = TenFullModes();
    bool failed = false;
    QEventLoop loop;
    QObject::connect(&session, &TDimmerSession::dialogueFinished,
                     [&](TDialogueKind, const TDialogueOutcome& O) {
                         failed = failed || !O.Ok();
                         loop.quit();
                     });
    double floorMs = 0;
    for (auto _ : state) {
        // Taken turn about with the upload, so both see the machine alike.
        if (FloorLatencyMs >= 0) {
            state.PauseTiming();
            floorMs += FloorMs(FloorLatencyMs);
            state.ResumeTiming();
        }
        session.Upload(modes);
        loop.exec();
    }
    if (failed) state.SkipWithError("upload failed");
    if (FloorLatencyMs >= 0) state.counters["floor_ms"] = floorMs / static_cast<double>(state.iterations());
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
    Upload(state, "latency=1", 1);
}
BENCHMARK(BM_Upload522Latency1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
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
                for (const auto& [name, counter] : run.counters)
                    fMedianCounters[run.run_name.function_name + "/" + name] = counter.value;
            }
    }
    // Median of a benchmark's counter over its repetitions (0 when it did not run).
    double MedianCounter(const std::string& name) const {
        const auto it = fMedianCounters.find(name);
        return it == fMedianCounters.end() ? 0.0 : it->second;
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
    std::map<std::string, double> fMedianCounters;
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
                 Fixed(cpuPerRequestUs, 2), "us", "-", "-", "< 10 us", cpuPerRequestUs < 10.0);
    const double totalMs = reporter.MedianNs("BM_Upload522Latency1") / 1e6;
    const double floorMs = reporter.MedianCounter("BM_Upload522Latency1/floor_ms");
    const char* const latencyRow =
        "upload 522 requests to the simulated dimmer, latency 1 ms (baseline: 522 round "
        "trips between two bare threads waiting as the simulated dimmer does)";
    if (totalMs <= 0 || floorMs <= 0)
        PrintRow(latencyRow, "failed", "ms", "-", "-", "<= 1.02", false);
    else
        PrintRow(latencyRow, Fixed(totalMs, 1), "ms", Fixed(floorMs, 1), Fixed(totalMs / floorMs, 3),
                 "<= 1.02", totalMs / floorMs <= 1.02);
    return 0;
}
