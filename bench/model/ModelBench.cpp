// The model's figures: recalculation of one schema and of all ten, and the file text of a
// full collection, against filling one pattern (7200 writes) measured in the same run; what the
// dimmer plays and the best-fit steps, for the default schema and the hardest the editor can make.
#include "BenchTable.h"
#include "BestFit.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "PlayedProgram.h"
#include "UploadPlan.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

namespace {

void BM_FillPattern(benchmark::State& state) {
    TLightPattern pattern{};
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (auto& lamp : pattern)
            for (auto& level : lamp)
                level = value;
        benchmark::DoNotOptimize(pattern.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillPattern)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_BuildModeInfoDefault(benchmark::State& state) {
    TLightSettingsClass schema;
    schema.SetName("nieuw");
    for (auto _ : state) {
        schema.BuildModeInfo();
        benchmark::DoNotOptimize(schema.ModeInfo().StepCount);
    }
}
BENCHMARK(BM_BuildModeInfoDefault)->Repetitions(15)->ReportAggregatesOnly(true);

// Ten different schemas, as a user would have them: other rhythms, rates and times.
TLightSchemasClass TenSchemas() {
    TLightSchemasClass schemas;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        schemas.AddNewSchema();
        auto& s = *schemas.LightSchema(i);
        s.SetName("schema" + std::to_string(i));
        s.SetDayStart(360 + 15 * i);
        s.SetDayIntervalDuration(30 + 10 * i);
        s.SetDayPeakDuration(i);
        s.SetChangeRate(1 + 11 * i);
        s.SetEveningStart(1020 + 7 * i);
        s.SetNightStart(1300 + 13 * i);
    }
    return schemas;
}

void BM_BuildModeInfoAllTen(benchmark::State& state) {
    TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            schemas.LightSchema(i)->BuildModeInfo();
            benchmark::DoNotOptimize(schemas.TooComplex(i));
        }
}
BENCHMARK(BM_BuildModeInfoAllTen)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_FileTextWrite(benchmark::State& state) {
    const TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        benchmark::DoNotOptimize(schemas.ToJSON());
}
BENCHMARK(BM_FileTextWrite)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_FileTextRead(benchmark::State& state) {
    const std::string text = TenSchemas().ToJSON();
    TLightSchemasClass schemas;
    for (auto _ : state)
        schemas.FromJSON(text);
}
BENCHMARK(BM_FileTextRead)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PlayedAndDeviationOneSlot(benchmark::State& state) {
    TLightSettingsClass schema;
    schema.SetName("nieuw");
    schema.BuildModeInfo();
    for (auto _ : state) {
        const TDeviation d = Deviation(schema.LightPattern(), PlayedLevels(schema.ModeInfo()));
        benchmark::DoNotOptimize(d.Max);
    }
}
BENCHMARK(BM_PlayedAndDeviationOneSlot)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PrepareUploadTen(benchmark::State& state) {
    TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareUpload(schemas, false).RequestCount);
}
BENCHMARK(BM_PrepareUploadTen)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PrepareUploadTenBestFit(benchmark::State& state) {
    TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareUpload(schemas, true).RequestCount);
}
BENCHMARK(BM_PrepareUploadTenBestFit)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_BestFitDefault(benchmark::State& state) {
    TLightSettingsClass schema;
    schema.SetName("nieuw");
    schema.BuildModeInfo();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildBestFitModeInfo(schema.LightPattern(), "nieuw").StepCount);
}
BENCHMARK(BM_BestFitDefault)->Repetitions(15)->ReportAggregatesOnly(true);

// Editor schemas for the search of the hardest fit: values from the editor's ranges (times
// 0..1439, interval 1..180, peak 0..30, levels and rate 0..100), half of them with the short
// rhythms (interval 1..20, peak 1..5) that make a pattern hard to fit; and the known hard ones.
struct TCandidate {
    std::string Name;
    TLightSettingsClass Schema;
};

