/*
 * Plays a program through every date of a year and records, per named slot and date, the schema's
 * times, how its mode plays, and its light dose. PlayYear walks the dates plus the next year's 1
 * January, asks SchemasForDate for each date's schemas (or uses the program unchanged when it has
 * no calendar settings), and hands them to the take lambda. Builds are cached in a map keyed by
 * the validated integer parameters, so equal days cost one AnalyseSlot call. CheckYear and
 * YearDose only read the finished days.
 */
#include "YearPlay.h"

#include "Errors.h"
#include "Nature.h"
#include "SchemaFields.h"
#include "UploadPlan.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The day's schema as the build sees it: its parameters (the name changes no step).
using TSchemaKey = std::array<int32_t, SCHEMAFIELDCOUNT>;

// The key leaves the name out, so slots and dates with equal parameters share one cached build.
TSchemaKey KeyOf(const TLightSettingsClass& s) {
    TSchemaKey key{};
    const auto& fields = SchemaIntegerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        key[f] = fields[f].Get(s);
    return key;
}

// The parts of an AnalyseSlot result that a day keeps; the mode itself is dropped once its dose is
// taken.
struct TBuilt {
    bool TooComplex = false;
    bool PlaysAsDrawn = false;
    bool FitUsed = false;
    TLightDose Dose;
};

template <class TError>
[[noreturn]] void RethrowForDay(const TError& e, const TDate& date, int32_t slot, const std::string& name) {
    throw TError(DateText(date) + ", slot " + std::to_string(slot) + " \"" + name + "\": " + e.what());
}

} // namespace

TYearPlay PlayYear(const TLightSchemasClass& Program, int32_t Year, bool BestFit) {
    TYearPlay year;
    year.Year = Year;
    const int64_t first = DayNumber({Year, 1, 1});
    // Dates stop before last, but the loops below run through d == last, and that extra day only
    // supplies the day start that closes the year's final night.
    const int64_t last =
        DayNumber({Year + 1, 1, 1}); // the next year's first day: its day start ends the last night
    for (int64_t d = first; d < last; ++d)
        year.Dates.push_back(DateOfDayNumber(d));
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        year.Named[static_cast<size_t>(i)] = Program.LightSchema(i)->IsValid();
        if (year.Named[static_cast<size_t>(i)]) year.Days[static_cast<size_t>(i)].reserve(year.Dates.size());
    }

    std::map<TSchemaKey, TBuilt> built;
    // One date's schemas into the year; Facts null where no slot follows the calendar.
    const auto take = [&](int64_t d, TLightSchemasClass& schemas,
                          const std::array<TSlotDayFacts, SCHEMACOUNT>* facts) {
        // The clamp keeps the index inside Dates when d == last.
        const TDate& date = year.Dates[static_cast<size_t>(std::min(d, last - 1) - first)];
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            const auto slot = static_cast<size_t>(i);
            if (!year.Named[slot]) continue;
            TLightSettingsClass& s = *schemas.LightSchema(i);
            // Validated before DayStart is read and before the key is taken, so days that differ
            // only before normalisation share a build.
            s.ValidateLightSettings();
            std::vector<TSlotDayPlay>& days = year.Days[slot];
            // The night before this day start belongs to the day before.
            if (!days.empty())
                days.back().Night =
                    std::max<int32_t>(0, s.DayStart() + MINUTESPERDAY - days.back().NightStart);
            // The previous entry's Night has just been set from this day start. For example, a
            // night start of 1320 and a next day start of 420 give 420 + 1440 - 1320 = 540; an
            // evening running past the day start would go negative and is clamped to 0. Next
            // year's day adds no entry.
            if (d == last) continue;
            TSlotDayPlay play;
            play.DayStart = s.DayStart();
            play.EveningStart = s.EveningStart();
            play.NightStart = s.NightStart();
            // Without calendar facts ShortNight stays false.
            play.ShortNight = facts && (*facts)[slot].ShortNight;
            const TSchemaKey key = KeyOf(s);
            auto at = built.find(key);
            if (at == built.end()) {
                TSlotPlay analysed;
                try {
                    analysed = AnalyseSlot(s, BestFit);
                } catch (const ERangeError& e) {
                    RethrowForDay(e, date, i, s.Name());
                } catch (const EOverflowError& e) {
                    RethrowForDay(e, date, i, s.Name());
                }
                TBuilt b;
                b.TooComplex = ModeTooComplex(analysed.Mode);
                b.PlaysAsDrawn = analysed.SentPlaysAsDrawn;
                b.FitUsed = analysed.FitUsed;
                b.Dose = PlayedDose(analysed.Mode);
                at = built.emplace(key, b).first;
                // Built counts distinct keys, not days.
                ++year.Built;
            }
            play.TooComplex = at->second.TooComplex;
            play.PlaysAsDrawn = at->second.PlaysAsDrawn;
            play.FitUsed = at->second.FitUsed;
            play.Dose = at->second.Dose;
            days.push_back(play);
        }
    };
    // Without calendar settings, one copy serves every date; the loop still runs per date so each
    // gets its entry and its Night.
    if (!HasCalendarSettings(Program)) {
        TLightSchemasClass same = Program; // every day the program as it is
        for (int64_t d = first; d <= last; ++d)
            take(d, same, nullptr);
        return year;
    }
    for (int64_t d = first; d <= last; ++d) {
        TDaySchemas today = SchemasForDate(Program, DateOfDayNumber(d));
        take(d, today.Schemas, &today.Facts);
    }
    return year;
}

// A free slot has no days, so its check stays all zero with no dates.
TSlotYearCheck CheckYear(const TYearPlay& Year, int32_t Slot) {
    TSlotYearCheck check;
    const auto& days = Year.Days[static_cast<size_t>(Slot)];
    for (size_t k = 0; k < days.size(); ++k) {
        const TSlotDayPlay& day = days[k];
        ++check.Days;
        if (day.TooComplex) ++check.TooComplexDays;
        if (!day.PlaysAsDrawn) {
            ++check.NotAsDrawnDays;
            if (!check.FirstNotAsDrawn) check.FirstNotAsDrawn = Year.Dates[k];
        }
        // Only a strictly shorter night replaces the current one, so ties keep the earliest date;
        // k == 0 seeds the minimum.
        if (k == 0 || day.Night < check.ShortestNight) {
            check.ShortestNight = day.Night;
            check.ShortestNightDate = Year.Dates[k];
        }
    }
    return check;
}

// Adds each day's dose with TLightDose's +=; a free slot yields a default dose.
TLightDose YearDose(const TYearPlay& Year, int32_t Slot) {
    TLightDose dose;
    for (const TSlotDayPlay& day : Year.Days[static_cast<size_t>(Slot)])
        dose += day.Dose;
    return dose;
}
