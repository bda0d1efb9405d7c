#include "BestFitSearch.h"

#include <cstdlib>

namespace BestFitSearch {

TFitSearch::TFitSearch(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit)
    : fPattern(Pattern), fLast(DayLength - 1), fMaxHops(StepLimit - 1) {
    const auto days = static_cast<size_t>(DayLength);
    // A corner: some lamp's change from the minute before differs from its change to the next.
    fCorner.push_back(0);
    for (size_t t = 1; t + 1 < days; ++t)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            if (Pattern[n][t - 1] - Pattern[n][t] != Pattern[n][t] - Pattern[n][t + 1]) {
                fCorner.push_back(static_cast<int32_t>(t));
                break;
            }
    fCorner.push_back(fLast);
    fNextCorner.resize(days);
    for (size_t k = 1, t = 0; t < days; ++t) {
        while (k + 1 < fCorner.size() && fCorner[k] <= static_cast<int32_t>(t))
            ++k;
        fNextCorner[t] = k;
    }
    fLevel.assign(days * PAIRS, TPair{});
    for (size_t t = 0; t < days; ++t)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            fLevel[t * PAIRS + n / 2][n % 2] = Pattern[n][t];
    for (size_t k0 = 0; k0 + BLOCK < fCorner.size(); k0 += BLOCK)
        fBlocks.push_back(MakeBlock(k0));
    fRunSlope.assign(fCorner.size() * PAIRS, TPair{});
    for (size_t k = 0; k + 1 < fCorner.size(); ++k)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            fRunSlope[k * PAIRS + n / 2][n % 2] =
                static_cast<double>(At(fCorner[k + 1], n) - At(fCorner[k], n)) /
                (fCorner[k + 1] - fCorner[k]);
    fInverse.resize(days);
    for (size_t d = 1; d < days; ++d)
        fInverse[d] = 1.0 / static_cast<double>(d);
    fHops.resize(days);
    fPred.assign(days, -1);
    fReached.assign((days + 63) / 64, 0);
}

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
    add(0, fLast);
    for (int32_t steps = 2; steps <= fMaxHops; ++steps) {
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

std::vector<int32_t> TFitSearch::PredPath() const {
    std::vector<int32_t> path;
    for (int32_t t = fLast; t >= 0; t = fPred[static_cast<size_t>(t)])
        path.push_back(t);
    std::reverse(path.begin(), path.end());
    return path;
}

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
    std::fill(fHops.begin(), fHops.end(), UNREACHED);
    ClearReached();
    MarkReached(0);
    fHops[0] = 0;
    fPred[0] = -1;
    const auto useless = [&](int32_t t, int32_t hops) {
        return Pass.ToEnd != nullptr && static_cast<int64_t>(hops) + (*Pass.ToEnd)(t) > Pass.Total;
    };
    std::vector<int32_t> layer{0}, next;
    for (int32_t hops = 1; hops <= fMaxHops && !layer.empty(); ++hops) {
        next.clear();
        for (const int32_t a : layer) {
            Scan(
                a, Threshold, [&](int32_t t) { return Free(t); },
                [&](int32_t first, int32_t last) {
                    for (int32_t b = Free(first); b <= last; b = Free(b + 1)) {
                        // Off every shortest path now, off them for good: no later visit.
                        MarkReached(b);
                        if (useless(b, hops)) continue;
                        fHops[static_cast<size_t>(b)] = hops;
                        fPred[static_cast<size_t>(b)] = a;
                        next.push_back(b);
                    }
                });
            if (!Pass.Exhaustive && fHops[static_cast<size_t>(fLast)] != UNREACHED) return true;
        }
        // The fewest hops do not depend on the order within a layer; the predecessors do.
        if (Pass.EarliestPredecessors)
            std::sort(next.begin(), next.end());
        else
            std::sort(next.begin(), next.end(), std::greater<>());
        layer.swap(next);
    }
    return fHops[static_cast<size_t>(fLast)] <= fMaxHops;
}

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

} // namespace BestFitSearch
