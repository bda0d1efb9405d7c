/*
 * Maps a fraction of a play between two minutes to a clock minute, wrapping past midnight, and
 * reads the played levels there by linear interpolation between whole minutes.
 */
#include "DayPlay.h"

#include "Errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

int32_t PlaySpan(int32_t From, int32_t To) {
    CheckIndex(From, 0, MINUTESPERDAY - 1, "play start minute");
    CheckIndex(To, 0, MINUTESPERDAY - 1, "play end minute");
    // From 1400 to 20 gives -1380 + 1440 = 60; From == To gives 1440.
    return To > From ? To - From : To - From + MINUTESPERDAY;
}

double PlayMinute(int32_t From, int32_t To, double Fraction) {
    const int32_t span = PlaySpan(From, To);
    if (std::isnan(Fraction)) throw ERangeError("Range check error: play fraction is not a number");
    const double minute = From + span * std::clamp(Fraction, 0.0, 1.0);
    // From + span stays below 2880, so one subtraction is enough: From 1400, To 20, Fraction 1
    // gives 1460, then 20.
    return minute >= MINUTESPERDAY ? minute - MINUTESPERDAY : minute;
}

TLevels PlayedLevelsAt(const TPlayedLevels& Played, double Minute) {
    // Written negated so that NaN also fails.
    if (!(Minute >= 0.0 && Minute < MINUTESPERDAY))
        throw ERangeError("Range check error: played minute " + std::to_string(Minute) +
                          " is outside 0..1440 (1440 excluded)");
    const auto whole = static_cast<size_t>(Minute);
    // Minute 1439 interpolates towards minute 0.
    const size_t next = (whole + 1) % MINUTESPERDAY;
    const double into = Minute - static_cast<double>(whole);
    TLevels levels{};
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        const double level = Played[n][whole] + (Played[n][next] - Played[n][whole]) * into;
        levels[n] = static_cast<int32_t>(std::round(level));
    }
    return levels;
}
