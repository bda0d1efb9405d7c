/*
 * Builds fixed tables for one day in the constructor (night runs, all-dark minutes, forced
 * minutes, corners where some lamp's change per minute changes, packed levels, blocks of corners,
 * and the slopes between corners). It then asks whether the last minute can be reached from minute
 * 0 within the hop limit, where each hop is a straight line whose error stays within a threshold.
 * Start followed by repeated Step calls makes one breadth-first pass, and Reaches drives it.
 * NextEvent reads that pass's fHops and fVisited, and PredPath follows the fPred links a pass
 * leaves. BeamReaches and JumpReaches are cheaper passes that share the same scratch state.
 */
#include "BestFitSearch.h"

#include <algorithm>
#include <cstdlib>

namespace BestFitSearch {

TFitSearch::TFitSearch(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit,
                       const std::vector<char>& Night)
    // No path has more hops than the day has minutes after the first.
    : fPattern(Pattern), fLast(DayLength - 1), fMaxHops(std::min(StepLimit - 1, DayLength - 1)) {
    const auto days = static_cast<size_t>(DayLength);
    fNightAfter.assign(days, fLast + 1);
    // Filled backwards, so fNightAfter[t] is the first night minute after t, or fLast + 1.
    // Example: with Night {0,0,1,0} it becomes {2,2,4,4}.
    for (size_t t = days - 1; t-- > 0;)
        fNightAfter[t] = Night[t + 1] != 0 ? static_cast<int32_t>(t + 1) : fNightAfter[t + 1];
    fDark.assign(days, 0);
    for (size_t t = 0; t < days; ++t)
        fDark[t] =
            std::all_of(Pattern.begin(), Pattern.end(), [t](const auto& lamp) { return lamp[t] == 0; });
    fNextDark.assign(days + 1, fLast + 1);
    fDarkEnd.assign(days, -1);
    // Walks backwards so that entry t + 1 is ready, and fNextDark[days] is the sentinel. fDarkEnd
    // holds the last minute of the dark run containing t, or -1 when t is lit; dark minutes 5..7
    // all get 7.
    for (size_t t = days; t-- > 0;) {
        fNextDark[t] = fDark[t] != 0 ? static_cast<int32_t>(t) : fNextDark[t + 1];
        if (fDark[t] != 0)
            fDarkEnd[t] = t + 1 < days && fDark[t + 1] != 0 ? fDarkEnd[t + 1] : static_cast<int32_t>(t);
    }
    // Minute 0, fLast, and the first and last minutes of each night run. Minutes are pushed in
    // ascending order, so unique drops the duplicates, such as 0 twice when the day starts at
    // night.
    fForced.push_back(0);
    for (size_t t = 0; t < days; ++t)
        if (Night[t] != 0 && ((t > 0 && Night[t - 1] == 0) || (t + 1 < days && Night[t + 1] == 0)))
            fForced.push_back(static_cast<int32_t>(t));
    fForced.push_back(fLast);
    fForced.erase(std::unique(fForced.begin(), fForced.end()), fForced.end());
    // A corner: some lamp's change from the minute before differs from its change to the next.
    fCorner.push_back(0);
    // The first lamp that differs marks t, and the break keeps t from being pushed again. Minutes
    // 0 and fLast are always corners.
    for (size_t t = 1; t + 1 < days; ++t)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            if (Pattern[n][t - 1] - Pattern[n][t] != Pattern[n][t] - Pattern[n][t + 1]) {
                fCorner.push_back(static_cast<int32_t>(t));
                break;
            }
    fCorner.push_back(fLast);
    fNextCorner.resize(days);
    // fNextCorner[t] is the index of the first corner after t, capped at the last index. With
    // corners {0,4,9}, minutes 0..3 give 1, while minutes 4..8 and minute 9 give 2.
    for (size_t k = 1, t = 0; t < days; ++t) {
        while (k + 1 < fCorner.size() && fCorner[k] <= static_cast<int32_t>(t))
            ++k;
        fNextCorner[t] = k;
    }
    // Lamp n goes to pair n / 2, slot n % 2.
    fLevel.assign(days * PAIRS, TPair{});
    for (size_t t = 0; t < days; ++t)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            fLevel[t * PAIRS + n / 2][n % 2] = Pattern[n][t];
    // Each block spans BLOCK corner gaps. Trailing gaps too few for a whole block get no block.
    for (size_t k0 = 0; k0 + BLOCK < fCorner.size(); k0 += BLOCK)
        fBlocks.push_back(MakeBlock(k0));
    // Between two corners each lamp changes by the same amount every minute, so the run's slope
    // comes from its two ends. A lamp going from 10 to 22 between corners 4 and 8 has slope 3.
    fRunSlope.assign(fCorner.size() * PAIRS, TPair{});
    for (size_t k = 0; k + 1 < fCorner.size(); ++k)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            fRunSlope[k * PAIRS + n / 2][n % 2] =
                static_cast<double>(At(fCorner[k + 1], n) - At(fCorner[k], n)) /
                (fCorner[k + 1] - fCorner[k]);
    // fInverse[0] stays 0.
    fInverse.resize(days);
    for (size_t d = 1; d < days; ++d)
        fInverse[d] = 1.0 / static_cast<double>(d);
    fHops.resize(days);
    fPred.assign(days, -1);
    fReached.assign((days + 63) / 64, 0);
    fVisited.assign(days, 0);
}

// Works in units of d = j - i, so everything stays in integers. Because the pattern is straight
// between corners, the largest gap over the corners strictly inside (i, j) is the largest over all
// minutes. Example: levels 0 at i = 0 and 4 at j = 4, with 6 at corner 2, give e = |0 + 8 - 24| =
// 16, so 16/4 = 4. Worst is the first corner with the largest gap, or j when there is none.
TRatio TFitSearch::HopError(int32_t i, int32_t j, int32_t* Worst) const {
    const int64_t d = j - i;
    int64_t max = 0;
    int32_t at = j;
    for (size_t k = fNextCorner[static_cast<size_t>(i)]; fCorner[k] < j; ++k) {
        const int32_t t = fCorner[k];
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            const int64_t e = std::llabs(At(i, n) * d + (At(j, n) - At(i, n)) * (t - i) - At(t, n) * d);
            if (e > max) {
                max = e;
                at = t;
            }
        }
    }
    if (Worst != nullptr) *Worst = at;
    return {max, d};
}

