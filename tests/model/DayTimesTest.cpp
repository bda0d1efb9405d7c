// Where the calendar puts the day, the evening and the night: the night rule and the keeper's own
// sun clock with numbers worked out by hand, then SchemasForDate applying them day after day.
#include "DayTimes.h"
#include "../TimeZoneGuard.h"
#include "Nature.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

// The defaults: day 08:00, evening 18:00, night 23:59. E0 = 359, N0 = 481, L0 = 600, M0 = 13:00.
const TOwnTimes Defaults{480, 1080, 1439};

TEST(OwnTimes, AreTheNormalisedTimesAndTheirLengths) {
    TLightSettingsClass s;
    EXPECT_EQ(OwnTimes(s).NightStart, 1439);
    EXPECT_EQ(Defaults.EveningLength(), 359);
    EXPECT_EQ(Defaults.NightLength(), 481);
    EXPECT_EQ(Defaults.DayLength(), 600);
    // Stored out of order, as a file may hold them: evening 02:00 and night 01:00 come after the
    // day start at 20:00, so the evening lasts 23 hours and runs past the next day start.
    s.SetDayStart(1200);
    s.SetEveningStart(120);
    s.SetNightStart(60);
    const TOwnTimes own = OwnTimes(s);
    EXPECT_EQ(own.DayStart, 1200);
    EXPECT_EQ(own.EveningStart, 1560);
    EXPECT_EQ(own.NightStart, 2940);
    EXPECT_EQ(own.NightLength(), 0);
}

// ---------------------------------------------------------------- the night keeps its length

struct TNightRow {
    std::string Name;
    TOwnTimes Own;
    int32_t DayStart, DayLength; // what the calendar chose
    int32_t EveningStart, NightStart, NightLength;
    bool ShortNight;
    friend void PrintTo(const TNightRow& row, std::ostream* os) { *os << row.Name; }
};

class NightRule : public ::testing::TestWithParam<TNightRow> {};

TEST_P(NightRule, ShrinksTheEveningFirstAndKeepsTheNight) {
    const TNightRow& r = GetParam();
    const TMovedDay moved = MoveDay(r.Own, r.DayStart, r.DayLength);
    EXPECT_EQ(moved.DayStart, ((r.DayStart % 1440) + 1440) % 1440);
    EXPECT_EQ(moved.EveningStart, r.EveningStart);
    EXPECT_EQ(moved.NightStart, r.NightStart);
    EXPECT_EQ(moved.NightLength, r.NightLength);
    EXPECT_EQ(moved.ShortNight, r.ShortNight);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NightRule,
    ::testing::Values(
        // 08:45..16:45: the whole evening of 359 minutes fits, night at 22:44, 601 minutes long.
        TNightRow{"WinterKeepsTheWholeEvening", Defaults, HM(8, 45), 480, HM(16, 45), HM(22, 44), 601, false},
        // 06:00..20:00: the night must start by 06:00 + 1440 - 481 = 21:59; the evening keeps 119.
        TNightRow{"SummerShrinksTheEvening", Defaults, HM(6, 0), 840, HM(20, 0), HM(21, 59), 481, false},
        // Maastricht's 21 June: 05:23..21:55. Even without an evening the night has 448 minutes.
        TNightRow{"LongSummerDayLeavesAShortNight", Defaults, HM(5, 23), 992, HM(21, 55), HM(21, 55), 448,
                  true},
        // 09:00..20:00: V + E0 = 01:59 the next day, but the night must start by 00:59 to keep 481.
        TNightRow{"ANightThatWouldWrapStartsAfterMidnight", Defaults, HM(9, 0), 660, HM(20, 0), 1440 + 59,
                  481, false},
        // A day start the shift moved before midnight: -30 is 23:30, the evening 10 hours later.
        TNightRow{"ADayStartBeforeMidnightIsTakenIntoTheDay", Defaults, -30, 600, 1410 + 600, 1410 + 959, 481,
                  false},
        // A schema whose evening runs up to the next day start has no night of its own to keep.
        TNightRow{"NoNightOfItsOwn", TOwnTimes{480, 1080, 1920}, HM(5, 0), 1000, HM(5, 0) + 1000,
                  HM(5, 0) + 1440, 0, false},
        // The day fills all but a minute: the evening goes, one minute of night is left.
        TNightRow{"ADayOfAlmostADay", Defaults, 0, 1439, 1439, 1439, 1, true}),
    RowName<TNightRow>);

// ---------------------------------------------------------------- the keeper's own clock

struct TClockRow {
    std::string Name;
    TOwnTimes Own;
    double PlaceDayLength;
    int32_t Strength, Shift;
    int64_t DayStart;
    int32_t DayLength;
    friend void PrintTo(const TClockRow& row, std::ostream* os) { *os << row.Name; }
};

class OwnClock : public ::testing::TestWithParam<TClockRow> {};

