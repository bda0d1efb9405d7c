#include "LightSettings.h"

#include "Errors.h"

#include <cstddef>

TLightSettingsClass::TLightSettingsClass() {
    // A new record is a free slot that already holds the defaults and their pattern.
    SetDefaults();
    fName.clear();
}

void TLightSettingsClass::SetDefaults() {
    fDayStart = 480;
    fDayIntervalDuration = 50;
    fDayPeakDuration = 10;
    fDayIntervalL1 = 40;
    fDayIntervalL2 = 42;
    fDayIntervalL3 = 44;
    fDayIntervalL4 = 46;
    fDayIntervalL5 = 48;
    fDayPeakL1 = 90;
    fDayPeakL2 = 92;
    fDayPeakL3 = 94;
    fDayPeakL4 = 96;
    fDayPeakL5 = 98;
    fEveningStart = 1080;
    fEveningL1 = 20;
    fEveningL2 = 22;
    fEveningL3 = 24;
    fEveningL4 = 26;
    fEveningL5 = 28;
    fNightStart = 1439;
    fNightL1 = 0;
    fNightL2 = 0;
    fNightL3 = 0;
    fNightL4 = 0;
    fNightL5 = 0;
    fChangeRate = 20;
    BuildLightPattern();
}

void TLightSettingsClass::ValidateLightSettings() {
    // C++ % truncates towards zero like the dimmer software always did: -60 stays -60.
    fDayStart %= MINUTESPERDAY;
    fEveningStart %= MINUTESPERDAY;
    fNightStart %= MINUTESPERDAY;
    while (fEveningStart < fDayStart)
        fEveningStart = CheckedAdd(fEveningStart, MINUTESPERDAY, "evening start");
    while (fNightStart < fEveningStart)
        fNightStart = CheckedAdd(fNightStart, MINUTESPERDAY, "night start");
}

int32_t TLightSettingsClass::GetLightPattern(int32_t L, int32_t T) const {
    CheckIndex(L, 0, LAMPCOUNT - 1, "lamp index");
    CheckIndex(T, 0, MINUTESPERDAY - 1, "minute of day");
    return fLightPattern[static_cast<size_t>(L)][static_cast<size_t>(T)];
}

void TLightSettingsClass::SetLightPattern(int32_t L, int32_t T, int32_t Value) {
    CheckIndex(L, 0, LAMPCOUNT - 1, "lamp index");
    CheckIndex(T, 0, MINUTESPERDAY - 1, "minute of day");
    fLightPattern[static_cast<size_t>(L)][static_cast<size_t>(T)] = Value;
}

const std::array<TSchemaField, 26>& SchemaIntegerFields() {
    using C = TLightSettingsClass;
    static const std::array<TSchemaField, 26> fields{{
        {"DayStart", &C::fDayStart},
        {"DayIntervalDuration", &C::fDayIntervalDuration},
        {"DayPeakDuration", &C::fDayPeakDuration},
        {"DayIntervalL1", &C::fDayIntervalL1},
        {"DayIntervalL2", &C::fDayIntervalL2},
        {"DayIntervalL3", &C::fDayIntervalL3},
        {"DayIntervalL4", &C::fDayIntervalL4},
        {"DayIntervalL5", &C::fDayIntervalL5},
        {"DayPeakL1", &C::fDayPeakL1},
        {"DayPeakL2", &C::fDayPeakL2},
        {"DayPeakL3", &C::fDayPeakL3},
        {"DayPeakL4", &C::fDayPeakL4},
        {"DayPeakL5", &C::fDayPeakL5},
        {"EveningStart", &C::fEveningStart},
        {"EveningL1", &C::fEveningL1},
        {"EveningL2", &C::fEveningL2},
        {"EveningL3", &C::fEveningL3},
        {"EveningL4", &C::fEveningL4},
        {"EveningL5", &C::fEveningL5},
        {"NightStart", &C::fNightStart},
        {"NightL1", &C::fNightL1},
        {"NightL2", &C::fNightL2},
        {"NightL3", &C::fNightL3},
        {"NightL4", &C::fNightL4},
        {"NightL5", &C::fNightL5},
        {"ChangeRate", &C::fChangeRate},
    }};
    return fields;
}
