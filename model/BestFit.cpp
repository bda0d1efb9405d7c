// The best fit is a bottleneck shortest path over the minutes of the day: a hop i -> j is a
// straight ramp from the pattern's levels at i to those at j, and its error the largest distance
// from the pattern between them (a rational k/d with d < 1440); a hop over a night minute exists
// only between two dark minutes, so every path keeps the nights dark, and the greedy first bound
// starts from the nights' edges. For a threshold e, a breadth-first pass over the hops within e
// (BestFitSearch.h) gives the fewest steps; the best e is the smallest for which 50 steps suffice.
// It is one of the hop errors, and two of them differ by at least 1/1439^2 unless equal, so a
// search that snaps its upper end to the exact error of each path it finds can stop once no such
// rational fits between its ends.
//
// What keeps it fast: a greedy first bound; cheap passes that can only say yes (a greedy jump, a
// narrow beam) before a full one; each path found polished around its worst hop, which often
// lowers the bound to the optimum; trials close below the bound; full passes run in both
// directions at once, the first to finish answering (some patterns cost ten times less
// backwards); hop bounds learnt from passes that reached the end, which prune later passes; and,
// in a narrow window, the next hop error that could change a failed pass, tried next.
//
// That optimum found, the least summed deviation within it is a search of its own
// (BestFitTotal.cpp); the path found here bounds it.
#include "BestFit.h"

#include "BestFitSearch.h"
#include "BestFitTotal.h"
#include "Errors.h"
#include "Night.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace BestFitSearch;

// Rounds of bisection when a step is moved, and moves when a path is polished.
constexpr int32_t SPLITROUNDS = 16;
constexpr size_t POLISHROUNDS = 4;
// The first window, relative to the bound, in which failed passes look for the next hop error;
// how much narrower it must become after such an error failed; the head start of the direction
// that won the last race.
constexpr double EVENTWINDOW = 0.01;
constexpr double EVENTSHRINK = 16.0;
constexpr int64_t RACEFAVOUR = 4;
// Where in the window between the largest threshold known to fail and the bound a trial lies,
// counted from the bound.
constexpr double TRIALFRACTION = 0.02;

// Where between minutes p and q (exclusive) one step makes the larger error of its two hops
// smallest, if anywhere below Bound: found by bisection over a threshold, with the ends within it
// of a forward scan from p and a backward one from q (on the mirrored day). Returns the minute
// (-1 if none is below Bound) and its exact error.
std::pair<int32_t, TRatio> BestSplit(const TFitSearch& forward, const TFitSearch& backward, int32_t p,
                                     int32_t q, const TRatio& Bound) {
    const int32_t last = forward.Last();
    std::vector<std::pair<int32_t, int32_t>> left, right;
    const auto meet = [&](double threshold) {
        left.clear();
        right.clear();
        forward.Scan(
            p, threshold, [&](int32_t t) { return t < q ? t : last + 1; },
            [&](int32_t first, int32_t end) { left.emplace_back(first, std::min(end, q - 1)); });
        backward.Scan(
            last - q, threshold, [&](int32_t t) { return t < last - p ? t : last + 1; },
            [&](int32_t first, int32_t end) {
                right.emplace_back(last - std::min(end, last - p - 1), last - first);
            });
        std::reverse(right.begin(), right.end());
        for (size_t i = 0, j = 0; i < left.size() && j < right.size();) {
            const int32_t from = std::max(left[i].first, right[j].first);
            if (from <= std::min(left[i].second, right[j].second)) return from;
            if (left[i].second < right[j].second)
                ++i;
            else
                ++j;
        }
        return -1;
    };
    double lo = 0.0;
    double hi = static_cast<double>(Bound.Num) / static_cast<double>(Bound.Den);
    int32_t at = -1;
    for (int32_t round = 0; round < SPLITROUNDS; ++round) {
        const double mid = (lo + hi) / 2;
        const int32_t x = meet(mid);
        if (x >= 0) {
            hi = mid;
            at = x;
        } else {
            lo = mid;
        }
    }
    if (at < 0) return {-1, Bound};
    const TRatio l = forward.HopError(p, at);
    const TRatio r = forward.HopError(at, q);
    const TRatio e = Less(l, r) ? r : l;
    return Less(e, Bound) ? std::make_pair(at, e) : std::make_pair(-1, Bound);
}

