// The night of a drawn pattern: the long stretches in which every lamp is off. Fish, corals and
// plants need that darkness, so whatever the dimmer is given must keep it dark there.
#pragma once

#include "LightSettings.h"

#include <cstdint>
#include <vector>

// A stretch shorter than this is part of the day's rhythm (a dark interval between peaks), not a
// night.
constexpr int32_t NIGHTMINUTES = 60;

// One night: Length minutes from Start on, counted cyclically over the day (a night that runs
// across midnight starts in the evening and ends in the morning).
struct TNightStretch {
    int32_t Start = 0;
    int32_t Length = 0;
    bool operator==(const TNightStretch&) const = default;
};

// The nights within the first DayLength (1..1440) minutes of Pattern, taken as a cyclic day:
// every maximal stretch of at least MinLength (>= 1) minutes in which all five lamps are 0, in
// order of their start. A day dark from end to end is one night starting at 0.
std::vector<TNightStretch> NightStretches(const TLightPattern& Pattern, int32_t DayLength = MINUTESPERDAY,
                                          int32_t MinLength = NIGHTMINUTES);

// The same as one flag per minute of that day: the minute lies in a night.
std::vector<char> NightMinutes(const TLightPattern& Pattern, int32_t DayLength = MINUTESPERDAY,
                               int32_t MinLength = NIGHTMINUTES);
