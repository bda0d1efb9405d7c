// The light dose: level-minutes and lit minutes of what the dimmer plays, worked out by hand for a
// flat day, a ramp and a peak rhythm; against the played levels minute by minute for generated
// modes; and the energy, light integral and cost of the program's lamps.
#include "LightDose.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TStep {
    int32_t Minute;
    TLevels Levels;
};

TModeInfo Mode(std::initializer_list<TStep> steps) {
    TModeInfo mode;
    for (const TStep& s : steps) {
        TModeStep& m = mode.Steps[static_cast<size_t>(mode.StepCount++)];
        m.Hour = static_cast<uint8_t>(s.Minute / 60);
        m.Minute = static_cast<uint8_t>(s.Minute % 60);
        m.L1 = static_cast<uint8_t>(s.Levels[0]);
        m.L2 = static_cast<uint8_t>(s.Levels[1]);
        m.L3 = static_cast<uint8_t>(s.Levels[2]);
        m.L4 = static_cast<uint8_t>(s.Levels[3]);
        m.L5 = static_cast<uint8_t>(s.Levels[4]);
    }
    return mode;
}

TLevels L1(int32_t level) {
    return {level, 0, 0, 0, 0};
}

struct TDoseRow {
    std::string Name;
    TModeInfo Mode;
    std::array<double, LAMPCOUNT> LevelMinutes;
    int64_t LitMinutes;
    friend void PrintTo(const TDoseRow& row, std::ostream* os) { *os << row.Name; }
};

class PlayedDoses : public ::testing::TestWithParam<TDoseRow> {};

TEST_P(PlayedDoses, CountEveryMinuteAtItsPlayedLevel) {
    const TDoseRow& r = GetParam();
    const TLightDose dose = PlayedDose(r.Mode);
    EXPECT_EQ(dose.Days, 1);
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        EXPECT_EQ(dose.LevelMinutes(n), r.LevelMinutes[n]) << "lamp " << n + 1;
    EXPECT_EQ(dose.LitMinutes, r.LitMinutes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlayedDoses,
    ::testing::Values(
        // One step plays all day: 40 % x 1440 / 100 = 576, 100 % = 1440, 25 % = 360.
        TDoseRow{"FlatDay", Mode({{0, {40, 0, 100, 0, 25}}}), {576, 0, 1440, 0, 360}, 1440},
        // 0 -> 100 in 10 minutes sums 0 + 10 + ... + 90 = 450 (4.5), 590 minutes at 100 (590),
        // 100 -> 0 in 10 sums 100 + 90 + ... + 10 = 550 (5.5): 600. Lit from 10:01 to 20:09.
        TDoseRow{"RampUpAndDown",
                 Mode({{0, L1(0)},
                       {HM(10, 0), L1(0)},
                       {HM(10, 10), L1(100)},
                       {HM(20, 0), L1(100)},
                       {HM(20, 10), L1(0)},
                       {HM(23, 59), L1(0)}}),
                 {600, 0, 0, 0, 0},
                 609},
        // 0 -> 50 in 5 (1), 55 at 50 (27.5), two peaks of 50 -> 100 in 2 (1.25), 8 at 100 (8),
        // 100 -> 50 in 2 (1.75), 48 at 50 between them (24), 468 at 50 after (234), 50 -> 0 in 5
        // (1.5): 310. Lit from 08:01 to 18:04.
        TDoseRow{"PeakRhythm",
                 Mode({{0, L1(0)},
                       {HM(8, 0), L1(0)},
                       {HM(8, 5), L1(50)},
                       {HM(9, 0), L1(50)},
                       {HM(9, 2), L1(100)},
                       {HM(9, 10), L1(100)},
                       {HM(9, 12), L1(50)},
                       {HM(10, 0), L1(50)},
                       {HM(10, 2), L1(100)},
                       {HM(10, 10), L1(100)},
                       {HM(10, 12), L1(50)},
                       {HM(18, 0), L1(50)},
                       {HM(18, 5), L1(0)},
                       {HM(23, 59), L1(0)}}),
                 {310, 0, 0, 0, 0},
                 604},
        // Cut off at 09:59: 0 -> 60 from 08:00 over 119 minutes sums 60 x 118 / 2 = 3540 (35.4),
        // then the last step ramps across midnight to the first, 60 -> 0 over 841 minutes:
        // 841 x 60 - 60 x 840 / 2 = 25260 (252.6). Lit from 08:01 up to 23:59.
        TDoseRow{"CutOffModeRampsAcrossMidnight",
                 Mode({{0, L1(0)}, {HM(8, 0), L1(0)}, {HM(9, 59), L1(60)}}),
                 {288, 0, 0, 0, 0},
                 959},
        TDoseRow{"NoSteps", TModeInfo{}, {0, 0, 0, 0, 0}, 0}),
    RowName<TDoseRow>);

// Modes in any order, with steps at one minute and steps that name no minute: the exact sums are
// the played levels minute by minute.
TEST(PlayedDose, IsThePlayedLevelsSummedMinuteByMinute) {
    std::mt19937 rng(26);
    for (int round = 0; round < 300; ++round) {
        TModeInfo mode;
        mode.StepCount = static_cast<int32_t>(rng() % (STEPSPERMODE + 1));
        for (int32_t k = 0; k < mode.StepCount; ++k) {
            TModeStep& s = mode.Steps[static_cast<size_t>(k)];
            s.Hour = static_cast<uint8_t>(rng() % 26); // 24 and 25 name no hour
            s.Minute = static_cast<uint8_t>(round % 3 == 0 ? rng() % 2 : rng() % 60);
            for (uint8_t* level : {&s.L1, &s.L2, &s.L3, &s.L4, &s.L5})
                *level = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 256);
        }
        const TPlayedLevels played = PlayedLevels(mode);
        const TLightDose dose = PlayedDose(mode);
        int64_t lit = 0;
        for (size_t t = 0; t < MINUTESPERDAY; ++t) {
            bool any = false;
            for (size_t n = 0; n < LAMPCOUNT; ++n)
                any = any || played[n][t] > 0.0;
            lit += any ? 1 : 0;
        }
        EXPECT_EQ(dose.LitMinutes, lit) << "round " << round;
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            double sum = 0.0;
            for (size_t t = 0; t < MINUTESPERDAY; ++t)
                sum += played[n][t];
            EXPECT_NEAR(dose.LevelMinutes(n), sum / 100.0, 1e-9) << "round " << round << " lamp " << n + 1;
        }
    }
}

