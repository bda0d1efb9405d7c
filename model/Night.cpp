/*
 * Finds the nights of a light pattern: maximal runs of minutes in which every lamp is at zero,
 * taken cyclically so that a run across midnight stays one night. NightStretches anchors its walk
 * on the last lit minute, and NightMinutes turns the stretches it returns into one flag per
 * minute.
 */
#include "Night.h"

#include <algorithm>
#include <cstddef>

namespace {

bool Dark(const TLightPattern& Pattern, int32_t Minute) {
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        if (Pattern[n][static_cast<size_t>(Minute)] != 0) return false;
    return true;
}

} // namespace

std::vector<TNightStretch> NightStretches(const TLightPattern& Pattern, int32_t DayLength,
                                          int32_t MinLength) {
    std::vector<TNightStretch> nights;
    // Begin the walk just after a lit minute, so that no dark stretch is cut at the walk's start.
    int32_t lit = -1;
    // Scanning back from the day's end finds the last lit minute. The walk then starts just after
    // it and ends on it, so every dark run is closed by a lit minute.
    for (int32_t t = DayLength - 1; t >= 0 && lit < 0; --t)
        if (!Dark(Pattern, t)) lit = t;
    if (lit < 0) {
        if (DayLength >= MinLength) nights.push_back({0, DayLength});
        return nights;
    }
    int32_t start = -1; // of the dark run under way, counted from lit + 1
    for (int32_t k = 1; k <= DayLength; ++k) {
        const int32_t t = (lit + k) % DayLength;
        if (Dark(Pattern, t)) {
            if (start < 0) start = k;
            continue;
        }
        // Lit at 1200 in a 1440-minute day, with the next lit minute at 360: the run goes from k 1
        // to k 600 and becomes a night starting at 1201 of 599 minutes.
        if (start >= 0 && k - start >= MinLength) nights.push_back({(lit + start) % DayLength, k - start});
        start = -1;
    }
    std::sort(nights.begin(), nights.end(),
              [](const TNightStretch& a, const TNightStretch& b) { return a.Start < b.Start; });
    return nights;
}

std::vector<char> NightMinutes(const TLightPattern& Pattern, int32_t DayLength, int32_t MinLength) {
    std::vector<char> night(static_cast<size_t>(DayLength), 0);
    for (const TNightStretch& s : NightStretches(Pattern, DayLength, MinLength))
        for (int32_t k = 0; k < s.Length; ++k)
            night[static_cast<size_t>((s.Start + k) % DayLength)] = 1;
    return night;
}
