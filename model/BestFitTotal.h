// The best fit's last aim: of the step lists that keep the nights dark and stay within the least
// largest deviation, the one that plays closest to the drawing over the whole day. Internal to
// the best fit (BestFit.cpp).
#pragma once

#include "BestFitSearch.h"
#include "LightSettings.h"

#include <cstdint>
#include <vector>

namespace BestFitTotal {

// Among the lists of at most StepLimit minutes from the first to the last of Day whose every ramp
// lies within Bound of the pattern and passes a night minute only between two dark minutes: one
// whose summed deviation (TRampDeviation over its ramps) is least; of those, one with the fewest
// minutes; of those, the one whose minutes, counted back from the last, each lie as early as
// possible. Sums closer than about 1e-7 level-minutes count as equal. Bound must be the largest
// deviation of some ramp (as the bottleneck search finds it), Known such a list, and Day.Backward's
// last pass the one at Bound that gives each minute that can lie on such a list its fewest steps
// to the end. Scans with Day's searches (their Work() counts the corners passed); Work, when
// given, grows by the rest of what it did: starts looked at, and ramps summed (each counting as
// much as the corners or starts it costs about the time of).
std::vector<int32_t> LeastTotal(BestFitSearch::TDayBothWays& Day, int32_t StepLimit,
                                const BestFitSearch::TRatio& Bound, const std::vector<int32_t>& Known,
                                int64_t* Work = nullptr);

} // namespace BestFitTotal
