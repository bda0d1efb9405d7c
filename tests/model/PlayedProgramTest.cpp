// What the dimmer plays from a mode's steps, and how far that lies from the drawn pattern.
#include "PlayedProgram.h"
#include "LightSchemas.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using TPlayed5 = std::array<double, LAMPCOUNT>;

TModeStep Step(int32_t Hour, int32_t Minute, const TLevels& L) {
    const auto b = [](int32_t v) { return static_cast<uint8_t>(v); };
    return {b(Hour), b(Minute), b(L[0]), b(L[1]), b(L[2]), b(L[3]), b(L[4]), 0};
}

TModeInfo Mode(const std::vector<TModeStep>& Steps, std::optional<int32_t> StepCount = {}) {
    TModeInfo m;
    m.Name = "test";
    for (size_t k = 0; k < Steps.size(); ++k)
        m.Steps[k] = Steps[k];
    m.StepCount = StepCount.value_or(static_cast<int32_t>(Steps.size()));
    return m;
}

struct TPlayedCase {
    const char* Name;
    TModeInfo Mode;
    std::vector<std::pair<int32_t, TPlayed5>> Expect; // minute -> levels played
};

// A day ramping from 0, 10, 20, 30, 40 at 00:00 to 100, 10, 80, 30, 40 at 10:00 and holding
// that until 23:59; the same steps in any order play the same.
const TModeStep Morning = Step(0, 0, {0, 10, 20, 30, 40});
const TModeStep Ten = Step(10, 0, {100, 10, 80, 30, 40});
const TModeStep Closing = Step(23, 59, {100, 10, 80, 30, 40});
const std::vector<std::pair<int32_t, TPlayed5>> RampThenHold = {{HM(0, 0), {0, 10, 20, 30, 40}},
                                                                {HM(5, 0), {50, 10, 50, 30, 40}},
                                                                {HM(10, 0), {100, 10, 80, 30, 40}},
                                                                {HM(17, 0), {100, 10, 80, 30, 40}},
                                                                {HM(23, 59), {100, 10, 80, 30, 40}}};

// Cut off at 09:59 (as a too-complex mode is): 841 minutes of ramp to the next day's 00:00 step,
// levels chosen as multiples of 29 so every 29th minute is a whole number.
const TModeStep CutOff = Step(9, 59, {203, 58, 0, 29, 116});

class PlayedLevelsCase : public ::testing::TestWithParam<TPlayedCase> {};

TEST_P(PlayedLevelsCase, PlaysTheModelAtEveryNamedMinute) {
    const TPlayedLevels played = PlayedLevels(GetParam().Mode);
    for (const auto& [minute, levels] : GetParam().Expect)
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            EXPECT_NEAR(played[n][static_cast<size_t>(minute)], levels[n], 1e-9)
                << "minute " << minute << ", lamp " << n + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PlayedLevelsCase,
    ::testing::Values(
        TPlayedCase{"EmptyPlaysZero", Mode({}), {{0, {}}, {HM(12, 0), {}}, {HM(23, 59), {}}}},
        TPlayedCase{"NegativeStepCountPlaysZero", Mode({Ten}, -3), {{HM(10, 0), {}}}},
        TPlayedCase{"OneStepAllDay",
                    Mode({Step(10, 0, {5, 6, 7, 8, 9})}),
                    {{0, {5, 6, 7, 8, 9}}, {HM(10, 0), {5, 6, 7, 8, 9}}, {HM(23, 59), {5, 6, 7, 8, 9}}}},
        TPlayedCase{"StepsFromMidnightToClosingPlayExactly", Mode({Morning, Ten, Closing}), RampThenHold},
        TPlayedCase{"UnorderedStepsPlayInTimeOrder", Mode({Closing, Morning, Ten}), RampThenHold},
        TPlayedCase{"CutOffModeRampsToTheNextMidnight",
                    Mode({Step(0, 0, {0, 0, 0, 0, 0}), Step(8, 0, {0, 0, 0, 0, 0}), CutOff}),
                    {{HM(9, 59), {203, 58, 0, 29, 116}},
                     {HM(9, 59) + 290, {133, 38, 0, 19, 76}},
                     {HM(23, 59), {203.0 / 841, 58.0 / 841, 0, 29.0 / 841, 116.0 / 841}},
                     {0, {0, 0, 0, 0, 0}},
                     {HM(4, 0), {0, 0, 0, 0, 0}}}},
        TPlayedCase{
            "MinutesBeforeTheFirstStepRampAcrossMidnight",
            Mode({Step(6, 0, {60, 0, 0, 0, 120}), Step(18, 0, {0, 0, 0, 0, 0})}),
            {{HM(0, 0), {30, 0, 0, 0, 60}}, {HM(3, 0), {45, 0, 0, 0, 90}}, {HM(21, 0), {15, 0, 0, 0, 30}}}},
        TPlayedCase{
            "TwoStepsAtOneMinuteJumpToTheLater",
            Mode({Morning, Step(12, 0, {120, 0, 0, 0, 0}), Step(12, 0, {20, 0, 0, 0, 0}),
                  Step(23, 59, {20, 0, 0, 0, 0})}),
            {{HM(6, 0), {60, 5, 10, 15, 20}}, {HM(12, 0), {20, 0, 0, 0, 0}}, {HM(18, 0), {20, 0, 0, 0, 0}}}},
        TPlayedCase{"StepsWithoutAMinuteOfTheDayAreLeftOut",
                    Mode({Morning, Step(24, 0, {255, 255, 255, 255, 255}),
                          Step(12, 60, {255, 255, 255, 255, 255}), Ten, Closing}),
                    RampThenHold},
        TPlayedCase{"OnlyTheFirstFiftyStepsCount",
                    Mode(std::vector<TModeStep>(STEPSPERMODE, Step(12, 0, {7, 7, 7, 7, 7})), 60),
                    {{HM(0, 0), {7, 7, 7, 7, 7}}, {HM(18, 0), {7, 7, 7, 7, 7}}}}),
    RowName<TPlayedCase>);

