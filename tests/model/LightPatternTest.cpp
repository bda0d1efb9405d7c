/*
 * Tests that BuildLightPattern fills a TLightSettingsClass record's per-minute table of five lamp
 * levels from its start times, durations, levels and change rate. DefaultDay gives the expected
 * default day minute by minute. The table-driven cases change one or two parameters and check
 * chosen minutes. Other tests cover whole days at one level and builds that stop with ERangeError
 * or EOverflowError, including what the table holds afterwards. Each test makes a fresh record,
 * calls the setters, then BuildLightPattern, and reads the results through LevelsAt.
 */
#include "Errors.h"
#include "LightSettings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Level sets for the five lamps, equal to the default night, interval, peak and evening levels
// listed in the settings tests; the expectations below reuse them.
const TLevels Zero{0, 0, 0, 0, 0};
const TLevels Interval{40, 42, 44, 46, 48};
const TLevels Peak{90, 92, 94, 96, 98};
const TLevels Evening{20, 22, 24, 26, 28};

// The documented day of the default schema, minute by minute.
TLevels DefaultDay(int32_t m) {
    // Before 08:00 (minute 480) the night levels hold.
    if (m < 480) return Zero;
    // Minutes 480 and 481 are ramp minutes from the night levels toward the interval levels; from
    // minute 482 the interval levels are reached.
    if (m == 480) return {14, 14, 15, 16, 16};
    if (m == 481) return {28, 28, 30, 32, 32};
    if (m < 530) return Interval;
    if (m < 1080) {
        // Counts minutes since 08:00 within a 60-minute cycle of 50 interval and 10 peak minutes;
        // for example m = 530 (08:50) gives 50, the first ramp minute up, and m = 540 (09:00)
        // gives 0, the first ramp minute down.
        const int32_t inHour = (m - 480) % 60; // the hour from 08:50 to 09:49 repeats
        if (inHour == 50) return {57, 59, 61, 63, 65};
        if (inHour == 51) return {74, 76, 78, 80, 82};
        if (inHour > 51) return Peak;
        // Minutes 0 and 1 of each cycle ramp back down from the peak, so from 09:00 onward each
        // hour starts with two falling minutes.
        if (inHour == 0) return {73, 75, 77, 79, 81};
        if (inHour == 1) return {56, 58, 60, 62, 64};
        return Interval;
    }
    // 18:00 is the evening start, so three minutes ramp from the peak down to the evening levels.
    if (m == 1080) return {72, 74, 76, 78, 80};
    if (m == 1081) return {54, 56, 58, 60, 62};
    if (m == 1082) return {36, 38, 40, 42, 44};
    if (m < 1439) return Evening;
    // Minute 1439 (23:59) is the default night start and gives the first step toward the night
    // levels.
    return {10, 11, 12, 13, 14};
}

// Compares all 1440 minutes; ASSERT stops at the first mismatch so one error does not flood the
// output.
TEST(LightPattern, DefaultSchemaFollowsTheWorkedExampleEveryMinute) {
    TLightSettingsClass s;
    s.BuildLightPattern();
    for (int32_t m = 0; m < MINUTESPERDAY; ++m)
        ASSERT_EQ(LevelsAt(s, m), DefaultDay(m)) << "minute " << m;
}

// Setup changes the parameters before the build; Expect lists only the minutes worth checking.
struct TPatternCase {
    const char* Name;
    std::function<void(TLightSettingsClass&)> Setup;
    std::vector<std::pair<int32_t, TLevels>> Expect; // minute -> levels
};

