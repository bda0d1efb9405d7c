// Best-fit steps: optimal against an exhaustive search on short days and a plain dynamic programme
// on longer ones, in both aims (the largest and then the summed deviation); on whole editor days
// never worse than a simple greedy fit, than standard steps that reach 23:59, or than the fit that
// stopped at the least largest deviation with the fewest steps.
#include "BestFit.h"
#include "Errors.h"
#include "LightSchemas.h"
#include "Night.h"
#include "PlayedProgram.h"
#include "SchemaFields.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// An exact error: Num / Den.
struct TExact {
    int64_t Num = 0;
    int64_t Den = 1;
};

bool Less(const TExact& a, const TExact& b) {
    return a.Num * b.Den < b.Num * a.Den;
}
bool Same(const TExact& a, const TExact& b) {
    return a.Num * b.Den == b.Num * a.Den;
}

int64_t Level(const TLightPattern& p, size_t lamp, int32_t minute) {
    return p[lamp][static_cast<size_t>(minute)];
}

// How far the straight ramps between the chosen minutes lie from the pattern, at any minute.
TExact SetError(const TLightPattern& p, const std::vector<int32_t>& minutes) {
    TExact max;
    for (size_t k = 0; k + 1 < minutes.size(); ++k) {
        const int32_t i = minutes[k], j = minutes[k + 1];
        for (int32_t t = i + 1; t < j; ++t)
            for (size_t n = 0; n < LAMPCOUNT; ++n) {
                const int64_t e =
                    std::llabs(Level(p, n, i) * (j - i) + (Level(p, n, j) - Level(p, n, i)) * (t - i) -
                               Level(p, n, t) * (j - i));
                if (Less(max, {e, j - i})) max = {e, j - i};
            }
    }
    return max;
}

// How far the ramps between the chosen minutes lie from the pattern, summed over the minutes and
// lamps, over the common denominator Den (every ramp's length divides it).
int64_t SetTotal(const TLightPattern& p, const std::vector<int32_t>& minutes, int64_t Den) {
    int64_t total = 0;
    for (size_t k = 0; k + 1 < minutes.size(); ++k) {
        const int32_t i = minutes[k], j = minutes[k + 1];
        for (int32_t t = i + 1; t < j; ++t)
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                total += std::llabs(Level(p, n, i) * (j - t) + Level(p, n, j) * (t - i) -
                                    Level(p, n, t) * (j - i)) *
                         (Den / (j - i));
    }
    return total;
}

// The ramps between the chosen minutes play exactly 0 on every lamp in every minute flagged.
bool KeepsDark(const TLightPattern& p, const std::vector<int32_t>& minutes, const std::vector<char>& night) {
    for (size_t k = 0; k + 1 < minutes.size(); ++k) {
        const int32_t i = minutes[k], j = minutes[k + 1];
        for (int32_t t = i + 1; t < j; ++t)
            for (size_t n = 0; n < LAMPCOUNT && night[static_cast<size_t>(t)] != 0; ++n)
                if (Level(p, n, i) * (j - t) + Level(p, n, j) * (t - i) != 0) return false;
    }
    return true;
}

// A common denominator of every ramp's length on a day of up to 14 minutes.
constexpr int64_t SHORTDEN = 360360; // 1 * 2 * ... * 13, each prime power once

// Every step set of the short day that keeps its nights dark: the least largest error, then the
// least total, then the fewest steps, then the one whose steps counting back from the end lie
// earliest. Empty if none fits.
std::vector<int32_t> ExhaustiveFit(const TLightPattern& p, int32_t day, int32_t limit, int32_t nightLength) {
    const std::vector<char> night = NightMinutes(p, day, nightLength);
    std::optional<TExact> best;
    int64_t least = 0;
    std::vector<std::vector<int32_t>> optimal;
    std::vector<int32_t> chosen{0};
    std::function<void(int32_t)> extend = [&](int32_t from) {
        chosen.push_back(day - 1);
        if (KeepsDark(p, chosen, night)) {
            const TExact e = SetError(p, chosen);
            const int64_t total = SetTotal(p, chosen, SHORTDEN);
            if (!best || Less(e, *best) || (Same(e, *best) && total < least)) {
                best = e;
                least = total;
                optimal.clear();
            }
            if (Same(e, *best) && total == least) optimal.push_back(chosen);
        }
        chosen.pop_back();
        if (static_cast<int32_t>(chosen.size()) + 1 >= limit) return;
        for (int32_t m = from; m < day - 1; ++m) {
            chosen.push_back(m);
            extend(m + 1);
            chosen.pop_back();
        }
    };
    extend(1);
    size_t fewest = SIZE_MAX;
    for (const auto& s : optimal)
        fewest = std::min(fewest, s.size());
    std::vector<int32_t> pick;
    for (const auto& s : optimal)
        if (s.size() == fewest &&
            (pick.empty() || std::lexicographical_compare(s.rbegin(), s.rend(), pick.rbegin(), pick.rend())))
            pick = s;
    return pick;
}

