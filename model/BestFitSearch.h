// The search behind the best fit (BestFit.cpp), apart from its driver: for one direction of the
// day, the scan of the ends reachable from a minute within a threshold, and the passes over all
// minutes that it serves. Internal to the best fit.
//
// A scan from minute a keeps, per lamp, the cone of slopes that keep every corner passed so far
// within the threshold; between corners each lamp is a straight line, so only corners narrow it,
// and along one straight run the ends within the cone form one interval. The cone runs in
// floating point and accepts SLACK more than the threshold: far more than its rounding (below
// 1e-10 level points) and far less than the gap between two hop errors (1/1439^2). So a no is
// certain, and at a threshold that is itself a hop error it accepts exactly the hops within it.
#pragma once

#include "LightSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace BestFitSearch {

constexpr double SLACK = 1e-8;
// Two lamps side by side in one vector register; the five lamps and a sixth lane that stays 0
// (always inside) fill three.
using TPair = double __attribute__((vector_size(16)));
using TMask = int64_t __attribute__((vector_size(16)));
constexpr size_t PAIRS = 3;
// Corners per block: a scan passes a block whole where none of its minutes can be an end.
constexpr size_t BLOCK = 16;
// Rounding room when a level is compared with the cone's lines: far above any rounding error.
constexpr double LEVELMARGIN = 1e-6;
// The beam keeps this many of the farthest minutes of each layer.
constexpr size_t BEAM = 8;
// Runs between corners up to this many minutes long are tested minute by minute.
constexpr int32_t SHORTRUN = 8;
constexpr int32_t UNREACHED = std::numeric_limits<int32_t>::max();

// An exact hop error: Num / Den with Den > 0.
struct TRatio {
    int64_t Num = 0;
    int64_t Den = 1;
};

inline bool Less(const TRatio& a, const TRatio& b) {
    return a.Num * b.Den < b.Num * a.Den;
}

// Options of a breadth-first pass (TFitSearch::Start).
struct TPass {
    // Each minute's predecessor is the earliest minute one hop fewer away (otherwise the farthest
    // minutes of each layer go first: they reach the end soonest).
    bool EarliestPredecessors = false;
    // Go on through every layer instead of stopping at the end (for Hops()).
    bool Exhaustive = false;
    // At least the hops from every minute to the end on any path of at most Total hops within
    // the threshold: a minute that cannot lie on such a path is marked but not visited, which
    // changes neither whether the end is reached nor any predecessor along such paths.
    const std::function<int32_t(int32_t)>* ToEnd = nullptr;
    int32_t Total = 0;
};

// How far a pass is.
enum class TPassState { Running, Reached, Failed };

class TFitSearch {
  public:
    // The first DayLength minutes of Pattern, with at most StepLimit steps; Pattern must outlive
    // the search. Night flags the minutes (of those DayLength) that must play exactly 0: a hop
    // over such a minute must start and end where every lamp is 0.
    TFitSearch(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit,
               const std::vector<char>& Night);

    int32_t Last() const { return fLast; }
    // The most hops a path may take.
    int32_t MaxHops() const { return fMaxHops; }
    // The work of the scans so far, in corners passed.
    int64_t Work() const { return fWork; }

    // The exact error of the ramp from minute i to minute j, as E / (j - i), and the corner where
    // it is largest (j when the ramp is exact).
    TRatio HopError(int32_t i, int32_t j, int32_t* Worst = nullptr) const;

    // The minutes every path takes: the day's two ends and the first and last minute of each run
    // of night minutes (a run can only be entered and left where it is dark), ascending.
    const std::vector<int32_t>& Forced() const { return fForced; }

    // Start with the forced minutes and keep splitting the worst hop where it is worst until the
    // steps run out: a feasible set, so its error bounds the optimum from above. Needs at least
    // Forced().size() steps.
    TRatio GreedyBound() const;

    // Breadth first: the fewest hops from minute 0 to every minute within Threshold, until the
    // day's last minute is reached (true) or the step limit is spent.
    bool Reaches(double Threshold, const TPass& Pass = {});
    // The same pass in steps, one scan each, so that two passes can run side by side.
    void Start(double Threshold, const TPass& Pass);
    TPassState Step();
    // Hops from minute 0 to minute t as the last pass found them (UNREACHED if not reached); after
    // a pass that reached the end in H hops, every minute not reached lies at least H hops away.
    int32_t Hops(int32_t t) const { return fHops[static_cast<size_t>(t)]; }

