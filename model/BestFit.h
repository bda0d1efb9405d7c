// Best-fit steps: the step set that plays closest to the drawn pattern, for schemas whose
// standard steps (BuildModeInfo) do not play as drawn. The standard steps stay what they are.
#pragma once

#include "LightSettings.h"
#include "ModeTypes.h"
#include "Night.h"

#include <cstdint>
#include <string>
#include <vector>

// At most 50 steps, the first at 00:00 and the last at 23:59, each carrying the pattern's own
// five levels at its minute, chosen by three aims in turn:
// 1. they play exactly 0 in every minute of the pattern's nights (NightMinutes); keeping the
//    nights dark always fits (at most 23 nights of at least an hour, two steps each) and costs a
//    lit day nothing but the steps at the nights' edges;
// 2. of those, their played levels (PlayedLevels) lie closest to the pattern at the worst minute:
//    no other such step set has a smaller Deviation;
// 3. of those, they follow the drawing everywhere: the least total deviation, the sum over the
//    day's minutes and the five lamps of |played - drawn|, sums closer than about 1e-7 counting
//    as equal.
// Fewer steps only break a tie, and of equal sets the one whose steps, counting back from 23:59,
// each lie as early as possible (the last but one as early as any such set allows, then the one
// before it, and so on).
// A level outside 0..255 anywhere in the pattern raises ERangeError (any minute may become a step).
TModeInfo BuildBestFitModeInfo(const TLightPattern& Pattern, const std::string& Name);

// The search behind it, over the first DayLength (1..1440) minutes of Pattern with at most
// StepLimit steps, the first at minute 0 and the last at DayLength - 1, and nights of at least
// NightLength minutes (NightMinutes over that day); a shorter day lets tests compare it with an
// exhaustive search. Returns the chosen minutes in ascending order. Work, when given, grows by a
// count of what the search did (corners passed, starts looked at, ramps summed, each weighed by
// about what it costs), the same on every machine.
// ERangeError for a level outside 0..255 within the day, a DayLength outside 1..1440, a StepLimit
// below 2 (below 1 for a day of one minute) or below the two ends and the nights' edges, or a
// NightLength below 1.
std::vector<int32_t> BestFitMinutes(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit,
                                    int32_t NightLength = NIGHTMINUTES, int64_t* Work = nullptr);

// A mode of one step at each of Minutes (ascending, at most STEPSPERMODE), each with the
// pattern's five levels at that minute.
TModeInfo ModeAtMinutes(const TLightPattern& Pattern, const std::vector<int32_t>& Minutes,
                        const std::string& Name = {});