// Finds an upper bound on the best threshold. It starts with hops between consecutive forced
// minutes and splits the worst hop at its worst corner until the hop limit is reached or every
// error is zero, then returns the largest error left.
TRatio TFitSearch::GreedyBound() const {
    struct THop {
        int32_t I, J, Worst;
        TRatio Error;
    };
    std::vector<THop> hops;
    const auto add = [&](int32_t i, int32_t j) {
        THop h{i, j, j, {}};
        h.Error = HopError(i, j, &h.Worst);
        hops.push_back(h);
    };
    for (size_t k = 0; k + 1 < fForced.size(); ++k)
        add(fForced[k], fForced[k + 1]);
    // A split keeps a hop off the night: only hops between two minutes of one night run pass one.
    for (auto count = static_cast<int32_t>(hops.size()); count < fMaxHops; ++count) {
        const auto worst = std::max_element(
            hops.begin(), hops.end(), [](const THop& x, const THop& y) { return Less(x.Error, y.Error); });
        if (worst->Error.Num == 0) break;
        const THop split = *worst;
        hops.erase(worst);
        add(split.I, split.Worst);
        add(split.Worst, split.J);
    }
    TRatio max;
    for (const THop& h : hops)
        if (Less(max, h.Error)) max = h.Error;
    return max;
}

// A layered search that keeps only the BEAM latest minutes of each layer. Minutes it drops stay
// marked, so a false answer does not rule out a path.
bool TFitSearch::BeamReaches(double Threshold) {
    ClearReached();
    MarkReached(0);
    fPred[0] = -1;
    std::vector<int32_t> layer{0}, next;
    for (int32_t hops = 1; hops <= fMaxHops && !layer.empty(); ++hops) {
        next.clear();
        for (const int32_t a : layer) {
            Scan(
                a, Threshold, [&](int32_t t) { return Free(t); },
                [&](int32_t first, int32_t last) {
                    for (int32_t b = Free(first); b <= last; b = Free(b + 1)) {
                        MarkReached(b);
                        fPred[static_cast<size_t>(b)] = a;
                        next.push_back(b);
                    }
                });
            // Checked after every minute scanned, so a pass can end in the middle of a layer.
            if (Free(fLast) > fLast) return true;
        }
        const size_t keep = std::min(next.size(), BEAM);
        std::partial_sort(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keep), next.end(),
                          std::greater<>());
        next.resize(keep);
        layer.swap(next);
    }
    return false;
}

