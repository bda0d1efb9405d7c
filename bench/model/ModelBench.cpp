// The model's figures: recalculation of one schema and of all ten, and the file text of a
// full collection, against filling one pattern (7200 writes) measured in the same run; what the
// dimmer plays and the best-fit steps, for the default schema and the hardest the editor makes.
#include "BenchTable.h"
#include "BestFit.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "PlayedProgram.h"
#include "SchemaFields.h"
#include "UploadPlan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The baseline row: every level of one pattern is written per iteration, so the other model
// timings can be compared with it.
void BM_FillPattern(benchmark::State& state) {
    TLightPattern pattern{};
    int32_t value = 0;
    for (auto _ : state) {
        // A new value each pass, so no pass writes what the pattern already holds.
        ++value;
        for (auto& lamp : pattern)
            for (auto& level : lamp)
                level = value;
        // Both calls make the benchmark library treat the stores as observed, so the writes are
        // not removed.
        benchmark::DoNotOptimize(pattern.data());
        benchmark::ClobberMemory();
    }
}
// Only the aggregates are reported; main reads this benchmark's median by its name through
// TMedianReporter.
BENCHMARK(BM_FillPattern)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_BuildModeInfoDefault(benchmark::State& state) {
    // The default schema, named as the program names a new one, is rebuilt every iteration;
    // StepCount is read so the build is not dropped.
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
    // Example, i = 3: day start 405, interval 60, peak 3, rate 34, evening 1041, night 1339.
    TLightSchemasClass schemas;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        schemas.AddNewSchema();
        // Relies on the schema just added being at index i.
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

// All ten schemas are rebuilt every pass; TooComplex(i) is the value kept observed.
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
    // The collection is const and built outside the loop, so each pass writes the same text.
    const TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        benchmark::DoNotOptimize(schemas.ToJSON());
}
BENCHMARK(BM_FileTextWrite)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_FileTextRead(benchmark::State& state) {
    // The text is made once; every pass reads it again into the same object.
    const std::string text = TenSchemas().ToJSON();
    TLightSchemasClass schemas;
    for (auto _ : state)
        schemas.FromJSON(text);
}
BENCHMARK(BM_FileTextRead)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PlayedAndDeviationOneSlot(benchmark::State& state) {
    // Built once; each pass derives the played levels from ModeInfo and compares them with the
    // pattern, keeping d.Max observed.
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
    // Standard steps: PrepareUpload's second argument is false, matching the printed row.
    TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareUpload(schemas, false).RequestCount);
}
BENCHMARK(BM_PrepareUploadTen)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PrepareUploadTenBestFit(benchmark::State& state) {
    // The same ten schemas with the best fit, PrepareUpload's second argument being true.
    TLightSchemasClass schemas = TenSchemas();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareUpload(schemas, true).RequestCount);
}
BENCHMARK(BM_PrepareUploadTenBestFit)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_BestFitDefault(benchmark::State& state) {
    // Five repetitions, as the printed row's "median of 5" states.
    TLightSettingsClass schema;
    schema.SetName("nieuw");
    schema.BuildModeInfo();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildBestFitModeInfo(schema.LightPattern(), "nieuw").StepCount);
}
BENCHMARK(BM_BestFitDefault)->Repetitions(5)->ReportAggregatesOnly(true);

// The hardest schemas the editor makes for the best fit, chosen once (`lx751_bench_model
// --choose-hard-fits` prints the rows) by the fit's own count of work among editor candidates,
// not by a time: a time picks other schemas from run to run. The 26 values in file order.
struct THardFit {
    // Printed from the candidate's name in ChooseHardFits.
    const char* Name;
    // In the order of SchemaIntegerFields, which SchemaOf relies on when it sets them back.
    std::array<int32_t, SCHEMAFIELDCOUNT> Values;
};
// The trailing "work" is the fit's count from BestFitMinutes when the rows were chosen.
const THardFit HARDFITS[] = {
    {"random 761", {1116, 2,  5,  66, 97, 53, 74,   95, 24, 20, 60, 72, 41,
                    1753, 52, 25, 70, 41, 31, 2346, 40, 92, 85, 46, 89, 95}}, // work 3087917
    {"random 789", {1117, 2, 2,  30, 86, 50, 17,   36, 93, 20, 63, 54, 62,
                    2521, 7, 89, 82, 18, 42, 3211, 33, 51, 32, 17, 82, 62}}, // work 3059054
    {"random 771", {68,   8,  4,  82, 34, 35, 10,   86, 75, 20, 51, 10, 14,
                    1126, 42, 51, 5,  25, 50, 1740, 27, 29, 84, 56, 94, 19}}, // work 2344020
    {"random 573", {47,   5, 5,  94, 66, 26, 95,   1,  78, 10, 79, 99, 52,
                    1390, 6, 25, 27, 62, 69, 1402, 58, 50, 82, 21, 49, 34}}, // work 2226823
};