// ---------------------------------------------------------------- energy, light and cost

TLampSettings Lamps(std::initializer_list<std::pair<double, double>> wattsAndPpfd, double price) {
    TLampSettings lamps;
    size_t n = 0;
    for (const auto& [watts, ppfd] : wattsAndPpfd) {
        if (watts >= 0) lamps.Lamps[n].Watts = static_cast<int64_t>(watts * Millionths);
        if (ppfd >= 0) lamps.Lamps[n].Ppfd = static_cast<int64_t>(ppfd * Millionths);
        ++n;
    }
    if (price >= 0) lamps.Price = static_cast<int64_t>(price * Millionths);
    return lamps;
}

TEST(DoseFigures, WeighEachLampsLevelMinutes) {
    // 576 level-minutes of lamp 1 and 1440 of lamp 3: 9.6 and 24 hours at full power.
    const TLightDose day = PlayedDose(Mode({{0, {40, 0, 100, 0, 25}}}));
    // 30 W x 9.6 h + 12.5 W x 24 h = 288 + 300 Wh; lamp 5 has no watts and counts nothing.
    const TLampSettings lamps = Lamps({{30, 200}, {50, -1}, {12.5, 100}, {-1, -1}, {-1, 400}}, 0.25);
    EXPECT_NEAR(DoseKwh(day, lamps), 0.588, 1e-12);
    // 200 x 576 x 60 + 100 x 1440 x 60 + 400 x 360 x 60 = 6.912 + 8.64 + 8.64 mol/m².
    ASSERT_TRUE(DoseMolesPerSquareMetre(day, lamps));
    EXPECT_NEAR(*DoseMolesPerSquareMetre(day, lamps), 24.192, 1e-9);
    ASSERT_TRUE(DoseCost(day, lamps));
    EXPECT_NEAR(*DoseCost(day, lamps), 0.147, 1e-12);

    // Without a PPFD or a price there is no light integral or cost to give, and no watts is 0 kWh.
    const TLampSettings bare = Lamps({{-1, -1}}, -1);
    EXPECT_EQ(DoseKwh(day, bare), 0.0);
    EXPECT_FALSE(DoseMolesPerSquareMetre(day, bare));
    EXPECT_FALSE(DoseCost(day, bare));

    // A year is the sum of its days.
    TLightDose year;
    for (int d = 0; d < 365; ++d)
        year += day;
    EXPECT_EQ(year.Days, 365);
    EXPECT_EQ(year.LitMinutes, 365 * 1440);
    EXPECT_NEAR(DoseKwh(year, lamps), 365 * 0.588, 1e-9);
}

} // namespace
