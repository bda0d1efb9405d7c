// The living program's day rules: sunrise and sunset against the textbook equations, the moon's
// fraction on known dates, acclimation in exact integers, and SchemasForDate as a whole.
#include "Nature.h"
#include "../TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Names each parameterised test after its row.
template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.Name;
}

// Parses a date literal. Each literal passed here is a real date, so the optional always holds a
// value.
TDate D(const char* text) {
    return *ParseDate(text);
}

// ---------------------------------------------------------------- the sun

// NOAA's solar calculator equations (the textbook general solar position), on their own: the
// event in UTC minutes from midnight UTC of the date, refined once at the event's own time;
// nothing when the sun does not reach -0.833 degrees that day.
std::optional<double> NoaaEventUtcMinutes(double lat, double lng, const TDate& date, bool rise) {
    // Multiplying by this converts degrees to radians, and dividing by it converts back.
    constexpr double rad = M_PI / 180.0;
    // Julian day of midnight UTC on the date: 2440587.5 is the Julian day at the start of the Unix
    // epoch, and DayNumber counts days from that epoch.
    const double jd0 = 2440587.5 + static_cast<double>(DayNumber(date));
    // First guess is solar noon without the equation of time, at four minutes per degree of
    // longitude. At 4.9 east that is 700.4 minutes, or 11:40 UTC.
    double minutes = 720.0 - 4.0 * lng;
    // Each pass works out the sun's position at the current estimate and moves the estimate, so
    // later passes use the declination and equation of time at the event's own time.
    for (int pass = 0; pass < 3; ++pass) {
        // Julian centuries since the J2000.0 epoch, which is Julian day 2451545.0.
        const double jc = (jd0 + minutes / 1440.0 - 2451545.0) / 36525.0;
        // Mean longitude in degrees, reduced modulo 360; it also feeds the equation of time.
        const double l0 = std::fmod(280.46646 + jc * (36000.76983 + jc * 0.0003032), 360.0);
        // Mean anomaly in degrees. It is left unreduced because only its sines are used.
        const double m = 357.52911 + jc * (35999.05029 - 0.0001537 * jc);
        // Eccentricity of the Earth's orbit.
        const double e = 0.016708634 - jc * (0.000042037 + 0.0000001267 * jc);
        // Equation of centre, which turns mean longitude into true longitude.
        const double c = std::sin(m * rad) * (1.914602 - jc * (0.004817 + 0.000014 * jc)) +
                         std::sin(2 * m * rad) * (0.019993 - 0.000101 * jc) +
                         std::sin(3 * m * rad) * 0.000289;
        // Longitude of the moon's ascending node, used by the nutation and aberration terms.
        const double omega = 125.04 - 1934.136 * jc;
        // Apparent longitude: the true longitude corrected for aberration and nutation.
        const double apparent = l0 + c - 0.00569 - 0.00478 * std::sin(omega * rad);
        // Mean obliquity of the ecliptic in degrees: 23 degrees 26 minutes 21.448 seconds, less
        // the century terms.
        const double mean = 23 + (26 + (21.448 - jc * (46.815 + jc * (0.00059 - jc * 0.001813))) / 60) / 60;
        const double obliquity = mean + 0.00256 * std::cos(omega * rad);
        // Declination is in radians, which is why it is used below without rad.
        const double declination = std::asin(std::sin(obliquity * rad) * std::sin(apparent * rad));
        const double y = std::pow(std::tan(obliquity * rad / 2), 2);
        // Equation of time in minutes: the series is in radians, 1/rad turns it into degrees, and
        // the factor 4 turns degrees into minutes of clock time.
        const double eqTime = 4 / rad *
                              (y * std::sin(2 * l0 * rad) - 2 * e * std::sin(m * rad) +
                               4 * e * y * std::sin(m * rad) * std::cos(2 * l0 * rad) -
                               0.5 * y * y * std::sin(4 * l0 * rad) - 1.25 * e * e * std::sin(2 * m * rad));
        // Cosine of the hour angle at which the sun's centre stands at a zenith of 90.833 degrees,
        // that is 0.833 degrees below the horizon.
        const double cosHa = std::cos(90.833 * rad) / (std::cos(lat * rad) * std::cos(declination)) -
                             std::tan(lat * rad) * std::tan(declination);
        // If no such hour angle exists, the sun stays above or below that height all day.
        if (cosHa < -1 || cosHa > 1) return std::nullopt;
        const double ha = std::acos(cosHa) / rad;
        // Rise comes 4 minutes per degree of hour angle before solar noon, and set comes the same
        // amount after. For example, an hour angle of 120 degrees puts them 480 minutes either
        // side of noon. The result can be negative or above 1440.
        minutes = 720.0 - 4.0 * lng - eqTime + (rise ? -4.0 : 4.0) * ha;
    }
    return minutes;
}