enum TShape { shRandom, shRamps, shFewLevels, shExtremes, shNights };

// Levels for the first `day` minutes: anything (every minute a corner), runs of straight ramps
// and flats (where a step may pay off inside a run), three levels only (many equal errors), only
// 0 and 255 (the largest errors, and the level range's ends), or dark runs of 1 to 5 minutes
// between lit ones with some lamps off (nights, and dark gaps too short to be one).
TLightPattern ShortDay(TShape shape, int32_t day, std::mt19937& rng) {
    TLightPattern p{};
    if (shape == shNights) {
        for (int32_t t = 0; t < day;) {
            const int32_t dark = static_cast<int32_t>(rng() % 6), lit = 1 + static_cast<int32_t>(rng() % 3);
            t += dark;
            for (int32_t k = 0; k < lit && t < day; ++k, ++t)
                for (size_t n = 0; n < LAMPCOUNT; ++n)
                    p[n][static_cast<size_t>(t)] = rng() % 3 == 0 ? 0 : static_cast<int32_t>(rng() % 256);
        }
        return p;
    }
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        int32_t level = static_cast<int32_t>(rng() % 256);
        int32_t slope = 0;
        for (int32_t t = 0; t < day; ++t) {
            switch (shape) {
            case shRandom:
                level = static_cast<int32_t>(rng() % 256);
                break;
            case shRamps:
                if (rng() % 3 == 0) slope = static_cast<int32_t>(rng() % 41) - 20;
                level = std::clamp(level + slope, 0, 255);
                break;
            case shFewLevels:
                level = 50 * static_cast<int32_t>(rng() % 3);
                break;
            case shExtremes:
            case shNights:
                level = rng() % 2 == 0 ? 0 : 255;
                break;
            }
            p[n][static_cast<size_t>(t)] = level;
        }
    }
    return p;
}

struct TShortDayCase {
    std::string Name;
    TShape Shape;
    int32_t Day;
    int32_t Limit;
    int32_t NightLength = NIGHTMINUTES; // on these short days: no nights unless a row says so
};

class BestFitShortDay : public ::testing::TestWithParam<TShortDayCase> {};

TEST_P(BestFitShortDay, MatchesExhaustiveSearch) {
    const auto& c = GetParam();
    std::mt19937 rng(static_cast<uint32_t>(c.Day * 100 + c.Limit * 10 + c.Shape + c.NightLength * 1000));
    int32_t checked = 0;
    for (int run = 0; run < 200 && checked < 40; ++run) {
        const TLightPattern p = ShortDay(c.Shape, c.Day, rng);
        // Nights whose edges alone need more steps than allowed are refused (a whole day never
        // has that many): such a day is not one to compare.
        if (c.Shape == shNights && c.Limit < c.Day) {
            std::vector<int32_t> edges{0, c.Day - 1};
            for (const TNightStretch& n : NightStretches(p, c.Day, c.NightLength)) {
                const int32_t end = n.Start + n.Length - 1;
                if (end >= c.Day) { // across the day's end: from its start to the end, 0 to its end
                    edges.push_back(n.Start);
                    edges.push_back(end - c.Day);
                } else {
                    edges.push_back(n.Start);
                    edges.push_back(end);
                }
            }
            std::sort(edges.begin(), edges.end());
            if (std::unique(edges.begin(), edges.end()) - edges.begin() > c.Limit) {
                EXPECT_THROW(BestFitMinutes(p, c.Day, c.Limit, c.NightLength), ERangeError);
                continue;
            }
        }
        ++checked;
        const std::vector<int32_t> expect = ExhaustiveFit(p, c.Day, c.Limit, c.NightLength);
        const std::vector<int32_t> got = BestFitMinutes(p, c.Day, c.Limit, c.NightLength);
        ASSERT_TRUE(Same(SetError(p, got), SetError(p, expect))) << "largest deviation, run " << run;
        ASSERT_EQ(SetTotal(p, got, SHORTDEN), SetTotal(p, expect, SHORTDEN))
            << "total deviation, run " << run;
        ASSERT_EQ(got, expect) << "run " << run;
    }
    EXPECT_GE(checked, 20);
}

