// The nights of a pattern, and how much light the dimmer plays in them.
#include "Night.h"
#include "PlayedProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A day lit at 30 on lamp 3 except in the given dark spans (first minute, minutes), cyclic.
TLightPattern DarkSpans(const std::vector<std::pair<int32_t, int32_t>>& Spans, int32_t Day = MINUTESPERDAY) {
    TLightPattern p{};
    for (int32_t t = 0; t < Day; ++t)
        p[2][static_cast<size_t>(t)] = 30;
    for (const auto& [start, length] : Spans)
        for (int32_t k = 0; k < length; ++k)
            p[2][static_cast<size_t>((start + k) % Day)] = 0;
    return p;
}

struct TNightCase {
    const char* Name;
    TLightPattern Pattern;
    int32_t Day, MinLength;
    std::vector<TNightStretch> Expect;
};

class NightStretchCase : public ::testing::TestWithParam<TNightCase> {};

TEST_P(NightStretchCase, FindsEveryLongDarkStretch) {
    const auto& c = GetParam();
    EXPECT_EQ(NightStretches(c.Pattern, c.Day, c.MinLength), c.Expect);
    // The flags say the same, minute by minute.
    std::vector<char> flags(static_cast<size_t>(c.Day), 0);
    for (const TNightStretch& s : c.Expect)
        for (int32_t k = 0; k < s.Length; ++k)
            flags[static_cast<size_t>((s.Start + k) % c.Day)] = 1;
    EXPECT_EQ(NightMinutes(c.Pattern, c.Day, c.MinLength), flags);
}

TLightPattern OneLampLit() {
    // Dark 22:00-06:59 except lamp 5 at 1 % from 03:00 to 03:09: two stretches of five and four
    // hours, a faint light being light.
    TLightPattern p = DarkSpans({{HM(22, 0), 9 * 60}});
    for (int32_t t = HM(3, 0); t < HM(3, 10); ++t)
        p[4][static_cast<size_t>(t)] = 1;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, NightStretchCase,
    ::testing::Values(TNightCase{"LitAllDayHasNone", DarkSpans({}), MINUTESPERDAY, NIGHTMINUTES, {}},
                      TNightCase{"NightAcrossMidnightIsOne",
                                 DarkSpans({{HM(22, 30), 9 * 60 + 30}}),
                                 MINUTESPERDAY,
                                 NIGHTMINUTES,
                                 {{HM(22, 30), 9 * 60 + 30}}},
                      TNightCase{"DarkFromMidnightEndsTheDay",
                                 DarkSpans({{0, HM(8, 0)}}),
                                 MINUTESPERDAY,
                                 NIGHTMINUTES,
                                 {{0, HM(8, 0)}}},
                      TNightCase{"AnHourIsANightFiftyNineMinutesAreNot",
                                 DarkSpans({{HM(12, 0), 59}, {HM(14, 0), 60}}),
                                 MINUTESPERDAY,
                                 NIGHTMINUTES,
                                 {{HM(14, 0), 60}}},
                      TNightCase{"OneFaintLampSplitsTheNight",
                                 OneLampLit(),
                                 MINUTESPERDAY,
                                 NIGHTMINUTES,
                                 {{HM(3, 10), 3 * 60 + 50}, {HM(22, 0), 5 * 60}}},
                      TNightCase{"DarkAllDayIsOneNightFromMidnight",
                                 TLightPattern{},
                                 MINUTESPERDAY,
                                 NIGHTMINUTES,
                                 {{0, MINUTESPERDAY}}},
                      TNightCase{
                          "ShortDayCountsItsOwnLength", DarkSpans({{10, 3}, {4, 2}}, 12), 12, 3, {{10, 3}}}),
    RowName<TNightCase>);

TModeStep Step(int32_t Minute, const TLevels& L) {
    const auto b = [](int32_t v) { return static_cast<uint8_t>(v); };
    return {b(Minute / 60), b(Minute % 60), b(L[0]), b(L[1]), b(L[2]), b(L[3]), b(L[4]), 0};
}

struct TNightLightCase {
    const char* Name;
    std::vector<TModeStep> Steps;
    TDeviation Expect;
};

class NightLightCase : public ::testing::TestWithParam<TNightLightCase> {};

// The pattern: lit at 30 on lamp 3, dark 22:00-07:59 and 12:00-12:29 (too short for a night).
TEST_P(NightLightCase, IsTheBrightestPlayedInANight) {
    const TLightPattern p = DarkSpans({{HM(22, 0), 10 * 60}, {HM(12, 0), 30}});
    TModeInfo m;
    for (const TModeStep& s : GetParam().Steps)
        m.Steps[static_cast<size_t>(m.StepCount++)] = s;
    const TDeviation d = NightLight(p, m);
    EXPECT_DOUBLE_EQ(d.Max, GetParam().Expect.Max);
    EXPECT_EQ(d.Minute, GetParam().Expect.Minute);
    EXPECT_EQ(d.Lamp, GetParam().Expect.Lamp);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NightLightCase,
    ::testing::Values(
        TNightLightCase{"StepsAtTheEdgesKeepItDark",
                        {Step(0, {}), Step(HM(7, 59), {}), Step(HM(8, 0), {0, 0, 30, 0, 0}),
                         Step(HM(21, 59), {0, 0, 30, 0, 0}), Step(HM(22, 0), {}), Step(HM(23, 59), {})},
                        {0.0, 0, 0}},
        // From 00:00 (dark) straight to 08:00 (lit): the morning climbs before the day starts;
        // brightest at 07:59, 30 * 479 / 480.
        TNightLightCase{"RampIntoTheDayLightsTheMorning",
                        {Step(0, {}), Step(HM(8, 0), {0, 0, 30, 0, 0}), Step(HM(21, 59), {0, 0, 30, 0, 0}),
                         Step(HM(22, 0), {}), Step(HM(23, 59), {})},
                        {30.0 * 479 / 480, HM(7, 59), 2}},
        // Cut off at 21:59: the ramp to the next 00:00 lights the evening, brightest at its first
        // dark minute. The short dark stretch at noon plays lit and does not count.
        TNightLightCase{"CutOffLightsTheEvening",
                        {Step(0, {}), Step(HM(7, 59), {}), Step(HM(8, 0), {0, 0, 30, 0, 0}),
                         Step(HM(21, 59), {0, 0, 30, 0, 0})},
                        {30.0 * 120 / 121, HM(22, 0), 2}}),
    RowName<TNightLightCase>);

} // namespace
