// The dimmer's mode types and the program's named counts. Standard library only, so the
// model can use them without pulling in Qt or hidapi.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

constexpr int32_t MINUTESPERDAY = 1440;
constexpr int32_t LAMPCOUNT = 5;
constexpr int32_t SCHEMACOUNT = 10;
constexpr int32_t STEPSPERMODE = 50;

// The five lamps' levels of one moment or one period, lamp 1 first, in percent.
using TLevels = std::array<int32_t, LAMPCOUNT>;

// "HH:MM" of a minute, taken as a minute of the day (modulo a day, so -1 is "23:59").
inline std::string MinuteText(int32_t Minute) {
    Minute = ((Minute % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", Minute / 60, Minute % 60);
    return text;
}

// One dimmer step. The byte order is what goes on the wire (Jumpflags is never sent).
struct TModeStep {
    uint8_t Hour = 0;
    uint8_t Minute = 0;
    uint8_t L1 = 0;
    uint8_t L2 = 0;
    uint8_t L3 = 0;
    uint8_t L4 = 0;
    uint8_t L5 = 0;
    uint8_t Jumpflags = 0;

    friend bool operator==(const TModeStep&, const TModeStep&) = default;
};
static_assert(sizeof(TModeStep) == 8);

// One dimmer mode. Entries from StepCount on are leftovers of an earlier build and are never read.
struct TModeInfo {
    std::string Name;
    int32_t StepCount = 0;
    std::array<TModeStep, STEPSPERMODE> Steps{};
};

using TAllModes = std::array<TModeInfo, SCHEMACOUNT>;