std::vector<TShortDayCase> ShortDayCases() {
    std::vector<TShortDayCase> cases;
    const char* const shapes[] = {"Random", "Ramps", "FewLevels", "Extremes", "Nights"};
    for (const int32_t day : {8, 11, 14})
        for (const int32_t limit : {2, 3, 4, 5})
            for (const TShape shape : {shRandom, shRamps, shFewLevels, shExtremes})
                cases.push_back(
                    {"Day" + std::to_string(day) + "Steps" + std::to_string(limit) + shapes[shape], shape,
                     day, limit});
    // More steps allowed than the day has minutes: only the error and the tie rule decide.
    for (const TShape shape : {shRandom, shRamps, shFewLevels, shExtremes})
        cases.push_back({std::string("Day11AnySteps") + shapes[shape], shape, 11, 1000});
    // Nights of at least 2 or 3 minutes (an hour on a whole day): played exactly dark, the rest as
    // close as the steps left allow.
    for (const int32_t night : {2, 3})
        for (const int32_t day : {11, 14})
            for (const int32_t limit : {4, 6, 1000})
                cases.push_back({"Day" + std::to_string(day) + "Steps" +
                                     (limit == 1000 ? std::string("Any") : std::to_string(limit)) + "Nights" +
                                     std::to_string(night),
                                 shNights, day, limit, night});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Exhaustive, BestFitShortDay, ::testing::ValuesIn(ShortDayCases()),
                         RowName<TShortDayCase>);

// Longer days, too long for every step set: a plain dynamic programme over exact hop errors
// (the best largest error with at most Limit - 1 hops), then one over the hops within that error
// for the least total (in doubles: sums closer than 1e-7 count as equal), fewest hops on a tie,
// each minute taking the earliest predecessor.
std::vector<int32_t> ReferenceFit(const TLightPattern& p, int32_t day, int32_t limit) {
    const auto n = static_cast<size_t>(day);
    std::vector<std::vector<TExact>> error(n, std::vector<TExact>(n));
    for (int32_t i = 0; i < day; ++i)
        for (int32_t j = i + 1; j < day; ++j)
            error[static_cast<size_t>(i)][static_cast<size_t>(j)] = SetError(p, {i, j});
    const TExact infinite{1, 0};
    std::vector<TExact> best(n, infinite);
    best[0] = {};
    TExact optimum = infinite;
    for (int32_t hops = 1; hops < limit; ++hops) {
        std::vector<TExact> next(n, infinite);
        for (size_t j = 1; j < n; ++j)
            for (size_t i = 0; i < j; ++i) {
                if (best[i].Den == 0) continue;
                const TExact e = Less(best[i], error[i][j]) ? error[i][j] : best[i];
                if (next[j].Den == 0 || Less(e, next[j])) next[j] = e;
            }
        best = next;
        if (best[n - 1].Den != 0 && (optimum.Den == 0 || Less(best[n - 1], optimum))) optimum = best[n - 1];
    }
    std::vector<std::vector<double>> total(n, std::vector<double>(n, 0.0));
    for (int32_t i = 0; i < day; ++i)
        for (int32_t j = i + 1; j < day; ++j)
            for (int32_t t = i + 1; t < j; ++t)
                for (size_t k = 0; k < LAMPCOUNT; ++k)
                    total[static_cast<size_t>(i)][static_cast<size_t>(j)] += std::fabs(
                        static_cast<double>(Level(p, k, i) * (j - t) + Level(p, k, j) * (t - i)) / (j - i) -
                        static_cast<double>(Level(p, k, t)));
    // sum[h][j]: the least total reaching j in exactly h hops; pred[h][j] its earliest predecessor.
    const double none = HUGE_VAL;
    std::vector<std::vector<double>> sum(static_cast<size_t>(limit), std::vector<double>(n, none));
    std::vector<std::vector<int32_t>> pred(static_cast<size_t>(limit), std::vector<int32_t>(n, -1));
    sum[0][0] = 0.0;
    for (size_t h = 1; h < static_cast<size_t>(limit); ++h)
        for (size_t j = 1; j < n; ++j)
            for (size_t i = 0; i < j; ++i)
                if (sum[h - 1][i] < none && !Less(optimum, error[i][j])) {
                    const double v = sum[h - 1][i] + total[i][j];
                    if (v < sum[h][j] - 1e-7) {
                        sum[h][j] = v;
                        pred[h][j] = static_cast<int32_t>(i);
                    }
                }
    size_t hops = 0;
    for (size_t h = 1; h < static_cast<size_t>(limit); ++h)
        if (sum[h][n - 1] < sum[hops][n - 1] - 1e-7) hops = h;
    std::vector<int32_t> minutes;
    for (int32_t t = day - 1; hops > 0; t = pred[hops--][static_cast<size_t>(t)])
        minutes.insert(minutes.begin(), t);
    minutes.insert(minutes.begin(), 0);
    return minutes;
}