TEST_P(OwnClock, PutsThePlacesScaledDayAroundTheOwnMidday) {
    const TClockRow& r = GetParam();
    const TClockDay day = OwnClockDay(r.Own, r.PlaceDayLength, r.Strength, r.Shift);
    EXPECT_EQ(day.DayStart, r.DayStart);
    EXPECT_EQ(day.DayLength, r.DayLength);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OwnClock,
    ::testing::Values(
        // The equator: L = 727 all year. L' = 600 + 7 = 607 around 13:00: 476.5 and 1083.5 round up.
        TClockRow{"EquatorHalvesRoundAwayFromZero", Defaults, 727.0, 100, 0, 477, 607},
        // 52 N at midsummer, L = 1004: L' = 884, 05:38..20:22; 30 minutes later with a shift.
        TClockRow{"FiftyTwoNorthMidsummer", Defaults, 1004.0, 100, 0, 338, 884},
        TClockRow{"FiftyTwoNorthMidsummerShifted", Defaults, 1004.0, 100, 30, 368, 884},
        // Half the seasons: L' = 600 + 142 = 742.
        TClockRow{"FiftyTwoNorthMidsummerHalfStrength", Defaults, 1004.0, 50, 0, 409, 742},
        // 52 N at midwinter, L = 464.4: L' = 344.4, 10:07.8 -> 10:08 and 15:52.2 -> 15:52.
        TClockRow{"FiftyTwoNorthMidwinter", Defaults, 464.4, 100, 0, 608, 344},
        // No strength: the schema's own day whatever the place.
        TClockRow{"NoStrengthKeepsTheOwnDay", Defaults, 1004.0, 0, 0, 480, 600},
        // Polar night: L = 0, L' = 600 - 720 clamps to 0; at half strength 600 - 360 = 240.
        TClockRow{"PolarNight", Defaults, 0.0, 100, 0, 780, 0},
        TClockRow{"PolarNightHalfStrength", Defaults, 0.0, 50, 0, 660, 240},
        // Midnight sun: L = 1440, L' = 600 + 720 = 1320, 02:00..24:00; at 20 % 600 + 144 = 744.
        TClockRow{"MidnightSun", Defaults, 1440.0, 100, 0, 120, 1320},
        TClockRow{"MidnightSunWeak", Defaults, 1440.0, 20, 0, 408, 744},
        // Own day 00:00..16:40 (M0 = 08:20) under the midnight sun: L' clamps to 1439; -219.5 and
        // 1219.5 round away from zero to 1440 minutes apart, which is kept a minute short of a day.
        TClockRow{"AWholeDayStaysAMinuteShort", TOwnTimes{0, 1000, 1100}, 1440.0, 100, 0, -220, 1439},
        // A midday early in the day puts the day start before midnight: -360 is 18:00.
        TClockRow{"DayStartBeforeMidnight", TOwnTimes{0, 600, 900}, 1440.0, 100, 0, -360, 1320}),
    RowName<TClockRow>);

// ---------------------------------------------------------------- day after day

TLightSchemasClass OneSunSlot(const TSunSetting& sun) {
    TLightSchemasClass program;
    program.AddNewSchema();
    TNatureSettings nature;
    nature.Sun = sun;
    program.LightSchema(0)->SetNature(nature);
    return program;
}

const TSunSetting AmsterdamPlace{52370000, 4900000, 0};
const TSunSetting AmsterdamOwn{52370000, 4900000, 0, TSunClock::Own, 100};

// The own clock gives the defaults their own night on every day of the year at Amsterdam (its
// longest day, 16 h 48 min, scaled into the schema's 10 hours, leaves the evening room), in
// the computer's time with both daylight-saving changes.
TEST(SchemasForDate, NoDayOfTheDefaultsAtAmsterdamHasLessNightThanItsOwnOnTheOwnClock) {
    const TZone zone("Europe/Amsterdam");
    const TLightSchemasClass program = OneSunSlot(AmsterdamOwn);
    const int64_t first = DayNumber({2026, 1, 1});
    for (int64_t d = first; d < first + 365; ++d) {
        const TDaySchemas day = SchemasForDate(program, DateOfDayNumber(d));
        const TLightSettingsClass& s = *day.Schemas.LightSchema(0);
        const std::string date = DateText(day.Date);
        EXPECT_GE(s.DayStart() + 1440 - s.NightStart(), 481) << date;
        EXPECT_FALSE(day.Facts[0].ShortNight) << date;
        EXPECT_LE(s.NightStart() - s.EveningStart(), 359) << date;
    }
}

