// Compresses the pattern into dimmer steps: a step at every minute where some lamp starts or
// stops changing, and a closing step at 23:59.
#include "LightSettings.h"

#include "Errors.h"

#include <cstdio>
#include <string>

namespace {

std::string TimeText(int32_t t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    return text;
}

uint8_t StepByte(int32_t value, const char* what, int32_t lamp, int32_t t) {
    if (value < 0 || value > 255) {
        std::string text = "Range check error: ";
        text += what;
        if (lamp > 0) text += " of lamp " + std::to_string(lamp);
        throw ERangeError(text + " at " + TimeText(t) + " is " + std::to_string(value) +
                          ", outside the step byte range 0..255");
    }
    return static_cast<uint8_t>(value);
}

} // namespace

void TLightSettingsClass::BuildModeInfo() {
    ValidateLightSettings();
    BuildLightPattern();

    fModeInfo.Name = fName;
    fModeInfo.StepCount = 0;

    int32_t T = 0;
    std::array<bool, LAMPCOUNT> Stable{};
    std::array<bool, LAMPCOUNT> WasStable{};

    auto AddStep = [&] {
        // Each field is tested before it is stored, so a failing step keeps what passed.
        TModeStep& step = fModeInfo.Steps[static_cast<size_t>(fModeInfo.StepCount)];
        step.Hour = StepByte(T / 60, "hour", 0, T);
        step.Minute = StepByte(T % 60, "minute", 0, T);
        uint8_t* levels[LAMPCOUNT] = {&step.L1, &step.L2, &step.L3, &step.L4, &step.L5};
        for (int32_t n = 0; n < LAMPCOUNT; ++n)
            *levels[n] = StepByte(fLightPattern[static_cast<size_t>(n)][static_cast<size_t>(T)], "level", n + 1, T);
        ++fModeInfo.StepCount;
    };

    auto FindStabilities = [&] {
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            Stable[n] = fLightPattern[n][static_cast<size_t>(T) + 1] == fLightPattern[n][static_cast<size_t>(T)];
    };

    while (fModeInfo.StepCount < STEPSPERMODE && T < MINUTESPERDAY - 1) {
        FindStabilities();
        if (Stable != WasStable) AddStep();
        WasStable = Stable;
        ++T;
    }
    if (fModeInfo.StepCount < STEPSPERMODE) AddStep();
}