// The NOAA event as a local minute of day, when it falls on the date.
std::optional<int32_t> NoaaLocalMinute(double lat, double lng, const TDate& date, bool rise) {
    const auto utc = NoaaEventUtcMinutes(lat, lng, date, rise);
    if (!utc) return std::nullopt;
    // Seconds since the epoch: midnight UTC of the date plus the event, rounded to the whole
    // second. An event outside 0..1440 UTC minutes lands on another UTC day.
    const auto when = static_cast<std::time_t>(DayNumber(date) * 86400 + std::llround(*utc * 60.0));
    std::tm local{};
    // Breaks the instant down in the process's local zone.
    localtime_r(&when, &local);
    // An event whose local date is not the date asked for counts as absent.
    if (!(TDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday} == date)) return std::nullopt;
    // Minute of the local day; seconds are dropped.
    return local.tm_hour * 60 + local.tm_min;
}

// One place and day. Zone is either a zone database name or a POSIX rule, and Expected is the kind
// of day SunTimes must report.
struct TSunRow {
    std::string Name;
    const char* Zone;
    double Lat, Lng;
    const char* Date;
    TSunDay Expected;
    friend void PrintTo(const TSunRow& row, std::ostream* os) { *os << row.Name; }
};

class SunTimesRows : public ::testing::TestWithParam<TSunRow> {};

// The kind of day must match the row. On a normal day, sunrise and sunset must be within two
// minutes of the NOAA times, with both sides taken as local minutes of the day in the row's zone.
TEST_P(SunTimesRows, AgreeWithTheNoaaEquationsInLocalTime) {
    const TSunRow& row = GetParam();
    const TZone zone(row.Zone);
    const TDate date = D(row.Date);
    const TSunTimes sun = SunTimes(row.Lat, row.Lng, date);
    ASSERT_EQ(sun.Day, row.Expected);
    // On a day with no sunrise or no sunset, NOAA must not find both events on the date either.
    if (row.Expected != TSunDay::Normal) {
        EXPECT_FALSE(NoaaLocalMinute(row.Lat, row.Lng, date, true) &&
                     NoaaLocalMinute(row.Lat, row.Lng, date, false));
        return;
    }
    const auto rise = NoaaLocalMinute(row.Lat, row.Lng, date, true);
    const auto set = NoaaLocalMinute(row.Lat, row.Lng, date, false);
    ASSERT_TRUE(rise && set);
    EXPECT_NEAR(sun.Sunrise, *rise, 2);
    EXPECT_NEAR(sun.Sunset, *set, 2);
}

const char* const Amsterdam = "Europe/Amsterdam";
// The same rules as a POSIX TZ string. CET-1 is UTC+1, and summer time CEST starts on the last
// Sunday of March at the default 02:00 and ends on the last Sunday of October at 03:00.
const char* const AmsterdamRule = "CET-1CEST,M3.5.0,M10.5.0/3";

