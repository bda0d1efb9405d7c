// Compresses the pattern into dimmer steps: a step at every minute where some lamp starts or
// stops changing, and a closing step at 23:59.
#include "LightSettings.h"

#include "Errors.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void StepByteError(int32_t value, const char* what, int32_t lamp,
                                                          int32_t t) {
    std::string text = "Range check error: ";
    text += what;
    if (lamp > 0) text += " of lamp " + std::to_string(lamp);
    throw ERangeError(text + " at " + MinuteText(t) + " is " + std::to_string(value) +
                      ", outside the step byte range 0..255");
}

// Called for every field of every step: the check stays inline, the message is built elsewhere.
inline uint8_t StepByte(int32_t value, const char* what, int32_t lamp, int32_t t) {
    if (value < 0 || value > 255) StepByteError(value, what, lamp, t);
    return static_cast<uint8_t>(value);
}

} // namespace

void TLightSettingsClass::BuildModeInfo() {
    ValidateLightSettings();
    BuildLightPattern();

    fModeInfo.Name = fName;
    fModeInfo.StepCount = 0;

    int32_t T = 0;
    // Bit n of a stability mask: lamp n keeps its level from minute T to T + 1.
    uint8_t Stable = 0;
    uint8_t WasStable = 0; // the previous pair counts as changing for every lamp

    // The masks of all 1439 minute pairs in one pass per lamp: plain loops the compiler
    // vectorises, which keeps a recalculation far inside a frame.
    // All five lamps per minute with fixed shifts: a loop over the minutes alone vectorises, one
    // pass per lamp with its shift in a variable did not.
    std::array<uint8_t, MINUTESPERDAY + 8> stableMasks{};
    static_assert(LAMPCOUNT == 5, "one term per lamp below");
    const int32_t* p0 = fLightPattern[0].data();
    const int32_t* p1 = fLightPattern[1].data();
    const int32_t* p2 = fLightPattern[2].data();
    const int32_t* p3 = fLightPattern[3].data();
    const int32_t* p4 = fLightPattern[4].data();
    for (size_t t = 0; t + 1 < MINUTESPERDAY; ++t) {
        const uint32_t m =
            static_cast<uint32_t>(p0[t + 1] == p0[t]) | static_cast<uint32_t>(p1[t + 1] == p1[t]) << 1 |
            static_cast<uint32_t>(p2[t + 1] == p2[t]) << 2 | static_cast<uint32_t>(p3[t + 1] == p3[t]) << 3 |
            static_cast<uint32_t>(p4[t + 1] == p4[t]) << 4;
        stableMasks[t] = static_cast<uint8_t>(m);
    }
    // Eight masks at once, to skip the long steady stretches between steps.
    auto EightMasks = [&](int32_t at) {
        uint64_t v;
        std::memcpy(&v, stableMasks.data() + at, sizeof v);
        return v;
    };

    auto AddStep = [&] {
        // Each field is tested before it is stored, so a failing step keeps what passed.
        TModeStep& step = fModeInfo.Steps[static_cast<size_t>(fModeInfo.StepCount)];
        step.Hour = StepByte(T / 60, "hour", 0, T);
        step.Minute = StepByte(T % 60, "minute", 0, T);
        uint8_t* levels[LAMPCOUNT] = {&step.L1, &step.L2, &step.L3, &step.L4, &step.L5};
        for (int32_t n = 0; n < LAMPCOUNT; ++n)
            *levels[n] =
                StepByte(fLightPattern[static_cast<size_t>(n)][static_cast<size_t>(T)], "level", n + 1, T);
        ++fModeInfo.StepCount;
    };

    auto FindStabilities = [&] { Stable = stableMasks[static_cast<size_t>(T)]; };

    while (fModeInfo.StepCount < STEPSPERMODE && T < MINUTESPERDAY - 1) {
        FindStabilities();
        if (Stable != WasStable) AddStep();
        WasStable = Stable;
        ++T;
        // Masks equal to the previous one add no step: skip them eight at a time.
        while (T + 8 <= MINUTESPERDAY - 1 && EightMasks(T) == EightMasks(T - 1))
            T += 8;
    }
    if (fModeInfo.StepCount < STEPSPERMODE) AddStep();
}

int32_t TLightSettingsClass::StepsNeeded() const {
    // A step where the set of steady lamps changes, from the first minute on (as BuildModeInfo),
    // and one at the day's last minute.
    int32_t count = 1;
    uint8_t was = 0;
    for (size_t t = 0; t + 1 < MINUTESPERDAY; ++t) {
        uint8_t stable = 0;
        for (size_t n = 0; n < LAMPCOUNT; ++n)
            stable |= static_cast<uint8_t>((fLightPattern[n][t + 1] == fLightPattern[n][t] ? 1U : 0U) << n);
        if (stable != was) ++count;
        was = stable;
    }
    return count;
}