    // After a pass that failed: the smallest hop error that could change it (from a minute it
    // scanned to one it reached later or not at all), or Bound if none lies below Bound. Every
    // pass at a threshold below the result fails the same way. Nothing if that takes more than
    // Budget work (scans and exact errors, in corners passed).
    std::optional<TRatio> NextEvent(TRatio Bound, int64_t Budget);

    // Quick yeses, never a certain no: jumping each time to the farthest minute within Threshold,
    // or breadth first keeping only the BEAM farthest minutes of each layer.
    bool JumpReaches(double Threshold);
    bool BeamReaches(double Threshold);

    // The path the last pass found, from minute 0 to the day's last.
    std::vector<int32_t> PredPath() const;

    // Tells Visit(first, last) each interval of minutes after a whose ramp from a stays within
    // Threshold (+ SLACK) of the pattern and passes no night minute unless both its ends are dark,
    // in time order, until no later minute can. Want(t) names the first minute from t on that the
    // caller still cares about; the others are not tested (though every corner still narrows the
    // cone).
    template <class TWant, class TVisit>
    void Scan(int32_t a, double Threshold, TWant&& Want, TVisit&& Visit) const {
        // Up to the first night minute after a every end may be taken; beyond it only dark ends,
        // and only from a dark a.
        const int32_t cap = fNightAfter[static_cast<size_t>(a)];
        if (cap > fLast) {
            ScanCone(a, Threshold, Want, Visit);
        } else if (fDark[static_cast<size_t>(a)] == 0) {
            ScanCone(
                a, Threshold,
                [&](int32_t t) {
                    const int32_t w = Want(t);
                    return w <= cap ? w : fLast + 1;
                },
                [&](int32_t first, int32_t last) {
                    if (first <= cap) Visit(first, std::min(last, cap));
                });
        } else {
            ScanCone(
                a, Threshold,
                [&](int32_t t) {
                    int32_t w = Want(t);
                    while (w > cap && w <= fLast && fDark[static_cast<size_t>(w)] == 0) {
                        const int32_t d = fNextDark[static_cast<size_t>(w)];
                        if (d > fLast) return fLast + 1;
                        w = Want(d);
                    }
                    return w;
                },
                [&](int32_t first, int32_t last) {
                    if (first <= cap) {
                        Visit(first, std::min(last, cap));
                        first = cap + 1;
                    }
                    for (int32_t t = fNextDark[static_cast<size_t>(first)]; t <= last;
                         t = fNextDark[static_cast<size_t>(fDarkEnd[static_cast<size_t>(t)]) + 1])
                        Visit(t, std::min(last, fDarkEnd[static_cast<size_t>(t)]));
                });
        }
    }

