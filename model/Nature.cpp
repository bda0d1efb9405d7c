#include "Nature.h"

#include "DayTimes.h"
#include "Errors.h"

#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/precession.h>
#include <libnova/rise_set.h>
#include <libnova/solar.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <utility>
#include <vector>

namespace {

constexpr double UnixEpochJD = 2440587.5;

// The instant of a local wall-clock time on `date` (the TZ variable respected; a time that a
// daylight-saving change skips is moved on as mktime moves it).
std::time_t LocalInstant(const TDate& date, int hour) {
    std::tm t{};
    t.tm_year = date.Year - 1900;
    t.tm_mon = date.Month - 1;
    t.tm_mday = date.Day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

double JulianDay(std::time_t when) {
    return UnixEpochJD + static_cast<double>(when) / 86400.0;
}

// libnova's solar position is in the frame of the year 2000; rise and set need it for the date,
// or they come out minutes early (most near the polar circles).
// libnova asks for the positions one day before, at and after the instant it is given (about
// 90 us each), the same for every place, and the next date asks two of them again: remember the
// last few. The position depends on the instant alone, so this changes no result.
void SolarPositionOfDate(double jd, ln_equ_posn* position) {
    struct TKnown {
        double Jd = 0;
        ln_equ_posn Position{};
    };
    thread_local std::array<TKnown, 16> known{};
    thread_local size_t next = 0;
    for (const TKnown& k : known)
        if (k.Jd == jd) {
            *position = k.Position;
            return;
        }
    ln_equ_posn mean{};
    ln_get_solar_equ_coords(jd, &mean);
    ln_get_equ_prec(&mean, jd, position);
    known[next] = {jd, *position};
    next = (next + 1) % known.size();
}

struct TLocalMinute {
    TDate Date;
    int32_t Minute;
};

// A Julian day as local date and minute of day, rounded to the nearest minute.
TLocalMinute LocalMinuteOf(double jd) {
    const double seconds = (jd - UnixEpochJD) * 86400.0;
    const auto when = static_cast<std::time_t>(std::llround(seconds / 60.0) * 60);
    std::tm local{};
    localtime_r(&when, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour * 60 + local.tm_min};
}

int32_t WrapMinute(int64_t minute) {
    const int64_t wrapped = ((minute % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
    return static_cast<int32_t>(wrapped);
}

// The day start and the evening the sun gives, the night by the night rule. The place's clock keeps
// the schema's own times on a date without sunrise or sunset.
void ApplySun(TLightSettingsClass& s, const TSunSetting& sun, const TSunTimes* times, double placeDayLength,
              TSlotDayFacts& facts) {
    const TOwnTimes own = OwnTimes(s);
    facts.NightLength = own.NightLength();
    TMovedDay moved;
    if (sun.Clock == TSunClock::Own) {
        const TClockDay day = OwnClockDay(own, placeDayLength, sun.Strength, sun.Shift);
        moved = MoveDay(own, day.DayStart, day.DayLength);
    } else {
        if (times->Day != TSunDay::Normal) return;
        moved = MoveDay(own, static_cast<int64_t>(times->Sunrise) + sun.Shift,
                        WrapMinute(static_cast<int64_t>(times->Sunset) - times->Sunrise));
    }
    s.SetDayStart(moved.DayStart);
    s.SetEveningStart(moved.EveningStart);
    s.SetNightStart(moved.NightStart);
    s.ValidateLightSettings();
    facts.NightLength = moved.NightLength;
    facts.ShortNight = moved.ShortNight;
}

void ApplyMoon(TLightSettingsClass& s, const TMoonSetting& moon, double fraction) {
    const auto level = static_cast<int32_t>(std::lround(moon.Maximum * fraction));
    SchemaLevelField(TSchemaSection::Night, moon.Lamp).Set(s, level);
}

void ApplyAcclimation(TLightSettingsClass& s, const TAcclimationSetting& a, int64_t day) {
    // The day's and the evening's levels; the night keeps its own.
    for (const auto& field : SchemaIntegerFields())
        if (field.Lamp != 0 && field.Section != TSchemaSection::Night)
            field.Set(s, AcclimatedLevel(field.Get(s), a.Percent, day, a.Days));
}

} // namespace

TSunTimes SunTimes(double latitude, double longitude, const TDate& date) {
    tzset();
    ln_lnlat_posn observer{longitude, latitude};
    // libnova answers for a day around the instant it is given; ask from local midnight and,
    // where an event falls on the day before or after, from one day later or earlier.
    const double midnight = JulianDay(LocalInstant(date, 0));
    struct TCall {
        int Kind; // 0 rises and sets, 1 stays up, -1 stays down
        ln_rst_time Times;
    };
    std::array<std::optional<TCall>, 3> calls; // offsets 0, +1, -1 days
    const auto call = [&](size_t k) -> const TCall& {
        if (!calls[k]) {
            static constexpr double offsets[3] = {0.0, 1.0, -1.0};
            TCall c{};
            c.Kind = ln_get_body_rst_horizon(midnight + offsets[k], &observer, SolarPositionOfDate,
                                             LN_SOLAR_STANDART_HORIZON, &c.Times);
            calls[k] = c;
        }
        return *calls[k];
    };
    const auto find = [&](double ln_rst_time::*event) -> int32_t {
        for (size_t k = 0; k < 3; ++k) {
            const TCall& c = call(k);
            if (c.Kind != 0) continue;
            const TLocalMinute local = LocalMinuteOf(c.Times.*event);
            if (local.Date == date) return local.Minute;
            // Only look the other way when this call's event missed the date on that side.
            const int64_t miss = DayNumber(local.Date) - DayNumber(date);
            if (k == 0 && miss < 0) {
                const TCall& later = call(1);
                if (later.Kind == 0) {
                    const TLocalMinute l = LocalMinuteOf(later.Times.*event);
                    if (l.Date == date) return l.Minute;
                }
                return -1;
            }
            if (k == 0 && miss > 0) {
                const TCall& earlier = call(2);
                if (earlier.Kind == 0) {
                    const TLocalMinute l = LocalMinuteOf(earlier.Times.*event);
                    if (l.Date == date) return l.Minute;
                }
                return -1;
            }
        }
        return -1;
    };
    TSunTimes result;
    result.Sunrise = find(&ln_rst_time::rise);
    result.Sunset = find(&ln_rst_time::set);
    if (result.Sunrise >= 0 && result.Sunset >= 0) return result;
    if (result.Sunrise < 0 && result.Sunset < 0)
        result.Day = call(0).Kind < 0 ? TSunDay::AlwaysDown : TSunDay::AlwaysUp;
    else
        result.Day = result.Sunrise < 0 ? TSunDay::NoSunrise : TSunDay::NoSunset;
    return result;
}

double PlaceDayLength(double latitude, double longitude, const TDate& date) {
    constexpr double rad = M_PI / 180.0;
    // The sun's declination at the place's local mean noon, between the positions at 0 h UT of the
    // date and of the next (off by a thousandth of a degree at most): those two are the same for
    // every place, so ten places cost two positions a day.
    const double midnight = UnixEpochJD + static_cast<double>(DayNumber(date));
    ln_equ_posn at0{}, at1{};
    SolarPositionOfDate(midnight, &at0);
    SolarPositionOfDate(midnight + 1.0, &at1);
    const double f = 0.5 - longitude / 360.0;
    const double declination = (at0.dec + (at1.dec - at0.dec) * f) * rad;
    // The hour angle at which the upper limb meets the horizon; from rise to set the sun turns
    // through twice that, 360 degrees a day.
    const double horizon = std::sin(LN_SOLAR_STANDART_HORIZON * rad);
    const double up = std::sin(latitude * rad) * std::sin(declination);
    const double across = std::cos(latitude * rad) * std::cos(declination);
    if (across <= 1e-12) return up > horizon ? MINUTESPERDAY : 0.0; // at a pole
    const double cosine = (horizon - up) / across;
    if (cosine >= 1.0) return 0.0;
    if (cosine <= -1.0) return MINUTESPERDAY;
    return std::acos(cosine) / M_PI * MINUTESPERDAY;
}

double MoonFraction(const TDate& date) {
    tzset();
    return ln_get_lunar_disk(JulianDay(LocalInstant(date, 12)));
}

int32_t AcclimatedLevel(int32_t level, int32_t percent, int64_t day, int32_t days) {
    // level * (P * N + (100 - P) * d) / (100 * N), rounded half away from zero, in integers.
    __extension__ using TWide = __int128;
    const TWide numerator = static_cast<TWide>(level) *
                            (static_cast<TWide>(percent) * days + static_cast<TWide>(100 - percent) * day);
    const TWide denominator = static_cast<TWide>(100) * days;
    const TWide magnitude = numerator < 0 ? -numerator : numerator;
    const TWide rounded = (2 * magnitude + denominator) / (2 * denominator);
    return static_cast<int32_t>(numerator < 0 ? -rounded : rounded);
}

TDaySchemas SchemasForDate(const TLightSchemasClass& program, const TDate& date) {
    TDaySchemas day;
    day.Date = date;
    day.Schemas = program;
    // The sun once per place and clock, the moon once per date: slots often share them.
    struct TKnownSun {
        int32_t Latitude, Longitude;
        TSunClock Clock;
        TSunTimes Times;
        double DayLength;
    };
    std::vector<TKnownSun> places;
    std::optional<double> moon;
    const int64_t dayNumber = DayNumber(date);
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        TLightSettingsClass& s = *day.Schemas.LightSchema(i);
        const TNatureSettings nature = s.Nature();
        s.SetNature({});
        TSlotDayFacts& facts = day.Facts[static_cast<size_t>(i)];
        if (nature.Sun) {
            const TSunSetting& sun = *nature.Sun;
            const TKnownSun* known = nullptr;
            for (const auto& k : places)
                if (k.Latitude == sun.Latitude && k.Longitude == sun.Longitude && k.Clock == sun.Clock)
                    known = &k;
            if (!known) {
                const double lat = static_cast<double>(sun.Latitude) / MicroDegrees;
                const double lon = static_cast<double>(sun.Longitude) / MicroDegrees;
                TKnownSun k{sun.Latitude, sun.Longitude, sun.Clock, {}, -1};
                if (sun.Clock == TSunClock::Own) {
                    k.DayLength = PlaceDayLength(lat, lon, date);
                    k.Times.Day = k.DayLength <= 0      ? TSunDay::AlwaysDown
                                  : k.DayLength >= 1440 ? TSunDay::AlwaysUp
                                                        : TSunDay::Normal;
                } else {
                    k.Times = SunTimes(lat, lon, date);
                }
                places.push_back(k);
                known = &places.back();
            }
            facts.HasSun = true;
            facts.Clock = sun.Clock;
            facts.Strength = sun.Strength;
            facts.SunDay = known->Times.Day;
            facts.Sunrise = known->Times.Sunrise;
            facts.Sunset = known->Times.Sunset;
            facts.PlaceDayLength = known->DayLength;
            ApplySun(s, sun, &known->Times, known->DayLength, facts);
        }
        if (nature.Moon) {
            if (!moon) moon = MoonFraction(date);
            facts.HasMoon = true;
            facts.MoonFraction = *moon;
            ApplyMoon(s, *nature.Moon, *moon);
        }
        if (nature.Acclimation) {
            const TAcclimationSetting& a = *nature.Acclimation;
            const int64_t d = dayNumber - DayNumber(a.Start);
            facts.HasAcclimation = true;
            if (d >= 0 && d < a.Days) {
                facts.AcclimationPercent =
                    a.Percent + (100.0 - a.Percent) * static_cast<double>(d) / static_cast<double>(a.Days);
                ApplyAcclimation(s, a, d);
            }
        }
    }
    return day;
}

bool HasCalendarSettings(const TLightSchemasClass& program) {
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        if (!program.LightSchema(i)->Nature().Empty()) return true;
    return false;
}

TLightSchemasClass ProgramForDate(const TLightSchemasClass& program, const TDate& date) {
    if (!HasCalendarSettings(program)) return program;
    return SchemasForDate(program, date).Schemas;
}
