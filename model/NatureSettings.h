// A schema's calendar settings: follow the sun, the moon, an acclimation. Standard library only,
// so the schema record can hold them.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// A calendar date (proleptic Gregorian).
struct TDate {
    int32_t Year = 2000;
    int32_t Month = 1; // 1..12
    int32_t Day = 1;   // 1..31
    friend bool operator==(const TDate&, const TDate&) = default;
};

// "YYYY-MM-DD" exactly (years 1000..9999, a day that exists), else nothing.
std::optional<TDate> ParseDate(const std::string& text);
std::string DateText(const TDate& date);
// Days since 1970-01-01 (negative before).
int64_t DayNumber(const TDate& date);
TDate DateOfDayNumber(int64_t days);
// The computer's local date at `when` (the TZ variable respected).
TDate LocalDate(std::time_t when);

// Micro-degrees keep the place exact through save and open.
inline constexpr int32_t MicroDegrees = 1000000;
// A decimal number of degrees (JSON's number form) within -limit..limit, in micro-degrees
// rounded half away from zero; nothing when it is not a number or lies outside by any amount.
std::optional<int32_t> ParseDegrees(std::string_view text, int32_t limit);
// The shortest decimal text: 52370000 -> "52.37", -4000000 -> "-4".
std::string DegreesText(int32_t micro);

// Whose clock the sun's day is told by.
enum class TSunClock {
    Place, // the place's sunrise and sunset as the computer's clock shows them
    Own,   // the place's day length, scaled by the strength, around the schema's own midday
};

struct TSunSetting {
    int32_t Latitude = 0;  // micro-degrees, -90..90 degrees, north positive
    int32_t Longitude = 0; // micro-degrees, -180..180 degrees, east positive
    int32_t Shift = 0;     // minutes added to the day start and the evening start, -1439..1439
    TSunClock Clock = TSunClock::Place;
    int32_t Strength = 100; // own clock: percent of the place's seasons that the day follows, 0..100
    friend bool operator==(const TSunSetting&, const TSunSetting&) = default;
};

struct TMoonSetting {
    int32_t Lamp = 1;    // 1..5
    int32_t Maximum = 0; // night level at full moon, 0..100
    friend bool operator==(const TMoonSetting&, const TMoonSetting&) = default;
};

struct TAcclimationSetting {
    TDate Start;
    int32_t Days = 1;    // >= 1
    int32_t Percent = 0; // level on the first day, 0..100
    friend bool operator==(const TAcclimationSetting&, const TAcclimationSetting&) = default;
};

// One schema's settings; none of them set means the schema plays the same every day.
struct TNatureSettings {
    std::optional<TSunSetting> Sun;
    std::optional<TMoonSetting> Moon;
    std::optional<TAcclimationSetting> Acclimation;
    bool Empty() const { return !Sun && !Moon && !Acclimation; }
    friend bool operator==(const TNatureSettings&, const TNatureSettings&) = default;
};
