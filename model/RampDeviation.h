// The summed deviation of one straight ramp from the drawn pattern: what the dimmer plays between
// two steps, lamp by lamp, against what was drawn, added over the minutes between them. The best
// fit weighs thousands of ramps, so each is summed in closed form rather than minute by minute.
#pragma once

#include "LightSettings.h"

#include <array>
#include <cstdint>
#include <vector>

class TRampDeviation {
  public:
    // The first DayLength minutes of Pattern (levels 0..255); Pattern must outlive this.
    TRampDeviation(const TLightPattern& Pattern, int32_t DayLength);

    // For the ramp from the pattern's levels at From to those at To (From < To): the sum over the
    // minutes strictly between them and the five lamps of |played - pattern|, times To - From.
    // The product is an integer (the played levels are fractions over To - From), so sums of
    // ramps compare exactly.
    int64_t Scaled(int32_t From, int32_t To) const;

  private:
    // One lamp's minutes grouped by level: from them a ramp's sum is a few differences of
    // prefix sums per level that the ramp crosses. Built on first use.
    // For minute t and rank r, at [t * Ranks + r]: the minutes before t at the r-th lowest level
    // or above, their count, the sum of their minutes and the sum of their levels. A ramp looks
    // up all ranks at its two ends, so the ranks of one minute lie together.
    struct TLevelSum {
        int32_t Count, T, Sum;
    };
    struct TLevelSums {
        std::vector<TLevelSum> Table;
        size_t Ranks = 0;
    };

    int64_t Lamp(size_t n, int32_t From, int32_t To) const;
    int64_t ByRuns(size_t n, int32_t From, int32_t To) const;
    int64_t ByLevels(size_t n, int32_t From, int32_t To) const;
    const TLevelSums& LevelSums(size_t n) const;

    const TLightPattern& fPattern;
    int32_t fDayLength;
    // Per lamp: the minutes where its level changes by a different amount than a minute before
    // (the ends of its straight runs), and per minute the index of the first such minute at or
    // after it.
    std::array<std::vector<int32_t>, LAMPCOUNT> fCorners, fNextCorner;
    // Per lamp: its distinct levels, ascending.
    std::array<std::vector<int32_t>, LAMPCOUNT> fLevels;
    mutable std::array<TLevelSums, LAMPCOUNT> fLevelSums;
};