  private:
    // Scan without the night's rule.
    template <class TWant, class TVisit>
    void ScanCone(int32_t a, double Threshold, TWant&& Want, TVisit&& Visit) const {
        const double e = Threshold + SLACK;
        size_t k = fNextCorner[static_cast<size_t>(a)];
        // Up to the first corner the pattern is one straight line through a: every end is exact.
        int32_t wanted = Want(a + 1);
        if (wanted > fLast) return;
        if (wanted <= fCorner[k]) Visit(wanted, fCorner[k]);
        // The slopes (per minute) that keep every corner passed so far within e, per lamp.
        std::array<TPair, PAIRS> lo, hi;
        lo.fill(TPair{-HUGE_VAL, -HUGE_VAL});
        hi.fill(TPair{HUGE_VAL, HUGE_VAL});
        const TPair* origin = &fLevel[static_cast<size_t>(a) * PAIRS];
        // No end since the last block boundary: only then is passing the next block likely.
        bool quiet = false;
        const auto visit = [&](int32_t first, int32_t last) {
            quiet = false;
            Visit(first, last);
        };
        for (; k + 1 < fCorner.size(); ++k) {
            if (k % BLOCK == 0 && k / BLOCK < fBlocks.size()) {
                if (quiet && PassBlock(fBlocks[k / BLOCK], a, e, Want, lo, hi)) {
                    if (Empty(lo, hi)) return;
                    k += BLOCK - 1;
                    continue;
                }
                quiet = true;
            }
            // Corner c lies between a and every end from here on.
            ++fWork;
            const int32_t c = fCorner[k];
            const int32_t next = fCorner[k + 1];
            Narrow(origin, a, c, e, lo, hi);
            if (Empty(lo, hi)) return;
            // The first wanted minute only moves on as minutes are marked: asked again only once
            // the scan has passed it.
            if (wanted <= c) wanted = Want(c + 1);
            if (wanted > fLast) return;
            if (wanted > next) continue;
            const int32_t from = wanted;
            if (next - from < SHORTRUN) {
                // A short run: testing each minute costs less than solving for the interval. The
                // outcomes are gathered as bits first: branching on each would mispredict.
                uint32_t inside = 0;
                for (int32_t b = from; b <= next; ++b)
                    inside |= static_cast<uint32_t>(Inside(a, b, lo, hi)) << (b - from);
                while (inside != 0) {
                    const int32_t first = std::countr_zero(inside);
                    const int32_t length = std::countr_one(inside >> first);
                    visit(from + first, from + first + length - 1);
                    inside &= ~(((uint32_t(1) << length) - 1) << first);
                }
                continue;
            }
            // Along the run from c to next each lamp is L(c) + beta (b - c), so its slope from a
            // is beta + K / (b - a): monotone in b, and the ends within the cone form an interval.
            double dMin = c - a + 1;
            double dMax = next - a;
            bool none = false;
            for (size_t n = 0; n < LAMPCOUNT && !none; ++n) {
                const double beta = fRunSlope[k * PAIRS + n / 2][n % 2];
                const double K = static_cast<double>(At(c, n) - At(a, n)) - beta * (c - a);
                const double A = lo[n / 2][n % 2] - beta; // K / d must lie in [A, B]
                const double B = hi[n / 2][n % 2] - beta;
                if (K > 0) { // K / d falls towards 0
                    none = B <= 0;
                    dMin = std::max(dMin, K / B);
                    if (A > 0) dMax = std::min(dMax, K / A);
                } else if (K < 0) { // K / d rises towards 0
                    none = A >= 0;
                    dMin = std::max(dMin, K / A);
                    if (B < 0) dMax = std::min(dMax, K / B);
                } else {
                    none = A > 0 || B < 0;
                }
            }
            if (none || dMin > dMax + 1e-6) continue;
            // Rounded outwards, then each end confirmed by the same test as a single minute.
            int32_t first = std::max(from, a + static_cast<int32_t>(std::ceil(dMin - 1e-6)));
            int32_t last = std::min(next, a + static_cast<int32_t>(std::floor(dMax + 1e-6)));
            while (first <= last && !Inside(a, first, lo, hi))
                ++first;
            while (last >= first && !Inside(a, last, lo, hi))
                --last;
            if (first <= last) visit(first, last);
        }
    }

    // BLOCK corners from index k0 on, and the ends after the first of them up to the first corner
    // of the next block (First..Last), with the sorted levels of those ends per lamp.
    struct TBlock {
        int32_t First = 0, Last = 0;
        std::array<int32_t, BLOCK> Corners;
        std::array<std::vector<int64_t>, LAMPCOUNT> Levels;
    };
    TBlock MakeBlock(size_t k0) const;

    // Passes a whole block (narrowing the cone by all its corners, without testing any end) when
    // none of its ends is wanted or, for some lamp, no end's level lies between the cone's lines
    // there: every end within the cone has a level between them. False when the block must be
    // scanned corner by corner.
    template <class TWant>
    bool PassBlock(const TBlock& block, int32_t a, double e, TWant&& Want, std::array<TPair, PAIRS>& lo,
                   std::array<TPair, PAIRS>& hi) const {
        bool ends = Want(block.First) <= block.Last;
        for (size_t n = 0; n < LAMPCOUNT && ends; ++n) {
            const double low = lo[n / 2][n % 2], high = hi[n / 2][n % 2];
            if (std::isinf(low) || std::isinf(high)) continue;
            const double base = LevelOf(a, n);
            const double d1 = block.First - a, d2 = block.Last - a;
            const double from = std::min(base + low * d1, base + low * d2) - LEVELMARGIN;
            const double to = std::max(base + high * d1, base + high * d2) + LEVELMARGIN;
            const auto& levels = block.Levels[n];
            const auto it = std::lower_bound(levels.begin(), levels.end(), from,
                                             [](int64_t v, double x) { return static_cast<double>(v) < x; });
            ends = it != levels.end() && static_cast<double>(*it) <= to;
        }
        if (ends) return false;
        const TPair* origin = &fLevel[static_cast<size_t>(a) * PAIRS];
        // Whether the cone ends up empty is the caller's question, once for the whole block.
        for (const int32_t c : block.Corners)
            Narrow(origin, a, c, e, lo, hi);
        fWork += BLOCK;
        return true;
    }

