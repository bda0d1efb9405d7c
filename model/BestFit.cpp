// The best fit is a bottleneck shortest path over the minutes of the day: a hop i -> j is a
// straight ramp from the pattern's levels at i to those at j. Between two corners of the pattern
// (minutes where some lamp's change per minute changes) every lamp is a straight line, so a ramp
// strays furthest from the pattern at a corner, and only corners need checking. For a threshold
// e, the ends j reachable from i are found with a cone of slopes that narrows at each corner
// passed; along one straight run the ends within the cone form one interval, found in closed
// form. A breadth-first pass gives the fewest steps. The best e is the smallest for which 50
// steps suffice; it is one of the hop errors, rationals k/d with d < 1440, so two of them differ
// by at least 1/1439^2 unless equal. A bisection snaps its upper end to the exact error of each
// path it finds and stops once no such rational fits between its ends.
//
// The cone runs in floating point and accepts SLACK more than the threshold: far more than its
// rounding (below 1e-10 level points) and far less than the gap between two hop errors. So an
// infeasible answer is certain, and at a threshold that is itself a hop error it accepts exactly
// the hops within it. Hop errors and the stopping test are exact integer arithmetic.
#include "BestFit.h"

#include "Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

constexpr double SLACK = 1e-8;
// Two lamps side by side in one vector register; the five lamps and a sixth lane that stays 0
// (always inside) fill three.
using TPair = double __attribute__((vector_size(16)));
using TMask = int64_t __attribute__((vector_size(16)));
constexpr size_t PAIRS = 3;
// Runs between corners up to this many minutes long are tested minute by minute.
constexpr int32_t SHORTRUN = 8;
constexpr int32_t UNREACHED = std::numeric_limits<int32_t>::max();

// Num / Den with Den > 0.
struct TRatio {
    int64_t Num = 0;
    int64_t Den = 1;
};

bool Less(const TRatio& a, const TRatio& b) {
    return a.Num * b.Den < b.Num * a.Den;
}

std::string TimeText(int32_t t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    return text;
}

