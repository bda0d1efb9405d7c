// A program over a whole year, day by day, as the nightly job sends it: for every named slot what
// each day's schema (SchemasForDate) gives the dimmer and how that plays. The year check, the
// year's light dose and the window's year picture all read it.
#pragma once

#include "LightSchemas.h"
#include "NatureSettings.h"
#include "PlayedProgram.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One slot on one date.
struct TSlotDayPlay {
    // The day's schema as ValidateLightSettings leaves it (the night start may lie past 1440).
    int32_t DayStart = 0;
    int32_t EveningStart = 0;
    int32_t NightStart = 0;
    // The evening gave way and still the night is shorter than the schema's own ("korte nacht").
    bool ShortNight = false;
    // Minutes from the night start to the next date's day start: the dark the animals get before
    // the next day's program begins (0 where an evening runs past it).
    int32_t Night = 0;
    bool TooComplex = false;   // the mode sent is cut off after its 50th step
    bool PlaysAsDrawn = false; // the mode sent plays as drawn (as check judges a day)
    bool FitUsed = false;      // the mode sent is the best fit
    TLightDose Dose;           // what the mode sent plays that day (Days 1)
};

struct TYearPlay {
    int32_t Year = 0;
    std::vector<TDate> Dates; // every date of the year, 1 January first
    std::array<bool, SCHEMACOUNT> Named{};
    // Per named slot one entry per date; empty for a free slot.
    std::array<std::vector<TSlotDayPlay>, SCHEMACOUNT> Days;
    // How many different day schemas were built (a day like an earlier one is not built again).
    int32_t Built = 0;
};

// Every date of Year (1000..9998) through SchemasForDate, each named slot built and judged as
// AnalyseSlot does (BestFit as upload --fit), in local time. A day's schema equal to one already
// built is not built again. A build error propagates with the date, the slot and its name in front
// of its text (the same exception type).
TYearPlay PlayYear(const TLightSchemasClass& Program, int32_t Year, bool BestFit);

// The year at a glance for one named slot.
struct TSlotYearCheck {
    int32_t Days = 0;
    int32_t TooComplexDays = 0;
    int32_t NotAsDrawnDays = 0;
    std::optional<TDate> FirstNotAsDrawn;
    int32_t ShortestNight = 0; // TSlotDayPlay::Night, the least of the year
    TDate ShortestNightDate;   // its first date
};
TSlotYearCheck CheckYear(const TYearPlay& Year, int32_t Slot);

// The sum of the slot's days.
TLightDose YearDose(const TYearPlay& Year, int32_t Slot);
