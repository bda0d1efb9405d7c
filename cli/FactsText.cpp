/*
 * Turns what a slot's calendar made of a date into the text pieces that the day and nightly lines
 * print. DayFactsText joins one piece, each led by "; ", for every fact the slot has, in a fixed
 * order, and relies on SunFactsText for the sun, whose wording depends on the clock the slot
 * follows.
 */
#include "FactsText.h"

#include "LightSettings.h"
#include "ModeTypes.h"

#include <cmath>
#include <cstdio>

namespace {

// On its own clock the slot reports its strength and the place's day length; on the place's clock
// it reports sunrise and sunset, or why the schedule keeps its own times when the sun gives none.
std::string SunFactsText(const TSlotDayFacts& f) {
    if (f.Clock == TSunClock::Own) {
        const std::string text = "; own clock at " + std::to_string(f.Strength) + " %: ";
        switch (f.SunDay) {
        case TSunDay::AlwaysUp:
            return text + "the sun does not set at the place";
        case TSunDay::AlwaysDown:
            return text + "the sun does not rise at the place";
        default:
            // The day length is rounded to whole minutes first: 667.4 becomes 667, printed as
            // "11:07".
            return text + "the place's day " + DurationText(std::llround(f.PlaceDayLength));
        }
    }
    switch (f.SunDay) {
    case TSunDay::AlwaysUp:
        return "; the sun does not set: the schedule's own times";
    case TSunDay::AlwaysDown:
        return "; the sun does not rise: the schedule's own times";
    case TSunDay::NoSunrise:
        return "; no sunrise on this date: the schedule's own times";
    case TSunDay::NoSunset:
        return "; no sunset on this date: the schedule's own times";
    default:
        return "; sunrise " + MinuteText(f.Sunrise) + ", sunset " + MinuteText(f.Sunset) +
               " on the place's clock";
    }
}

} // namespace

std::string DurationText(int64_t Minutes) {
    char text[32];
    // 432 minutes gives 7 and 12, so "7:12"; the hours are not padded, the minutes always take two
    // digits.
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(Minutes / 60),
                  static_cast<long long>(Minutes % 60));
    return text;
}

const char* ClockWord(TSunClock Clock) {
    return Clock == TSunClock::Own ? "own" : "place";
}

std::string DayTimesText(const TLightSettingsClass& Schema) {
    return "day " + MinuteText(Schema.DayStart()) + ", evening " + MinuteText(Schema.EveningStart()) +
           ", night " + MinuteText(Schema.NightStart());
}

std::string DayFactsText(const TSlotDayFacts& Facts) {
    std::string text;
    // The pieces follow in this order: sun, short night, moon, acclimation; with none of them the
    // result is empty.
    if (Facts.HasSun) text += SunFactsText(Facts);
    if (Facts.ShortNight) text += "; short night " + DurationText(Facts.NightLength);
    char number[32];
    // As the window says it: the lit part in whole percent.
    if (Facts.HasMoon) text += "; moon " + std::to_string(std::lround(Facts.MoonFraction * 100.0)) + "% lit";
    if (Facts.HasAcclimation) {
        // An AcclimationPercent of 75 prints as "75.0".
        std::snprintf(number, sizeof number, "%.1f", Facts.AcclimationPercent);
        text += std::string("; acclimation ") + number + " %";
    }
    return text;
}