class TFitSearch {
  public:
    TFitSearch(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit)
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
        fPred.resize(days);
        fFree.resize(days + 1);
    }

    std::vector<int32_t> Run() {
        TRatio hi = GreedyBound();
        if (hi.Num > 0 && Reaches(0.0)) hi = {};
        if (hi.Num > 0) {
            // Two distinct hop errors differ by more than 1 / fLast^2: none lies strictly between
            // lo and hi once they are closer than that (1.5 gap, leaving room for rounding).
            const double gap = 0.5 / (static_cast<double>(fLast) * static_cast<double>(fLast));
            double lo = 0.0; // infeasible
            // Each bound a path attains is tried just below once: infeasible there proves it
            // optimal (a good first bound is often optimal already). Otherwise bisect; after a
            // feasible try below the bound, bisect before trying below the next one.
            bool triedBelowHi = false;
            bool bisectNext = false;
            while (true) {
                const double high = static_cast<double>(hi.Num) / static_cast<double>(hi.Den);
                if (high - lo < 1.5 * gap) break;
                const bool belowHi = !triedBelowHi && !bisectNext;
                const double trial = belowHi ? high - gap : std::min((lo + high) / 2, high - gap);
                triedBelowHi |= belowHi;
                bisectNext = false;
                // The quick jump answers most feasible trials; only a no needs the full pass.
                if (JumpReaches(trial) || Reaches(trial)) {
                    hi = PathError();
                    triedBelowHi = false;
                    bisectNext = belowHi;
                } else {
                    lo = trial;
                }
            }
        }
        // The optimum itself, so that ties go by the rule at exactly that threshold.
        if (!Reaches(static_cast<double>(hi.Num) / static_cast<double>(hi.Den)))
            throw std::logic_error("best fit: no path at the optimal threshold");
        return PredPath();
    }

  private:
    int64_t At(int32_t t, size_t n) const { return fPattern[n][static_cast<size_t>(t)]; }

    // The error of the ramp from minute i to minute j, as E / (j - i), and the corner where it is
    // largest (j when the ramp is exact).
    TRatio HopError(int32_t i, int32_t j, int32_t* worst = nullptr) const {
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
        if (worst != nullptr) *worst = at;
        return {max, d};
    }

    // Start with the day's two ends and keep splitting the worst hop where it is worst until the
    // steps run out: a feasible set, so its error bounds the optimum from above.
    TRatio GreedyBound() const {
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
            const auto worst = std::max_element(hops.begin(), hops.end(), [](const THop& x, const THop& y) {
                return Less(x.Error, y.Error);
            });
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

    // The largest hop error along the path in fPred.
    TRatio PathError() const {
        TRatio max;
        for (int32_t j = fLast; j > 0; j = fPred[static_cast<size_t>(j)]) {
            const TRatio e = HopError(fPred[static_cast<size_t>(j)], j);
            if (Less(max, e)) max = e;
        }
        return max;
    }

    // The path the last Reaches or JumpReaches found, from minute 0 to the day's last.
    std::vector<int32_t> PredPath() const {
        std::vector<int32_t> path;
        for (int32_t t = fLast; t >= 0; t = fPred[static_cast<size_t>(t)])
            path.push_back(t);
        std::reverse(path.begin(), path.end());
        return path;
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

    // Tells Visit(first, last) each interval of minutes after a whose ramp from a stays within
    // Threshold (+ SLACK) of the pattern, in time order, until no later minute can. Want(t) names
    // the first minute from t on that the caller still cares about; the others are not tested
    // (though every corner still narrows the cone).
    template <class TWant, class TVisit>
    void Scan(int32_t a, double Threshold, TWant&& Want, TVisit&& Visit) const {
        const double e = Threshold + SLACK;
        size_t k = fNextCorner[static_cast<size_t>(a)];
        // Up to the first corner the pattern is one straight line through a: every end is exact.
        const int32_t wanted = Want(a + 1);
        if (wanted > fLast) return;
        if (wanted <= fCorner[k]) Visit(wanted, fCorner[k]);
        // The slopes (per minute) that keep every corner passed so far within e, per lamp.
        std::array<TPair, PAIRS> lo, hi;
        lo.fill(TPair{-HUGE_VAL, -HUGE_VAL});
        hi.fill(TPair{HUGE_VAL, HUGE_VAL});
        const TPair* origin = &fLevel[static_cast<size_t>(a) * PAIRS];
        for (; k + 1 < fCorner.size(); ++k) {
            // Corner c lies between a and every end from here on.
            const int32_t c = fCorner[k];
            const int32_t next = fCorner[k + 1];
            const double inverse = fInverse[static_cast<size_t>(c - a)];
            TMask empty{};
            for (size_t p = 0; p < PAIRS; ++p) {
                const TPair delta = fLevel[static_cast<size_t>(c) * PAIRS + p] - origin[p];
                const TPair low = (delta - e) * inverse;
                const TPair high = (delta + e) * inverse;
                lo[p] = lo[p] > low ? lo[p] : low;
                hi[p] = hi[p] < high ? hi[p] : high;
                empty |= lo[p] > hi[p];
            }
            if ((empty[0] | empty[1]) != 0) return;
            const int32_t from = Want(c + 1);
            if (from > fLast) return;
            if (from > next) continue;
            if (next - from < SHORTRUN) {
                // A short run: testing each minute costs less than solving for the interval.
                int32_t first = 0;
                for (int32_t b = from; b <= next; ++b) {
                    if (Inside(a, b, lo, hi)) {
                        if (first == 0) first = b;
                    } else if (first != 0) {
                        Visit(first, b - 1);
                        first = 0;
                    }
                }
                if (first != 0) Visit(first, next);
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
            if (first <= last) Visit(first, last);
        }
    }

    // The first unmarked minute at or after t.
    int32_t Free(int32_t t) {
        int32_t root = t;
        while (fFree[static_cast<size_t>(root)] != root)
            root = fFree[static_cast<size_t>(root)];
        while (fFree[static_cast<size_t>(t)] != root) {
            const int32_t up = fFree[static_cast<size_t>(t)];
            fFree[static_cast<size_t>(t)] = root;
            t = up;
        }
        return root;
    }

    // Breadth first: the fewest hops from minute 0 to every minute within Threshold, until the
    // day's last minute is reached (true) or the step limit is spent. Each minute's predecessor is
    // the earliest minute one hop fewer away.
    bool Reaches(double Threshold) {
        std::fill(fHops.begin(), fHops.end(), UNREACHED);
        std::iota(fFree.begin(), fFree.end(), 0);
        fHops[0] = 0;
        fPred[0] = -1;
        fFree[0] = 1;
        std::vector<int32_t> layer{0}, next;
        for (int32_t hops = 1; hops <= fMaxHops && !layer.empty(); ++hops) {
            next.clear();
            for (const int32_t a : layer) {
                Scan(
                    a, Threshold, [&](int32_t t) { return Free(t); },
                    [&](int32_t first, int32_t last) {
                        for (int32_t b = Free(first); b <= last; b = Free(b + 1)) {
                            fHops[static_cast<size_t>(b)] = hops;
                            fPred[static_cast<size_t>(b)] = a;
                            fFree[static_cast<size_t>(b)] = b + 1;
                            next.push_back(b);
                        }
                    });
                if (fHops[static_cast<size_t>(fLast)] != UNREACHED) return true;
            }
            std::sort(next.begin(), next.end());
            layer.swap(next);
        }
        return false;
    }

    // A quick yes: jump each time to the farthest minute within Threshold. That takes at least
    // the fewest hops, so it settles only thresholds with hops to spare; the path is in fPred.
    bool JumpReaches(double Threshold) {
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

    const TLightPattern& fPattern;
    int32_t fLast; // the day's last minute
    int32_t fMaxHops;
    std::vector<int32_t> fCorner;    // minutes, ascending, from 0 to fLast
    std::vector<size_t> fNextCorner; // per minute: the index of the first corner after it
    std::vector<TPair> fLevel;       // per minute PAIRS vectors: the five lamps, then 0
    std::vector<TPair> fRunSlope;    // per corner: each lamp's change per minute up to the next corner
    std::vector<double> fInverse;    // 1 / d for d = 0..fLast
    std::vector<int32_t> fHops;
    std::vector<int32_t> fPred;
    std::vector<int32_t> fFree; // union-find over the minutes not yet reached
};

} // namespace

std::vector<int32_t> BestFitMinutes(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit) {
    CheckIndex(DayLength, 1, MINUTESPERDAY, "day length of the best fit");
    CheckIndex(StepLimit, DayLength == 1 ? 1 : 2, std::numeric_limits<int32_t>::max(),
               "step limit of the best fit");
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        for (int32_t t = 0; t < DayLength; ++t) {
            const int32_t v = Pattern[n][static_cast<size_t>(t)];
            if (v < 0 || v > 255)
                throw ERangeError("Range check error: level of lamp " + std::to_string(n + 1) + " at " +
                                  TimeText(t) + " is " + std::to_string(v) +
                                  ", outside the step byte range 0..255");
        }
    if (DayLength <= 2) {
        std::vector<int32_t> minutes{0};
        if (DayLength == 2) minutes.push_back(1);
        return minutes;
    }
    return TFitSearch(Pattern, DayLength, StepLimit).Run();
}

TModeInfo BuildBestFitModeInfo(const TLightPattern& Pattern, const std::string& Name) {
    const std::vector<int32_t> minutes = BestFitMinutes(Pattern, MINUTESPERDAY, STEPSPERMODE);
    TModeInfo mode;
    mode.Name = Name;
    for (const int32_t t : minutes) {
        const auto at = static_cast<size_t>(t);
        mode.Steps[static_cast<size_t>(mode.StepCount++)] = {
            static_cast<uint8_t>(t / 60),         static_cast<uint8_t>(t % 60),
            static_cast<uint8_t>(Pattern[0][at]), static_cast<uint8_t>(Pattern[1][at]),
            static_cast<uint8_t>(Pattern[2][at]), static_cast<uint8_t>(Pattern[3][at]),
            static_cast<uint8_t>(Pattern[4][at]), 0};
    }
    return mode;
}