// The rows cover both solstices and days on which the clock changes, given by zone name, by POSIX
// rule, and for the day before a change. They also cover both hemispheres, the equator, and a
// far-north place on normal, all-up and all-down days.
INSTANTIATE_TEST_SUITE_P(
    Rows, SunTimesRows,
    ::testing::Values(
        TSunRow{"AmsterdamMidsummer", Amsterdam, 52.37, 4.90, "2026-06-21", TSunDay::Normal},
        TSunRow{"AmsterdamMidwinter", Amsterdam, 52.37, 4.90, "2026-12-21", TSunDay::Normal},
        // The last Sundays of March and October: the clock moves at night, before sunrise.
        TSunRow{"AmsterdamSummerTimeStarts", Amsterdam, 52.37, 4.90, "2026-03-29", TSunDay::Normal},
        TSunRow{"AmsterdamSummerTimeEnds", Amsterdam, 52.37, 4.90, "2026-10-25", TSunDay::Normal},
        TSunRow{"PosixRuleSummerTimeStarts", AmsterdamRule, 52.37, 4.90, "2026-03-29", TSunDay::Normal},
        TSunRow{"PosixRuleSummerTimeEnds", AmsterdamRule, 52.37, 4.90, "2026-10-25", TSunDay::Normal},
        TSunRow{"PosixRuleDayBeforeTheChange", AmsterdamRule, 52.37, 4.90, "2026-03-28", TSunDay::Normal},
        TSunRow{"NewYorkSummerTimeStarts", "America/New_York", 40.71, -74.01, "2026-03-08", TSunDay::Normal},
        TSunRow{"SydneySummerTimeEnds", "Australia/Sydney", -33.87, 151.21, "2026-04-05", TSunDay::Normal},
        TSunRow{"QuitoOnTheEquator", "America/Guayaquil", -0.18, -78.47, "2026-09-23", TSunDay::Normal},
        TSunRow{"TromsoEquinox", "Europe/Oslo", 69.65, 18.96, "2026-03-20", TSunDay::Normal},
        TSunRow{"TromsoLateApril", "Europe/Oslo", 69.65, 18.96, "2026-04-25", TSunDay::Normal},
        TSunRow{"TromsoMidnightSun", "Europe/Oslo", 69.65, 18.96, "2026-06-21", TSunDay::AlwaysUp},
        TSunRow{"TromsoPolarNight", "Europe/Oslo", 69.65, 18.96, "2026-12-21", TSunDay::AlwaysDown}),
    RowName<TSunRow>);

// The place's day length for the own clock: NOAA's sunset minus sunrise where the sun rises and
// sets, else the whole day or none; and, at the solstices, the hour angle at which the upper limb
// meets the horizon worked out by hand with a declination of 23.44 degrees.
struct TDayLengthRow {
    std::string Name;
    double Lat, Lng;
    const char* Date;
    double Hand; // -1: none worked out
    friend void PrintTo(const TDayLengthRow& row, std::ostream* os) { *os << row.Name; }
};

class PlaceDayLengths : public ::testing::TestWithParam<TDayLengthRow> {};

// A hand-worked length, when given, must agree within 1.5 minutes. NOAA's rise and set in UTC
// minutes are not clipped to the date, so set minus rise gives the length even when the events
// straddle midnight UTC.
TEST_P(PlaceDayLengths, AgreeWithTheNoaaEquations) {
    const TDayLengthRow& row = GetParam();
    const TDate date = D(row.Date);
    const double length = PlaceDayLength(row.Lat, row.Lng, date);
    if (row.Hand >= 0) {
        EXPECT_NEAR(length, row.Hand, 1.5);
    }
    const auto rise = NoaaEventUtcMinutes(row.Lat, row.Lng, date, true);
    const auto set = NoaaEventUtcMinutes(row.Lat, row.Lng, date, false);
    if (rise && set) {
        // For example, at 149.9 west solar noon is near 720 + 599.6 = 1319.6 UTC minutes, so the
        // set falls past 1440. At 145.8 east noon is near 136.8, so the rise is negative.
        EXPECT_NEAR(length, *set - *rise, 1.0);
        return;
    }
    // The sun stays up or down all day: the noon sun's height says which.
    EXPECT_TRUE(length == 0.0 || length == 1440.0) << length;
}

