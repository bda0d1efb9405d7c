#include "RampDeviation.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A lamp with more distinct levels than this is always summed run by run: its table of level
// sums would cost more to build than it saves.
constexpr int32_t LEVELCAP = 32;

// The sum of |f0 + g k| for k = 0 .. m-1.
int64_t SumOfAbs(int64_t f0, int64_t g, int64_t m) {
    if (g < 0) {
        f0 = -f0;
        g = -g;
    }
    const int64_t all = m * f0 + g * (m * (m - 1) / 2);
    if (f0 >= 0) return all;
    if (g == 0) return -all;
    // The first k0 terms are negative.
    const int64_t k0 = std::min(m, (-f0 + g - 1) / g);
    return all - 2 * (k0 * f0 + g * (k0 * (k0 - 1) / 2));
}

} // namespace

TRampDeviation::TRampDeviation(const TLightPattern& Pattern, int32_t DayLength)
    : fPattern(Pattern), fDayLength(DayLength) {
    const auto days = static_cast<size_t>(DayLength);
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        const auto& p = Pattern[n];
        auto& corners = fCorners[n];
        for (size_t t = 1; t + 1 < days; ++t)
            if (p[t - 1] - p[t] != p[t] - p[t + 1]) corners.push_back(static_cast<int32_t>(t));
        corners.push_back(DayLength - 1);
        auto& next = fNextCorner[n];
        next.assign(days + 1, 0);
        size_t k = corners.size();
        for (size_t t = days + 1; t-- > 0;) {
            while (k > 0 && corners[k - 1] >= static_cast<int32_t>(t))
                --k;
            next[t] = static_cast<int32_t>(k);
        }
        std::array<bool, 256> seen{};
        for (size_t t = 0; t < days; ++t)
            seen[static_cast<size_t>(p[t])] = true;
        for (size_t v = 0; v < seen.size(); ++v)
            if (seen[v]) fLevels[n].push_back(static_cast<int32_t>(v));
    }
}

int64_t TRampDeviation::Scaled(int32_t From, int32_t To) const {
    int64_t sum = 0;
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        sum += Lamp(n, From, To);
    return sum;
}

int64_t TRampDeviation::Lamp(size_t n, int32_t From, int32_t To) const {
    const auto& next = fNextCorner[n];
    const int32_t runs = next[static_cast<size_t>(To)] - next[static_cast<size_t>(From) + 1] + 1;
    // Run by run costs a little per run; level by level about three times that per level the
    // ramp crosses, and twice that to start. Long ramps over short rhythms cross few levels.
    const auto& levels = fLevels[n];
    if (runs <= 3 || static_cast<int32_t>(levels.size()) > LEVELCAP) return ByRuns(n, From, To);
    const int32_t a = fPattern[n][static_cast<size_t>(From)], b = fPattern[n][static_cast<size_t>(To)];
    const auto crossed = std::lower_bound(levels.begin(), levels.end(), std::max(a, b)) -
                         std::upper_bound(levels.begin(), levels.end(), std::min(a, b));
    return 2 + 3 * std::max<std::ptrdiff_t>(crossed, 0) < runs ? ByLevels(n, From, To) : ByRuns(n, From, To);
}

int64_t TRampDeviation::ByRuns(size_t n, int32_t From, int32_t To) const {
    const auto& p = fPattern[n];
    const int64_t a = p[static_cast<size_t>(From)], b = p[static_cast<size_t>(To)], d = To - From;
    const auto& corners = fCorners[n];
    int64_t sum = 0;
    auto k = static_cast<size_t>(fNextCorner[n][static_cast<size_t>(From) + 1]);
    // From s on the pattern runs straight up to the next corner e; so does the ramp, and their
    // difference (times d) is f0 + g (t - s).
    for (int32_t s = From + 1; s < To; ++k) {
        const int32_t e = std::min(corners[k], To - 1);
        const auto at = static_cast<size_t>(s);
        const int64_t slope = p[at] - p[at - 1];
        const int64_t f0 = a * (To - s) + b * (s - From) - d * p[at];
        sum += SumOfAbs(f0, (b - a) - d * slope, e - s + 1);
        s = e + 1;
    }
    return sum;
}