// A search pass finds some path within its threshold, rarely the best one. Moving the steps at
// either end of its worst hop, one at a time, to where they serve best often lowers the bound to
// the optimum at once, and a bound at the optimum ends the search in one more pass. Returns the
// path's error.
TRatio Polish(const TFitSearch& forward, const TFitSearch& backward, std::vector<int32_t>& path) {
    std::vector<TRatio> errors;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        errors.push_back(forward.HopError(path[i], path[i + 1]));
    const auto worstHop = [&] {
        return static_cast<size_t>(std::max_element(errors.begin(), errors.end(), Less) - errors.begin());
    };
    for (size_t round = 0; round < POLISHROUNDS; ++round) {
        const size_t w = worstHop();
        bool moved = false;
        // Step w (the worst hop's start) sits between hops w-1 and w; step w+1 between w and w+1.
        for (const size_t step : {w, w + 1}) {
            if (step == 0 || step + 1 >= path.size()) continue;
            const TRatio bound = Less(errors[step - 1], errors[step]) ? errors[step] : errors[step - 1];
            const auto [at, e] = BestSplit(forward, backward, path[step - 1], path[step + 1], bound);
            if (at < 0) continue;
            path[step] = at;
            errors[step - 1] = forward.HopError(path[step - 1], at);
            errors[step] = forward.HopError(at, path[step + 1]);
            moved = true;
        }
        if (!moved) break;
    }
    return errors[worstHop()];
}

