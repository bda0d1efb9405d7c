// One direction of the day for the least total deviation: the layered search over (minute,
// steps so far) and its runs with a price per step instead (BestFitTotal.cpp drives them).
// Internal to the best fit.
#pragma once

#include "BestFitSearch.h"
#include "LightSettings.h"
#include "RampDeviation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace BestFitTotal {

using BestFitSearch::TRatio;

// Sums in fixed point: level-minutes times 2^SHIFT, each ramp's sum rounded once. A day's sum is
// below 2^21 level-minutes, 2^53 units, which leaves room for a price on each of 1440 steps below
// MAXPRICE; rounding adds at most 0.5 per ramp, far below TOLERANCE (about 6e-8 level-minutes),
// and two different sums of short days lie far above it.
constexpr int SHIFT = 32;
constexpr double ONE = 4294967296.0; // 2^SHIFT
constexpr int64_t TOLERANCE = 256;
constexpr int64_t NONE = std::numeric_limits<int64_t>::max() / 4;
constexpr int64_t MAXPRICE = int64_t(1) << 49;
// Curvature at these distances bounds a ramp's sum from below (see Curvature()).
constexpr std::array<int32_t, 5> SCALES = {1, 2, 3, 5, 8};
// The scales (indices into SCALES) of the day's best starts that end a scan early.
constexpr std::array<size_t, 2> STOPSCALES = {0, 2};

inline int64_t Fixed(int64_t Scaled, int64_t Length) {
    const int64_t q = Scaled / Length, r = Scaled % Length;
    return (q << SHIFT) + ((r << SHIFT) + Length / 2) / Length;
}

// What a run writes: per minute and layer the least sum and where it came from, and the best start
// of each straight run (with its corner and inside it), of the day and of each group of equal
// levels so far. A day of 50 layers needs a few
// megabytes; the window fits again on every edit, and fresh pages cost more than a small day's
// whole search, so each thread keeps its own and reuses it.
struct TRunState {
    std::vector<int64_t> F, RunMin, InnerMin, DayMin, GroupMin;
    std::vector<int32_t> Pred, RunArg, GroupArg, GroupLast, Steps;
    std::vector<uint16_t> Useful; // per minute the layers worth going on from, ascending
    std::vector<uint16_t> UsefulCount;
    std::vector<int64_t> After; // the rest-of-day bounds of LeastTotal()
    // Ramp sums already made in this fit, by the ramp's minutes on the day as drawn; both
    // directions and every run ask for many of the same. A small cache: a full slot is overwritten.
    std::vector<uint64_t> RampKeys;
    std::vector<int64_t> RampSums;
    uint64_t Fit = 0; // the fit the cache holds
    // Per direction of the day (as drawn, mirrored): for each minute b the starts of ramps to b
    // within the bound, as runs of minutes a1..a2 nearest first, from Starts[At[b]] to
    // Starts[At[b + 1]]. Every run of a search needs the same, and finding them is most of a
    // run's work.
    std::array<std::vector<std::pair<int32_t, int32_t>>, 2> Starts;
    std::array<std::vector<size_t>, 2> StartsAt;
};

// Slots of the ramp cache: TDaySearch::RampSum() takes the top 17 bits of a 64-bit hash.
constexpr int RAMPCACHEBITS = 17;
constexpr size_t RAMPCACHE = size_t(1) << RAMPCACHEBITS;

struct TRunOptions {
    // 1: a single layer, every step costing Price; otherwise one layer per step count.
    size_t Layers = 1;
    int64_t Price = 0;
    const std::vector<int32_t>* Top = nullptr;   // per minute the highest layer that can still end in time
    int64_t Upper = NONE;                        // a day known to sum to this
    const std::vector<int64_t>* After = nullptr; // [t * Layers + k]: the rest after t with k steps at least
    int64_t Budget = NONE;                       // give up after this much work
    // Ramps a run may sum; beyond them a run with a price takes their lower bounds, which only
    // weakens the bounds it gives.
    int64_t Ramps = NONE;
};

class TDaySearch {
  public:
    // Reverse: the search on the same day run backwards. Runs write into State, which a later run
    // of any search may overwrite.
    TDaySearch(const TLightPattern& Pattern, const std::vector<char>& Night,
               const BestFitSearch::TFitSearch& Reverse, const TRatio& Bound, bool Mirrored,
               TRunState& State);

