#include "BestFitDaySearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BestFitTotal {
namespace {

// Groups of equal levels that get their own flat-ramp sums.
constexpr size_t MAXGROUPS = 64;

// At most Fixed(Scaled, Length), quickly: for bounds, which only prune.
int64_t Below(int64_t Scaled, int64_t Length) {
    const double v = static_cast<double>(Scaled) / static_cast<double>(Length) * ONE * (1 - 1e-9) - 64;
    return v > 0 ? static_cast<int64_t>(v) : 0;
}

} // namespace

TDaySearch::TDaySearch(const TLightPattern& Pattern, const std::vector<char>& Night,
                       const BestFitSearch::TFitSearch& Reverse, const TRatio& Bound, bool Mirrored,
                       TRunState& State)
    : fPattern(Pattern), fReverse(Reverse), fMirrored(Mirrored), fLast(Reverse.Last()),
      fRamps(Pattern, Reverse.Last() + 1), fBound(Bound),
      fThreshold(static_cast<double>(Bound.Num) / static_cast<double>(Bound.Den)), fS(State) {
    const auto days = static_cast<size_t>(fLast) + 1;
    const auto at = [&](size_t n, int32_t t) { return fPattern[n][static_cast<size_t>(t)]; };
    fCorners.push_back(0);
    for (int32_t t = 1; t < fLast; ++t)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            if (at(n, t - 1) - at(n, t) != at(n, t) - at(n, t + 1)) {
                fCorners.push_back(t);
                break;
            }
    fCorners.push_back(fLast);
    fIsCorner.assign(days, 0);
    for (const int32_t c : fCorners)
        fIsCorner[static_cast<size_t>(c)] = 1;
    fCornerIndex.assign(days, 0);
    for (int32_t t = 1, k = 0; t <= fLast; ++t) {
        while (fCorners[static_cast<size_t>(k) + 1] < t)
            ++k;
        fCornerIndex[static_cast<size_t>(t)] = k;
    }
    fNextCorner.assign(days, fLast);
    for (int32_t t = fLast - 1, c = fLast; t >= 0; --t) {
        fNextCorner[static_cast<size_t>(t)] = c;
        if (fIsCorner[static_cast<size_t>(t)] != 0) c = t;
    }
    for (size_t s = 0; s < SCALES.size(); ++s) {
        const int32_t scale = SCALES[s];
        auto& sums = fCurvature[s];
        sums.assign(days + 1, 0);
        for (int32_t t = 0; t <= fLast; ++t) {
            int64_t v = 0;
            if (t - scale >= 0 && t + scale <= fLast)
                for (size_t n = 0; n < LAMPCOUNT; ++n)
                    v += std::llabs(static_cast<int64_t>(at(n, t - scale)) - 2 * at(n, t) + at(n, t + scale));
            sums[static_cast<size_t>(t) + 1] = sums[static_cast<size_t>(t)] + v;
        }
    }

    // Groups of equal levels: the five levels packed into one key, looked up in a small hash
    // table. A group is worth its sums when its minutes lie in more than one run (within one run a
    // ramp between them is exact anyway); the largest groups first.
    constexpr size_t SLOTS = 4096; // more than minutes in a day
    std::vector<uint64_t> slotKey(SLOTS, ~uint64_t(0));
    std::vector<int32_t> slotGroup(SLOTS, -1);
    std::vector<int32_t> found(days); // per minute its group among all
    std::vector<int32_t> size, last;  // per group among all
    std::vector<char> apart;
    for (int32_t t = 0; t <= fLast; ++t) {
        uint64_t key = 0;
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            key = key << 8 | static_cast<uint64_t>(at(n, t));
        size_t slot = static_cast<size_t>(key * 0x9E3779B97F4A7C15ULL >> 52);
        while (slotKey[slot] != key && slotKey[slot] != ~uint64_t(0))
            slot = (slot + 1) % SLOTS;
        if (slotKey[slot] != key) {
            slotKey[slot] = key;
            slotGroup[slot] = static_cast<int32_t>(size.size());
            size.push_back(0);
            last.push_back(t);
            apart.push_back(0);
        }
        const auto g = static_cast<size_t>(slotGroup[slot]);
        const auto before = static_cast<size_t>(last[g]);
        if (size[g] > 0 &&
            (fCornerIndex[before] != fCornerIndex[static_cast<size_t>(t)] || fIsCorner[before] != 0))
            apart[g] = 1;
        ++size[g];
        last[g] = t;
        found[static_cast<size_t>(t)] = static_cast<int32_t>(g);
    }
    std::vector<std::pair<int32_t, int32_t>> groups; // (size, group among all)
    for (size_t g = 0; g < size.size(); ++g)
        if (apart[g] != 0) groups.emplace_back(size[g], static_cast<int32_t>(g));
    std::sort(groups.begin(), groups.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    if (groups.size() > MAXGROUPS) groups.resize(MAXGROUPS);
    std::vector<int32_t> chosen(size.size(), -1);
    for (size_t k = 0; k < groups.size(); ++k)
        chosen[static_cast<size_t>(groups[k].second)] = static_cast<int32_t>(k);
    fGroup.assign(days, -1);
    for (size_t t = 0; t < days; ++t)
        fGroup[t] = chosen[static_cast<size_t>(found[t])];
    for (const auto& [count, g] : groups) {
        const int32_t member = last[static_cast<size_t>(g)];
        std::vector<int64_t> off(days + 1, 0);
        std::vector<int32_t> blocked(days + 1, 0);
        bool dark = true;
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            dark = dark && at(n, member) == 0;
        for (int32_t t = 0; t <= fLast; ++t) {
            int64_t sum = 0, worst = 0;
            for (size_t n = 0; n < LAMPCOUNT; ++n) {
                const int64_t d = std::llabs(static_cast<int64_t>(at(n, t)) - at(n, member));
                sum += d;
                worst = std::max(worst, d);
            }
            const bool block =
                worst * fBound.Den > fBound.Num || (Night[static_cast<size_t>(t)] != 0 && !dark);
            off[static_cast<size_t>(t) + 1] = off[static_cast<size_t>(t)] + sum;
            blocked[static_cast<size_t>(t) + 1] = blocked[static_cast<size_t>(t)] + (block ? 1 : 0);
        }
        fGroupOff.push_back(std::move(off));
        fGroupBlocked.push_back(std::move(blocked));
    }
}

int64_t TDaySearch::Curvature(int32_t From, int32_t To) const {
    int64_t best = 0;
    for (size_t s = 0; s < SCALES.size(); ++s) {
        const int32_t lo = From + SCALES[s], hi = To - SCALES[s];
        if (lo > hi) break;
        best = std::max(best,
                        fCurvature[s][static_cast<size_t>(hi) + 1] - fCurvature[s][static_cast<size_t>(lo)]);
    }
    return best == 0 ? 0 : (best << (SHIFT - 2)) - 4;
}

void TDaySearch::FindStarts() {
    const int64_t before = fReverse.Work();
    auto& starts = fS.Starts[fMirrored ? 1 : 0];
    auto& at = fS.StartsAt[fMirrored ? 1 : 0];
    starts.clear();
    at.assign(static_cast<size_t>(fLast) + 2, 0);
    for (int32_t b = 1; b <= fLast; ++b) {
        at[static_cast<size_t>(b)] = starts.size();
        // A scan of the day run backwards, from b, past b's own straight run (ramps within it
        // are exact and come from the run's best start).
        const int32_t own = fLast - fCorners[static_cast<size_t>(fCornerIndex[static_cast<size_t>(b)])];
        fReverse.Scan(
            fLast - b, fThreshold, [&](int32_t u) { return u <= own ? own + 1 : u; },
            [&](int32_t first, int32_t last) { starts.emplace_back(fLast - last, fLast - first); });
    }
    at[static_cast<size_t>(fLast) + 1] = starts.size();
    fStartsFound = true;
    fScanWork = fReverse.Work() - before;
    fRampCount = 0;
    for (const auto& [a1, a2] : starts)
        fRampCount += a2 - a1 + 1;
}

void TDaySearch::StartsFrom(const TDaySearch& Other) {
    // Other's starts of ramps to b are this direction's ends of ramps from last - b: turned
    // around, each minute's ends in time order become the starts, nearest first, of a ramp to it
    // on this day. Cheaper than scanning the day again.
    const auto& otherStarts = fS.Starts[Other.fMirrored ? 1 : 0];
    const auto& otherAt = fS.StartsAt[Other.fMirrored ? 1 : 0];
    const auto days = static_cast<size_t>(fLast) + 1;
    std::vector<size_t> count(days + 1, 0);
    for (size_t b = 1; b < days; ++b)
        for (size_t i = otherAt[b]; i < otherAt[b + 1]; ++i)
            for (int32_t a = otherStarts[i].first; a <= otherStarts[i].second; ++a)
                ++count[static_cast<size_t>(a) + 1];
    for (size_t a = 1; a <= days; ++a)
        count[a] += count[a - 1];
    std::vector<int32_t> ends(count[days]);
    std::vector<size_t> fill(count.begin(), count.end() - 1);
    for (size_t b = 1; b < days; ++b)
        for (size_t i = otherAt[b]; i < otherAt[b + 1]; ++i)
            for (int32_t a = otherStarts[i].first; a <= otherStarts[i].second; ++a)
                ends[fill[static_cast<size_t>(a)]++] = static_cast<int32_t>(b);
    auto& starts = fS.Starts[fMirrored ? 1 : 0];
    auto& at = fS.StartsAt[fMirrored ? 1 : 0];
    starts.clear();
    at.assign(days + 1, 0);
    // Minute b here is minute fLast - b on the other day; its ends there, ascending, are its
    // starts here, nearest first, in runs that no corner of this day splits.
    for (size_t b = 1; b < days; ++b) {
        at[b] = starts.size();
        const size_t a = days - 1 - b; // on the other day
        for (size_t i = count[a]; i < count[a + 1];) {
            const int32_t first = ends[i];
            int32_t last = first;
            // The other day's b and b + 1 are here fLast - b and fLast - b - 1: in one run unless
            // fLast - b is a corner here.
            while (i + 1 < count[a + 1] && ends[i + 1] == last + 1 &&
                   fIsCorner[static_cast<size_t>(fLast - last)] == 0)
                last = ends[++i];
            ++i;
            starts.emplace_back(fLast - last, fLast - first);
        }
    }
    at[days] = starts.size();
    fStartsFound = true;
}

bool TDaySearch::Run(const TRunOptions& Options) {
    if (!fStartsFound) FindStarts();
    fRun = Options;
    fL = Options.Layers;
    fTopLayer = fL - 1;
    const size_t days = static_cast<size_t>(fLast) + 1;
    // Each minute's rows are set when it is settled (Settle(), Finish()).
    fS.F.resize(days * fL);
    fS.Pred.resize(days * fL);
    fS.RunMin.resize(days * fL);
    fS.RunArg.resize(days * fL);
    fS.InnerMin.resize(days * fL);
    fS.DayMin.resize(STOPSCALES.size() * days * fL);
    fS.Steps.assign(days, 0);
    fS.Useful.resize(days * fL);
    fS.UsefulCount.assign(days, 0);
    fS.GroupMin.assign(fGroupOff.size() * fL, NONE);
    fS.GroupArg.assign(fGroupOff.size() * fL, -1);
    fS.GroupLast.assign(fGroupOff.size(), -1);
    fBest.assign(fL, NONE);
    const int64_t limit = Options.Budget >= NONE ? NONE : Work() + Options.Budget;
    fRampLimit = Options.Ramps >= NONE ? NONE : fRampsSummed + Options.Ramps;
    for (int32_t b = 0; b <= fLast; ++b) {
        if (Work() > limit) return false;
        Settle(b);
    }
    return true;
}

std::vector<int32_t> TDaySearch::Path(int32_t t, size_t Layer) const {
    std::vector<int32_t> path{t};
    while (t != 0) {
        t = fS.Pred[static_cast<size_t>(t) * fL + Layer];
        if (fL > 1) --Layer;
        path.push_back(t);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool TDaySearch::Useless(size_t Source, int64_t v) const {
    const size_t B = static_cast<size_t>(fB);
    if (fL == 1) return v >= fS.F[B] - TOLERANCE;
    // No better than b with fewer steps, or worse than b with as many (an equal one may still win
    // by an earlier start), or too much for any day that beats the known one.
    const size_t layer = Source + 1;
    return v >= fBest[Source] - TOLERANCE || v > fS.F[B * fL + layer] + TOLERANCE ||
           (fRun.After != nullptr && v + (*fRun.After)[B * fL + fTopLayer - layer] > fRun.Upper + TOLERANCE);
}

bool TDaySearch::AllUseless(const int64_t* Values, int64_t Add) const {
    for (size_t h = 0; h <= static_cast<size_t>(fSourceTop); ++h)
        if (Values[h] < NONE && !Useless(h, Values[h] + Add)) return false;
    return true;
}

bool TDaySearch::NothingBefore(int32_t c) const {
    const auto days = static_cast<size_t>(fLast) + 1;
    const size_t at = static_cast<size_t>(c - 1) * fL;
    for (int32_t h = 0; h <= fSourceTop; ++h) {
        int64_t least = 0;
        for (size_t j = 0; j < STOPSCALES.size(); ++j) {
            const size_t s = STOPSCALES[j];
            const int64_t start = fS.DayMin[j * days * fL + at + static_cast<size_t>(h)];
            if (start >= NONE) {
                least = NONE;
                break;
            }
            least = std::max(least, start + CurvatureUpTo(s, fB - SCALES[s]) - 4);
        }
        if (least < NONE && !Useless(static_cast<size_t>(h), least + fRun.Price)) return false;
    }
    return true;
}

void TDaySearch::Relax(size_t Source, int64_t v, int32_t a) {
    const size_t B = static_cast<size_t>(fB);
    const size_t layer = fL == 1 ? 0 : Source + 1;
    int64_t& f = fS.F[B * fL + layer];
    int32_t& pred = fS.Pred[B * fL + layer];
    if (v < f - TOLERANCE || (v <= f + TOLERANCE && a < pred)) {
        f = v;
        pred = a;
        if (fL == 1) fS.Steps[B] = fS.Steps[static_cast<size_t>(a)] + 1;
        for (size_t k = layer; k < fL && fBest[k] > v; ++k)
            fBest[k] = v;
    }
}

void TDaySearch::Settle(int32_t b) {
    fB = b;
    const auto B = static_cast<size_t>(b);
    std::fill_n(&fS.F[B * fL], fL, NONE);
    std::fill_n(&fS.Pred[B * fL], fL, -1);
    const int32_t top = fL == 1 ? 0 : (*fRun.Top)[B];
    fSourceTop = fL == 1 ? 0 : top - 1;
    if (b == 0) {
        fS.F[0] = 0;
    } else if (fL == 1 || top >= 1) {
        std::fill(fBest.begin(), fBest.end(), NONE);
        // Within the run that b ends, every ramp is exact: the best start of the run so far.
        const int64_t* runMin = &fS.RunMin[(B - 1) * fL];
        const int32_t* runArg = &fS.RunArg[(B - 1) * fL];
        for (int32_t h = 0; h <= fSourceTop; ++h)
            if (runMin[static_cast<size_t>(h)] < NONE)
                Relax(static_cast<size_t>(h), runMin[static_cast<size_t>(h)] + fRun.Price,
                      runArg[static_cast<size_t>(h)]);
        SameLevels(b);
        const int32_t own = fCorners[static_cast<size_t>(fCornerIndex[B])];
        fBeforeB = static_cast<int64_t>(b - own - 1) * (b - own) / 2;
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            fSlopeB[n] = fPattern[n][B] - fPattern[n][B - 1];
        for (size_t s = 0; s < SCALES.size(); ++s)
            fCurvatureAtB[s] = b - SCALES[s] >= 0 ? fCurvature[s][static_cast<size_t>(b - SCALES[s]) + 1] : 0;
        // Back from b over the starts of ramps within the bound, until nothing further back can
        // be of use.
        const auto& starts = fS.Starts[fMirrored ? 1 : 0];
        const auto& at = fS.StartsAt[fMirrored ? 1 : 0];
        for (size_t i = at[B]; i < at[B + 1]; ++i) {
            if ((i - at[B]) % 8 == 7 && NothingBefore(starts[i].second + 1)) break;
            Group(b, starts[i].first, starts[i].second);
        }
    }
    Finish(b);
}

void TDaySearch::SameLevels(int32_t b) {
    const auto B = static_cast<size_t>(b);
    const int32_t g = fGroup[B];
    if (g < 0) return;
    const auto G = static_cast<size_t>(g);
    const int32_t lastMember = fS.GroupLast[G];
    if (lastMember < 0) return;
    const auto& blocked = fGroupBlocked[G];
    if (blocked[B] != blocked[static_cast<size_t>(lastMember) + 1]) return; // Finish() starts afresh
    const int64_t off = fGroupOff[G][B] << SHIFT;
    for (int32_t h = 0; h <= fSourceTop; ++h) {
        const size_t i = G * fL + static_cast<size_t>(h);
        if (fS.GroupMin[i] < NONE)
            Relax(static_cast<size_t>(h), fS.GroupMin[i] + off + fRun.Price, fS.GroupArg[i]);
    }
}

int64_t TDaySearch::CurvatureToB(int32_t a) const {
    int64_t best = 0;
    for (size_t s = 0; s < SCALES.size() && a + 2 * SCALES[s] <= fB; ++s)
        best = std::max(best, fCurvatureAtB[s] - fCurvature[s][static_cast<size_t>(a + SCALES[s])]);
    return best == 0 ? 0 : (best << (SHIFT - 2)) - 4;
}

void TDaySearch::Group(int32_t b, int32_t a1, int32_t a2) {
    ++fLooked;
    const auto B = static_cast<size_t>(b);
    const int32_t g = fGroup[B];
    // Equal levels at both ends of a straight run: the run is flat at b's levels, SameLevels() has it.
    if (g >= 0 && fGroup[static_cast<size_t>(a1)] == g && fGroup[static_cast<size_t>(a2)] == g) return;
    // The cheapest test first: every a of the group starts no better than the best of its run up
    // to a2 and pays at least the curvature between a2 and b.
    if (AllUseless(&fS.RunMin[static_cast<size_t>(a2) * fL], CurvatureToB(a2) + fRun.Price)) return;
    // The group lies in one straight run of the pattern, up to runEnd. A ramp from a in it leaves
    // the run's line at a and lies K / (b - a) off it per minute after, K the distance of b's
    // levels from that line, the same for the whole group.
    const auto A2 = static_cast<size_t>(a2);
    const int32_t runEnd = fNextCorner[A2];
    std::array<int64_t, LAMPCOUNT> slopeA{};
    int64_t K = 0;
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        slopeA[n] = fPattern[n][A2 + 1] - fPattern[n][A2];
        K += std::llabs(fPattern[n][B] - (fPattern[n][A2] + slopeA[n] * (b - a2)));
    }
    const auto endA = [&](int32_t a) {
        if (runEnd >= b) return int64_t(0);
        const int64_t m = runEnd - a;
        return Below(K * (m * (m + 1) / 2), b - a);
    };
    // Over b's own run before b a ramp from a lies off[n] / (b - a) per minute before b off the
    // run's line, off[n] the distance of a's levels from it: linear in a over the group.
    std::array<int64_t, LAMPCOUNT> off2{}, step{};
    int64_t leastOff = 0;
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        off2[n] = fPattern[n][A2] - (fPattern[n][B] - fSlopeB[n] * (b - a2));
        step[n] = slopeA[n] - fSlopeB[n]; // off[n] at a is off2[n] - step[n] (a2 - a)
        const int64_t other = off2[n] - step[n] * (a2 - a1);
        if ((off2[n] > 0 && other > 0) || (off2[n] < 0 && other < 0))
            leastOff += std::min(std::llabs(off2[n]), std::llabs(other));
    }
    const int64_t between = Curvature(runEnd + 1, fCorners[static_cast<size_t>(fCornerIndex[B])]);
    // For every a' <= a in the group, both ends together: with m = runEnd - a' and q = b - runEnd
    // they come to at least (K m (m + 1) / 2 + C) / (m + q), C = leastOff times b's part; that is
    // convex in m, so its least over m0 = runEnd - a .. runEnd - a1 lies where it turns or at an end.
    const double q = b - runEnd, C = static_cast<double>(leastOff) * static_cast<double>(fBeforeB);
    const double m1 = runEnd - a1;
    const auto ends = [&](double m) { return (static_cast<double>(K) * m * (m + 1) / 2 + C) / (m + q); };
    const double turn =
        K > 0 ? -q + std::sqrt(std::max(0.0, q * q - q + 2 * C / static_cast<double>(K))) : m1;
    const auto bothEnds = [&](int32_t a) {
        if (runEnd >= b) return int64_t(0);
        const double m0 = runEnd - a;
        double least = std::min(ends(m0), ends(m1));
        if (turn > m0 && turn < m1) least = std::min({least, ends(std::floor(turn)), ends(std::ceil(turn))});
        const double v = least * ONE * (1 - 1e-9) - 64;
        return v > 0 ? static_cast<int64_t>(v) : int64_t(0);
    };
    // Every a' <= a in the group costs at least this (Curvature the curvature from a to b).
    const auto bound = [&](int32_t a, int64_t Curvature) {
        return std::max(bothEnds(a) + between, Curvature) + fRun.Price;
    };
    if (AllUseless(&fS.RunMin[A2 * fL], bound(a2, CurvatureToB(a2)))) return;
    // The run's corner, if the group starts there, comes last: inside the run a minute's value is
    // that of an earlier one plus a step (or it came from elsewhere), so the best inside the run
    // so far bounds the rest far better than the best of the whole run, the corner with it.
    const bool corner = fIsCorner[static_cast<size_t>(a1)] != 0;
    // Where a's run ends where b's begins, the two ends are all of the ramp.
    const int32_t own = fCorners[static_cast<size_t>(fCornerIndex[B])];
    for (int32_t a = a2; a >= a1; --a) {
        const auto A = static_cast<size_t>(a);
        ++fLooked;
        const int64_t curvature = CurvatureToB(a);
        // The best inside the run up to a is at most what any a' <= a inside it has; the corner
        // has its own.
        const bool atCorner = corner && a == a1;
        if (AllUseless(atCorner ? &fS.F[A * fL] : &fS.InnerMin[A * fL], bound(a, curvature))) {
            if (!corner || a == a1) return;
            a = a1 + 1; // on to the corner
            continue;
        }
        if (fS.UsefulCount[A] == 0 || (g >= 0 && fGroup[A] == g)) continue; // flat: SameLevels() has it
        int64_t off = 0;
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            off += std::llabs(off2[n] - step[n] * (a2 - a));
        const int64_t least =
            std::max(endA(a) + Below(off * fBeforeB, b - a) + between, curvature) + fRun.Price;
        const uint16_t* layers = &fS.Useful[A * fL];
        bool worth = false;
        for (size_t i = 0; i < fS.UsefulCount[A] && !worth; ++i)
            worth = layers[i] <= fSourceTop && !Useless(layers[i], fS.F[A * fL + layers[i]] + least);
        if (!worth) continue;
        const int64_t m = runEnd - a;
        const int64_t sum = (runEnd == own ? Fixed(K * (m * (m + 1) / 2) + off * fBeforeB, b - a)
                                           : RampSum(a, b, least - fRun.Price)) +
                            fRun.Price;
        for (size_t i = 0; i < fS.UsefulCount[A] && layers[i] <= fSourceTop; ++i)
            Relax(layers[i], fS.F[A * fL + layers[i]] + sum, a);
    }
}

void TDaySearch::Finish(int32_t b) {
    const auto B = static_cast<size_t>(b);
    const int32_t top = fL == 1 ? 0 : (*fRun.Top)[B];
    // A layer is worth going on from if it beats every layer below it and could still lead to a
    // day under the known one.
    int64_t best = NONE;
    uint16_t count = 0;
    for (int32_t h = 0; h <= top; ++h) {
        const int64_t f = fS.F[B * fL + static_cast<size_t>(h)];
        if (f >= best - TOLERANCE) continue;
        best = f;
        if (fRun.After != nullptr &&
            f + (*fRun.After)[B * fL + fTopLayer - static_cast<size_t>(h)] > fRun.Upper + TOLERANCE)
            continue;
        fS.Useful[B * fL + count++] = static_cast<uint16_t>(h);
    }
    fS.UsefulCount[B] = count;
    int64_t* runMin = &fS.RunMin[B * fL];
    int32_t* runArg = &fS.RunArg[B * fL];
    int64_t* innerMin = &fS.InnerMin[B * fL];
    if (fIsCorner[B] == 0) {
        std::copy_n(runMin - fL, fL, runMin);
        std::copy_n(runArg - fL, fL, runArg);
        std::copy_n(innerMin - fL, fL, innerMin);
    } else {
        std::fill_n(runMin, fL, NONE);
        std::fill_n(runArg, fL, -1);
        std::fill_n(innerMin, fL, NONE);
    }
    const size_t days = static_cast<size_t>(fLast) + 1;
    for (size_t j = 0; j < STOPSCALES.size(); ++j) {
        int64_t* dayMin = &fS.DayMin[j * days * fL + B * fL];
        if (b > 0)
            std::copy_n(dayMin - fL, fL, dayMin);
        else
            std::fill_n(dayMin, fL, NONE);
    }
    const uint16_t* layers = &fS.Useful[B * fL];
    for (size_t i = 0; i < count; ++i) {
        const size_t h = layers[i];
        if (fS.F[B * fL + h] < runMin[h] - TOLERANCE) {
            runMin[h] = fS.F[B * fL + h];
            runArg[h] = b;
        }
        if (fIsCorner[B] == 0) innerMin[h] = std::min(innerMin[h], fS.F[B * fL + h]);
        for (size_t j = 0; j < STOPSCALES.size(); ++j) {
            // A ramp from b pays the curvature of the centres from b + s on.
            const size_t s = STOPSCALES[j];
            int64_t& least = fS.DayMin[j * days * fL + B * fL + h];
            least = std::min(least, fS.F[B * fL + h] - CurvatureUpTo(s, b + SCALES[s] - 1));
        }
    }
    const int32_t g = fGroup[B];
    if (g < 0) return;
    const auto G = static_cast<size_t>(g);
    const auto& blocked = fGroupBlocked[G];
    const int32_t lastMember = fS.GroupLast[G];
    if (lastMember >= 0 && blocked[B] != blocked[static_cast<size_t>(lastMember) + 1]) {
        std::fill_n(&fS.GroupMin[G * fL], fL, NONE);
        std::fill_n(&fS.GroupArg[G * fL], fL, -1);
    }
    fS.GroupLast[G] = b;
    const int64_t off = fGroupOff[G][B + 1] << SHIFT;
    for (size_t i = 0; i < count; ++i) {
        const size_t h = layers[i];
        int64_t& least = fS.GroupMin[G * fL + h];
        if (fS.F[B * fL + h] - off < least - TOLERANCE) {
            least = fS.F[B * fL + h] - off;
            fS.GroupArg[G * fL + h] = b;
        }
    }
}

} // namespace BestFitTotal