// Sets every field through SchemaIntegerFields in index order, then builds the mode info so
// LightPattern is ready for the fit.
TLightSettingsClass SchemaOf(const std::array<int32_t, SCHEMAFIELDCOUNT>& Values) {
    TLightSettingsClass s;
    s.SetName("fit");
    for (size_t k = 0; k < SCHEMAFIELDCOUNT; ++k)
        SchemaIntegerFields()[k].Set(s, Values[k]);
    s.BuildModeInfo();
    return s;
}

// The candidates: values from the editor's ranges (times 0..1439, interval 1..180, peak 0..30,
// levels and rate 0..100), half of them with the short rhythms (interval 1..20, peak 1..5) that
// make a pattern hard to fit, and a few known hard ones; printed as HARDFITS rows, most work first.
void ChooseHardFits(size_t Count) {
    // Each candidate's work with its values; names is kept parallel by index, since the row's Name
    // stays null.
    std::vector<std::pair<int64_t, THardFit>> scored;
    std::vector<std::string> names;
    // Builds a candidate, runs its setup, builds it, and lets BestFitMinutes count its work into
    // the out parameter; that count is the score.
    const auto add = [&](const std::string& name, const auto& setup) {
        TLightSettingsClass s;
        s.SetName("fit");
        setup(s);
        s.BuildModeInfo();
        int64_t work = 0;
        BestFitMinutes(s.LightPattern(), MINUTESPERDAY, STEPSPERMODE, NIGHTMINUTES, &work);
        THardFit fit{nullptr, {}};
        // The fields are read back from the schema, so a row lists every field, those the setup
        // left untouched too.
        for (size_t k = 0; k < SCHEMAFIELDCOUNT; ++k)
            fit.Values[k] = SchemaIntegerFields()[k].Get(s);
        names.push_back(name);
        scored.emplace_back(work, fit);
    };
    add("5/5-minute peaks", [](TLightSettingsClass& s) {
        SetSectionLevels(s, TSchemaSection::Interval, {30, 0, 40, 0, 0});
        SetSectionLevels(s, TSchemaSection::Peak, {60, 92, 94, 96, 98});
        s.SetDayIntervalDuration(5);
        s.SetDayPeakDuration(5);
        s.SetEveningStart(18 * 60 + 30);
    });
    // 9 rates × 2 day starts × 2 evenings gives 36 candidates. The setup captures the loop
    // variables by reference, which holds because add calls it at once.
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
    // A fixed seed, so every run produces the same 1500 candidates and the same rows.
    std::mt19937 rng(751);
    // A value in 0..n−1 by modulo, for example 0..1439 for below(1440).
    const auto below = [&](uint32_t n) { return static_cast<int32_t>(rng() % n); };
    // Even runs draw from the full editor ranges; odd runs draw the short rhythms.
    for (int run = 0; run < 1500; ++run)
        add("random " + std::to_string(run), [&](TLightSettingsClass& s) {
            for (const auto& f : SchemaIntegerFields()) {
                const std::string key = f.Key;
                // Any field whose key contains "Start" gets a minute of the day.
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
    // Indices are sorted by descending work; std::sort is not stable, so candidates with equal
    // work may come out in either order.
    std::vector<size_t> order(scored.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return scored[a].first > scored[b].first; });
    // At most Count rows, fewer when there are fewer candidates.
    for (size_t k = 0; k < Count && k < order.size(); ++k) {
        const auto& [work, fit] = scored[order[k]];
        std::printf("    {\"%s\", {", names[order[k]].c_str());
        for (size_t v = 0; v < SCHEMAFIELDCOUNT; ++v)
            std::printf("%s%d", v == 0 ? "" : ", ", fit.Values[v]);
        // Cast so the value matches %lld on every platform.
        std::printf("}}, // work %lld\n", static_cast<long long>(work));
    }
}

// Ten schemas that each follow the sun at a place of their own (no two share a computation), the
// moon, and an acclimation that is under way all year.
TLightSchemasClass TenLivingSchemas() {
    // The same rhythms as TenSchemas, with nature added to each.
    TLightSchemasClass schemas = TenSchemas();
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        TNatureSettings n;
        // For i = 0 the first value is 40 × MicroDegrees + 123456 and for i = 9 it is 58 ×
        // MicroDegrees + 123456; the second runs from −5 to 4 times MicroDegrees, the third from
        // −120 to 150.
        n.Sun = TSunSetting{(40 + 2 * i) * MicroDegrees + 123456, (i - 5) * MicroDegrees, 30 * i - 120};
        // The first value cycles through 1..LAMPCOUNT.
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
    // Kept outside the loop, so the date advances across iterations.
    int64_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SchemasForDate(program, DateOfDayNumber(first + k++ % 365)).Facts[0].Sunrise);
}
BENCHMARK(BM_SchemasForDateTen)->Repetitions(15)->ReportAggregatesOnly(true);

// What a year ahead costs: every day's ten schemas built into dimmer steps.
void BM_YearOfDaysBuilt(benchmark::State& state) {
    // One iteration builds 365 days × SCHEMACOUNT schemas; Iterations(1) makes each repetition
    // exactly one year.
    const TLightSchemasClass program = TenLivingSchemas();
    const int64_t first = DayNumber({2026, 1, 1});
    for (auto _ : state)
        for (int64_t d = first; d < first + 365; ++d) {
            // The day's schemas from SchemasForDate are built one by one.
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
    // Choosing mode skips benchmark::Initialize and prints eight candidate rows instead of timing
    // anything.
    if (argc > 1 && std::string(argv[1]) == "--choose-hard-fits") {
        ChooseHardFits(8);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // One benchmark per HARDFITS row, named BM_BestFitHard0, BM_BestFitHard1, … so the medians can
    // be found by name afterwards.
    for (size_t k = 0; k < std::size(HARDFITS); ++k)
        benchmark::RegisterBenchmark(
            ("BM_BestFitHard" + std::to_string(k)).c_str(),
            [k](benchmark::State& state) {
                // The schema is built once per benchmark run, outside the timed loop.
                const TLightSettingsClass schema = SchemaOf(HARDFITS[k].Values);
                for (auto _ : state)
                    benchmark::DoNotOptimize(BuildBestFitModeInfo(schema.LightPattern(), "fit").StepCount);
            })
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    // Gathers the medians that MedianNs returns by benchmark name.
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Nanoseconds / 1e3 gives microseconds; the later / 1e6 gives milliseconds.
    const double fill = reporter.MedianNs("BM_FillPattern") / 1e3;
    const double one = reporter.MedianNs("BM_BuildModeInfoDefault") / 1e3;
    const double ten = reporter.MedianNs("BM_BuildModeInfoAllTen") / 1e3;
    PrintRow("Pattern fill, 7200 writes (baseline)", Fixed(fill, 2), "us");
    // Example: a fill of 2.5 µs and a build of 20 µs print 8.0x and pass the 10x limit.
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
    PrintRow("BuildBestFitModeInfo, default schema (median of 5)", Fixed(fitDefault, 3), "ms", "-", "-",
             "<= 1 ms", fitDefault <= 1.0);
    // Starts at 0 and "-", so the row with the largest median gives both figure and name.
    double fitHardest = 0.0;
    std::string which = "-";
    for (size_t k = 0; k < std::size(HARDFITS); ++k) {
        const double ms = reporter.MedianNs("BM_BestFitHard" + std::to_string(k)) / 1e6;
        if (ms > fitHardest) {
            fitHardest = ms;
            which = HARDFITS[k].Name;
        }
    }
    PrintRow("BuildBestFitModeInfo, hardest editor schema (" + which + ", median of 5)", Fixed(fitHardest, 3),
             "ms", "-", "-", "<= 30 ms", fitHardest <= 30.0);
    const double forDate = reporter.MedianNs("BM_SchemasForDateTen") / 1e6;
    PrintRow("SchemasForDate, ten slots with sun, moon and acclimation", Fixed(forDate, 3), "ms", "-", "-",
             "< 1 ms", forDate < 1.0);
    // Each iteration is one whole year, so the median is the cost of the year.
    const double year = reporter.MedianNs("BM_YearOfDaysBuilt") / 1e6;
    PrintRow("A year of days, ten slots, SchemasForDate + BuildModeInfo", Fixed(year, 1), "ms", "-", "-",
             "< 200 ms", year < 200.0);
    return 0;
}
