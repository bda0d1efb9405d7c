#include "DayTimes.h"

#include <cmath>

TOwnTimes OwnTimes(const TLightSettingsClass& s) {
    // ValidateLightSettings on three numbers, without copying the record and its pattern: C++ %
    // truncates towards zero as the record does, and each start then follows the one before it.
    int64_t day = s.DayStart() % MINUTESPERDAY;
    int64_t evening = s.EveningStart() % MINUTESPERDAY;
    int64_t night = s.NightStart() % MINUTESPERDAY;
    while (evening < day)
        evening += MINUTESPERDAY;
    while (night < evening)
        night += MINUTESPERDAY;
    return {static_cast<int32_t>(day), static_cast<int32_t>(evening), static_cast<int32_t>(night)};
}

int64_t NightStartKeepingNight(const TOwnTimes& own, int64_t DayStart, int64_t EveningStart) {
    return std::max(EveningStart, std::min(EveningStart + own.EveningLength(),
                                           DayStart + MINUTESPERDAY - own.NightLength()));
}

TClockDay OwnClockDay(const TOwnTimes& own, double PlaceDayLength, int32_t Strength, int32_t Shift) {
    // Strength * (L - 720) / 100 rather than Strength / 100 * ...: whole day lengths and strengths
    // stay exact where the quotient is, so a half is a half when it is rounded.
    const double length = std::clamp(own.DayLength() + Strength * (PlaceDayLength - 720.0) / 100.0, 0.0,
                                     static_cast<double>(MINUTESPERDAY - 1));
    const double twiceMidday = static_cast<double>(own.DayStart) + own.EveningStart;
    // std::llround rounds halves away from zero, also below zero (a midday early in the day).
    const int64_t day = std::llround((twiceMidday - length) / 2.0) + Shift;
    const int64_t evening = std::llround((twiceMidday + length) / 2.0) + Shift;
    // Two halves rounded away from zero on either side of 0 can make a day of 1439.5 minutes one of
    // 1440, which a day start and an evening start cannot tell from no day at all.
    return {day, static_cast<int32_t>(std::min<int64_t>(evening - day, MINUTESPERDAY - 1))};
}

TMovedDay MoveDay(const TOwnTimes& own, int64_t DayStart, int32_t DayLength) {
    const int64_t day = ((DayStart % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
    const int64_t evening = day + DayLength;
    const int64_t night = NightStartKeepingNight(own, day, evening);
    TMovedDay moved;
    moved.DayStart = static_cast<int32_t>(day);
    moved.EveningStart = static_cast<int32_t>(evening);
    moved.NightStart = static_cast<int32_t>(night);
    moved.NightLength = static_cast<int32_t>(day + MINUTESPERDAY - night);
    moved.ShortNight = moved.NightLength < own.NightLength();
    return moved;
}
