// Where a calendar puts a schema's day, evening and night: the night rule and the keeper's own
// sun clock as plain arithmetic over minutes, apart from the sun itself, so each rule can be
// checked with numbers worked out by hand.
#pragma once

#include "LightSettings.h"

#include <algorithm>
#include <cstdint>

// A schema's own times after normalisation (as ValidateLightSettings leaves them): the day start
// D0, the evening start V0 >= D0 and the night start N0s >= V0, in minutes from the day start's day.
struct TOwnTimes {
    int32_t DayStart = 0;
    int32_t EveningStart = 0;
    int32_t NightStart = 0;
    // E0 = N0s - V0.
    int32_t EveningLength() const { return NightStart - EveningStart; }
    // N0 = max(0, D0 + 1440 - N0s): an evening that runs past the next day start leaves no night.
    int32_t NightLength() const { return std::max(0, DayStart + MINUTESPERDAY - NightStart); }
    // L0 = V0 - D0.
    int32_t DayLength() const { return EveningStart - DayStart; }
};
TOwnTimes OwnTimes(const TLightSettingsClass& s);

// The night keeps its length: the night start when the calendar moved the day start to DayStart
// and the evening start to EveningStart (DayStart <= EveningStart <= DayStart + 1439), that is
// max(V, min(V + E0, D + 1440 - N0)). The evening shrinks first; where even no evening leaves less
// than N0 of night, there is no evening.
int64_t NightStartKeepingNight(const TOwnTimes& own, int64_t DayStart, int64_t EveningStart);

// The day the keeper's own clock gives: with L the place's day length in minutes (0..1440,
// unrounded) and the strength s (0..100 %), the day length L' = clamp(L0 + s/100 * (L - 720), 0, 1439)
// centred on the schema's own midday M0 = (D0 + V0) / 2: day start round(M0 - L'/2) + shift,
// evening start round(M0 + L'/2) + shift, rounded half away from zero.
struct TClockDay {
    int64_t DayStart = 0;  // not yet taken modulo a day
    int32_t DayLength = 0; // evening start - day start, 0..1439
};
TClockDay OwnClockDay(const TOwnTimes& own, double PlaceDayLength, int32_t Strength, int32_t Shift);

// A day moved by the calendar: the day start taken into 0..1439, the evening DayLength after it,
// the night by the night rule. NightLength is the night up to the same day start the next day
// (D + 1440 - night start); ShortNight says it is shorter than the schema's own night.
struct TMovedDay {
    int32_t DayStart = 0;
    int32_t EveningStart = 0;
    int32_t NightStart = 0;
    int32_t NightLength = 0;
    bool ShortNight = false;
};
TMovedDay MoveDay(const TOwnTimes& own, int64_t DayStart, int32_t DayLength);
