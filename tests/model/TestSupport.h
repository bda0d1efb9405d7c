// Small helpers shared by the model tests.
#pragma once

#include "LightSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

inline TLevels LevelsAt(const TLightSettingsClass& s, int32_t minute) {
    TLevels out{};
    for (int32_t n = 0; n < LAMPCOUNT; ++n)
        out[static_cast<size_t>(n)] = s.GetLightPattern(n, minute);
    return out;
}

inline int32_t HM(int32_t h, int32_t m) {
    return h * 60 + m;
}

// A step written as "hh:mm a,b,c,d,e" so a failing comparison reads like the documented lists.
inline std::string StepText(const TModeStep& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d %d,%d,%d,%d,%d", s.Hour, s.Minute, s.L1, s.L2, s.L3, s.L4,
                  s.L5);
    return text;
}

inline std::vector<std::string> StepsText(const TModeInfo& m) {
    std::vector<std::string> out;
    for (int32_t k = 0; k < m.StepCount; ++k)
        out.push_back(StepText(m.Steps[static_cast<size_t>(k)]));
    return out;
}

// Values the editor can produce: each field within its range.
inline void EditorValues(TLightSettingsClass& s, std::mt19937& rng) {
    for (const auto& f : SchemaIntegerFields())
        f.Set(s, f.Min + static_cast<int32_t>(rng() % static_cast<uint32_t>(f.Max - f.Min + 1)));
}

// The schema of the report that the chart showed wrongly: interval levels 30, 0, 40, 0, 0, peak
// levels 60, 92, 94, 96, 98, a 5-minute interval and a 5-minute peak, evening at 18:30 (rate 20).
inline void FiveFivePeakSchema(TLightSettingsClass& s) {
    s.SetDayIntervalL1(30);
    s.SetDayIntervalL2(0);
    s.SetDayIntervalL3(40);
    s.SetDayIntervalL4(0);
    s.SetDayIntervalL5(0);
    s.SetDayPeakL1(60);
    s.SetDayPeakL2(92);
    s.SetDayPeakL3(94);
    s.SetDayPeakL4(96);
    s.SetDayPeakL5(98);
    s.SetDayIntervalDuration(5);
    s.SetDayPeakDuration(5);
    s.SetEveningStart(HM(18, 30));
}

// Test names of a table: each row's Name (a std::string or a C string).
template <class TRow> std::string RowName(const ::testing::TestParamInfo<TRow>& Row) {
    return std::string(Row.param.Name);
}
