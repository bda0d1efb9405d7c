/*
 * Holds the one table of the schema's integer parameters and the lookups built on it. Each row
 * pairs a file key with a pointer to a member of TLightSettingsClass, so Get and Set reach any
 * value without code per field. Every lookup scans the table from the top. The section and level
 * lookups throw ERangeError when no row matches, and SectionLevels and SetSectionLevels go through
 * SchemaLevelField lamp by lamp.
 */
#include "SchemaFields.h"

#include "Errors.h"

#include <cstring>

const std::array<TSchemaField, SCHEMAFIELDCOUNT>& SchemaIntegerFields() {
    using C = TLightSettingsClass;
    using U = TSchemaFieldUnit;
    using S = TSchemaSection;
    // The highest minute of the day, used as the upper bound of each minute-of-day field.
    constexpr int32_t LastMinute = MINUTESPERDAY - 1;
    // A function-local static: it is built on the first call and the returned reference stays
    // valid for the rest of the run. Each row reads key, member, unit, min, max, default, section,
    // lamp. Lamp 0 marks a section's one value that is no level, and SchemaSectionField relies on
    // that.
    static const std::array<TSchemaField, SCHEMAFIELDCOUNT> fields{{
        {"DayStart", &C::fDayStart, U::MinuteOfDay, 0, LastMinute, 480, S::Day, 0},
        {"DayIntervalDuration", &C::fDayIntervalDuration, U::Minutes, 1, 180, 50, S::Interval, 0},
        {"DayPeakDuration", &C::fDayPeakDuration, U::Minutes, 0, 30, 10, S::Peak, 0},
        {"DayIntervalL1", &C::fDayIntervalL1, U::Percent, 0, 100, 40, S::Interval, 1},
        {"DayIntervalL2", &C::fDayIntervalL2, U::Percent, 0, 100, 42, S::Interval, 2},
        {"DayIntervalL3", &C::fDayIntervalL3, U::Percent, 0, 100, 44, S::Interval, 3},
        {"DayIntervalL4", &C::fDayIntervalL4, U::Percent, 0, 100, 46, S::Interval, 4},
        {"DayIntervalL5", &C::fDayIntervalL5, U::Percent, 0, 100, 48, S::Interval, 5},
        {"DayPeakL1", &C::fDayPeakL1, U::Percent, 0, 100, 90, S::Peak, 1},
        {"DayPeakL2", &C::fDayPeakL2, U::Percent, 0, 100, 92, S::Peak, 2},
        {"DayPeakL3", &C::fDayPeakL3, U::Percent, 0, 100, 94, S::Peak, 3},
        {"DayPeakL4", &C::fDayPeakL4, U::Percent, 0, 100, 96, S::Peak, 4},
        {"DayPeakL5", &C::fDayPeakL5, U::Percent, 0, 100, 98, S::Peak, 5},
        {"EveningStart", &C::fEveningStart, U::MinuteOfDay, 0, LastMinute, 1080, S::Evening, 0},
        {"EveningL1", &C::fEveningL1, U::Percent, 0, 100, 20, S::Evening, 1},
        {"EveningL2", &C::fEveningL2, U::Percent, 0, 100, 22, S::Evening, 2},
        {"EveningL3", &C::fEveningL3, U::Percent, 0, 100, 24, S::Evening, 3},
        {"EveningL4", &C::fEveningL4, U::Percent, 0, 100, 26, S::Evening, 4},
        {"EveningL5", &C::fEveningL5, U::Percent, 0, 100, 28, S::Evening, 5},
        {"NightStart", &C::fNightStart, U::MinuteOfDay, 0, LastMinute, 1439, S::Night, 0},
        {"NightL1", &C::fNightL1, U::Percent, 0, 100, 0, S::Night, 1},
        {"NightL2", &C::fNightL2, U::Percent, 0, 100, 0, S::Night, 2},
        {"NightL3", &C::fNightL3, U::Percent, 0, 100, 0, S::Night, 3},
        {"NightL4", &C::fNightL4, U::Percent, 0, 100, 0, S::Night, 4},
        {"NightL5", &C::fNightL5, U::Percent, 0, 100, 0, S::Night, 5},
        {"ChangeRate", &C::fChangeRate, U::PercentPerMinute, 0, 100, 20, S::Change, 0},
    }};
    return fields;
}

// Exact strcmp, so Key must not be null. The first match wins, so a duplicated key would hide its
// later row.
int SchemaFieldIndex(const char* Key) {
    const auto& fields = SchemaIntegerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (std::strcmp(Key, fields[f].Key) == 0) return static_cast<int>(f);
    return -1;
}

// Each of the six sections has exactly one row with Lamp 0 in the table, so the throw is reached
// only for a value outside the enum's six.
const TSchemaField& SchemaSectionField(TSchemaSection Section) {
    for (const auto& field : SchemaIntegerFields())
        if (field.Section == Section && field.Lamp == 0) return field;
    throw ERangeError("no such schema section");
}

// The Lamp != 0 test stops a request for lamp 0 from returning the section's non-level row. Day
// and Change have no level rows, so asking them for a level throws.
const TSchemaField& SchemaLevelField(TSchemaSection Section, int32_t Lamp) {
    for (const auto& field : SchemaIntegerFields())
        if (field.Section == Section && field.Lamp == Lamp && Lamp != 0) return field;
    throw ERangeError("no such lamp level in the schema");
}

// Slot lamp - 1 gets lamp `lamp`. For Day or Change, SchemaLevelField throws at lamp 1.
TLevels SectionLevels(const TLightSettingsClass& s, TSchemaSection Section) {
    TLevels levels{};
    for (int32_t lamp = 1; lamp <= LAMPCOUNT; ++lamp)
        levels[static_cast<size_t>(lamp - 1)] = SchemaLevelField(Section, lamp).Get(s);
    return levels;
}

// For Day or Change the throw comes at lamp 1, before anything is written, so s is left unchanged.
void SetSectionLevels(TLightSettingsClass& s, TSchemaSection Section, const TLevels& Levels) {
    for (int32_t lamp = 1; lamp <= LAMPCOUNT; ++lamp)
        SchemaLevelField(Section, lamp).Set(s, Levels[static_cast<size_t>(lamp - 1)]);
}