const TRampDeviation::TLevelSums& TRampDeviation::LevelSums(size_t n) const {
    TLevelSums& sums = fLevelSums[n];
    if (sums.Ranks != 0) return sums;
    const auto& p = fPattern[n];
    const auto& levels = fLevels[n];
    const auto days = static_cast<size_t>(fDayLength);
    std::array<size_t, 256> rank{};
    for (size_t r = 0; r < levels.size(); ++r)
        rank[static_cast<size_t>(levels[r])] = r;
    sums.Ranks = levels.size() + 1; // the rank above the highest level stays empty
    sums.Table.assign((days + 1) * sums.Ranks, TLevelSum{0, 0, 0});
    for (size_t t = 0; t < days; ++t) {
        const TLevelSum* before = &sums.Table[t * sums.Ranks];
        TLevelSum* row = &sums.Table[(t + 1) * sums.Ranks];
        std::copy_n(before, sums.Ranks, row);
        // Minute t counts for its own rank and every one below it.
        for (size_t r = 0; r <= rank[static_cast<size_t>(p[t])]; ++r) {
            row[r].Count += 1;
            row[r].T += static_cast<int32_t>(t);
            row[r].Sum += p[t];
        }
    }
    return sums;
}

int64_t TRampDeviation::ByLevels(size_t n, int32_t From, int32_t To) const {
    const TLevelSums& sums = LevelSums(n);
    const auto& p = fPattern[n];
    const int64_t a = p[static_cast<size_t>(From)], b = p[static_cast<size_t>(To)], d = To - From;
    // The ramp times d is g0 + g1 t; a minute at level v lies (g0 + g1 t - d v) / d off it.
    const int64_t g0 = a * To - b * From, g1 = b - a;
    const size_t lo = static_cast<size_t>(From) + 1, hi = static_cast<size_t>(To); // minutes lo-1 .. hi-1
    // Sum of (g0 + g1 t - d p) over the minutes from..to-1 of rank >= r, and of rank exactly r.
    const auto above = [&](size_t r, size_t from, size_t to) {
        const TLevelSum& x = sums.Table[to * sums.Ranks + r];
        const TLevelSum& y = sums.Table[from * sums.Ranks + r];
        return g0 * (x.Count - y.Count) + g1 * (static_cast<int64_t>(x.T) - y.T) -
               d * (static_cast<int64_t>(x.Sum) - y.Sum);
    };
    const auto exactly = [&](size_t r, size_t from, size_t to) {
        return above(r, from, to) - above(r + 1, from, to);
    };
    const auto& levels = fLevels[n];
    // Levels at or above both ends lie on or above the ramp throughout; at or below both, below.
    const auto rHigh =
        static_cast<size_t>(std::lower_bound(levels.begin(), levels.end(), std::max(a, b)) - levels.begin());
    const auto rLow =
        static_cast<size_t>(std::upper_bound(levels.begin(), levels.end(), std::min(a, b)) - levels.begin());
    // Of each level between the ends only the minutes before the ramp crosses it need counting:
    // with g1 > 0 those lie above the ramp and the rest below it, with g1 < 0 the other way round.
    // Levels at or above rHigh lie above, so the sum starts from all minutes below minus those
    // above, the crossed levels' first parts then taken out twice (rising) or, from all below
    // rLow, added twice (falling).
    int64_t firsts = 0;
    for (size_t r = rLow; r < rHigh; ++r) {
        // A level between the ends: the ramp crosses it once, where g0 + g1 t = d v.
        const int64_t rhs = d * levels[r] - g0;
        // The first minute at which the ramp lies at or above the level (g1 > 0), or the first at
        // which it lies below it (g1 < 0).
        int64_t split;
        if (g1 > 0)
            split = rhs >= 0 ? (rhs + g1 - 1) / g1 : -(-rhs / g1);
        else
            split = (rhs <= 0 ? -rhs / -g1 : -((rhs - g1 - 1) / -g1)) + 1;
        const auto cut = static_cast<size_t>(
            std::clamp<int64_t>(split, static_cast<int64_t>(lo), static_cast<int64_t>(hi)));
        firsts += exactly(r, lo, cut);
    }
    const int64_t all = above(0, lo, hi);
    const int64_t sum =
        g1 > 0 ? all - 2 * above(rHigh, lo, hi) - 2 * firsts : all - 2 * above(rLow, lo, hi) + 2 * firsts;
    return sum;
}
