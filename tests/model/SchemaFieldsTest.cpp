// The table of a schema's 26 parameters: its keys and its ranges against what the record does.
#include "SchemaFields.h"
#include "Errors.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace {

TEST(SchemaFields, KeysAreDistinctAndFoundExactlyAndDefaultsLieInTheirRanges) {
    const auto& fields = SchemaIntegerFields();
    std::set<std::string> keys;
    for (size_t f = 0; f < fields.size(); ++f) {
        SCOPED_TRACE(fields[f].Key);
        EXPECT_TRUE(keys.insert(fields[f].Key).second) << "a key appears twice";
        EXPECT_EQ(SchemaFieldIndex(fields[f].Key), static_cast<int>(f));
        EXPECT_LE(fields[f].Min, fields[f].Default);
        EXPECT_LE(fields[f].Default, fields[f].Max);
    }
    EXPECT_EQ(keys.size(), 26u);
    // Keys differing in letter case are other keys: the file reader passes over them.
    EXPECT_EQ(SchemaFieldIndex("daystart"), -1);
    EXPECT_EQ(SchemaFieldIndex("Name"), -1);
}

// The editor and the calendar find a value by its section and lamp; the key says the same.
TEST(SchemaFields, SectionAndLampAgreeWithTheKey) {
    const std::pair<TSchemaSection, const char*> sections[] = {
        {TSchemaSection::Interval, "DayInterval"},
        {TSchemaSection::Peak, "DayPeak"},
        {TSchemaSection::Evening, "Evening"},
        {TSchemaSection::Night, "Night"},
    };
    TLightSettingsClass s;
    for (const auto& [section, prefix] : sections) {
        SCOPED_TRACE(prefix);
        for (int32_t lamp = 1; lamp <= LAMPCOUNT; ++lamp)
            EXPECT_EQ(SchemaLevelField(section, lamp).Key, std::string(prefix) + "L" + std::to_string(lamp));
        SetSectionLevels(s, section, {1, 2, 3, 4, 5});
        EXPECT_EQ(SectionLevels(s, section), (TLevels{1, 2, 3, 4, 5}));
    }
    EXPECT_STREQ(SchemaSectionField(TSchemaSection::Day).Key, "DayStart");
    EXPECT_STREQ(SchemaSectionField(TSchemaSection::Interval).Key, "DayIntervalDuration");
    EXPECT_STREQ(SchemaSectionField(TSchemaSection::Peak).Key, "DayPeakDuration");
    EXPECT_STREQ(SchemaSectionField(TSchemaSection::Evening).Key, "EveningStart");
    EXPECT_STREQ(SchemaSectionField(TSchemaSection::Night).Key, "NightStart");
    EXPECT_STREQ(SchemaSectionField(TSchemaSection::Change).Key, "ChangeRate");
    EXPECT_THROW(SchemaLevelField(TSchemaSection::Day, 1), ERangeError);
    EXPECT_THROW(SchemaLevelField(TSchemaSection::Night, 6), ERangeError);
}

// A record whose three start times are 0, so that validation lifts none of them because of another.
TLightSettingsClass StartsAtMidnight() {
    TLightSettingsClass s;
    s.SetDayStart(0);
    s.SetEveningStart(0);
    s.SetNightStart(0);
    return s;
}

// Inside its range a value is kept by validation and builds a pattern the dimmer can play. Past its
// ends the record clamps nothing (the editor's boxes do): a minute of day is brought back to its
// time of day, except a day start below midnight, which nothing can lift and the build refuses;
// every other value is kept as it is.
TEST(SchemaFields, RangesAgreeWithValidation) {
    const auto& fields = SchemaIntegerFields();
    const auto dayStart = static_cast<size_t>(SchemaFieldIndex("DayStart"));
    for (size_t f = 0; f < fields.size(); ++f) {
        const TSchemaField& field = fields[f];
        SCOPED_TRACE(field.Key);
        for (const int32_t v : {field.Min, field.Max}) {
            TLightSettingsClass s = StartsAtMidnight();
            field.Set(s, v);
            s.ValidateLightSettings();
            EXPECT_EQ(field.Get(s), v) << "in range, yet changed by validation";
            ASSERT_NO_THROW(s.BuildLightPattern()) << v;
            for (int32_t n = 0; n < LAMPCOUNT; ++n)
                for (int32_t t = 0; t < MINUTESPERDAY; ++t)
                    ASSERT_TRUE(s.GetLightPattern(n, t) >= 0 && s.GetLightPattern(n, t) <= 100)
                        << v << ": lamp " << n << ", minute " << t;
        }

        TLightSettingsClass above = StartsAtMidnight();
        field.Set(above, field.Max + 1);
        above.ValidateLightSettings();
        TLightSettingsClass below = StartsAtMidnight();
        field.Set(below, field.Min - 1);
        below.ValidateLightSettings();
        if (field.Unit != TSchemaFieldUnit::MinuteOfDay) {
            EXPECT_EQ(field.Get(above), field.Max + 1);
            EXPECT_EQ(field.Get(below), field.Min - 1);
            continue;
        }
        EXPECT_EQ(field.Get(above), field.Min) << "one past the last minute is the first of the next day";
        if (f == dayStart) {
            EXPECT_EQ(field.Get(below), field.Min - 1);
            EXPECT_THROW(below.BuildLightPattern(), ERangeError);
        } else {
            EXPECT_EQ(field.Get(below), field.Max) << "one before midnight is the day's last minute";
        }
    }
}

} // namespace
