// Expands a schema into its minute-by-minute pattern: a chain of sections from the day start,
// in each of which every lamp ramps towards the section's target at a paced, capped rate.
#include "LightSettings.h"

#include "Errors.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Rounded-up quotient; 0 when b is 0. Only called with a >= 0, so the result fits.
int32_t CeilDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    int64_t q = static_cast<int64_t>(a) / b;
    const int64_t r = static_cast<int64_t>(a) % b;
    if (r != 0 && ((a < 0) == (b < 0))) ++q;
    return static_cast<int32_t>(q);
}

} // namespace

void TLightSettingsClass::BuildLightPattern() {
    ValidateLightSettings();

    const TLevels night{fNightL1, fNightL2, fNightL3, fNightL4, fNightL5};
    int32_t CurrentMinute = fDayStart;
    TLevels Level = night;

    auto RampUpDown = [this](int32_t Start, int32_t Target, int32_t ChangeRate) -> int32_t {
        const int32_t Rate = std::min(fChangeRate, ChangeRate);
        if (Start < Target)
            return CheckedAdd(Start, std::min(CheckedSub(Target, Start, "level step"), Rate), "level step");
        if (Start > Target)
            return CheckedSub(Start, std::min(CheckedSub(Start, Target, "level step"), Rate), "level step");
        return Target;
    };

    // Writes `levels` at every minute from `from` up to `to` - 1 (taken modulo a day).
    auto FillConstant = [this](int32_t from, int32_t to, const TLevels& levels) {
        const int64_t count = static_cast<int64_t>(to) - from;
        const int32_t first = from % MINUTESPERDAY;
        CheckIndex(first, 0, MINUTESPERDAY - 1, "minute of the light pattern");
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            auto& row = fLightPattern[n];
            if (count >= MINUTESPERDAY) {
                row.fill(levels[n]);
                continue;
            }
            const int64_t end = first + count;
            std::fill(row.begin() + first, row.begin() + std::min<int64_t>(end, MINUTESPERDAY), levels[n]);
            if (end > MINUTESPERDAY) std::fill(row.begin(), row.begin() + (end - MINUTESPERDAY), levels[n]);
        }
    };

    auto DoSection = [&](const TLevels& TargetLevel, int32_t LastMinute) {
        TLevels distance{};
        int32_t MaxChange = 0;
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            distance[n] = CheckedAbs(CheckedSub(TargetLevel[n], Level[n], "level change"), "level change");
            MaxChange = std::max(MaxChange, distance[n]);
        }
        const int32_t MaxMinutesNeeded = CeilDiv(MaxChange, fChangeRate);
        TLevels ChangeRate{};
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            ChangeRate[n] = CeilDiv(distance[n], MaxMinutesNeeded);

        while (CurrentMinute < LastMinute) {
            // Compared lamp by lamp: std::array's == became a memcmp call every minute.
            bool arrived = true;
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                arrived = arrived && Level[n] == TargetLevel[n];
            if (arrived) {
                // Every lamp has arrived: the rest of the section holds the targets. Same result
                // as stepping minute by minute (a step from the target is the target), only faster.
                FillConstant(CurrentMinute, LastMinute, Level);
                CurrentMinute = LastMinute;
                break;
            }
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                Level[n] = RampUpDown(Level[n], TargetLevel[n], ChangeRate[n]);
            const int32_t i = CurrentMinute % MINUTESPERDAY;
            CheckIndex(i, 0, MINUTESPERDAY - 1, "minute of the light pattern");
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                fLightPattern[n][static_cast<size_t>(i)] = Level[n];
            CurrentMinute = CheckedAdd(CurrentMinute, 1, "current minute");
        }
    };

    // The sections form one unbroken chain from the day start that covers at least a whole
    // day, so the initial fill with the night levels only shows where a build stops early.
    // It is therefore made only then: the minutes not yet written get the night levels,
    // exactly what filling first and overwriting would have left.
    auto FillUnwritten = [&] {
        const int64_t written = static_cast<int64_t>(CurrentMinute) - fDayStart;
        if (written >= MINUTESPERDAY) return;
        if (written <= 0 || fDayStart < 0) {
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                fLightPattern[n].fill(night[n]);
            return;
        }
        FillConstant(static_cast<int32_t>(fDayStart + written), fDayStart + MINUTESPERDAY, night);
    };

    const TLevels interval{fDayIntervalL1, fDayIntervalL2, fDayIntervalL3, fDayIntervalL4, fDayIntervalL5};
    const TLevels peak{fDayPeakL1, fDayPeakL2, fDayPeakL3, fDayPeakL4, fDayPeakL5};
    try {
        while (CurrentMinute < fEveningStart) {
            const int32_t passStart = CurrentMinute;
            DoSection(interval, std::min(CheckedAdd(CurrentMinute, fDayIntervalDuration, "interval end"),
                                         fEveningStart));
            DoSection(peak, std::min(CheckedAdd(CurrentMinute, fDayPeakDuration, "peak end"), fEveningStart));
            // Durations of 0 or less (only a file can hold them) would never reach the evening:
            // the day period ends where a whole pass made no progress.
            if (CurrentMinute == passStart) break;
        }
        DoSection({fEveningL1, fEveningL2, fEveningL3, fEveningL4, fEveningL5}, fNightStart);
        DoSection(night, CheckedAdd(fDayStart, MINUTESPERDAY, "night end"));
    } catch (...) {
        FillUnwritten();
        throw;
    }
    FillUnwritten(); // only when the chain fell short of a day, which validated times never do
}
