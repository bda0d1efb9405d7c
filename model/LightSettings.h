// One light schema: its parameters, its minute-by-minute pattern and its dimmer mode.
#pragma once

#include "ModeTypes.h"
#include "NatureSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

struct TSchemaField;

// The number of integer parameters of a schema (the rows of SchemaIntegerFields()).
inline constexpr size_t SCHEMAFIELDCOUNT = 26;

// Lamp-major: LightPattern[lamp][minute].
using TLightPattern = std::array<std::array<int32_t, MINUTESPERDAY>, LAMPCOUNT>;

#define LX751_INT_PROPERTY(P)                                                                                \
    int32_t P() const {                                                                                      \
        return f##P;                                                                                         \
    }                                                                                                        \
    void Set##P(int32_t v) {                                                                                 \
        f##P = v;                                                                                            \
    }

class TLightSettingsClass {
  public:
    TLightSettingsClass();

    void SetDefaults();
    bool IsValid() const { return !fName.empty(); }
    void ValidateLightSettings();
    void BuildLightPattern();
    void BuildModeInfo();
    // The steps BuildModeInfo makes from the pattern when the dimmer's limit of STEPSPERMODE does
    // not cut them off: more than the limit for a schema too complex for the dimmer.
    int32_t StepsNeeded() const;

    // One element of the pattern; lamp 0..4, minute 0..1439, else ERangeError.
    int32_t GetLightPattern(int32_t L, int32_t T) const;
    void SetLightPattern(int32_t L, int32_t T, int32_t Value);

    const std::string& Name() const { return fName; }
    void SetName(std::string v) { fName = std::move(v); }
    LX751_INT_PROPERTY(DayStart)
    LX751_INT_PROPERTY(DayIntervalDuration)
    LX751_INT_PROPERTY(DayPeakDuration)
    LX751_INT_PROPERTY(DayIntervalL1)
    LX751_INT_PROPERTY(DayIntervalL2)
    LX751_INT_PROPERTY(DayIntervalL3)
    LX751_INT_PROPERTY(DayIntervalL4)
    LX751_INT_PROPERTY(DayIntervalL5)
    LX751_INT_PROPERTY(DayPeakL1)
    LX751_INT_PROPERTY(DayPeakL2)
    LX751_INT_PROPERTY(DayPeakL3)
    LX751_INT_PROPERTY(DayPeakL4)
    LX751_INT_PROPERTY(DayPeakL5)
    LX751_INT_PROPERTY(EveningStart)
    LX751_INT_PROPERTY(EveningL1)
    LX751_INT_PROPERTY(EveningL2)
    LX751_INT_PROPERTY(EveningL3)
    LX751_INT_PROPERTY(EveningL4)
    LX751_INT_PROPERTY(EveningL5)
    LX751_INT_PROPERTY(NightStart)
    LX751_INT_PROPERTY(NightL1)
    LX751_INT_PROPERTY(NightL2)
    LX751_INT_PROPERTY(NightL3)
    LX751_INT_PROPERTY(NightL4)
    LX751_INT_PROPERTY(NightL5)
    LX751_INT_PROPERTY(ChangeRate)

    // The calendar settings travel with the record, so every move of a schema moves them too.
    // SetDefaults leaves them: they are not parameters of the day.
    const TNatureSettings& Nature() const { return fNature; }
    void SetNature(TNatureSettings v) { fNature = std::move(v); }

    const TLightPattern& LightPattern() const { return fLightPattern; }
    const TModeInfo& ModeInfo() const { return fModeInfo; }

    // Single-schema text form: the 26 parameters and the whole pattern.
    std::string AsJSON() const { return ToJSON(); }
    void SetAsJSON(const std::string& S) { FromJSON(S); }
    std::string ToJSON() const;
    void FromJSON(const std::string& S);

  private:
    friend const std::array<TSchemaField, SCHEMAFIELDCOUNT>& SchemaIntegerFields();

    std::string fName;
    int32_t fDayStart = 0;
    int32_t fDayIntervalDuration = 0;
    int32_t fDayPeakDuration = 0;
    int32_t fDayIntervalL1 = 0, fDayIntervalL2 = 0, fDayIntervalL3 = 0, fDayIntervalL4 = 0,
            fDayIntervalL5 = 0;
    int32_t fDayPeakL1 = 0, fDayPeakL2 = 0, fDayPeakL3 = 0, fDayPeakL4 = 0, fDayPeakL5 = 0;
    int32_t fEveningStart = 0;
    int32_t fEveningL1 = 0, fEveningL2 = 0, fEveningL3 = 0, fEveningL4 = 0, fEveningL5 = 0;
    int32_t fNightStart = 0;
    int32_t fNightL1 = 0, fNightL2 = 0, fNightL3 = 0, fNightL4 = 0, fNightL5 = 0;
    int32_t fChangeRate = 0;
    TNatureSettings fNature;
    TLightPattern fLightPattern{};
    TModeInfo fModeInfo;
};

#undef LX751_INT_PROPERTY

// Every user of the record can walk its parameters.
#include "SchemaFields.h"
