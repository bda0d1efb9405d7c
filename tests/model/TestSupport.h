// Small helpers shared by the model tests.
#pragma once

#include "LightSettings.h"

#include <cstdio>
#include <string>
#include <vector>

using TLevels5 = std::array<int32_t, 5>;

inline TLevels5 LevelsAt(const TLightSettingsClass& s, int32_t minute) {
    TLevels5 out{};
    for (int32_t n = 0; n < 5; ++n)
        out[static_cast<size_t>(n)] = s.GetLightPattern(n, minute);
    return out;
}

inline int32_t HM(int32_t h, int32_t m) {
    return h * 60 + m;
}

// A step written as "hh:mm a,b,c,d,e" so a failing comparison reads like the documented lists.
inline std::string StepText(const TModeStep& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d %d,%d,%d,%d,%d", s.Hour, s.Minute, s.L1, s.L2, s.L3, s.L4,
                  s.L5);
    return text;
}

inline std::vector<std::string> StepsText(const TModeInfo& m) {
    std::vector<std::string> out;
    for (int32_t k = 0; k < m.StepCount; ++k)
        out.push_back(StepText(m.Steps[static_cast<size_t>(k)]));
    return out;
}
