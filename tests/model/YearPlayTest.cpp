// A year at a glance: PlayYear and its check and dose against a plain loop over the year's dates
// that builds each day's program as the nightly job sends it and judges it as check does.
#include "YearPlay.h"
#include "../TimeZoneGuard.h"
#include "Errors.h"
#include "Nature.h"
#include "UploadPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Four named slots: slot 0 the defaults two hours later than Amsterdam's sun (too complex on summer days),
// slot 1 a reef's seasons on the own clock with a moon, slot 2 as stored every day, slot 3 an acclimation
// that ends in March.
TLightSchemasClass LivingProgram() {
    TLightSchemasClass program;
    for (int i = 0; i < 4; ++i)
        program.AddNewSchema("slot " + std::to_string(i));
    TNatureSettings late;
    late.Sun = TSunSetting{52370000, 4900000, 120};
    program.LightSchema(0)->SetNature(late);
    TNatureSettings reef;
    reef.Sun = TSunSetting{-16900000, 145800000, -30, TSunClock::Own, 60};
    reef.Moon = TMoonSetting{5, 8};
    program.LightSchema(1)->SetNature(reef);
    program.LightSchema(2)->SetDayPeakDuration(0);
    TNatureSettings growing;
    growing.Acclimation = TAcclimationSetting{{2026, 2, 20}, 30, 40};
    program.LightSchema(3)->SetNature(growing);
    program.LightSchema(3)->SetDayIntervalDuration(20);
    return program;
}

// What check --date D says of every date, and the nights between the dates.
void ExpectTheYearOfALoop(const TLightSchemasClass& program, int32_t yearNumber, bool fit) {
    const TYearPlay year = PlayYear(program, yearNumber, fit);
    const int64_t first = DayNumber({yearNumber, 1, 1}), last = DayNumber({yearNumber + 1, 1, 1});
    ASSERT_EQ(year.Dates.size(), static_cast<size_t>(last - first));
    std::array<TSlotYearCheck, SCHEMACOUNT> expected{};
    std::array<TLightDose, SCHEMACOUNT> dose{};
    std::array<int32_t, SCHEMACOUNT> nightStart{};
    for (int64_t d = first; d <= last; ++d) {
        const TDate date = DateOfDayNumber(d);
        TLightSchemasClass day = ProgramForDate(program, date);
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            const auto slot = static_cast<size_t>(i);
            TLightSettingsClass& s = *day.LightSchema(i);
            ASSERT_EQ(year.Named[slot], s.IsValid());
            if (!s.IsValid()) {
                EXPECT_TRUE(year.Days[slot].empty());
                continue;
            }
            s.ValidateLightSettings();
            TSlotYearCheck& e = expected[slot];
            if (d > first) {
                const int32_t night = std::max(0, s.DayStart() + 1440 - nightStart[slot]);
                if (d == first + 1 || night < e.ShortestNight) {
                    e.ShortestNight = night;
                    e.ShortestNightDate = DateOfDayNumber(d - 1);
                }
                EXPECT_EQ(year.Days[slot][static_cast<size_t>(d - 1 - first)].Night, night);
            }
            if (d == last) continue;
            const TSlotDayPlay& got = year.Days[slot][static_cast<size_t>(d - first)];
            const std::string where = DateText(date) + " slot " + std::to_string(i);
            EXPECT_EQ(got.DayStart, s.DayStart()) << where;
            EXPECT_EQ(got.EveningStart, s.EveningStart()) << where;
            EXPECT_EQ(got.NightStart, s.NightStart()) << where;
            nightStart[slot] = s.NightStart();
            const TSlotPlay play = AnalyseSlot(s, fit);
            ++e.Days;
            if (ModeTooComplex(play.Mode)) ++e.TooComplexDays;
            if (!play.SentPlaysAsDrawn) {
                ++e.NotAsDrawnDays;
                if (!e.FirstNotAsDrawn) e.FirstNotAsDrawn = date;
            }
            EXPECT_EQ(got.TooComplex, ModeTooComplex(play.Mode)) << where;
            EXPECT_EQ(got.PlaysAsDrawn, play.SentPlaysAsDrawn) << where;
            EXPECT_EQ(got.FitUsed, play.FitUsed) << where;
            EXPECT_EQ(got.Dose, PlayedDose(play.Mode)) << where;
            dose[slot] += PlayedDose(play.Mode);
        }
    }
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        if (!year.Named[static_cast<size_t>(i)]) continue;
        const TSlotYearCheck got = CheckYear(year, i);
        const TSlotYearCheck& e = expected[static_cast<size_t>(i)];
        EXPECT_EQ(got.Days, e.Days) << "slot " << i;
        EXPECT_EQ(got.TooComplexDays, e.TooComplexDays) << "slot " << i;
        EXPECT_EQ(got.NotAsDrawnDays, e.NotAsDrawnDays) << "slot " << i;
        EXPECT_EQ(got.FirstNotAsDrawn, e.FirstNotAsDrawn) << "slot " << i;
        EXPECT_EQ(got.ShortestNight, e.ShortestNight) << "slot " << i;
        EXPECT_EQ(got.ShortestNightDate, e.ShortestNightDate) << "slot " << i;
        EXPECT_EQ(YearDose(year, i), dose[static_cast<size_t>(i)]) << "slot " << i;
    }
}