// The search over thresholds. A full pass runs on the day and on the mirrored day (the same hops,
// reversed) side by side, and the first to finish answers: either may be far cheaper, and which
// one rarely changes within a search, so the last winner gets a head start.
// Returns the path and its largest hop error, the optimum.
std::pair<std::vector<int32_t>, TRatio> Search(TDayBothWays& Day, int32_t StepLimit) {
    TFitSearch& forward = Day.Forward;
    TFitSearch& backward = Day.Backward;
    const int32_t DayLength = forward.Last() + 1;
    const int32_t last = forward.Last();
    if (static_cast<int32_t>(forward.Forced().size()) > StepLimit)
        throw ERangeError("Range check error: step limit of the best fit is " + std::to_string(StepLimit) +
                          ", below the " + std::to_string(forward.Forced().size()) +
                          " steps that keep the nights dark");
    const auto other = [&](const TFitSearch* s) { return s == &forward ? &backward : &forward; };
    // At least the hops from minute 0 to every minute, and from every minute to the end, on any
    // path within the hop limit at any threshold not above the last one that reached the end:
    // what a pass that reached the end found (unreached minutes lie at least as far as the end).
    std::vector<int32_t> fromStart(static_cast<size_t>(DayLength), 0),
        toEnd(static_cast<size_t>(DayLength), 0);
    const std::function<int32_t(int32_t)> forwardBound = [&](int32_t t) {
        return toEnd[static_cast<size_t>(t)];
    };
    const std::function<int32_t(int32_t)> backwardBound = [&](int32_t u) {
        return fromStart[static_cast<size_t>(last - u)];
    };
    const auto learn = [&](const TFitSearch& s) {
        const int32_t ends = s.Hops(last);
        std::vector<int32_t>& bound = &s == &forward ? fromStart : toEnd;
        for (int32_t t = 0; t <= last; ++t) {
            const int32_t h = s.Hops(&s == &forward ? t : last - t);
            bound[static_cast<size_t>(t)] =
                std::max(bound[static_cast<size_t>(t)], h == UNREACHED ? ends : h);
        }
    };
    TFitSearch* quick = &forward;    // the direction of the quick tries and the favourite of the race
    TFitSearch* lastFull = &forward; // the winner of the last race
    int64_t lastWork = 0;            // the work of the last race, both directions
    bool directionChosen = false;
    bool quickUseful = true;
    double quickFailedAt = -1.0; // the quick tries failed there, so they fail below it too
    // Both directions of a full pass at once, each step to the one that has worked least (the
    // favourite's work counting RACEFAVOUR times less); returns the winner.
    const auto race = [&](double trial) {
        TPass forwardPass, backwardPass;
        forwardPass.ToEnd = &forwardBound;
        backwardPass.ToEnd = &backwardBound;
        forwardPass.Total = backwardPass.Total = forward.MaxHops();
        forward.Start(trial, forwardPass);
        backward.Start(trial, backwardPass);
        const int64_t forwardStart = forward.Work(), backwardStart = backward.Work();
        while (true) {
            const int64_t f = (forward.Work() - forwardStart) * (quick == &forward ? 1 : RACEFAVOUR);
            const int64_t b = (backward.Work() - backwardStart) * (quick == &backward ? 1 : RACEFAVOUR);
            TFitSearch* s = f <= b ? &forward : &backward;
            const TPassState state = s->Step();
            if (state != TPassState::Running) return std::make_pair(s, state == TPassState::Reached);
        }
    };
    // A yes with its path (forward), or a no.
    const auto feasible = [&](double trial, std::vector<int32_t>& path) {
        // The quick tries can only say yes. They are skipped below a threshold where they failed,
        // and given up once they failed where a full pass said yes.
        const bool quickTries = quickUseful && trial > quickFailedAt;
        bool yes = false;
        TFitSearch* found = quick;
        if (quickTries && !(yes = quick->JumpReaches(trial))) {
            const int64_t start = quick->Work();
            yes = quick->BeamReaches(trial);
            if (!yes && !directionChosen) {
                // The first race favours the direction whose beam had the shorter scans.
                directionChosen = true;
                const int64_t beamWork = quick->Work() - start;
                TFitSearch* mirror = other(quick);
                const int64_t otherStart = mirror->Work();
                yes = mirror->BeamReaches(trial);
                if (yes || mirror->Work() - otherStart < beamWork) quick = found = mirror;
            }
        }
        if (!yes) {
            if (quickTries) quickFailedAt = trial;
            const int64_t before = forward.Work() + backward.Work();
            const auto [winner, reached] = race(trial);
            lastWork = forward.Work() + backward.Work() - before;
            found = lastFull = quick = winner;
            if (!reached) return false;
            learn(*found);
            if (quickTries) quickUseful = false;
        }
        path = found->PredPath();
        if (found == &backward) {
            std::reverse(path.begin(), path.end());
            for (int32_t& t : path)
                t = last - t;
        }
        return true;
    };

    TRatio hi = forward.GreedyBound();
    if (hi.Num > 0 && forward.Reaches(0.0)) hi = {};
    if (hi.Num > 0) {
        // Two distinct hop errors differ by more than 1 / last^2: none lies strictly between lo
        // and hi once they are closer than that (1.5 gap, leaving room for rounding).
        const double gap = 0.5 / (static_cast<double>(last) * static_cast<double>(last));
        double lo = 0.0; // infeasible
        // Trials lie close below the bound, which polished paths bring close to the optimum: a
        // failed trial shrinks the window to a small part, and the smallest trial is just below
        // the bound, where a failure proves it optimal.
        // Once the window is narrow, a failed pass also yields the next hop error that could
        // change it, and that error is tried next: often the optimum, where hop errors are few.
        // Where they are many, that try fails, and the window must shrink much further first.
        double eventWidth = EVENTWINDOW * static_cast<double>(hi.Num) / static_cast<double>(hi.Den);
        bool atEvent = false; // lo is such an error, and no threshold below it reaches the end
        TRatio event;
        std::vector<int32_t> path;
        while (true) {
            const double high = static_cast<double>(hi.Num) / static_cast<double>(hi.Den);
            if (high - lo < 1.5 * gap) break;
            const double trial = atEvent ? lo : high - std::max(gap, (high - lo) * TRIALFRACTION);
            if (feasible(trial, path)) {
                if (atEvent) {
                    hi = event;
                    break;
                }
                hi = Polish(forward, backward, path);
            } else if (atEvent) {
                atEvent = false;
                lo = trial;
                eventWidth = (high - lo) / EVENTSHRINK;
            } else if (high - trial > 1.5 * gap && high - trial <= eventWidth) {
                // At most about another pass.
                const std::optional<TRatio> next = lastFull->NextEvent(hi, lastWork);
                if (next && !Less(*next, hi)) break; // nothing below hi reaches the end
                if (next) {
                    event = *next;
                    lo = static_cast<double>(event.Num) / static_cast<double>(event.Den);
                    atEvent = true;
                } else {
                    lo = trial;
                    eventWidth = (high - lo) / EVENTSHRINK;
                }
            } else {
                lo = trial;
            }
        }
    }
    // The optimum itself, so that ties go by the rule at exactly that threshold: forward, as the
    // rule counts back from the end. Where the mirrored day scans cheaper, it first gives every
    // minute's hops to the end, and the forward pass visits only the minutes on a shortest path;
    // otherwise the bounds learnt so far prune it.
    const double optimum = static_cast<double>(hi.Num) / static_cast<double>(hi.Den);
    TPass final{true};
    final.ToEnd = &forwardBound;
    final.Total = forward.MaxHops();
    const std::function<int32_t(int32_t)> exactToEnd = [&](int32_t t) { return backward.Hops(last - t); };
    TPass backwardPass{false, true, &backwardBound, forward.MaxHops()};
    // The hops to the end also give the least total deviation the most steps each minute can still
    // take (exact for every minute that can lie on a path, which is all that search needs).
    const bool counted = (quick == &backward || hi.Num > 0) && backward.Reaches(optimum, backwardPass);
    if (counted && quick == &backward) {
        final.ToEnd = &exactToEnd;
        final.Total = backward.Hops(last);
    }
    if (!forward.Reaches(optimum, final))
        throw std::logic_error("best fit: no path at the optimal threshold");
    return {forward.PredPath(), hi};
}

} // namespace