std::vector<TCandidate> EditorCandidates() {
    std::vector<TCandidate> out;
    const auto add = [&](std::string name, const auto& setup) {
        TCandidate c{std::move(name), {}};
        c.Schema.SetName("fit");
        setup(c.Schema);
        c.Schema.BuildModeInfo();
        out.push_back(std::move(c));
    };
    add("5/5-minute peaks", [](TLightSettingsClass& s) {
        const int32_t interval[5] = {30, 0, 40, 0, 0};
        const int32_t peak[5] = {60, 92, 94, 96, 98};
        for (size_t n = 0; n < 5; ++n) {
            SchemaIntegerFields()[3 + n].Set(s, interval[n]); // DayIntervalL1..L5
            SchemaIntegerFields()[8 + n].Set(s, peak[n]);     // DayPeakL1..L5
        }
        s.SetDayIntervalDuration(5);
        s.SetDayPeakDuration(5);
        s.SetEveningStart(18 * 60 + 30);
    });
    // A 7-minute interval and a 2-minute peak from 05:17 to 11:54: one hop over the rhythm is
    // best, and nearly every pass just below the optimum fails.
    add("rhythm 7/2 05:17-11:54", [](TLightSettingsClass& s) {
        const int32_t values[26] = {317, 7,  2, 72, 85, 93, 90,  4,  69, 46, 20, 97, 65,
                                    714, 89, 8, 63, 65, 78, 245, 70, 91, 68, 94, 22, 79};
        for (size_t k = 0; k < 26; ++k)
            SchemaIntegerFields()[k].Set(s, values[k]);
    });
    for (const int32_t evening : {19 * 60 + 30, 21 * 60, 23 * 60 + 59})
        add("evening " + std::to_string(evening),
            [&](TLightSettingsClass& s) { s.SetEveningStart(evening); });
    for (const int32_t rate : {1, 2, 5, 10, 20, 33, 50, 66, 100})
        for (const int32_t dayStart : {0, 480})
            for (const int32_t evening : {18 * 60, 23 * 60 + 59})
                add("1/1 rate " + std::to_string(rate) + " day " + std::to_string(dayStart) + " evening " +
                        std::to_string(evening),
                    [&](TLightSettingsClass& s) {
                        s.SetDayIntervalDuration(1);
                        s.SetDayPeakDuration(1);
                        s.SetChangeRate(rate);
                        s.SetDayStart(dayStart);
                        s.SetEveningStart(evening);
                    });
    std::mt19937 rng(751);
    const auto below = [&](uint32_t n) { return static_cast<int32_t>(rng() % n); };
    for (int run = 0; run < 1500; ++run)
        add("random " + std::to_string(run), [&](TLightSettingsClass& s) {
            for (const auto& f : SchemaIntegerFields()) {
                const std::string key = f.Key;
                if (key.find("Start") != std::string::npos)
                    f.Set(s, below(1440));
                else if (key == "DayIntervalDuration")
                    f.Set(s, run % 2 == 0 ? 1 + below(180) : 1 + below(20));
                else if (key == "DayPeakDuration")
                    f.Set(s, run % 2 == 0 ? below(31) : 1 + below(5));
                else
                    f.Set(s, below(101));
            }
        });
    return out;
}

// The few slowest candidates, each timed twice (the faster counts), to be measured properly.
std::vector<TCandidate> HardestCandidates(size_t count) {
    std::vector<std::pair<double, TCandidate>> timed;
    for (auto& c : EditorCandidates()) {
        // Processor time, so that other work on the machine does not reorder the candidates.
        double fastest = 0.0;
        for (int run = 0; run < 2; ++run) {
            const std::clock_t start = std::clock();
            benchmark::DoNotOptimize(BuildBestFitModeInfo(c.Schema.LightPattern(), "fit").StepCount);
            const auto time = static_cast<double>(std::clock() - start);
            fastest = run == 0 ? time : std::min(fastest, time);
        }
        timed.emplace_back(fastest, std::move(c));
    }
    std::sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TCandidate> out;
    for (size_t k = 0; k < count && k < timed.size(); ++k)
        out.push_back(std::move(timed[k].second));
    return out;
}

// Ten schemas that each follow the sun at a place of their own (no two share a computation), the
// moon, and an acclimation that is under way all year.
TLightSchemasClass TenLivingSchemas() {
    TLightSchemasClass schemas = TenSchemas();
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        TNatureSettings n;
        n.Sun = TSunSetting{(40 + 2 * i) * MicroDegrees + 123456, (i - 5) * MicroDegrees, 30 * i - 120};
        n.Moon = TMoonSetting{1 + i % LAMPCOUNT, 10 + i};
        n.Acclimation = TAcclimationSetting{{2026, 1, 1}, 400, 5 * i};
        schemas.LightSchema(i)->SetNature(n);
    }
    return schemas;
}

void BM_SchemasForDateTen(benchmark::State& state) {
    const TLightSchemasClass program = TenLivingSchemas();
    // Every day of 2026 in turn, so no date is easier than the year's average.
    const int64_t first = DayNumber({2026, 1, 1});
    int64_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SchemasForDate(program, DateOfDayNumber(first + k++ % 365)).Facts[0].Sunrise);
}
BENCHMARK(BM_SchemasForDateTen)->Repetitions(15)->ReportAggregatesOnly(true);