// Hand values are 8 times the hour angle in degrees, at 4 minutes per degree on each side. At 52
// north in midsummer, cos h = (cos 90.833 − sin 52 sin 23.44) / (cos 52 cos 23.44) ≈ −0.5807, so h
// ≈ 125.5 and 8 × 125.5 = 1004.0. At the equator on an equinox, h = 90.833, giving 726.7.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlaceDayLengths,
    ::testing::Values(TDayLengthRow{"EquatorEquinox", 0.0, 0.0, "2026-03-20", 726.7},
                      TDayLengthRow{"EquatorSolstice", 0.0, 100.0, "2026-06-21", 727.3},
                      TDayLengthRow{"FiftyTwoNorthMidsummer", 52.0, 5.0, "2026-06-21", 1004.0},
                      TDayLengthRow{"FiftyTwoNorthMidwinter", 52.0, 5.0, "2026-12-21", 464.4},
                      TDayLengthRow{"ReefWinterFarEast", -16.9, 145.8, "2026-06-21", 667.1},
                      TDayLengthRow{"AlaskaFarWest", 61.2, -149.9, "2026-03-10", -1},
                      TDayLengthRow{"TromsoBeforeTheMidnightSun", 69.65, 18.96, "2026-05-15", -1},
                      TDayLengthRow{"TromsoMidnightSun", 69.65, 18.96, "2026-06-21", 1440.0},
                      TDayLengthRow{"TromsoPolarNight", 69.65, 18.96, "2026-12-21", 0.0},
                      TDayLengthRow{"SouthPoleSummer", -90.0, 0.0, "2026-12-21", 1440.0},
                      TDayLengthRow{"NorthPoleWinter", 90.0, 0.0, "2026-12-21", 0.0}),
    RowName<TDayLengthRow>);

// ---------------------------------------------------------------- the moon

struct TMoonRow {
    std::string Name;
    const char* Date;
    // Expected lit fraction, from 0 at new moon to 1 at full, and the allowed error.
    double Fraction, Tolerance;
    friend void PrintTo(const TMoonRow& row, std::ostream* os) { *os << row.Name; }
};

class MoonRows : public ::testing::TestWithParam<TMoonRow> {};

TEST_P(MoonRows, FractionAtNoonFollowsThePhase) {
    // Runs in UTC, so the date's noon lines up with the phase times below, which are given in UTC.
    const TZone zone("UTC");
    EXPECT_NEAR(MoonFraction(D(GetParam().Date)), GetParam().Fraction, GetParam().Tolerance);
}

// Phases of 2026: full moon 3 March 11:38 UTC (a lunar eclipse), new moon 17 February 12:01 UTC
// (a solar eclipse), first quarter 26 January 04:47 UTC (seven hours before noon).
INSTANTIATE_TEST_SUITE_P(Rows, MoonRows,
                         ::testing::Values(TMoonRow{"FullMoon", "2026-03-03", 1.0, 0.01},
                                           TMoonRow{"NewMoon", "2026-02-17", 0.0, 0.01},
                                           TMoonRow{"FirstQuarter", "2026-01-26", 0.5, 0.06}),
                         RowName<TMoonRow>);

// ---------------------------------------------------------------- acclimation

struct TAcclimationRow {
    std::string Name;
    // Stored level and starting percentage.
    int32_t Level, Percent;
    // Days since the start, counting from 0.
    int64_t Day;
    // Length of the window in days, and the level expected.
    int32_t Days, Expected;
    friend void PrintTo(const TAcclimationRow& row, std::ostream* os) { *os << row.Name; }
};

class AcclimationRows : public ::testing::TestWithParam<TAcclimationRow> {};

TEST_P(AcclimationRows, AreExactAndRoundHalfAwayFromZero) {
    const auto& r = GetParam();
    EXPECT_EQ(AcclimatedLevel(r.Level, r.Percent, r.Day, r.Days), r.Expected);
}

