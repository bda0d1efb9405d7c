// The year at a glance: every day of a year of ten living slots built, judged and dosed, as
// lx751ctl check --year and dose --year do it, with the standard steps and with the best fit.
#include "BenchTable.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "YearPlay.h"

#include <cstdlib>
#include <string>

namespace {

// Ten schemas of their own rhythms, each following the sun at a place of its own (no two share a
// computation; half on the place's clock, half on the own clock at several strengths), the moon,
// and an acclimation under way all year: every day is a new schema for every slot.
TLightSchemasClass TenLivingSlots() {
    TLightSchemasClass program;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        program.AddNewSchema("slot" + std::to_string(i));
        TLightSettingsClass& s = *program.LightSchema(i);
        s.SetDayIntervalDuration(30 + 10 * i);
        s.SetDayPeakDuration(i);
        s.SetChangeRate(1 + 11 * i);
        TNatureSettings n;
        n.Sun = TSunSetting{(40 + 2 * i) * MicroDegrees + 123456, (i - 5) * MicroDegrees, 30 * i - 120,
                            i % 2 == 0 ? TSunClock::Place : TSunClock::Own, 100 - 10 * i};
        n.Moon = TMoonSetting{1 + i % LAMPCOUNT, 10 + i};
        n.Acclimation = TAcclimationSetting{{2026, 1, 1}, 400, 5 * i};
        s.SetNature(n);
    }
    return program;
}

void CheckAndDose(benchmark::State& state, bool fit) {
    const TLightSchemasClass program = TenLivingSlots();
    int32_t built = 0, notAsDrawn = 0;
    for (auto _ : state) {
        const TYearPlay year = PlayYear(program, 2026, fit);
        built = year.Built;
        notAsDrawn = 0;
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            notAsDrawn += CheckYear(year, i).NotAsDrawnDays;
            benchmark::DoNotOptimize(YearDose(year, i).LitMinutes);
        }
    }
    state.counters["built"] = built;
    state.counters["not_as_drawn"] = notAsDrawn;
}

void BM_YearCheckTen(benchmark::State& state) {
    CheckAndDose(state, false);
}
BENCHMARK(BM_YearCheckTen)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true);

void BM_YearCheckTenBestFit(benchmark::State& state) {
    CheckAndDose(state, true);
}
BENCHMARK(BM_YearCheckTenBestFit)->Repetitions(3)->Iterations(1)->ReportAggregatesOnly(true);

// The defaults on Amsterdam's clock: on the long days their rhythm needs more than 50 steps, so
// the fit builds some 220 days of a full rhythm.
void BM_YearCheckDefaultsBestFit(benchmark::State& state) {
    TLightSchemasClass program;
    program.AddNewSchema("nieuw");
    TNatureSettings n;
    n.Sun = TSunSetting{52370000, 4900000, 0};
    program.LightSchema(0)->SetNature(n);
    int32_t fits = 0;
    for (auto _ : state) {
        const TYearPlay year = PlayYear(program, 2026, true);
        fits = 0;
        for (const TSlotDayPlay& day : year.Days[0])
            fits += day.FitUsed ? 1 : 0;
    }
    state.counters["fits"] = fits;
}
BENCHMARK(BM_YearCheckDefaultsBestFit)->Repetitions(3)->Iterations(1)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Local time as the keepers' computers have it.
    ::setenv("TZ", "Europe/Amsterdam", 1);
    benchmark::Initialize(&argc, argv);
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double check = reporter.MedianNs("BM_YearCheckTen") / 1e6;
    PrintRow("check --year, ten living slots (every day built, judged and dosed)", Fixed(check, 0), "ms", "-",
             "-", "< 2000 ms", check < 2000.0);
    const double fit = reporter.MedianNs("BM_YearCheckTenBestFit") / 1e6;
    PrintRow("check --year --fit, ten living slots (a best fit for each day not as drawn)", Fixed(fit, 0),
             "ms");
    const double defaults = reporter.MedianNs("BM_YearCheckDefaultsBestFit") / 1e6;
    PrintRow("check --year --fit, the defaults on Amsterdam's clock (one slot, a fit on its ~220 long days)",
             Fixed(defaults, 0), "ms");
    return 0;
}