struct TMediumDayCase {
    const char* Name;
    int32_t Day, Limit;
    int32_t Period, Peak;       // a rhythm of Period minutes, Peak of them high, between flat stretches
    bool NewLevelAfter = false; // a flat after the rhythm too, at other levels than the one before
};

class BestFitMediumDay : public ::testing::TestWithParam<TMediumDayCase> {};

// Days of rhythms between flat stretches: many corners, long cones over the rhythm from the flat
// parts, ends that pay off inside straight runs, and long flats to ramp across (the cases both
// searches take shortcuts for).
TEST_P(BestFitMediumDay, MatchesAPlainDynamicProgramme) {
    const auto& c = GetParam();
    std::mt19937 rng(static_cast<uint32_t>(c.Day * 7 + c.Limit));
    for (int run = 0; run < 2; ++run) {
        TLightPattern p{};
        const int32_t flat = c.Day / 4 + static_cast<int32_t>(rng() % static_cast<uint32_t>(c.Day / 4));
        const int32_t rhythmEnd = c.NewLevelAfter ? flat + c.Day / 4 : c.Day - 10;
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            const int32_t low = static_cast<int32_t>(rng() % 120),
                          high = low + static_cast<int32_t>(rng() % 130);
            const int32_t rest = static_cast<int32_t>(rng() % 200);
            const int32_t after = c.NewLevelAfter ? static_cast<int32_t>(rng() % 200) : rest;
            for (int32_t t = 0; t < c.Day; ++t) {
                int32_t level = t < flat ? rest : after;
                if (t >= flat && t < rhythmEnd) level = (t - flat) % c.Period < c.Peak ? high : low;
                if (t >= c.Day - 10) level = after + (c.Day - t); // a closing ramp
                p[n][static_cast<size_t>(t)] = std::clamp(level, 0, 255);
            }
        }
        ASSERT_EQ(BestFitMinutes(p, c.Day, c.Limit), ReferenceFit(p, c.Day, c.Limit)) << "run " << run;
    }
}

// The last rows allow more steps than the optimum needs: one long hop over the rhythm is best,
// and most passes near the optimum fail for want of steps (the hardest editor schemas).
INSTANTIATE_TEST_SUITE_P(
    Reference, BestFitMediumDay,
    ::testing::Values(TMediumDayCase{"Rhythm2of5Steps6", 120, 6, 5, 2},
                      TMediumDayCase{"Rhythm1of2Steps8", 140, 8, 2, 1},
                      TMediumDayCase{"Rhythm3of7Steps12", 160, 12, 7, 3},
                      TMediumDayCase{"Rhythm1of5Steps20", 160, 20, 5, 1},
                      TMediumDayCase{"Rhythm2of9Steps50", 160, 50, 9, 2},
                      TMediumDayCase{"Rhythm1of2Steps30", 150, 30, 2, 1},
                      TMediumDayCase{"Rhythm1of4Steps12NewLevelAfter", 200, 12, 4, 1, true},
                      TMediumDayCase{"Rhythm2of7Steps20NewLevelAfter", 220, 20, 7, 2, true}),
    RowName<TMediumDayCase>);