// Every row fits Level × (Percent + (100 − Percent) × Day / Days) / 100, rounded half away from
// zero. For example, 5 × (30 + 70 × 1/4) / 100 = 2.375 gives 2. The last row is (2147483647 × 99 +
// 1) / 100 = 2126008810.54, giving 2126008811 from a product far beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Rows, AcclimationRows,
    ::testing::Values(TAcclimationRow{"FirstDayIsThePercentage", 80, 30, 0, 10, 24},
                      TAcclimationRow{"HalfWay", 100, 50, 5, 10, 75},
                      TAcclimationRow{"LastDayBeforeFull", 100, 0, 3, 4, 75},
                      TAcclimationRow{"HalfRoundsUp", 3, 50, 0, 1, 2},
                      TAcclimationRow{"NegativeHalfRoundsAwayFromZero", -3, 50, 0, 1, -2},
                      TAcclimationRow{"BelowHalfRoundsDown", 5, 30, 1, 4, 2},
                      // 9 * (1/6) = 1.5 exactly; d/N in floating point first gives 1.4999...
                      TAcclimationRow{"ThirdsAreExact", 9, 0, 1, 6, 2},
                      TAcclimationRow{"ZeroPercentFirstDay", 100, 0, 0, 7, 0},
                      TAcclimationRow{"LargeLevelDoesNotOverflow", 2147483647, 99, 1, 2147483647,
                                      2126008811}),
    RowName<TAcclimationRow>);

// ---------------------------------------------------------------- SchemasForDate

TLightSchemasClass OneSlot(const TNatureSettings& nature) {
    // Builds two schemas with settings only in slot 0, so slot 1 shows what a slot without
    // settings gives.
    TLightSchemasClass program;
    program.AddNewSchema();
    program.AddNewSchema();
    program.LightSchema(0)->SetNature(nature);
    return program;
}

// SchemasForDate must leave the stored program alone and return a plain copy. In that copy, slot
// 0's times follow the sun with its shift, night lamp 5 follows the moon, and levels are scaled by
// the acclimation percent. Facts must say what was applied.
TEST(SchemasForDate, AppliesSunMoonAndAcclimationToACopy) {
    const TZone zone(Amsterdam);
    const TDate date = D("2026-06-21");
    TNatureSettings nature;
    nature.Sun = TSunSetting{52370000, 4900000, -60};
    nature.Moon = TMoonSetting{5, 40};
    nature.Acclimation = TAcclimationSetting{D("2026-06-11"), 20, 50}; // day 10 of 20: 75 %
    TLightSchemasClass program = OneSlot(nature);
    // Overwritten by the moon setting, whose lamp is 5; lamp 1 keeps its 7.
    program.LightSchema(0)->SetNightL5(3);
    program.LightSchema(0)->SetNightL1(7);
    // Text snapshot used to prove the stored program is not touched.
    const std::string before = program.ToJSON();

    const TDaySchemas day = SchemasForDate(program, date);
    EXPECT_EQ(program.ToJSON(), before) << "the stored program changed";

    const TSunTimes sun = SunTimes(52.37, 4.90, date);
    const double moon = MoonFraction(date);
    const TLightSettingsClass& s = *day.Schemas.LightSchema(0);
    // A shift of -60 moves both sunrise and sunset one hour earlier.
    EXPECT_EQ(s.DayStart(), sun.Sunrise - 60);
    EXPECT_EQ(s.EveningStart(), sun.Sunset - 60);
    // 04:18..21:06 leaves 432 minutes to the next 04:18, less than the schema's own 481: the
    // evening gives way and the night is short.
    EXPECT_EQ(s.NightStart(), s.EveningStart());
    // The moon's lamp at night is not acclimated; the other night levels stay as stored.
    EXPECT_EQ(s.NightL5(), std::lround(40 * moon));
    EXPECT_EQ(s.NightL1(), 7);
    EXPECT_EQ(s.DayIntervalL1(), 30); // 40 * 0.75
    EXPECT_EQ(s.DayPeakL5(), 74);     // 98 * 0.75 = 73.5
    EXPECT_EQ(s.EveningL3(), 18);     // 24 * 0.75
    EXPECT_TRUE(s.Nature().Empty()) << "the day's schemas are an ordinary program";

    const TSlotDayFacts& f = day.Facts[0];
    EXPECT_TRUE(f.HasSun && f.HasMoon && f.HasAcclimation);
    EXPECT_EQ(f.Clock, TSunClock::Place);
    EXPECT_EQ(f.SunDay, TSunDay::Normal);
    EXPECT_EQ(f.Sunrise, sun.Sunrise);
    EXPECT_TRUE(f.ShortNight);
    // Night runs from NightStart past midnight to the next DayStart: for 04:18 and 21:06 that is
    // 258 + 1440 − 1266 = 432.
    EXPECT_EQ(f.NightLength, s.DayStart() + 1440 - s.NightStart());
    EXPECT_NEAR(f.MoonFraction, moon, 1e-9);
    // Day 10 of 20 starting from 50 % gives 50 + 50 × 10 / 20 = 75.
    EXPECT_DOUBLE_EQ(f.AcclimationPercent, 75.0);

    // A slot without settings is the stored schema as it is.
    EXPECT_EQ(day.Schemas.LightSchema(1)->DayStart(), 480);
    EXPECT_FALSE(day.Facts[1].HasSun || day.Facts[1].HasMoon || day.Facts[1].HasAcclimation);
}