// Needs a pass that reached fLast. The -1 at minute 0 ends the walk.
std::vector<int32_t> TFitSearch::PredPath() const {
    std::vector<int32_t> path;
    for (int32_t t = fLast; t >= 0; t = fPred[static_cast<size_t>(t)])
        path.push_back(t);
    std::reverse(path.begin(), path.end());
    return path;
}

// Covers the minutes after corner k0 through corner k0 + BLOCK, with each lamp's levels over them
// sorted.
TFitSearch::TBlock TFitSearch::MakeBlock(size_t k0) const {
    TBlock block;
    block.First = fCorner[k0] + 1;
    block.Last = fCorner[k0 + BLOCK];
    std::copy_n(fCorner.begin() + static_cast<std::ptrdiff_t>(k0), BLOCK, block.Corners.begin());
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        for (int32_t t = block.First; t <= block.Last; ++t)
            block.Levels[n].push_back(At(t, n));
        std::sort(block.Levels[n].begin(), block.Levels[n].end());
    }
    return block;
}

bool TFitSearch::Reaches(double Threshold, const TPass& Pass) {
    Start(Threshold, Pass);
    TPassState state;
    while ((state = Step()) == TPassState::Running) {
    }
    return state == TPassState::Reached;
}

// Must come before Step. fLayerHops starts at 1 because minutes found from layer {0} are one hop
// away.
void TFitSearch::Start(double Threshold, const TPass& Pass) {
    fThreshold = Threshold;
    fPass = Pass;
    std::fill(fHops.begin(), fHops.end(), UNREACHED);
    std::fill(fVisited.begin(), fVisited.end(), 0);
    ClearReached();
    MarkReached(0);
    fHops[0] = 0;
    fPred[0] = -1;
    fLayer.assign(1, 0);
    fNextLayer.clear();
    fNextInLayer = 0;
    fLayerHops = 1;
    fState = TPassState::Running;
}

// Each call scans one minute of the current layer. When a layer runs out, the call instead moves
// to the next layer and returns without scanning.
TPassState TFitSearch::Step() {
    if (fState != TPassState::Running) return fState;
    if (fNextInLayer == fLayer.size()) {
        // The fewest hops do not depend on the order within a layer; the predecessors do.
        if (fPass.EarliestPredecessors)
            std::sort(fNextLayer.begin(), fNextLayer.end());
        else
            std::sort(fNextLayer.begin(), fNextLayer.end(), std::greater<>());
        fLayer.swap(fNextLayer);
        fNextLayer.clear();
        fNextInLayer = 0;
        // Ends after fMaxHops layers or on an empty layer, and succeeds only when fLast got a hop
        // count within the limit.
        if (++fLayerHops > fMaxHops || fLayer.empty())
            fState = fHops[static_cast<size_t>(fLast)] <= fMaxHops ? TPassState::Reached : TPassState::Failed;
        return fState;
    }
    const int32_t a = fLayer[fNextInLayer++];
    const int32_t hops = fLayerHops;
    fVisited[static_cast<size_t>(a)] = 1;
    Scan(
        a, fThreshold, [&](int32_t t) { return Free(t); },
        [&](int32_t first, int32_t last) {
            for (int32_t b = Free(first); b <= last; b = Free(b + 1)) {
                // Off every path within the hop limit now, off them for good: no later visit.
                MarkReached(b);
                fHops[static_cast<size_t>(b)] = hops;
                // A minute that cannot reach the end within Total keeps its mark and hop count,
                // but gets no predecessor and is never expanded.
                if (fPass.ToEnd != nullptr && static_cast<int64_t>(hops) + (*fPass.ToEnd)(b) > fPass.Total)
                    continue;
                fPred[static_cast<size_t>(b)] = a;
                fNextLayer.push_back(b);
            }
        });
    // An exhaustive pass finishes every layer even after fLast is found, so fHops holds the whole
    // breadth-first result.
    if (!fPass.Exhaustive && fHops[static_cast<size_t>(fLast)] != UNREACHED) fState = TPassState::Reached;
    return fState;
}

