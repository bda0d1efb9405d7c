#include "FactsText.h"

#include "ModeTypes.h"

#include <cmath>
#include <cstdio>

std::string DurationText(int64_t Minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(Minutes / 60),
                  static_cast<long long>(Minutes % 60));
    return text;
}

const char* ClockWord(TSunClock Clock) {
    return Clock == TSunClock::Own ? "own" : "place";
}

std::string SunFactsText(const TSlotDayFacts& f) {
    if (!f.HasSun) return {};
    std::string text;
    if (f.Clock == TSunClock::Own) {
        text = "; own clock at " + std::to_string(f.Strength) + " %: ";
        switch (f.SunDay) {
        case TSunDay::AlwaysUp:
            text += "the sun does not set at the place";
            break;
        case TSunDay::AlwaysDown:
            text += "the sun does not rise at the place";
            break;
        default:
            text += "the place's day " + DurationText(std::llround(f.PlaceDayLength));
            break;
        }
    } else {
        switch (f.SunDay) {
        case TSunDay::Normal:
            text = "; sunrise " + MinuteText(f.Sunrise) + ", sunset " + MinuteText(f.Sunset) +
                   " on the place's clock";
            break;
        case TSunDay::AlwaysUp:
            text = "; the sun does not set: the schema's own times";
            break;
        case TSunDay::AlwaysDown:
            text = "; the sun does not rise: the schema's own times";
            break;
        case TSunDay::NoSunrise:
            text = "; no sunrise on this date: the schema's own times";
            break;
        case TSunDay::NoSunset:
            text = "; no sunset on this date: the schema's own times";
            break;
        }
    }
    if (f.ShortNight) text += "; short night " + DurationText(f.NightLength);
    return text;
}