TEST(BestFit, DaysOfUpToThreeMinutes) {
    TLightPattern p{};
    EXPECT_EQ(BestFitMinutes(p, 1, 1), std::vector<int32_t>{0});
    EXPECT_EQ(BestFitMinutes(p, 2, 2), (std::vector<int32_t>{0, 1}));
    // Straight: the ends alone are exact.
    EXPECT_EQ(BestFitMinutes(p, 3, 3), (std::vector<int32_t>{0, 2}));
    // A peak in the middle needs its own step, if one is left.
    p[2][1] = 255;
    EXPECT_EQ(BestFitMinutes(p, 3, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(BestFitMinutes(p, 3, INT32_MAX), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(BestFitMinutes(p, 3, 2), (std::vector<int32_t>{0, 2}));
}

// The simple fit a user might try: from 00:00 and 23:59, add the minute that plays worst until
// the steps run out.
TModeInfo GreedyFit(const TLightPattern& p) {
    std::vector<int32_t> minutes{0, MINUTESPERDAY - 1};
    std::array<std::array<double, MINUTESPERDAY>, LAMPCOUNT> off{}; // |played - pattern|
    const auto ramp = [&](int32_t from, int32_t to) {
        for (int32_t t = from; t <= to; ++t)
            for (size_t n = 0; n < LAMPCOUNT; ++n) {
                const double a = static_cast<double>(Level(p, n, from)),
                             b = static_cast<double>(Level(p, n, to));
                off[n][static_cast<size_t>(t)] =
                    std::fabs(a + (b - a) * (t - from) / (to - from) - static_cast<double>(Level(p, n, t)));
            }
    };
    ramp(0, MINUTESPERDAY - 1);
    while (static_cast<int32_t>(minutes.size()) < STEPSPERMODE) {
        int32_t worst = 0;
        double max = 0.0;
        for (int32_t t = 0; t < MINUTESPERDAY; ++t)
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                if (off[n][static_cast<size_t>(t)] > max) {
                    max = off[n][static_cast<size_t>(t)];
                    worst = t;
                }
        if (max == 0.0) break;
        const auto at = std::upper_bound(minutes.begin(), minutes.end(), worst);
        ramp(*(at - 1), worst);
        ramp(worst, *at);
        minutes.insert(at, worst);
    }
    return ModeAtMinutes(p, minutes);
}

// A whole day's fit: at most 50 steps from 00:00 to 23:59, ascending, on the pattern's levels.
void ExpectWellFormed(const TModeInfo& fit, const TLightPattern& p) {
    ASSERT_GE(fit.StepCount, 2);
    ASSERT_LE(fit.StepCount, STEPSPERMODE);
    ASSERT_EQ(StepText(fit.Steps[0]).substr(0, 5), "00:00");
    ASSERT_EQ(StepText(fit.Steps[static_cast<size_t>(fit.StepCount - 1)]).substr(0, 5), "23:59");
    int32_t previous = -1;
    for (int32_t k = 0; k < fit.StepCount; ++k) {
        const TModeStep& s = fit.Steps[static_cast<size_t>(k)];
        const int32_t t = s.Hour * 60 + s.Minute;
        ASSERT_GT(t, previous);
        previous = t;
        const TLevels levels{s.L1, s.L2, s.L3, s.L4, s.L5};
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            ASSERT_EQ(levels[n], p[n][static_cast<size_t>(t)]) << "step " << k << ", lamp " << n + 1;
    }
}

TEST(BestFit, EditorSchemasFitNoWorseThanGreedyOrStandardSteps) {
    std::mt19937 rng(2024);
    std::vector<std::function<void(TLightSettingsClass&)>> setups = {
        [](auto&) {}, [](auto& s) { FiveFivePeakSchema(s); }, [](auto& s) { s.SetEveningStart(HM(19, 30)); }};
    for (const int32_t rate : {1, 7, 20, 100})
        setups.push_back([rate](auto& s) {
            s.SetDayIntervalDuration(1);
            s.SetDayPeakDuration(1);
            s.SetChangeRate(rate);
            s.SetEveningStart(HM(23, 59));
        });
    for (int run = 0; run < 60; ++run)
        setups.push_back([&rng](auto& s) { EditorValues(s, rng); });

    int32_t standardCompared = 0;
    for (size_t k = 0; k < setups.size(); ++k) {
        SCOPED_TRACE("schema " + std::to_string(k));
        TLightSettingsClass s;
        s.SetName("fit");
        setups[k](s);
        s.BuildModeInfo();
        const TLightPattern& p = s.LightPattern();
        const TModeInfo fit = BuildBestFitModeInfo(p, s.Name());
        EXPECT_EQ(fit.Name, "fit");
        ExpectWellFormed(fit, p);
        const double fitted = Deviation(p, PlayedLevels(fit)).Max;
        EXPECT_LE(fitted, Deviation(p, PlayedLevels(GreedyFit(p))).Max + 1e-9);
        // Standard steps cut off before 23:59 are bound neither to 00:00 nor to 23:59 and can play
        // closer than any set that is; the slot analysis keeps them then.
        if (!ModeTooComplex(s.ModeInfo())) {
            EXPECT_LE(fitted, Deviation(p, PlayedLevels(s.ModeInfo())).Max + 1e-9);
            ++standardCompared;
        }
    }
    EXPECT_GT(standardCompared, 40);
}

// Editor values with the short rhythms that make a day hard to fit (interval 1..20, peak 1..5);
// the even ones with a dark night of two to eight hours before the day and an evening before it.
TLightSettingsClass HardDay(int32_t Index) {
    std::mt19937 rng(28);
    TLightSettingsClass s;
    for (int32_t k = 0; k <= Index; ++k) {
        s = TLightSettingsClass();
        s.SetName("fit");
        EditorValues(s, rng);
        s.SetDayIntervalDuration(1 + static_cast<int32_t>(rng() % 20));
        s.SetDayPeakDuration(1 + static_cast<int32_t>(rng() % 5));
        if (k % 2 == 0) {
            SetSectionLevels(s, TSchemaSection::Night, TLevels{0, 0, 0, 0, 0});
            const auto night = 120 + static_cast<int32_t>(rng() % 361),
                       evening = 30 + static_cast<int32_t>(rng() % 151);
            s.SetNightStart((s.DayStart() + 2 * MINUTESPERDAY - night) % MINUTESPERDAY);
            s.SetEveningStart((s.DayStart() + 2 * MINUTESPERDAY - night - evening) % MINUTESPERDAY);
        }
    }
    s.BuildModeInfo();
    return s;
}

struct TFullDayCase {
    const char* Name;
    int32_t Index;                  // of HardDay()
    int64_t LargestNum, LargestDen; // the least largest deviation, a fraction
    double Total;                   // what the fit that stopped at the fewest steps for it summed to
};

class BestFitFullDay : public ::testing::TestWithParam<TFullDayCase> {};

// The fit goes on from the least largest deviation to the least total: the nights stay dark, the
// largest deviation stays what it was, and the sum over the day is no more than that of the fit
// that stopped at the fewest steps reaching it (here as that fit summed, rounded up).
TEST_P(BestFitFullDay, KeepsNightsAndLargestDeviationAndSumsNoMore) {
    const auto& c = GetParam();
    const TLightSettingsClass s = HardDay(c.Index);
    const TLightPattern& p = s.LightPattern();
    const TModeInfo fit = BuildBestFitModeInfo(p, s.Name());
    ExpectWellFormed(fit, p);
    EXPECT_EQ(NightLight(p, fit).Max, 0.0);
    EXPECT_DOUBLE_EQ(Deviation(p, fit).Max,
                     static_cast<double>(c.LargestNum) / static_cast<double>(c.LargestDen));
    const TPlayedLevels played = PlayedLevels(fit);
    double total = 0.0;
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        for (size_t t = 0; t < MINUTESPERDAY; ++t)
            total += std::fabs(played[n][t] - p[n][t]);
    EXPECT_LE(total, c.Total + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, BestFitFullDay,
    ::testing::ValuesIn(std::vector<TFullDayCase>{
        {"HardDay00DarkNight", 0, 20416, 928, 36613.291}, {"HardDay01", 1, 479, 15, 24267.500},
        {"HardDay02DarkNight", 2, 1150, 26, 65448.507},   {"HardDay03", 3, 1993, 59, 68040.570},
        {"HardDay04DarkNight", 4, 200, 26, 14959.090},    {"HardDay05", 5, 12, 4, 3007.469},
        {"HardDay06DarkNight", 6, 1558, 43, 68921.597},   {"HardDay07", 7, 2417, 47, 92501.662},
        {"HardDay08DarkNight", 8, 416, 17, 25017.664},    {"HardDay09", 9, 29716, 648, 66522.932},
        {"HardDay10DarkNight", 10, 630, 22, 49020.958},   {"HardDay12DarkNight", 12, 1066, 27, 35108.421},
        {"HardDay14DarkNight", 14, 2331, 333, 11516.100}, {"HardDay15", 15, 114, 4, 63850.000},
        {"HardDay16DarkNight", 16, 1836, 38, 90649.038},  {"HardDay17", 17, 48, 7, 4682.880},
        {"HardDay18DarkNight", 18, 480, 25, 30508.119},   {"HardDay19", 19, 18876, 429, 45763.500},
        {"HardDay20DarkNight", 20, 722, 20, 91536.569},   {"HardDay21", 21, 77706, 1439, 36348.000},
        {"HardDay22DarkNight", 22, 6624, 288, 71099.379}}),
    RowName<TFullDayCase>);

struct TNightCase {
    const char* Name;
    int32_t Index;  // of HardDay()
    bool DarkCosts; // the largest deviation is larger with the night dark
};

class BestFitNight : public ::testing::TestWithParam<TNightCase> {};

// Where the day is hard to fit, a fit that did not mind the nights would ramp into one (the steps
// it saves there go to the day, or the ramp lowers the day's worst minute); the nights come first,
// and stay dark, whether that costs the day nothing or a little of its largest deviation.
TEST_P(BestFitNight, StaysDarkBeforeAllElse) {
    const auto& c = GetParam();
    const TLightSettingsClass s = HardDay(c.Index);
    const TLightPattern& p = s.LightPattern();
    ASSERT_FALSE(NightStretches(p).empty());
    // Without nights (none is a day long) the fit lights this one.
    const TModeInfo free =
        ModeAtMinutes(p, BestFitMinutes(p, MINUTESPERDAY, STEPSPERMODE, MINUTESPERDAY + 1));
    ASSERT_GT(NightLight(p, free).Max, 10.0);

    const TModeInfo fit = BuildBestFitModeInfo(p, "nacht");
    ExpectWellFormed(fit, p);
    EXPECT_EQ(NightLight(p, fit).Max, 0.0);
    if (c.DarkCosts)
        EXPECT_GT(Deviation(p, fit).Max, Deviation(p, free).Max);
    else
        EXPECT_DOUBLE_EQ(Deviation(p, fit).Max, Deviation(p, free).Max);
}

INSTANTIATE_TEST_SUITE_P(HardDays, BestFitNight,
                         ::testing::Values(TNightCase{"HardDay32CostsNothing", 32, false},
                                           TNightCase{"HardDay42CostsNothing", 42, false},
                                           TNightCase{"HardDay02CostsALittle", 2, true},
                                           TNightCase{"HardDay16CostsALittle", 16, true}),
                         RowName<TNightCase>);

TEST(BestFit, FlatDayNeedsOnlyTheTwoEnds) {
    TLightPattern p;
    for (auto& lamp : p)
        lamp.fill(37);
    const TModeInfo fit = BuildBestFitModeInfo(p, "vlak");
    EXPECT_EQ(StepsText(fit), (std::vector<std::string>{"00:00 37,37,37,37,37", "23:59 37,37,37,37,37"}));
}

struct TBadFitCase {
    const char* Name;
    int32_t Lamp, Minute, Level; // one level put into an otherwise flat day
    int32_t Day, Limit;
    const char* Message; // a part of the error text
};

class BestFitRefuses : public ::testing::TestWithParam<TBadFitCase> {};

TEST_P(BestFitRefuses, WithARangeErrorThatSaysWhere) {
    const auto& c = GetParam();
    TLightPattern p{};
    p[static_cast<size_t>(c.Lamp)][static_cast<size_t>(c.Minute)] = c.Level;
    try {
        if (c.Day == MINUTESPERDAY && c.Limit == STEPSPERMODE)
            BuildBestFitModeInfo(p, "x");
        else
            BestFitMinutes(p, c.Day, c.Limit);
        FAIL() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, BestFitRefuses,
                         ::testing::Values(TBadFitCase{"LevelAbove255", 1, HM(10, 5), 300, MINUTESPERDAY,
                                                       STEPSPERMODE, "level of lamp 2 at 10:05 is 300"},
                                           TBadFitCase{"NegativeLevel", 4, HM(23, 59), -1, MINUTESPERDAY,
                                                       STEPSPERMODE, "level of lamp 5 at 23:59 is -1"},
                                           TBadFitCase{"DayOfNoMinutes", 0, 0, 0, 0, 2, "day length"},
                                           TBadFitCase{"DayLongerThanADay", 0, 0, 0, MINUTESPERDAY + 1, 2,
                                                       "day length"},
                                           TBadFitCase{"OneStepForALongerDay", 0, 0, 0, 10, 1, "step limit"}),
                         RowName<TBadFitCase>);

} // namespace