// Deviation: the largest difference, where it first occurs in minute order, then lamp order.
struct TDeviationCase {
    const char* Name;
    std::vector<std::tuple<int32_t, int32_t, double>> Played; // minute, lamp, played level; rest 0
    TDeviation Expect;
};

class DeviationCase : public ::testing::TestWithParam<TDeviationCase> {};

TEST_P(DeviationCase, FindsTheFirstLargestDifference) {
    // The pattern is 10 everywhere; the played day is 10 except where the row says.
    TLightPattern pattern;
    TPlayedLevels played;
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        pattern[n].fill(10);
        played[n].fill(10.0);
    }
    for (const auto& [minute, lamp, level] : GetParam().Played)
        played[static_cast<size_t>(lamp)][static_cast<size_t>(minute)] = level;
    const TDeviation d = Deviation(pattern, played);
    EXPECT_DOUBLE_EQ(d.Max, GetParam().Expect.Max);
    EXPECT_EQ(d.Minute, GetParam().Expect.Minute);
    EXPECT_EQ(d.Lamp, GetParam().Expect.Lamp);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DeviationCase,
    ::testing::Values(
        TDeviationCase{"NoneWhereTheyAgree", {}, {0.0, 0, 0}},
        TDeviationCase{"BelowThePatternCountsToo", {{10, 3, 4.5}}, {5.5, 10, 3}},
        TDeviationCase{"EarlierMinuteWinsATie", {{30, 0, 17.0}, {20, 4, 3.0}, {1439, 2, 17.0}}, {7.0, 20, 4}},
        TDeviationCase{
            "LowerLampWinsATieInOneMinute", {{600, 3, 12.5}, {600, 1, 7.5}, {600, 4, 12.0}}, {2.5, 600, 1}},
        TDeviationCase{
            "LargestWinsWhereverItIs", {{5, 0, 11.0}, {1439, 4, 10.25}, {700, 2, 40.0}}, {30.0, 700, 2}}),
    RowName<TDeviationCase>);

// Two equal differences a rounding apart: 98 against the ramp 23 -> 60 at 3 of 9 minutes, and 100
// against 60 -> 26 at 2 of 3 minutes, both 62 2/3; in floating point the later one comes out
// larger. Measured from the steps, the first is named.
TEST(DeviationOfSteps, EqualDifferencesNameTheFirstPlace) {
    TLightPattern p{};
    const int32_t morning[13] = {23, 29, 50, 98, 74, 85, 51, 13, 36, 60, 99, 100, 26};
    for (size_t t = 0; t < MINUTESPERDAY; ++t)
        p[0][t] = t < 13 ? morning[t] : 26;
    const TModeInfo m = Mode({Step(0, 0, {23, 0, 0, 0, 0}), Step(0, 9, {60, 0, 0, 0, 0}),
                              Step(0, 12, {26, 0, 0, 0, 0}), Step(23, 59, {26, 0, 0, 0, 0})});
    const TDeviation d = Deviation(p, m);
    EXPECT_DOUBLE_EQ(d.Max, 188.0 / 3);
    EXPECT_EQ(d.Minute, 3);
    EXPECT_EQ(d.Lamp, 0);
    EXPECT_DOUBLE_EQ(Deviation(p, PlayedLevels(m)).Max, d.Max) << "the same largest difference";
}

