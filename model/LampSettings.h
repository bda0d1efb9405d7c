// A program's lamps: what each of the five draws and gives at 100 %, and what a kWh costs. They
// belong to the program, not to a schema: the same lamps play every slot. Standard library only.
#pragma once

#include "ModeTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal values are kept in millionths, so the file's text comes back as it was written.
inline constexpr int64_t Millionths = 1000000;

// The largest values a file or a command takes: far above any aquarium, terrarium or grow-cabinet
// lamp, low enough that a year's sums stay exact.
inline constexpr int64_t MaxLampWatts = 100000;   // per lamp at 100 %
inline constexpr int64_t MaxLampPpfd = 10000;     // µmol/m²/s per lamp at 100 % (full sun is about 2000)
inline constexpr int64_t MaxPricePerKwh = 100000; // in whatever currency the keeper pays in

struct TLampSetting {
    std::optional<int64_t> Watts; // millionths of a watt drawn at 100 %
    std::optional<int64_t> Ppfd;  // millionths of a µmol/m²/s where the animals or plants are, at 100 %
    bool Empty() const { return !Watts && !Ppfd; }
    friend bool operator==(const TLampSetting&, const TLampSetting&) = default;
};

struct TLampSettings {
    std::array<TLampSetting, LAMPCOUNT> Lamps; // lamp 1 first
    std::optional<int64_t> Price;              // millionths of the price of one kWh
    bool Empty() const {
        for (const auto& lamp : Lamps)
            if (!lamp.Empty()) return false;
        return !Price;
    }
    // Any lamp has a PPFD: a daily light integral can be given.
    bool HasPpfd() const {
        for (const auto& lamp : Lamps)
            if (lamp.Ppfd) return true;
        return false;
    }
    friend bool operator==(const TLampSettings&, const TLampSettings&) = default;
};

// A decimal number in JSON's number form within 0..limit, in millionths rounded half away from
// zero; nothing when it is no such number or lies outside by any amount.
std::optional<int64_t> ParseMillionths(std::string_view text, int64_t limit);
// The shortest decimal text: 35500000 -> "35.5", 120000000 -> "120".
std::string MillionthsText(int64_t millionths);
inline double MillionthsValue(int64_t millionths) {
    return static_cast<double>(millionths) / static_cast<double>(Millionths);
}