// Every front end sends a date's program through ProgramForDate: the day's schemas where any slot
// has settings, the stored program (settings and all) where none has.
TEST(ProgramForDate, IsTheDaysProgramOnlyWhereAnySlotHasSettings) {
    const TZone zone(Amsterdam);
    const TDate date = D("2026-06-21");
    TLightSchemasClass plain;
    plain.AddNewSchema();
    EXPECT_FALSE(HasCalendarSettings(plain));
    // With no settings anywhere, ProgramForDate gives back the stored program unchanged, text for
    // text.
    EXPECT_EQ(ProgramForDate(plain, date).ToJSON(), plain.ToJSON());

    TNatureSettings nature;
    nature.Moon = TMoonSetting{5, 40};
    const TLightSchemasClass living = OneSlot(nature);
    EXPECT_TRUE(HasCalendarSettings(living));
    const TLightSchemasClass day = ProgramForDate(living, date);
    // The day's program has no settings, so passing it through again would leave it as it is.
    EXPECT_FALSE(HasCalendarSettings(day));
    // Otherwise the result is exactly the Schemas of SchemasForDate.
    EXPECT_EQ(day.ToJSON(), SchemasForDate(living, date).Schemas.ToJSON());
}

// A shift that takes sunrise before midnight must give the same times as a schema given those
// times directly and then validated, with DayStart wrapped into 0..1439.
TEST(SchemasForDate, AShiftAcrossMidnightIsNormalisedLikeTheRecord) {
    const TZone zone(Amsterdam);
    const TDate date = D("2026-06-21");
    TNatureSettings nature;
    nature.Sun = TSunSetting{52370000, 4900000, -600}; // sunrise ~05:18 - 10 h = the evening before
    const TDaySchemas day = SchemasForDate(OneSlot(nature), date);
    const TSunTimes sun = SunTimes(52.37, 4.90, date);
    TLightSettingsClass expected;
    // A sunrise near 318 minutes less 600 is −282, which wraps to 1158.
    expected.SetDayStart(sun.Sunrise - 600 + 1440);
    expected.SetEveningStart(sun.Sunset - 600);
    // No evening: the day of 16 h 48 min leaves less than the schema's own night.
    expected.SetNightStart(sun.Sunset - 600);
    // The expectation goes through the schema's own validation, so the test only requires that
    // SchemasForDate normalises the times the way a stored schema does.
    expected.ValidateLightSettings();
    const TLightSettingsClass& s = *day.Schemas.LightSchema(0);
    EXPECT_EQ(s.DayStart(), expected.DayStart());
    EXPECT_EQ(s.EveningStart(), expected.EveningStart());
    EXPECT_EQ(s.NightStart(), expected.NightStart());
    // Whatever validation does, DayStart must end up as a minute of the day.
    EXPECT_GE(s.DayStart(), 0);
    EXPECT_LT(s.DayStart(), 1440);
}

// On a day the sun never sets, the slot keeps the schema's times (here the default 480, 1080 and
// 1439), and the facts report AlwaysUp.
TEST(SchemasForDate, ADayWithoutSunsetKeepsTheSchemasTimesAndSaysSo) {
    const TZone zone("Europe/Oslo");
    TNatureSettings nature;
    nature.Sun = TSunSetting{69650000, 18960000, 0};
    const TDaySchemas day = SchemasForDate(OneSlot(nature), D("2026-06-21"));
    EXPECT_EQ(day.Facts[0].SunDay, TSunDay::AlwaysUp);
    EXPECT_EQ(day.Schemas.LightSchema(0)->DayStart(), 480);
    EXPECT_EQ(day.Schemas.LightSchema(0)->EveningStart(), 1080);
    EXPECT_EQ(day.Schemas.LightSchema(0)->NightStart(), 1439);
}

