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

// The dimmer takes one byte per name character, 7 characters at most. Characters are code
// points of the UTF-8 name; one outside 7-bit ASCII (or a byte that is not valid UTF-8) becomes '?'.
inline std::string ModeNameToWire(std::string_view utf8Name, std::size_t maxChars = 7) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8Name.size() && out.size() < maxChars) {
        const auto c = static_cast<unsigned char>(utf8Name[i]);
        std::size_t len = 1;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        if (len > 1) {
            // Only a complete sequence counts as one character; otherwise take one byte.
            bool complete = i + len <= utf8Name.size();
            for (std::size_t k = 1; complete && k < len; ++k)
                complete = (static_cast<unsigned char>(utf8Name[i + k]) & 0xC0) == 0x80;
            if (!complete) len = 1;
        }
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        i += len;
    }
    return out;
}
