#include "PlayedProgram.h"

#include "Night.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct TPlayedStep {
    int32_t Minute;
    std::array<double, LAMPCOUNT> Levels;
};

// The steps that name a minute of the day, in time order (steps at one minute keep their order).
size_t SortedSteps(const TModeInfo& Mode, std::array<TPlayedStep, STEPSPERMODE>& steps) {
    size_t count = 0;
    const int32_t stepCount = std::clamp(Mode.StepCount, 0, STEPSPERMODE);
    for (int32_t k = 0; k < stepCount; ++k) {
        const TModeStep& s = Mode.Steps[static_cast<size_t>(k)];
        if (s.Hour > 23 || s.Minute > 59) continue;
        steps[count++] = {s.Hour * 60 + s.Minute,
                          {double(s.L1), double(s.L2), double(s.L3), double(s.L4), double(s.L5)}};
    }
    std::stable_sort(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const TPlayedStep& a, const TPlayedStep& b) { return a.Minute < b.Minute; });
    return count;
}

// The ramps the dimmer plays: each step ramps to the next one, the last to the first one of the
// next day, so the ramps cover the day once from the first step's minute on (one step ramps to
// itself: constant; a step followed by one at the same minute has a ramp of length 0).
// Visit(from, to, the ramp's length in minutes).
template <class TVisit> void ForEachRamp(const TModeInfo& Mode, TVisit Visit) {
    std::array<TPlayedStep, STEPSPERMODE> steps{};
    const size_t count = SortedSteps(Mode, steps);
    for (size_t k = 0; k < count; ++k) {
        const TPlayedStep& from = steps[k];
        const TPlayedStep& to = steps[(k + 1) % count];
        const int32_t end = k + 1 < count ? to.Minute : to.Minute + MINUTESPERDAY;
        Visit(from, to, end - from.Minute);
    }
}

// The ramps minute by minute: Visit(minute of day, from, to, minutes into the ramp, its length).
template <class TVisit> void WalkRamps(const TModeInfo& Mode, TVisit Visit) {
    ForEachRamp(Mode, [&Visit](const TPlayedStep& from, const TPlayedStep& to, int32_t span) {
        for (int32_t into = 0; into < span; ++into)
            Visit(static_cast<size_t>((from.Minute + into) % MINUTESPERDAY), from, to, into, span);
    });
}

// Mode's played levels as exact fractions: Num[lamp][minute] / Den[minute], Den the length of the
// ramp through that minute (1 where nothing ramps).
struct TPlayedFractions {
    std::array<std::array<int64_t, MINUTESPERDAY>, LAMPCOUNT> Num{};
    std::array<int64_t, MINUTESPERDAY> Den{};
};

void PlayedFractions(const TModeInfo& Mode, TPlayedFractions& f) {
    f.Den.fill(1);
    // The same ramps as PlayedLevels, in integers: from * (span - into) + to * into over span.
    WalkRamps(Mode, [&f](size_t minute, const TPlayedStep& from, const TPlayedStep& to, int32_t into,
                         int32_t span) {
        f.Den[minute] = span;
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            f.Num[n][minute] = static_cast<int64_t>(from.Levels[n]) * (span - into) +
                               static_cast<int64_t>(to.Levels[n]) * into;
    });
}

// The first largest |played - pattern| over the minutes Only names (all when null), in minute
// order and lamp order, compared exactly.
TDeviation ExactDeviation(const TLightPattern& Pattern, const TModeInfo& Mode,
                          const std::vector<char>* Only) {
    auto f = std::make_unique<TPlayedFractions>();
    PlayedFractions(Mode, *f);
    int64_t bestNum = 0, bestDen = 1;
    TDeviation result;
    for (size_t t = 0; t < MINUTESPERDAY; ++t) {
        if (Only != nullptr && (*Only)[t] == 0) continue;
        const int64_t den = f->Den[t];
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            const int64_t num = std::llabs(f->Num[n][t] - static_cast<int64_t>(Pattern[n][t]) * den);
            if (num * bestDen > bestNum * den) {
                bestNum = num;
                bestDen = den;
                result = {static_cast<double>(num) / static_cast<double>(den), static_cast<int32_t>(t),
                          static_cast<int32_t>(n)};
            }
        }
    }
    return result;
}

} // namespace

TPlayedLevels PlayedLevels(const TModeInfo& Mode) {
    TPlayedLevels played{};
    WalkRamps(Mode, [&played](size_t minute, const TPlayedStep& from, const TPlayedStep& to, int32_t into,
                              int32_t span) {
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            played[n][minute] = from.Levels[n] + (to.Levels[n] - from.Levels[n]) * into / span;
    });
    return played;
}

TLightDose PlayedDose(const TModeInfo& Mode) {
    TLightDose dose;
    dose.Days = 1;
    // The ramps of PlayedLevels: over a ramp of n minutes from level x to level y the minutes play
    // x + (y - x) k / n for k = 0 .. n - 1, which sum to n x + (y - x)(n - 1) / 2. A minute is lit
    // where some lamp is above 0: all n where a lamp starts above 0, else all but the first where
    // one ends above 0 (levels are never negative).
    ForEachRamp(Mode, [&dose](const TPlayedStep& from, const TPlayedStep& to, int32_t span) {
        if (span == 0) return; // a later step at the same minute plays from it
        bool startsLit = false, endsLit = false;
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            const auto x = static_cast<int64_t>(from.Levels[n]), y = static_cast<int64_t>(to.Levels[n]);
            dose.TwiceLevelSum[n] += 2 * span * x + (y - x) * (span - 1);
            startsLit = startsLit || x > 0;
            endsLit = endsLit || y > 0;
        }
        dose.LitMinutes += startsLit ? span : endsLit ? span - 1 : 0;
    });
    return dose;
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

TDeviation Deviation(const TLightPattern& Pattern, const TModeInfo& Mode) {
    return ExactDeviation(Pattern, Mode, nullptr);
}

TDeviation NightLight(const TLightPattern& Pattern, const TModeInfo& Mode) {
    const std::vector<char> night = NightMinutes(Pattern);
    return ExactDeviation(Pattern, Mode, &night);
}

bool ModeTooComplex(const TModeInfo& Mode) {
    if (Mode.StepCount != STEPSPERMODE) return false;
    const TModeStep& last = Mode.Steps[STEPSPERMODE - 1];
    return last.Hour != 23 || last.Minute != 59;
}

bool PlaysAsDrawn(const TModeInfo& Mode, const TLightPattern& Pattern) {
    return PlaysAsDrawn(ModeTooComplex(Mode), Deviation(Pattern, Mode), NightLight(Pattern, Mode));
}