    // Narrows the cone of slopes from minute a (whose levels Origin points to) by corner c: every
    // slope must keep c's levels within e.
    void Narrow(const TPair* Origin, int32_t a, int32_t c, double e, std::array<TPair, PAIRS>& lo,
                std::array<TPair, PAIRS>& hi) const {
        const double inverse = fInverse[static_cast<size_t>(c - a)];
        for (size_t p = 0; p < PAIRS; ++p) {
            const TPair delta = fLevel[static_cast<size_t>(c) * PAIRS + p] - Origin[p];
            const TPair low = (delta - e) * inverse;
            const TPair high = (delta + e) * inverse;
            lo[p] = lo[p] > low ? lo[p] : low;
            hi[p] = hi[p] < high ? hi[p] : high;
        }
    }

    // Is the slope from minute a to minute b within the cone, for every lamp?
    bool Inside(int32_t a, int32_t b, const std::array<TPair, PAIRS>& lo,
                const std::array<TPair, PAIRS>& hi) const {
        const double inverse = fInverse[static_cast<size_t>(b - a)];
        TMask outside{};
        for (size_t p = 0; p < PAIRS; ++p) {
            const TPair slope =
                (fLevel[static_cast<size_t>(b) * PAIRS + p] - fLevel[static_cast<size_t>(a) * PAIRS + p]) *
                inverse;
            outside |= (slope < lo[p]) | (slope > hi[p]);
        }
        return (outside[0] | outside[1]) == 0;
    }

    static bool Empty(const std::array<TPair, PAIRS>& lo, const std::array<TPair, PAIRS>& hi) {
        TMask empty{};
        for (size_t p = 0; p < PAIRS; ++p)
            empty |= lo[p] > hi[p];
        return (empty[0] | empty[1]) != 0;
    }

    int64_t At(int32_t t, size_t n) const { return fPattern[n][static_cast<size_t>(t)]; }
    double LevelOf(int32_t t, size_t n) const {
        return fLevel[static_cast<size_t>(t) * PAIRS + n / 2][n % 2];
    }

    // The minutes already reached, one bit each.
    void ClearReached() { std::fill(fReached.begin(), fReached.end(), 0); }
    void MarkReached(int32_t t) { fReached[static_cast<size_t>(t) / 64] |= uint64_t(1) << (t % 64); }
    // The first minute at or after t not yet reached (fLast + 1 if none).
    int32_t Free(int32_t t) const {
        if (t > fLast) return fLast + 1;
        size_t word = static_cast<size_t>(t) / 64;
        uint64_t open = ~fReached[word] & (~uint64_t(0) << (t % 64));
        while (open == 0) {
            if (++word == fReached.size()) return fLast + 1;
            open = ~fReached[word];
        }
        return std::min(fLast + 1, static_cast<int32_t>(word * 64) + std::countr_zero(open));
    }

    const TLightPattern& fPattern;
    int32_t fLast; // the day's last minute
    int32_t fMaxHops;
    std::vector<int32_t> fCorner;    // minutes, ascending, from 0 to fLast
    std::vector<size_t> fNextCorner; // per minute: the index of the first corner after it
    std::vector<TPair> fLevel;       // per minute PAIRS vectors: the five lamps, then 0
    std::vector<TBlock> fBlocks;
    std::vector<int32_t> fNightAfter; // per minute: the first night minute after it (fLast + 1 if none)
    std::vector<char> fDark;          // per minute: every lamp is 0
    std::vector<int32_t> fNextDark;   // per minute and fLast + 1: the first dark minute from it on
    std::vector<int32_t> fDarkEnd;    // per dark minute: the last minute of its dark run
    std::vector<int32_t> fForced;
    std::vector<TPair> fRunSlope; // per corner: each lamp's change per minute up to the next corner
    std::vector<double> fInverse; // 1 / d for d = 0..fLast
    std::vector<int32_t> fHops;
    std::vector<int32_t> fPred;
    std::vector<uint64_t> fReached;
    std::vector<char> fVisited; // scanned by the last pass
    // The pass under way.
    double fThreshold = 0.0;
    TPass fPass;
    int32_t fLayerHops = 0; // the hops of the minutes found from the current layer
    size_t fNextInLayer = 0;
    std::vector<int32_t> fLayer, fNextLayer;
    TPassState fState = TPassState::Failed;
    mutable int64_t fWork = 0;
};

// The day and the day mirrored (minute t of one is minute Last() - t of the other), each with
// its search: what one finds forward in time, the other finds backward.
struct TDayBothWays {
    TDayBothWays(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit,
                 const std::vector<char>& Night);
    const TLightPattern& Pattern;
    std::unique_ptr<TLightPattern> Mirrored;
    std::vector<char> Night, MirroredNight;
    TFitSearch Forward, Backward;
};

} // namespace BestFitSearch
