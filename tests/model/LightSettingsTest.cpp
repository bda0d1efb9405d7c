/*
 * Tests TLightSettingsClass on its own. The checks cover its default integer fields, read through
 * the SchemaIntegerFields table in key order, and SetDefaults. They also cover
 * ValidateLightSettings, which puts the day, evening and night start times in order, and the
 * bounds-checked single-value pattern accessors.
 */
#include "LightSettings.h"
#include "Errors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected keys and defaults in the same order as SchemaIntegerFields, so entry k of each list
// describes the same field.
const std::vector<std::pair<const char*, int32_t>> Defaults = {
    {"DayStart", 480},       {"DayIntervalDuration", 50},
    {"DayPeakDuration", 10}, {"DayIntervalL1", 40},
    {"DayIntervalL2", 42},   {"DayIntervalL3", 44},
    {"DayIntervalL4", 46},   {"DayIntervalL5", 48},
    {"DayPeakL1", 90},       {"DayPeakL2", 92},
    {"DayPeakL3", 94},       {"DayPeakL4", 96},
    {"DayPeakL5", 98},       {"EveningStart", 1080},
    {"EveningL1", 20},       {"EveningL2", 22},
    {"EveningL3", 24},       {"EveningL4", 26},
    {"EveningL5", 28},       {"NightStart", 1439},
    {"NightL1", 0},          {"NightL2", 0},
    {"NightL3", 0},          {"NightL4", 0},
    {"NightL5", 0},          {"ChangeRate", 20},
};

TEST(LightSettings, NewRecordIsAFreeSlotWithDefaultsAndTheirPattern) {
    TLightSettingsClass s;
    EXPECT_FALSE(s.IsValid());
    // Equal sizes keep the index k valid for both lists.
    ASSERT_EQ(SchemaIntegerFields().size(), Defaults.size());
    for (size_t k = 0; k < Defaults.size(); ++k) {
        EXPECT_STREQ(SchemaIntegerFields()[k].Key, Defaults[k].first);
        EXPECT_EQ(SchemaIntegerFields()[k].Get(s), Defaults[k].second) << Defaults[k].first;
    }
    // A new record already holds the pattern BuildLightPattern makes from the defaults.
    TLightSettingsClass rebuilt;
    rebuilt.BuildLightPattern();
    EXPECT_EQ(s.LightPattern(), rebuilt.LightPattern());
    EXPECT_EQ(s.ModeInfo().StepCount, 0);
    EXPECT_TRUE(s.ModeInfo().Name.empty());
    EXPECT_EQ(s.ModeInfo().Steps[0], TModeStep{});
}

TEST(LightSettings, SetDefaultsKeepsNameAndModeInfoAndReplacesParametersAndPattern) {
    TLightSettingsClass s;
    s.SetName("abc");
    s.BuildModeInfo();
    const TModeInfo before = s.ModeInfo();
    // Every integer field is set to 7, so any field SetDefaults missed would show up.
    for (const auto& f : SchemaIntegerFields())
        f.Set(s, 7);
    s.BuildLightPattern();
    s.SetDefaults();
    EXPECT_EQ(s.Name(), "abc");
    EXPECT_EQ(s.ModeInfo().StepCount, before.StepCount);
    EXPECT_EQ(s.ModeInfo().Steps, before.Steps);
    for (size_t k = 0; k < Defaults.size(); ++k)
        EXPECT_EQ(SchemaIntegerFields()[k].Get(s), Defaults[k].second);
    // The 08:50 ramp value of the default pattern shows that the pattern was rebuilt too.
    EXPECT_EQ(LevelsAt(s, HM(8, 50)), (TLevels{57, 59, 61, 63, 65}));
}

struct TValidateCase {
    int32_t Day, Evening, Night;
    int32_t WantDay, WantEvening, WantNight;
};

// Worked cases: night 300 before evening 1080 becomes 300 + 1440 = 1740; with 480/479/478 the
// evening becomes 1919 and the night 478 + 1440 = 1918 is still before it, so it gets a second
// 1440 to 3358; day 1920 becomes 1920 % 1440 = 480.
TEST(LightSettings, ValidateNormalisesStartTimesAndIsIdempotent) {
    const TValidateCase cases[] = {
        {480, 1080, 1439, 480, 1080, 1439},   // defaults stay
        {480, 1080, 300, 480, 1080, 1740},    // night after midnight
        {1200, 1080, 1439, 1200, 2520, 2879}, // day after the evening
        {480, 479, 478, 480, 1919, 3358},     // two additions
        {1920, 1080, 1439, 480, 1080, 1439},  // modulo a day
        {-60, 1080, 1439, -60, 1080, 1439},   // remainder keeps the sign
        {0, -60, -30, 0, 1380, 1410},         // negative evening and night lifted into order
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TLightSettingsClass s;
        s.SetDayStart(c.Day);
        s.SetEveningStart(c.Evening);
        s.SetNightStart(c.Night);
        s.ValidateLightSettings();
        EXPECT_EQ((std::array{s.DayStart(), s.EveningStart(), s.NightStart()}),
                  (std::array{c.WantDay, c.WantEvening, c.WantNight}))
            << c.Day << "/" << c.Evening << "/" << c.Night;
        // A second call on already ordered times must change nothing.
        s.ValidateLightSettings();
        EXPECT_EQ((std::array{s.DayStart(), s.EveningStart(), s.NightStart()}),
                  (std::array{c.WantDay, c.WantEvening, c.WantNight}));
    }
}

// Lamp indices run 0 to 4 and minute indices 0 to 1439; either one out of range throws.
TEST(LightSettings, PatternAccessorsCheckBothIndices) {
    TLightSettingsClass s;
    s.SetLightPattern(4, 1439, 77);
    EXPECT_EQ(s.GetLightPattern(4, 1439), 77);
    EXPECT_THROW(s.GetLightPattern(5, 0), ERangeError);
    EXPECT_THROW(s.GetLightPattern(-1, 0), ERangeError);
    EXPECT_THROW(s.GetLightPattern(0, -1), ERangeError);
    EXPECT_THROW(s.SetLightPattern(0, 1440, 1), ERangeError);
    try {
        s.SetLightPattern(0, 1440, 1);
    } catch (const ERangeError& e) {
        // The message names the rejected minute.
        EXPECT_NE(std::string(e.what()).find("1440"), std::string::npos) << e.what();
    }
    // 10 is the default pattern's lamp 1 level at 23:59.
    EXPECT_EQ(s.GetLightPattern(0, 1439), 10) << "a refused write must not touch the pattern";
}

} // namespace
