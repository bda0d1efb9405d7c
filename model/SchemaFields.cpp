#include "SchemaFields.h"

#include <cstring>

const std::array<TSchemaField, SCHEMAFIELDCOUNT>& SchemaIntegerFields() {
    using C = TLightSettingsClass;
    using U = TSchemaFieldUnit;
    constexpr int32_t LastMinute = MINUTESPERDAY - 1;
    static const std::array<TSchemaField, SCHEMAFIELDCOUNT> fields{{
        {"DayStart", &C::fDayStart, U::MinuteOfDay, 0, LastMinute, 480},
        {"DayIntervalDuration", &C::fDayIntervalDuration, U::Minutes, 1, 180, 50},
        {"DayPeakDuration", &C::fDayPeakDuration, U::Minutes, 0, 30, 10},
        {"DayIntervalL1", &C::fDayIntervalL1, U::Percent, 0, 100, 40},
        {"DayIntervalL2", &C::fDayIntervalL2, U::Percent, 0, 100, 42},
        {"DayIntervalL3", &C::fDayIntervalL3, U::Percent, 0, 100, 44},
        {"DayIntervalL4", &C::fDayIntervalL4, U::Percent, 0, 100, 46},
        {"DayIntervalL5", &C::fDayIntervalL5, U::Percent, 0, 100, 48},
        {"DayPeakL1", &C::fDayPeakL1, U::Percent, 0, 100, 90},
        {"DayPeakL2", &C::fDayPeakL2, U::Percent, 0, 100, 92},
        {"DayPeakL3", &C::fDayPeakL3, U::Percent, 0, 100, 94},
        {"DayPeakL4", &C::fDayPeakL4, U::Percent, 0, 100, 96},
        {"DayPeakL5", &C::fDayPeakL5, U::Percent, 0, 100, 98},
        {"EveningStart", &C::fEveningStart, U::MinuteOfDay, 0, LastMinute, 1080},
        {"EveningL1", &C::fEveningL1, U::Percent, 0, 100, 20},
        {"EveningL2", &C::fEveningL2, U::Percent, 0, 100, 22},
        {"EveningL3", &C::fEveningL3, U::Percent, 0, 100, 24},
        {"EveningL4", &C::fEveningL4, U::Percent, 0, 100, 26},
        {"EveningL5", &C::fEveningL5, U::Percent, 0, 100, 28},
        {"NightStart", &C::fNightStart, U::MinuteOfDay, 0, LastMinute, 1439},
        {"NightL1", &C::fNightL1, U::Percent, 0, 100, 0},
        {"NightL2", &C::fNightL2, U::Percent, 0, 100, 0},
        {"NightL3", &C::fNightL3, U::Percent, 0, 100, 0},
        {"NightL4", &C::fNightL4, U::Percent, 0, 100, 0},
        {"NightL5", &C::fNightL5, U::Percent, 0, 100, 0},
        {"ChangeRate", &C::fChangeRate, U::PercentPerMinute, 0, 100, 20},
    }};
    return fields;
}

int SchemaFieldIndex(const char* Key) {
    const auto& fields = SchemaIntegerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (std::strcmp(Key, fields[f].Key) == 0) return static_cast<int>(f);
    return -1;
}