// After a pass, looks for the least hop error below Bound among hops from visited minutes that
// could have shortened some minute's hop count. This is the next threshold at which the pass could
// change. Returns nullopt once fWork plus the corners passed exceeds the budget.
std::optional<TRatio> TFitSearch::NextEvent(TRatio Bound, int64_t Budget) {
    // Later[k]: the minutes found more than k hops away, or not at all, one bit each.
    const size_t words = fReached.size();
    const auto layers = static_cast<size_t>(fMaxHops) + 1;
    std::vector<uint64_t> later(layers * words, 0);
    // A minute found at h hops sets its bit in layers 0..h-1. From a minute a at 0 hops the mask
    // is layer 1, which holds a minute at 2 hops; from a minute at 1 hop, layer 2 does not hold
    // it.
    for (int32_t t = 0; t <= fLast; ++t) {
        const size_t above = std::min(static_cast<size_t>(fHops[static_cast<size_t>(t)]), layers);
        for (size_t k = 0; k < above; ++k)
            later[k * words + static_cast<size_t>(t) / 64] |= uint64_t(1) << (t % 64);
    }
    TRatio best = Bound;
    // Distinct hop errors differ by more than 1 / fLast^2: a scan this far below the best so far
    // accepts only errors below it.
    const double below = 0.5 / (static_cast<double>(fLast) * static_cast<double>(fLast));
    const int64_t limit = fWork + Budget;
    int64_t exact = 0; // the corners passed by exact errors
    for (int32_t a = 0; a < fLast; ++a) {
        if (fVisited[static_cast<size_t>(a)] == 0) continue;
        if (fWork + exact > limit) return std::nullopt;
        // Only a hop to a minute found later than one hop after a could have changed the pass.
        const uint64_t* mask = &later[static_cast<size_t>(fHops[static_cast<size_t>(a)] + 1) * words];
        // Returns the first wanted minute at or after t, or fLast + 1 when there is none.
        const auto wanted = [&](int32_t t) {
            if (t > fLast) return fLast + 1;
            size_t word = static_cast<size_t>(t) / 64;
            uint64_t open = mask[word] & (~uint64_t(0) << (t % 64));
            while (open == 0) {
                if (++word == words) return fLast + 1;
                open = mask[word];
            }
            return std::min(fLast + 1, static_cast<int32_t>(word * 64) + std::countr_zero(open));
        };
        Scan(a, static_cast<double>(best.Num) / static_cast<double>(best.Den) - below, wanted,
             [&](int32_t first, int32_t last) {
                 for (int32_t j = wanted(first); j <= last; j = wanted(j + 1)) {
                     const TRatio e = HopError(a, j);
                     // Counts the corners that HopError passed over between a and j.
                     exact += static_cast<int64_t>(fNextCorner[static_cast<size_t>(j)] -
                                                   fNextCorner[static_cast<size_t>(a)]);
                     if (Less(e, best)) best = e;
                 }
             });
    }
    return best;
}

// Greedy jumps: from each minute it goes to the farthest end of any range the scan reports, or at
// least one minute on. Only the minutes it lands on get fPred, which is enough for PredPath after
// a true result.
bool TFitSearch::JumpReaches(double Threshold) {
    fPred[0] = -1;
    int32_t hops = 0;
    for (int32_t at = 0; at != fLast;) {
        if (++hops > fMaxHops) return false;
        int32_t farthest = at + 1;
        Scan(
            at, Threshold, [](int32_t t) { return t; },
            [&](int32_t, int32_t last) { farthest = std::max(farthest, last); });
        fPred[static_cast<size_t>(farthest)] = at;
        at = farthest;
    }
    return true;
}

namespace {

// Each lamp's levels in reverse, so minute t of the copy is minute DayLength - 1 - t of the day.
std::unique_ptr<TLightPattern> MirroredDay(const TLightPattern& Pattern, int32_t DayLength) {
    auto mirrored = std::make_unique<TLightPattern>();
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        for (int32_t t = 0; t < DayLength; ++t)
            (*mirrored)[n][static_cast<size_t>(t)] = Pattern[n][static_cast<size_t>(DayLength - 1 - t)];
    return mirrored;
}

} // namespace

// Backward searches the reversed day with the reversed nights, and Forward searches the day as it
// is.
TDayBothWays::TDayBothWays(const TLightPattern& Day, int32_t DayLength, int32_t StepLimit,
                           const std::vector<char>& Nights)
    : Pattern(Day), Mirrored(MirroredDay(Day, DayLength)), Night(Nights),
      MirroredNight(Nights.rbegin(), Nights.rend()), Forward(Day, DayLength, StepLimit, Night),
      Backward(*Mirrored, DayLength, StepLimit, MirroredNight) {}

} // namespace BestFitSearch
