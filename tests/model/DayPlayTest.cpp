// The day player's arithmetic: where a play stands, and the levels it sends there.
#include "DayPlay.h"
#include "Errors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// A minute of day as a real number, for the expected positions.
double At(int32_t Hour, int32_t Minute) {
    return Hour * 60.0 + Minute;
}

struct TPositionCase {
    const char* Name;
    int32_t From;
    int32_t To;
    double Fraction;
    int32_t Span;
    double Minute;
};

class PlayPosition : public ::testing::TestWithParam<TPositionCase> {};

TEST_P(PlayPosition, FollowsTheFractionFromStartToEnd) {
    const TPositionCase& c = GetParam();
    EXPECT_EQ(PlaySpan(c.From, c.To), c.Span);
    EXPECT_DOUBLE_EQ(PlayMinute(c.From, c.To, c.Fraction), c.Minute);
}

INSTANTIATE_TEST_SUITE_P(
    Plays, PlayPosition,
    ::testing::Values(TPositionCase{"WholeDayStart", 0, 1439, 0.0, 1439, 0.0},
                      TPositionCase{"WholeDayEnd", 0, 1439, 1.0, 1439, 1439.0},
                      TPositionCase{"MorningHalfway", HM(6, 0), HM(9, 0), 0.5, 180, At(7, 30)},
                      TPositionCase{"BetweenMinutes", HM(6, 0), HM(6, 1), 0.25, 1, At(6, 0) + 0.25},
                      TPositionCase{"AcrossMidnightBefore", HM(23, 0), HM(1, 0), 0.25, 120, At(23, 30)},
                      TPositionCase{"AcrossMidnightAfter", HM(23, 0), HM(1, 0), 0.75, 120, At(0, 30)},
                      TPositionCase{"AcrossMidnightEnd", HM(23, 0), HM(1, 0), 1.0, 120, At(1, 0)},
                      TPositionCase{"SameMinuteIsAWholeDay", HM(12, 0), HM(12, 0), 0.5, 1440, 0.0},
                      TPositionCase{"SameMinuteEndsWhereItBegan", HM(12, 0), HM(12, 0), 1.0, 1440, At(12, 0)},
                      TPositionCase{"BeforeTheStartHolds", HM(8, 0), HM(9, 0), -0.5, 60, At(8, 0)},
                      TPositionCase{"PastTheEndHolds", HM(23, 0), HM(1, 0), 7.0, 120, At(1, 0)}),
    RowName<TPositionCase>);

TEST(PlayPosition, MinutesOutsideTheDayAndNoFractionAreRangeErrors) {
    EXPECT_THROW(PlaySpan(-1, 10), ERangeError);
    EXPECT_THROW(PlaySpan(0, 1440), ERangeError);
    EXPECT_THROW(PlayMinute(1440, 0, 0.5), ERangeError);
    EXPECT_THROW(PlayMinute(0, 10, std::numeric_limits<double>::quiet_NaN()), ERangeError);
}

// Lamp 1 rises by 1 per minute from 10 at 00:00, lamp 2 falls by 1 per minute from 100, lamp 3
// holds 37.5 (a played level between whole percents), lamp 4 is 0 but 40 at 23:59 (so the last
// minute ramps down towards midnight), lamp 5 is 200 except 0 at 12:00.
TPlayedLevels Day() {
    TPlayedLevels p{};
    for (size_t t = 0; t < MINUTESPERDAY; ++t) {
        p[0][t] = 10.0 + static_cast<double>(t) / 10.0;
        p[1][t] = 100.0 - static_cast<double>(t) / 16.0;
        p[2][t] = 37.5;
        p[3][t] = 0.0;
        p[4][t] = 200.0;
    }
    p[3][1439] = 40.0;
    p[4][720] = 0.0;
    return p;
}

struct TLevelsCase {
    const char* Name;
    double Minute;
    TLevels Levels;
};

class LevelsAtAMoment : public ::testing::TestWithParam<TLevelsCase> {};

TEST_P(LevelsAtAMoment, InterpolateAndRoundHalvesAwayFromZero) {
    EXPECT_EQ(PlayedLevelsAt(Day(), GetParam().Minute), GetParam().Levels);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LevelsAtAMoment,
    ::testing::Values(
        // 10 + 0/10, 100 - 0, 37.5 -> 38 (a half goes up), 0, 200.
        TLevelsCase{"Midnight", 0.0, {10, 100, 38, 0, 200}},
        // 10 + 5 = 15, 100 - 50/16 = 96.875 -> 97.
        TLevelsCase{"WholeMinute", 50.0, {15, 97, 38, 0, 200}},
        // 10 + 50.5/10 = 15.05 -> 15; 100 - 50.5/16 = 96.84375 -> 97.
        TLevelsCase{"BetweenMinutes", 50.5, {15, 97, 38, 0, 200}},
        // 10 + 45/10 = 14.5 -> 15 (away from zero, not to the even 14); 100 - 45/16 = 97.1875 -> 97.
        TLevelsCase{"HalfRoundsUp", 45.0, {15, 97, 38, 0, 200}},
        // 10 + 44.99/10 = 14.499 -> 14.
        TLevelsCase{"JustBelowHalfRoundsDown", 44.99, {14, 97, 38, 0, 200}},
        // Lamp 5 between 200 at 11:59 and 0 at 12:00: a quarter of the way is 150.
        TLevelsCase{"FallingBetweenMinutes", 719.25, {82, 55, 38, 0, 150}},
        // 10 + 2.4 -> 12; 100 - 24/16 = 98.5 -> 99 (not to the even 98).
        TLevelsCase{"HalfOnAFallingLamp", 24.0, {12, 99, 38, 0, 200}},
        // After 23:59 towards 00:00, half way: lamp 1 from 153.9 to 10 (81.95), lamp 2 from
        // 10.0625 to 100 (55.03), lamp 4 from 40 to 0.
        TLevelsCase{"AfterTheLastMinute", 1439.5, {82, 55, 38, 20, 200}}),
    RowName<TLevelsCase>);

TEST(LevelsAtAMoment, MinutesOutsideTheDayAreRangeErrors) {
    const TPlayedLevels day = Day();
    EXPECT_THROW(PlayedLevelsAt(day, -0.001), ERangeError);
    EXPECT_THROW(PlayedLevelsAt(day, 1440.0), ERangeError);
    EXPECT_THROW(PlayedLevelsAt(day, std::numeric_limits<double>::quiet_NaN()), ERangeError);
    EXPECT_NO_THROW(PlayedLevelsAt(day, std::nextafter(1440.0, 0.0)));
}

} // namespace