std::vector<int32_t> BestFitMinutes(const TLightPattern& Pattern, int32_t DayLength, int32_t StepLimit,
                                    int32_t NightLength, int64_t* Work) {
    CheckIndex(DayLength, 1, MINUTESPERDAY, "day length of the best fit");
    CheckIndex(StepLimit, DayLength == 1 ? 1 : 2, std::numeric_limits<int32_t>::max(),
               "step limit of the best fit");
    CheckIndex(NightLength, 1, std::numeric_limits<int32_t>::max(), "night length of the best fit");
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        for (int32_t t = 0; t < DayLength; ++t) {
            const int32_t v = Pattern[n][static_cast<size_t>(t)];
            if (v < 0 || v > 255)
                throw ERangeError("Range check error: level of lamp " + std::to_string(n + 1) + " at " +
                                  MinuteText(t) + " is " + std::to_string(v) +
                                  ", outside the step byte range 0..255");
        }
    if (DayLength <= 2) {
        std::vector<int32_t> minutes{0};
        if (DayLength == 2) minutes.push_back(1);
        return minutes;
    }
    TDayBothWays day(Pattern, DayLength, StepLimit, NightMinutes(Pattern, DayLength, NightLength));
    auto [minutes, bound] = Search(day, StepLimit);
    // Within the least largest deviation, the least summed one. Where that is 0 every list within
    // it plays as drawn, and the bottleneck search already took the fewest steps.
    if (bound.Num != 0) minutes = BestFitTotal::LeastTotal(day, StepLimit, bound, minutes, Work);
    if (Work != nullptr) *Work += day.Forward.Work() + day.Backward.Work();
    return minutes;
}

TModeInfo ModeAtMinutes(const TLightPattern& Pattern, const std::vector<int32_t>& Minutes,
                        const std::string& Name) {
    TModeInfo mode;
    mode.Name = Name;
    for (const int32_t t : Minutes) {
        const auto at = static_cast<size_t>(t);
        mode.Steps[static_cast<size_t>(mode.StepCount++)] = {
            static_cast<uint8_t>(t / 60),         static_cast<uint8_t>(t % 60),
            static_cast<uint8_t>(Pattern[0][at]), static_cast<uint8_t>(Pattern[1][at]),
            static_cast<uint8_t>(Pattern[2][at]), static_cast<uint8_t>(Pattern[3][at]),
            static_cast<uint8_t>(Pattern[4][at]), 0};
    }
    return mode;
}

TModeInfo BuildBestFitModeInfo(const TLightPattern& Pattern, const std::string& Name) {
    return ModeAtMinutes(Pattern, BestFitMinutes(Pattern, MINUTESPERDAY, STEPSPERMODE), Name);
}