TEST(LightPattern, EdgeCases) {
    const std::vector<TPatternCase> cases = {
        {"peak 0",
         [](auto& s) { s.SetDayPeakDuration(0); },
         {{HM(8, 0), {14, 14, 15, 16, 16}},
          {HM(8, 2), Interval},
          {HM(12, 50), Interval},
          {HM(17, 59), Interval},
          {HM(18, 0), Evening}}},
        {"interval and peak 1",
         [](auto& s) {
             // Interval 1 and peak 1 make a two-minute cycle, so interval and peak ramp minutes
             // alternate: 08:02 interval, 08:03 ramp up, 08:04 interval.
             s.SetDayIntervalDuration(1);
             s.SetDayPeakDuration(1);
         },
         {{HM(8, 0), {14, 14, 15, 16, 16}},
          {HM(8, 1), {30, 30, 31, 32, 33}},
          {HM(8, 2), Interval},
          {HM(8, 3), {57, 59, 61, 63, 65}},
          {HM(8, 4), Interval},
          {HM(17, 58), Interval},
          {HM(17, 59), {57, 59, 61, 63, 65}}}},
        {"change rate 1",
         [](auto& s) { s.SetChangeRate(1); },
         {{HM(8, 0), {1, 1, 1, 1, 1}},
          {HM(8, 38), {39, 39, 39, 39, 39}},
          {HM(8, 39), {40, 40, 40, 40, 40}},
          {HM(8, 47), {40, 42, 44, 46, 48}}}},
        {"change rate 100",
         [](auto& s) { s.SetChangeRate(100); },
         {{HM(8, 0), Interval}, {HM(8, 50), Peak}, {HM(18, 0), Evening}, {HM(23, 59), Zero}}},
        {"evening at the day start",
         [](auto& s) { s.SetEveningStart(480); },
         {{HM(7, 59), Zero}, {HM(8, 0), {10, 11, 12, 13, 14}}, {HM(8, 1), Evening}, {HM(23, 58), Evening}}},
        {"night at the evening start",
         [](auto& s) { s.SetNightStart(1080); },
         {{HM(17, 59), Peak}, {HM(18, 0), {72, 73, 75, 76, 78}}, {HM(18, 5), Zero}}},
        {"night after midnight",
         [](auto& s) { s.SetNightStart(HM(5, 0)); },
         {{HM(23, 59), Evening},
          {HM(0, 0), Evening},
          {HM(4, 59), Evening},
          {HM(5, 0), {10, 11, 12, 13, 14}},
          {HM(5, 1), Zero},
          {HM(7, 59), Zero}}},
        {"day after the evening",
         [](auto& s) { s.SetDayStart(HM(20, 0)); },
         {{HM(0, 0), {73, 75, 77, 79, 81}},
          {HM(17, 59), Peak},
          {HM(18, 0), {72, 74, 76, 78, 80}},
          {HM(20, 0), Evening},
          {HM(18, 3), Evening},
          {HM(23, 58), Evening},
          {HM(23, 59), Peak}}},
        // With no progress the day period ends at once and the evening starts at the day start.
        {"durations 0 end the day period",
         [](auto& s) {
             // The run of 08:00 {10..14} then evening shows the evening beginning at the day
             // start.
             s.SetDayIntervalDuration(0);
             s.SetDayPeakDuration(0);
         },
         {{HM(7, 59), Zero},
          {HM(8, 0), {10, 11, 12, 13, 14}},
          {HM(8, 1), Evening},
          {HM(17, 59), Evening},
          {HM(23, 59), {10, 11, 12, 13, 14}}}},
        {"negative durations end the day period",
         [](auto& s) {
             // Negative durations act like zero durations.
             s.SetDayIntervalDuration(-5);
             s.SetDayPeakDuration(-7);
         },
         {{HM(8, 0), {10, 11, 12, 13, 14}}, {HM(12, 0), Evening}}},
    };
    // Each case gets a fresh record so no setting leaks into the next case; EXPECT rather than
    // ASSERT reports every wrong minute of every case.
    for (const auto& c : cases) {
        TLightSettingsClass s;
        c.Setup(s);
        s.BuildLightPattern();
        for (const auto& [minute, levels] : c.Expect)
            EXPECT_EQ(LevelsAt(s, minute), levels) << c.Name << " @" << minute;
    }
}