// The schemas of the report, through the standard builder.
struct TSchemaCase {
    const char* Name;
    std::function<void(TLightSettingsClass&)> Setup;
    bool TooComplex;
    bool PlaysAsDrawn;
    std::function<void(const TDeviation&)> Check;
};

class IssueSchema : public ::testing::TestWithParam<TSchemaCase> {};

TEST_P(IssueSchema, PlaysAsTheModelSays) {
    TLightSettingsClass s;
    s.SetName("test");
    GetParam().Setup(s);
    s.BuildModeInfo();
    const TDeviation d = Deviation(s.LightPattern(), PlayedLevels(s.ModeInfo()));
    EXPECT_EQ(ModeTooComplex(s.ModeInfo()), GetParam().TooComplex);
    EXPECT_EQ(PlaysAsDrawn(s.ModeInfo(), s.LightPattern()), GetParam().PlaysAsDrawn) << d.Max;
    GetParam().Check(d);
}

INSTANTIATE_TEST_SUITE_P(
    Report, IssueSchema,
    ::testing::Values(
        // The evening ramp 90 -> 20 takes four minutes but plays as one line from 17:59 to 18:03:
        // at 18:02 that is 37.5 against 36 (lamp 1; lamp 2 is off by as much, later in order).
        TSchemaCase{"DefaultPlaysAsDrawn", [](auto&) {}, false, true,
                    [](const TDeviation& d) {
                        EXPECT_DOUBLE_EQ(d.Max, 1.5);
                        EXPECT_EQ(d.Minute, HM(18, 2));
                        EXPECT_EQ(d.Lamp, 0);
                    }},
        // 7 steps and no peak: the peaks the chart shows every 10 minutes are never played.
        TSchemaCase{"FiveMinutePeaksAreLost", [](auto& s) { FiveFivePeakSchema(s); }, false, false,
                    [](const TDeviation& d) {
                        EXPECT_GE(d.Max, 90.0);
                        EXPECT_GE(d.Minute, HM(8, 0));
                        EXPECT_LT(d.Minute, HM(18, 30));
                    }},
        // 10, 20, ... 90, 91 is played as one line from 0 to 91: 81.9 against 90 at its ninth minute.
        TSchemaCase{"SteepRampRoundingStaysWithin8Point1",
                    [](auto& s) {
                        s.SetDayIntervalL1(91);
                        s.SetDayIntervalL2(91);
                        s.SetDayIntervalL3(91);
                        s.SetDayIntervalL4(91);
                        s.SetDayIntervalL5(91);
                        s.SetDayPeakDuration(0);
                        s.SetEveningL1(91);
                        s.SetEveningL2(91);
                        s.SetEveningL3(91);
                        s.SetEveningL4(91);
                        s.SetEveningL5(91);
                        s.SetChangeRate(10);
                    },
                    false, true,
                    [](const TDeviation& d) {
                        EXPECT_NEAR(d.Max, 8.1, 1e-9);
                        EXPECT_EQ(d.Minute, HM(8, 8));
                    }},
        // Cut off at 23:58 (the closing step is the 51st): too complex, although what is lost
        // is one minute of the night ramp.
        TSchemaCase{"EveningAt1930IsTooComplex", [](auto& s) { s.SetEveningStart(HM(19, 30)); }, true, false,
                    [](const TDeviation& d) { EXPECT_LE(d.Max, PLAYSASDRAWNLIMIT); }},
        // Cut off in the afternoon: from its 50th step the lamps ramp to 00:00 and the peaks
        // until the evening are lost.
        TSchemaCase{"EveningAt2100IsCutOff", [](auto& s) { s.SetEveningStart(HM(21, 0)); }, true, false,
                    [](const TDeviation& d) {
                        EXPECT_GE(d.Max, 40.0);
                        EXPECT_GT(d.Minute, HM(19, 0));
                    }}),
    RowName<TSchemaCase>);

} // namespace