struct TWindowRow {
    std::string Name;
    const char* Date;
    // Expected level of day-interval lamp 1, which is stored as 40.
    int32_t DayIntervalL1;
    // Percent the facts must report; it is 100 outside the window.
    double Percent;
    friend void PrintTo(const TWindowRow& row, std::ostream* os) { *os << row.Name; }
};

class AcclimationWindow : public ::testing::TestWithParam<TWindowRow> {};

// Start 2026-05-01, 4 days from 20 %: d = 0..3 change the levels, before and from day 4 on not.
TEST_P(AcclimationWindow, ChangesLevelsOnlyOnItsDays) {
    TNatureSettings nature;
    nature.Acclimation = TAcclimationSetting{D("2026-05-01"), 4, 20};
    const TDaySchemas day = SchemasForDate(OneSlot(nature), D(GetParam().Date));
    EXPECT_EQ(day.Schemas.LightSchema(0)->DayIntervalL1(), GetParam().DayIntervalL1);
    EXPECT_DOUBLE_EQ(day.Facts[0].AcclimationPercent, GetParam().Percent);
}

// Day d from the start gives 20 + 80 × d / 4 percent of 40. That is 8 on the first day (d = 0) and
// 32 on the last (d = 3, 80 %). The day before the start and day 4 both give the stored 40.
INSTANTIATE_TEST_SUITE_P(Rows, AcclimationWindow,
                         ::testing::Values(TWindowRow{"DayBeforeStart", "2026-04-30", 40, 100},
                                           TWindowRow{"FirstDay", "2026-05-01", 8, 20},
                                           TWindowRow{"LastDay", "2026-05-04", 32, 80},
                                           TWindowRow{"DayN", "2026-05-05", 40, 100}),
                         RowName<TWindowRow>);

// Settings belong to a schema, not to a slot. Moving slot 0 down takes them to slot 1, and
// deleting that schema leaves slot 1 without any.
TEST(SchemasForDate, SettingsMoveWithTheirSchema) {
    TLightSchemasClass program;
    program.AddNewSchema();
    program.AddNewSchema();
    TNatureSettings nature;
    nature.Moon = TMoonSetting{2, 50};
    program.LightSchema(0)->SetNature(nature);
    program.MoveSchemaDown(0);
    EXPECT_TRUE(program.LightSchema(0)->Nature().Empty());
    EXPECT_EQ(program.LightSchema(1)->Nature(), nature);
    program.DeleteSchema(1);
    EXPECT_TRUE(program.LightSchema(1)->Nature().Empty()) << "a deleted schema leaves no settings";
}

// ParseDate accepts only real calendar days in the strict form of a four-digit year and a
// two-digit month and day joined by dashes, with nothing after. A leap day is valid only in a leap
// year.
TEST(Dates, ParseOnlyRealDatesAndCountDays) {
    EXPECT_EQ(ParseDate("2024-02-29"), (TDate{2024, 2, 29}));
    for (const char* bad :
         {"2023-02-29", "2026-13-01", "2026-1-01", "2026-01-00", "26-01-01", "2026/01/01", "2026-01-01x", ""})
        EXPECT_FALSE(ParseDate(bad)) << bad;
    // DayNumber counts days from the Unix epoch, which is day 0.
    EXPECT_EQ(DayNumber(TDate{1970, 1, 1}), 0);
    // The count is consecutive across the end of February in a year without a leap day.
    EXPECT_EQ(DayNumber(TDate{2026, 3, 1}) - DayNumber(TDate{2026, 2, 28}), 1);
    // A century year divisible by 400 keeps its leap day through the round trip.
    EXPECT_EQ(DateOfDayNumber(DayNumber(TDate{2000, 2, 29})), (TDate{2000, 2, 29}));
}

} // namespace