// Two variants that should both give a constant day at the night level 5.
TEST(LightPattern, WholeDaysAtOneLevel) {
    // Change rate 0: nothing ever moves. All three starts at 00:00: the night covers the day.
    for (int variant = 0; variant < 2; ++variant) {
        TLightSettingsClass s;
        // Member-function pointers set all five night levels to 5 with one loop.
        for (auto setter : {&TLightSettingsClass::SetNightL1, &TLightSettingsClass::SetNightL2,
                            &TLightSettingsClass::SetNightL3, &TLightSettingsClass::SetNightL4,
                            &TLightSettingsClass::SetNightL5})
            (s.*setter)(5);
        if (variant == 0) {
            s.SetChangeRate(0);
        } else {
            s.SetDayStart(0);
            s.SetEveningStart(0);
            s.SetNightStart(0);
        }
        s.BuildLightPattern();
        for (int32_t m = 0; m < MINUTESPERDAY; ++m)
            ASSERT_EQ(LevelsAt(s, m), (TLevels{5, 5, 5, 5, 5})) << m;
    }
}

// Day start 20:00 lies after the default evening start, so the evening and night starts are each
// lifted by a day (1080 + 1440 = 2520, 1439 + 1440 = 2879) and no minute reaches the night levels.
TEST(LightPattern, DayWithoutNightLevelsWhenTheDayStartsAfterTheEvening) {
    TLightSettingsClass s;
    s.SetDayStart(HM(20, 0));
    s.BuildLightPattern();
    EXPECT_EQ(s.EveningStart(), 2520);
    EXPECT_EQ(s.NightStart(), 2879);
    for (int32_t m = 0; m < MINUTESPERDAY; ++m)
        ASSERT_NE(LevelsAt(s, m), Zero) << m;
}

// A negative day start stops the build with ERangeError after the night fill, so every minute
// holds the night levels {3,0,0,0,4}.
TEST(LightPattern, NegativeDayStartStopsWithRangeErrorAndLeavesTheNightFill) {
    TLightSettingsClass s;
    s.SetNightL1(3);
    s.SetNightL5(4);
    s.SetDayStart(-60);
    EXPECT_THROW(s.BuildLightPattern(), ERangeError);
    for (int32_t m = 0; m < MINUTESPERDAY; ++m)
        ASSERT_EQ(LevelsAt(s, m), (TLevels{3, 0, 0, 0, 4})) << m;
}

// The day part is written from the night L2 of 7 (08:00 shows 19 for lamp 2); the overflow then
// stops the build, so 18:00 onward still holds the night fill.
TEST(LightPattern, BuildStoppedMidwayKeepsWhatWasWrittenAndTheNightFillElsewhere) {
    TLightSettingsClass s;
    s.SetNightL2(7);
    s.SetEveningL1(INT32_MIN); // the evening's |target - level| overflows before 18:00 is written
    EXPECT_THROW(s.BuildLightPattern(), EOverflowError);
    EXPECT_EQ(LevelsAt(s, HM(7, 59)), (TLevels{0, 7, 0, 0, 0}));
    EXPECT_EQ(LevelsAt(s, HM(8, 0)), (TLevels{14, 19, 15, 16, 16}));
    EXPECT_EQ(LevelsAt(s, HM(17, 59)), Peak);
    EXPECT_EQ(LevelsAt(s, HM(18, 0)), (TLevels{0, 7, 0, 0, 0}));
    EXPECT_EQ(LevelsAt(s, HM(23, 59)), (TLevels{0, 7, 0, 0, 0}));
}

// Two separate overflow paths, each in its own fresh record.
TEST(LightPattern, OverflowingArithmeticStopsWithOverflowError) {
    TLightSettingsClass s;
    s.SetDayIntervalDuration(INT32_MAX); // CurrentMinute + duration
    EXPECT_THROW(s.BuildLightPattern(), EOverflowError);
    TLightSettingsClass t;
    t.SetDayIntervalL1(INT32_MIN); // |target - level| does not fit
    t.SetNightL1(1);
    EXPECT_THROW(t.BuildLightPattern(), EOverflowError);
}

} // namespace