TEST(PlayYear, AgreesWithTheDayByDayCheckOfEveryDate) {
    const TZone zone("Europe/Amsterdam");
    const TLightSchemasClass program = LivingProgram();
    ExpectTheYearOfALoop(program, 2026, false);
    // The defaults' rhythm needs more than 50 steps on the long days of the place's clock.
    const TYearPlay year = PlayYear(program, 2026, false);
    EXPECT_TRUE(year.Days[0][DayNumber({2026, 6, 21}) - DayNumber({2026, 1, 1})].TooComplex);
    EXPECT_FALSE(year.Days[0][DayNumber({2026, 12, 21}) - DayNumber({2026, 1, 1})].TooComplex);
}

TEST(PlayYear, WithTheBestFitAgreesWithTheDayByDayCheckOfALeapYear) {
    const TZone zone("Europe/Amsterdam");
    // Long slow peaks: on a few days the evening cuts a peak where the standard steps cannot
    // follow it, and the fit takes those days over.
    TLightSchemasClass program;
    program.AddNewSchema("slow");
    program.LightSchema(0)->SetDayIntervalDuration(90);
    program.LightSchema(0)->SetDayPeakDuration(20);
    TNatureSettings sun;
    sun.Sun = TSunSetting{52370000, 4900000, 0};
    program.LightSchema(0)->SetNature(sun);
    ExpectTheYearOfALoop(program, 2028, true);
    const TYearPlay year = PlayYear(program, 2028, true);
    EXPECT_EQ(year.Dates.size(), 366u);
    EXPECT_EQ(CheckYear(year, 0).NotAsDrawnDays, 0);
    EXPECT_GT(std::count_if(year.Days[0].begin(), year.Days[0].end(),
                            [](const TSlotDayPlay& d) { return d.FitUsed; }),
              0);
}

TEST(PlayYear, BuildsADaysSchemaOnceHoweverOftenItComesBack) {
    TLightSchemasClass program;
    program.AddNewSchema("a");
    program.AddNewSchema("b"); // the same schema under another name
    const TYearPlay year = PlayYear(program, 2026, false);
    EXPECT_EQ(year.Built, 1);
    EXPECT_EQ(CheckYear(year, 1).Days, 365);
    EXPECT_EQ(CheckYear(year, 1).ShortestNight, 481);
    EXPECT_EQ(YearDose(year, 1).Days, 365);
}

TEST(PlayYear, ABuildErrorNamesTheDateAndTheSlot) {
    TLightSchemasClass program;
    program.AddNewSchema("ok");
    program.AddNewSchema("loud");
    program.LightSchema(1)->SetNightL2(300); // no dimmer step holds 300
    try {
        PlayYear(program, 2026, false);
        FAIL() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("2026-01-01, slot 1 \"loud\": ", 0), 0u) << e.what();
    }
}

} // namespace
