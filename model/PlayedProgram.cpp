#include "PlayedProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

struct TPlayedStep {
    int32_t Minute;
    std::array<double, LAMPCOUNT> Levels;
};

} // namespace

TPlayedLevels PlayedLevels(const TModeInfo& Mode) {
    TPlayedLevels played{};
    std::array<TPlayedStep, STEPSPERMODE> steps{};
    size_t count = 0;
    const int32_t stepCount = std::clamp(Mode.StepCount, 0, STEPSPERMODE);
    for (int32_t k = 0; k < stepCount; ++k) {
        const TModeStep& s = Mode.Steps[static_cast<size_t>(k)];
        if (s.Hour > 23 || s.Minute > 59) continue;
        steps[count++] = {s.Hour * 60 + s.Minute,
                          {double(s.L1), double(s.L2), double(s.L3), double(s.L4), double(s.L5)}};
    }
    if (count == 0) return played;
    std::stable_sort(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const TPlayedStep& a, const TPlayedStep& b) { return a.Minute < b.Minute; });

    // Each step ramps to the next one; the last ramps to the first one of the next day. The ramps
    // cover the day once, from the first step's minute on. One step ramps to itself: constant.
    for (size_t k = 0; k < count; ++k) {
        const TPlayedStep& from = steps[k];
        const TPlayedStep& to = steps[(k + 1) % count];
        const int32_t end = k + 1 < count ? to.Minute : to.Minute + MINUTESPERDAY;
        const int32_t span = end - from.Minute;
        for (int32_t t = from.Minute; t < end; ++t) {
            const auto minute = static_cast<size_t>(t % MINUTESPERDAY);
            const double into = t - from.Minute;
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                played[n][minute] = from.Levels[n] + (to.Levels[n] - from.Levels[n]) * into / span;
        }
    }
    return played;
}

TDeviation Deviation(const TLightPattern& Pattern, const TPlayedLevels& Played) {
    // Per lamp the largest difference and the first minute it occurs; then the lamp whose
    // maximum is largest and, among equal ones, comes first in minute and then lamp order.
    TDeviation result;
    bool first = true;
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        double max = 0.0;
        int32_t at = 0;
        for (size_t t = 0; t < MINUTESPERDAY; ++t) {
            const double d = std::fabs(Played[n][t] - Pattern[n][t]);
            if (d > max) {
                max = d;
                at = static_cast<int32_t>(t);
            }
        }
        if (first || max > result.Max || (max == result.Max && at < result.Minute)) {
            result = {max, at, static_cast<int32_t>(n)};
            first = false;
        }
    }
    if (result.Max == 0.0) result = {};
    return result;
}

bool ModeTooComplex(const TModeInfo& Mode) {
    if (Mode.StepCount != STEPSPERMODE) return false;
    const TModeStep& last = Mode.Steps[STEPSPERMODE - 1];
    return last.Hour != 23 || last.Minute != 59;
}

bool PlaysAsDrawn(const TModeInfo& Mode, const TLightPattern& Pattern) {
    return PlaysAsDrawn(ModeTooComplex(Mode), Deviation(Pattern, PlayedLevels(Mode)));
}
