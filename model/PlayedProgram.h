// What the dimmer really plays from a mode's steps, and how far that is from the drawn pattern.
//
// The model of the dimmer's playback: between two consecutive steps every lamp ramps linearly
// from the one step's level to the next one's. The day is cyclic: from the last step the lamps
// ramp to the first step of the next day, across midnight. So a mode whose steps run from 00:00
// to 23:59 plays exactly its steps, and a too-complex mode cut off at 09:59 ramps from 09:59 to
// the next day's first step. Levels are real numbers: nothing is rounded. A mode of one step
// plays that step all day; a mode without steps plays 0.
#pragma once

#include "LightSettings.h"
#include "ModeTypes.h"

#include <array>
#include <cstdint>

// Lamp-major, like TLightPattern: PlayedLevels[lamp][minute].
using TPlayedLevels = std::array<std::array<double, MINUTESPERDAY>, LAMPCOUNT>;

// The 1440 x 5 levels the dimmer plays from Mode.
// Steps need not come ascending (a mode read back or made by hand): the first StepCount steps
// (at most 50) are put in time order, steps at the same minute keeping their order. At such a
// minute the lamps arrive at the first of them and jump to the last, which is what plays from
// that minute on. A step whose Hour is above 23 or whose Minute is above 59 names no minute of
// the day; it is left out (the dimmer refuses such a step).
TPlayedLevels PlayedLevels(const TModeInfo& Mode);

// What Mode plays over the 1440 minutes of a day, each minute counted at the level played at its
// start (as PlayedLevels gives it), summed exactly: a ramp's minutes sum to a multiple of a half.
struct TLightDose {
    int32_t Days = 0;                               // the days summed
    int64_t LitMinutes = 0;                         // minutes in which any lamp plays above 0
    std::array<int64_t, LAMPCOUNT> TwiceLevelSum{}; // per lamp twice the sum of its played levels (%)
    // Per lamp the level-minutes: the sum of played / 100, minutes at full power.
    double LevelMinutes(size_t Lamp) const { return static_cast<double>(TwiceLevelSum[Lamp]) / 200.0; }
    TLightDose& operator+=(const TLightDose& other) {
        Days += other.Days;
        LitMinutes += other.LitMinutes;
        for (size_t n = 0; n < TwiceLevelSum.size(); ++n)
            TwiceLevelSum[n] += other.TwiceLevelSum[n];
        return *this;
    }
    friend bool operator==(const TLightDose&, const TLightDose&) = default;
};
// One day of Mode (Days 1).
TLightDose PlayedDose(const TModeInfo& Mode);

// The largest |played - pattern| over every minute and lamp. Minute (0..1439) and Lamp (0..4)
// say where it first occurs, scanning minutes in order and the lamps of each minute in order;
// both are 0 when played and pattern agree everywhere.
struct TDeviation {
    double Max = 0.0;
    int32_t Minute = 0;
    int32_t Lamp = 0;
};
TDeviation Deviation(const TLightPattern& Pattern, const TPlayedLevels& Played);
// The same for the levels Mode plays, compared exactly (as fractions over each ramp's length): two
// differences that are equal count as equal, so the first of them is named.
TDeviation Deviation(const TLightPattern& Pattern, const TModeInfo& Mode);

// The brightest Mode plays in the pattern's nights (NightMinutes): Max the level, Minute and Lamp
// the first place it occurs, as Deviation counts them; all 0 while every night stays dark.
TDeviation NightLight(const TLightPattern& Pattern, const TModeInfo& Mode);

// A schema plays as drawn when its mode is not too complex, plays at most this many level points
// from the pattern anywhere, and keeps its nights dark (NIGHTLIGHTLIMIT). The rounding of a steep ramp alone
// comes to 8.1 at most (levels 10, 20, ... 90, 91 at rate 10 play as one straight line); a lost peak is 10 or
// more.
constexpr double PLAYSASDRAWNLIMIT = 10.0;
// More light than this in a night is light a person (or a fish) sees: the night is not dark.
constexpr double NIGHTLIGHTLIMIT = 0.5;

// The mode holds 50 steps and the 50th is not the closing step at 23:59: the build was cut off
// and the rest of the day is missing.
bool ModeTooComplex(const TModeInfo& Mode);

inline bool PlaysAsDrawn(bool TooComplex, const TDeviation& D, const TDeviation& Night) {
    return !TooComplex && D.Max <= PLAYSASDRAWNLIMIT && Night.Max <= NIGHTLIGHTLIMIT;
}
bool PlaysAsDrawn(const TModeInfo& Mode, const TLightPattern& Pattern);