    // The ramp's sum, or Least (at most the sum) when it is not known yet and the run may sum no
    // more ramps (Least < 0: the sum all the same).
    int64_t RampSum(int32_t a, int32_t b, int64_t Least = -1) const {
        // Keyed as on the day drawn: a ramp of the mirrored day is the same ramp backwards.
        const auto from = static_cast<uint64_t>(fMirrored ? fLast - b : a);
        const auto to = static_cast<uint64_t>(fMirrored ? fLast - a : b);
        const uint64_t key = fS.Fit << 22 | from << 11 | to;
        const size_t slot =
            static_cast<size_t>((from * 1451 + to) * 0x9E3779B97F4A7C15ULL >> (64 - RAMPCACHEBITS));
        if (fS.RampKeys[slot] == key) return fS.RampSums[slot];
        if (Least >= 0 && fRampsSummed >= fRampLimit) return Least;
        ++fRampsSummed;
        fS.RampKeys[slot] = key;
        return fS.RampSums[slot] = Fixed(fRamps.Scaled(a, b), b - a);
    }
    // The starts of ramps from the other direction's (which found them in a run): the same
    // ramps, backwards. Costs about a step per ramp, where finding them costs a scan per minute:
    // worth it when Ramps() is small against ScanWork().
    void StartsFrom(const TDaySearch& Other);
    int64_t Ramps() const { return fRampCount; }
    int64_t ScanWork() const { return fScanWork; }
    // False when it gave up.
    bool Run(const TRunOptions& Options);
    int64_t Value(int32_t t, size_t Layer) const { return fS.F[static_cast<size_t>(t) * fL + Layer]; }
    int32_t Steps(int32_t t) const { return fS.Steps[static_cast<size_t>(t)]; }
    std::vector<int32_t> Path(int32_t t, size_t Layer) const;
    int64_t RampsSummed() const { return fRampsSummed; }
    int64_t Looked() const { return fLooked; }
    // Ramps summed, starts looked at, and corners passed by the scans.
    int64_t Work() const { return fRampsSummed + fLooked + fReverse.Work(); }

  private:
    void FindStarts();
    void Settle(int32_t b);
    void SameLevels(int32_t b);
    void Group(int32_t b, int32_t a1, int32_t a2);
    // A candidate from layer Source at a value of at least v is of no use.
    bool Useless(size_t Source, int64_t v) const;
    // So are candidates from every layer h at Values[h] + Add or more.
    bool AllUseless(const int64_t* Values, int64_t Add) const;
    // No minute before c can start a useful ramp to fB: each starts with its own value and pays at
    // least the curvature between it and fB (DayMin() keeps the best such start per scale).
    bool NothingBefore(int32_t c) const;
    // The part of Curvature() at scale s that the centres up to t give.
    int64_t CurvatureUpTo(size_t s, int32_t t) const {
        const int32_t end = std::clamp(t + 1, 0, fLast + 1);
        return fCurvature[s][static_cast<size_t>(end)] << (SHIFT - 2);
    }
    void Relax(size_t Source, int64_t v, int32_t a);
    void Finish(int32_t b);
    // A lower bound of any ramp's sum over the minutes whose three-point curvature at some scale
    // fits between From and To: for a straight line, d(t-s) - 2 d(t) + d(t+s) is the pattern's
    // own second difference, so |d(t-s)| + 2|d(t)| + |d(t+s)| is at least its size, and each
    // minute weighs at most 4 in the sum over all centres.
    int64_t Curvature(int32_t From, int32_t To) const;
    // Curvature(a, fB), quickly.
    int64_t CurvatureToB(int32_t a) const;

    const TLightPattern& fPattern;
    const BestFitSearch::TFitSearch& fReverse;
    bool fMirrored;
    int32_t fLast;
    TRampDeviation fRamps;
    TRatio fBound;
    double fThreshold;
    std::vector<int32_t> fCorners;     // minutes where some lamp's change changes, with 0 and fLast
    std::vector<int32_t> fCornerIndex; // per minute t > 0: index of the last corner before t
    std::vector<int32_t> fNextCorner;  // per minute: the first corner after it
    std::vector<char> fIsCorner;
    std::array<std::vector<int64_t>, SCALES.size()> fCurvature;
    // Groups of minutes at equal levels, apart from runs of the pattern: per minute its group or
    // -1; per group the prefix sums of the distance from its levels, and of the minutes a flat
    // ramp at its levels may not pass.
    std::vector<int32_t> fGroup;
    std::vector<std::vector<int64_t>> fGroupOff;
    std::vector<std::vector<int32_t>> fGroupBlocked;

    // The run under way.
    TRunState& fS;
    TRunOptions fRun;
    size_t fL = 1;
    size_t fTopLayer = 0;
    // Settling minute b.
    int32_t fB = 0;
    int32_t fSourceTop = 0;
    std::vector<int64_t> fBest;                         // fBest[k]: the least value at b with at most k steps
    std::array<int64_t, LAMPCOUNT> fSlopeB{};           // the slope of b's run, per lamp
    int64_t fBeforeB = 0;                               // 1 + 2 + ... over the minutes of b's run before b
    std::array<int64_t, SCALES.size()> fCurvatureAtB{}; // the curvature sums up to b's last centres
    mutable int64_t fRampsSummed = 0;
    int64_t fRampLimit = NONE;
    bool fStartsFound = false;
    int64_t fScanWork = 0, fRampCount = 0; // what finding the starts took, and how many there are
    int64_t fLooked = 0;
};

} // namespace BestFitTotal