// On the place's clock Amsterdam's summer days are too long for the defaults' night: there the
// evening goes first, and only where nothing is left does the night come up short, and says so.
TEST(SchemasForDate, OnThePlacesClockTheEveningGivesWayBeforeTheNight) {
    const TZone zone("Europe/Amsterdam");
    const TLightSchemasClass program = OneSunSlot(AmsterdamPlace);
    const int64_t first = DayNumber({2026, 1, 1});
    int32_t shortNights = 0;
    for (int64_t d = first; d < first + 365; ++d) {
        const TDaySchemas day = SchemasForDate(program, DateOfDayNumber(d));
        const TLightSettingsClass& s = *day.Schemas.LightSchema(0);
        const TSlotDayFacts& f = day.Facts[0];
        const std::string date = DateText(day.Date);
        const int32_t night = s.DayStart() + 1440 - s.NightStart();
        const int32_t evening = s.NightStart() - s.EveningStart();
        EXPECT_LE(evening, 359) << date;
        EXPECT_TRUE(night >= 481 || evening == 0) << date;
        EXPECT_EQ(f.ShortNight, night < 481) << date;
        EXPECT_EQ(f.NightLength, night) << date;
        shortNights += f.ShortNight ? 1 : 0;
    }
    // Sunrise to sunset exceeds 24:00 - 8:01 = 15:59 from early May to early August.
    EXPECT_GT(shortNights, 60);
    EXPECT_LT(shortNights, 120);
}

struct TPlaceRow {
    std::string Name;
    const char* Zone;
    TSunSetting Sun;
    const char* Date;
    int32_t DayStart, EveningStart, NightStart; // within 2 minutes: the sun's own uncertainty
    friend void PrintTo(const TPlaceRow& row, std::ostream* os) { *os << row.Name; }
};

class OwnClockDays : public ::testing::TestWithParam<TPlaceRow> {};

TEST_P(OwnClockDays, FollowThePlacesSeasonsOnTheKeepersClock) {
    const TPlaceRow& r = GetParam();
    const TZone zone(r.Zone);
    const TDaySchemas day = SchemasForDate(OneSunSlot(r.Sun), *ParseDate(r.Date));
    const TLightSettingsClass& s = *day.Schemas.LightSchema(0);
    EXPECT_NEAR(s.DayStart(), r.DayStart, 2);
    EXPECT_NEAR(s.EveningStart(), r.EveningStart, 2);
    EXPECT_NEAR(s.NightStart(), r.NightStart, 2);
    EXPECT_EQ(day.Facts[0].Clock, TSunClock::Own);
    EXPECT_EQ(day.Facts[0].Sunrise, -1) << "the place's sunrise means nothing on the own clock";
}

const TSunSetting Reef{-16900000, 145800000, 0, TSunClock::Own, 100};
const TSunSetting Tromso{69650000, 18960000, 0, TSunClock::Own, 100};

INSTANTIATE_TEST_SUITE_P(
    Rows, OwnClockDays,
    ::testing::Values(
        // Amsterdam 21 June, L = 1008: L' = 888, 05:36..20:24, night kept at 05:36 + 959 = 21:35.
        TPlaceRow{"AmsterdamMidsummer", "Europe/Amsterdam", AmsterdamOwn, "2026-06-21", 336, 1224, 1295},
        // The reef's winter on 21 June, L = 667 (16.9 S): L' = 547, 08:26..17:34, the whole evening.
        TPlaceRow{"ReefOnAnAmsterdamClock", "Europe/Amsterdam", Reef, "2026-06-21", 506, 1054, 1413},
        // Its summer on 21 December, L = 788: L' = 668, 07:26..18:34; the evening shrinks to keep
        // the night from 23:25.
        TPlaceRow{"ReefSummer", "Europe/Amsterdam", Reef, "2026-12-21", 446, 1114, 1405},
        // The same day in New York: the keeper's clock, not the place's, so the same times.
        TPlaceRow{"ReefOnANewYorkClock", "America/New_York", Reef, "2026-06-21", 506, 1054, 1413},
        // Tromso's midnight sun and polar night, as the own-clock table has them.
        TPlaceRow{"TromsoMidnightSun", "Europe/Oslo", Tromso, "2026-06-21", 120, 1440, 1440},
        TPlaceRow{"TromsoPolarNight", "Europe/Oslo", Tromso, "2026-12-21", 780, 780, 1139}),
    RowName<TPlaceRow>);

TEST(SchemasForDate, ASlotWithoutSunKeepsItsTimesAndItsFactsSayNothingOfANight) {
    TLightSchemasClass program;
    program.AddNewSchema();
    TNatureSettings nature;
    nature.Moon = TMoonSetting{1, 10};
    program.LightSchema(0)->SetNature(nature);
    program.LightSchema(0)->SetDayStart(300);
    const TDaySchemas day = SchemasForDate(program, {2026, 6, 21});
    EXPECT_EQ(day.Schemas.LightSchema(0)->DayStart(), 300);
    EXPECT_EQ(day.Schemas.LightSchema(0)->NightStart(), 1439);
    EXPECT_FALSE(day.Facts[0].HasSun);
    EXPECT_FALSE(day.Facts[0].ShortNight);
}

} // namespace
