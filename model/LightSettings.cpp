#include "LightSettings.h"

#include "Errors.h"

#include <cstddef>

TLightSettingsClass::TLightSettingsClass() {
    // A new record is a free slot that already holds the defaults and their pattern.
    SetDefaults();
    fName.clear();
}

void TLightSettingsClass::SetDefaults() {
    for (const auto& field : SchemaIntegerFields())
        field.Set(*this, field.Default);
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
