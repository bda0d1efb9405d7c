// A living program: per-schema settings that make a slot's day follow the sun, its night light
// follow the moon and its levels grow over the weeks of an acclimation, and the pure function that
// turns a program and a date into that day's ten schemas.
#pragma once

#include "LightSchemas.h"
#include "NatureSettings.h"

#include <array>
#include <cstdint>

// How the sun behaves at the place on the date.
enum class TSunDay {
    Normal,     // it rises and sets on the date
    AlwaysUp,   // it does not set all day (midnight sun)
    AlwaysDown, // it does not rise all day (polar night)
    NoSunrise,  // it sets but does not rise on the date (the rise falls on another date)
    NoSunset,   // it rises but does not set on the date
};

// What a slot's settings made of one date: the front ends show these beside the schema.
struct TSlotDayFacts {
    bool HasSun = false;
    TSunClock Clock = TSunClock::Place;
    int32_t Strength = 100;
    // The place's clock: not Normal means the schema's own times were kept. The own clock: how the
    // sun behaves at the place (AlwaysUp, AlwaysDown or Normal), the day following all the same.
    TSunDay SunDay = TSunDay::Normal;
    int32_t Sunrise = -1; // the place's clock: local minute of day, -1 when there is none on the date
    int32_t Sunset = -1;
    double PlaceDayLength = -1; // the own clock: the place's day in minutes (0..1440), -1 otherwise
    // The night from the night start to the same day start the next day, and whether it is shorter
    // than the schema's own ("korte nacht": even without an evening the day leaves less).
    int32_t NightLength = 0;
    bool ShortNight = false;
    bool HasMoon = false;
    double MoonFraction = 0; // illuminated fraction at local noon, 0..1
    bool HasAcclimation = false;
    double AcclimationPercent = 100; // the factor applied to the day levels; 100 outside the weeks
};

struct TDaySchemas {
    TDate Date;
    // The ten schemas of the day, without settings: an ordinary program.
    TLightSchemasClass Schemas;
    std::array<TSlotDayFacts, SCHEMACOUNT> Facts;
};

// The program as it plays on `date`: for each slot with settings, sun, then moon, then
// acclimation, applied to a copy. The program is not changed.
TDaySchemas SchemasForDate(const TLightSchemasClass& program, const TDate& date);

// Any slot has calendar settings: the program plays differently from day to day.
bool HasCalendarSettings(const TLightSchemasClass& program);
// What the dimmer plays on `date`: the day's schemas where the program has calendar settings,
// otherwise the program as stored. Every front end sends and shows a date's program through this.
TLightSchemasClass ProgramForDate(const TLightSchemasClass& program, const TDate& date);

// The rules one by one, for the tests and the front ends.
struct TSunTimes {
    TSunDay Day = TSunDay::Normal;
    int32_t Sunrise = -1; // local minute of day on the date, -1 when there is none
    int32_t Sunset = -1;
};
TSunTimes SunTimes(double latitude, double longitude, const TDate& date);
// The minutes from sunrise to sunset (the sun's upper limb at -0.833 degrees) on the place's own
// day: the day whose local mean noon falls on `date`. Unrounded; 0 when the sun stays down all day
// (polar night), 1440 when it stays up (midnight sun). It depends on no time zone.
double PlaceDayLength(double latitude, double longitude, const TDate& date);
double MoonFraction(const TDate& date);
// round(level * (P + (100 - P) * d / N) / 100), half away from zero, exact.
int32_t AcclimatedLevel(int32_t level, int32_t percent, int64_t day, int32_t days);
