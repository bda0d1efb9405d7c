// The model's figures: recalculation of one schema and of all ten, and the file text of a
// full collection, against filling one pattern (7200 writes) measured in the same run.
#include "BenchTable.h"
#include "LightSchemas.h"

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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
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
    return 0;
}
