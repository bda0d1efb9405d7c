// The least summed deviation with a limited number of steps is a shortest path with a hop limit:
// a layered dynamic programme over (minute, steps so far), each minute pulling from the minutes a
// ramp within the bound can come from. Most of those ramps can never be part of the answer, and
// they are many (a long flat evening can ramp to any minute of a long flat night), so the search
// prunes, and only ever what provably cannot matter:
// - a candidate no better than what the same minute already has with as many steps or fewer;
// - a candidate whose own lower bound (closed forms for the parts of a ramp that lie along the
//   straight runs of the pattern at its ends, the pattern's curvature in between) plus a lower
//   bound for the rest of the day exceeds a known day's sum.
// The rest-of-day bounds come from the same search run backwards with a price per step instead of
// a limit (a Lagrangian relaxation, at a few prices found by the secant rule); those runs also
// yield known days. The starts of the ramps to each minute are found once per direction (a scan
// of the day run backwards, or the other direction's turned around). Ramps between two minutes at
// the same five levels are flat; their sums are differences of prefix sums, and each group of
// equal levels keeps its best start per layer.
#include "BestFitTotal.h"

#include "BestFitDaySearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace BestFitTotal {
namespace {

// Backward runs at a price per step, and the ramps per minute of the day each may sum (for the
// rest it takes their lower bounds: a run at a price far from the best one would otherwise sum
// many ramps that no day under the known one takes).
constexpr int32_t PRICEDRUNS = 3;
constexpr int64_t PRICEDRAMPS = 8;
// Work (ramps summed, starts looked at) per minute of the day that a first exact run may take
// without rest-of-day bounds; most days need less, and the bounds cost a few runs.
constexpr int64_t QUICKWORK = 3;
// A start looked at, and a ramp summed, cost about as much as this many corners passed.
constexpr int64_t LOOKWORK = 4;
constexpr int64_t RAMPWORK = 40;

} // namespace

std::vector<int32_t> LeastTotal(BestFitSearch::TDayBothWays& Day, int32_t StepLimit, const TRatio& Bound,
                                const std::vector<int32_t>& Known, int64_t* Work) {
    const int32_t last = Day.Forward.Last();
    const int32_t DayLength = last + 1;
    const int32_t maxHops = std::min(StepLimit - 1, last);
    const auto days = static_cast<size_t>(DayLength);
    const TLightPattern& Pattern = Day.Pattern;

    // The fewest steps from each minute to the end: the highest layer a minute can still use.
    std::vector<int32_t> top(days, -1);
    for (int32_t t = 0; t <= last; ++t) {
        const int32_t hops = Day.Backward.Hops(last - t);
        if (hops <= maxHops) top[static_cast<size_t>(t)] = maxHops - hops;
    }

    static thread_local TRunState state;
    if (state.RampKeys.size() != RAMPCACHE) {
        state.RampKeys.assign(RAMPCACHE, 0);
        state.RampSums.assign(RAMPCACHE, 0);
    }
    ++state.Fit;
    TDaySearch forward(Pattern, Day.Night, Day.Backward, Bound, false, state);
    std::optional<TDaySearch> backward;
    int64_t upper = 0;
    for (size_t k = 0; k + 1 < Known.size(); ++k)
        upper += forward.RampSum(Known[k], Known[k + 1]);
    const size_t layers = static_cast<size_t>(maxHops) + 1;
    TRunOptions exact;
    exact.Layers = layers;
    exact.Top = &top;
    exact.Upper = upper;
    exact.Budget = QUICKWORK * DayLength;
    if (!forward.Run(exact)) {
        // The rest of the day after t with at most k steps sums to at least G(t) - price k, G(t)
        // the least sum plus price per step from t to the end (the backward run at that price).
        // Each run misses its true least by at most TOLERANCE per step (what the pruning lets
        // pass), so the bound keeps that much room.
        std::vector<int64_t>& after = state.After;
        after.assign(days * layers, 0);
        backward.emplace(*Day.Mirrored, Day.MirroredNight, Day.Forward, Bound, true, state);
        if (forward.Ramps() < 2 * forward.ScanWork()) backward->StartsFrom(forward);
        struct TPoint {
            int64_t Sum;
            int32_t Steps;
        };
        const auto priced = [&](int64_t price) {
            TRunOptions options;
            options.Price = price;
            options.Ramps = PRICEDRAMPS * DayLength;
            backward->Run(options);
            const int32_t steps = backward->Steps(last);
            const int64_t room = TOLERANCE * (DayLength + 1);
            for (int32_t t = 0; t <= last; ++t) {
                const int64_t g = backward->Value(last - t, 0);
                if (g >= NONE) continue;
                for (size_t k = 0; k < layers; ++k) {
                    int64_t& slot = after[static_cast<size_t>(t) * layers + k];
                    slot = std::max(slot, g - price * static_cast<int64_t>(k) - room);
                }
            }
            const std::vector<int32_t> path = backward->Path(last, 0);
            int64_t sum = 0;
            for (size_t k = 0; k + 1 < path.size(); ++k)
                sum += backward->RampSum(path[k], path[k + 1]);
            // A day with few enough steps bounds the answer from above.
            if (steps <= maxHops) upper = std::min(upper, sum);
            return TPoint{sum, steps};
        };
        // The secant rule between a day with too many steps (at first every corner a step,
        // summing to 0) and one with few enough (at first the known day): the price at which both
        // cost the same. A run there finds a day on one side or shows that none lies below the
        // line between them.
        int32_t corners = 0;
        for (int32_t t = 1; t < last; ++t)
            for (size_t n = 0; n < LAMPCOUNT; ++n) {
                const auto at = static_cast<size_t>(t);
                if (Pattern[n][at - 1] - Pattern[n][at] != Pattern[n][at] - Pattern[n][at + 1]) {
                    ++corners;
                    break;
                }
            }
        TPoint many{0, corners + 1}, few{upper, static_cast<int32_t>(Known.size()) - 1};
        for (int32_t run = 0; run < PRICEDRUNS && many.Steps > few.Steps; ++run) {
            // Any price gives valid bounds; past MAXPRICE the sums could outgrow their type.
            const int64_t price = std::min((few.Sum - many.Sum) / (many.Steps - few.Steps), MAXPRICE);
            if (price <= 0) break;
            const TPoint p = priced(price);
            if (p.Sum + price * p.Steps >= many.Sum + price * many.Steps - TOLERANCE * (DayLength + 1)) break;
            (p.Steps > maxHops ? many : few) = p;
            if (p.Steps == maxHops) break;
        }
        exact.Upper = upper;
        exact.After = &after;
        exact.Budget = NONE;
        forward.Run(exact);
    }
    size_t best = 0;
    int64_t least = NONE;
    for (size_t h = 0; h < layers; ++h)
        if (forward.Value(last, h) < least - TOLERANCE) {
            least = forward.Value(last, h);
            best = h;
        }
    if (Work != nullptr) {
        *Work += RAMPWORK * forward.RampsSummed() + LOOKWORK * forward.Looked();
        if (backward) *Work += RAMPWORK * backward->RampsSummed() + LOOKWORK * backward->Looked();
    }
    return forward.Path(last, best);
}

} // namespace BestFitTotal