// What a year ahead costs: every day's ten schemas built into dimmer steps.
void BM_YearOfDaysBuilt(benchmark::State& state) {
    const TLightSchemasClass program = TenLivingSchemas();
    const int64_t first = DayNumber({2026, 1, 1});
    for (auto _ : state)
        for (int64_t d = first; d < first + 365; ++d) {
            TDaySchemas day = SchemasForDate(program, DateOfDayNumber(d));
            for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
                day.Schemas.LightSchema(i)->BuildModeInfo();
                benchmark::DoNotOptimize(day.Schemas.LightSchema(i)->ModeInfo().StepCount);
            }
        }
}
BENCHMARK(BM_YearOfDaysBuilt)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Local time as the keepers' computers have it; the figures do not depend on the zone much.
    ::setenv("TZ", "Europe/Amsterdam", 1);
    benchmark::Initialize(&argc, argv);
    const std::vector<TCandidate> hardest = HardestCandidates(8);
    for (size_t k = 0; k < hardest.size(); ++k)
        benchmark::RegisterBenchmark(
            ("BM_BestFitHard" + std::to_string(k)).c_str(),
            [&hardest, k](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(
                        BuildBestFitModeInfo(hardest[k].Schema.LightPattern(), "fit").StepCount);
            })
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double fill = reporter.MedianNs("BM_FillPattern") / 1e3;
    const double one = reporter.MedianNs("BM_BuildModeInfoDefault") / 1e3;
    const double ten = reporter.MedianNs("BM_BuildModeInfoAllTen") / 1e3;
    PrintRow("Pattern fill, 7200 writes (baseline)", Fixed(fill, 2), "us");
    PrintRow("BuildModeInfo, default schema", Fixed(one, 2), "us", "pattern fill " + Fixed(fill, 2) + " us",
             Fixed(one / fill, 1) + "x", "<= 10x", one <= 10 * fill);
    PrintRow("BuildModeInfo, all ten slots", Fixed(ten, 1), "us", "-", "-", "< 500 us", ten < 500);
    PrintRow("File text written, ten slots (ToJSON)", Fixed(reporter.MedianNs("BM_FileTextWrite") / 1e3, 1),
             "us");
    PrintRow("File text read, ten slots (FromJSON)", Fixed(reporter.MedianNs("BM_FileTextRead") / 1e3, 1),
             "us");
    PrintRow("PlayedLevels + Deviation, one slot",
             Fixed(reporter.MedianNs("BM_PlayedAndDeviationOneSlot") / 1e3, 1), "us");
    PrintRow("PrepareUpload, ten slots, standard steps",
             Fixed(reporter.MedianNs("BM_PrepareUploadTen") / 1e3, 1), "us");
    PrintRow("PrepareUpload, ten slots, best fit",
             Fixed(reporter.MedianNs("BM_PrepareUploadTenBestFit") / 1e3, 1), "us");
    const double fitDefault = reporter.MedianNs("BM_BestFitDefault") / 1e6;
    PrintRow("BuildBestFitModeInfo, default schema", Fixed(fitDefault, 3), "ms", "-", "-", "<= 1 ms",
             fitDefault <= 1.0);
    double fitHardest = 0.0;
    std::string which = "-";
    for (size_t k = 0; k < hardest.size(); ++k) {
        const double ms = reporter.MedianNs("BM_BestFitHard" + std::to_string(k)) / 1e6;
        if (ms > fitHardest) {
            fitHardest = ms;
            which = hardest[k].Name;
        }
    }
    PrintRow("BuildBestFitModeInfo, hardest editor schema (" + which + ")", Fixed(fitHardest, 3), "ms", "-",
             "-", "<= 20 ms", fitHardest <= 20.0);
    const double forDate = reporter.MedianNs("BM_SchemasForDateTen") / 1e6;
    PrintRow("SchemasForDate, ten slots with sun, moon and acclimation", Fixed(forDate, 3), "ms", "-", "-",
             "< 1 ms", forDate < 1.0);
    const double year = reporter.MedianNs("BM_YearOfDaysBuilt") / 1e6;
    PrintRow("A year of days, ten slots, SchemasForDate + BuildModeInfo", Fixed(year, 1), "ms", "-", "-",
             "< 200 ms", year < 200.0);
    return 0;
}
