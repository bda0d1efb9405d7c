// What a slot's calendar settings made of a date, in the words day and nightly print, and the
// small texts of lengths and clocks that the calendar and year commands share.
#pragma once

#include "Nature.h"

#include <cstdint>
#include <string>

class TLightSettingsClass;

// "7:12": a length of minutes as hours and minutes.
std::string DurationText(int64_t Minutes);
// "place" or "own", as --clock takes them.
const char* ClockWord(TSunClock Clock);

// A day's schema and what the calendar made of the date, for the lines of day and nightly:
// "day 07:12, evening 19:40, night 23:00" and, for the settings the slot has,
// "; sunrise 07:12, sunset 19:40 on the place's clock" (or "; own clock at 60 %: the place's day
// 11:07", or how the sun kept the schedule's own times), "; short night 7:12" where the evening had
// to go, "; moon 0.423" and "; acclimation 75.0 %".
std::string DayTimesText(const TLightSettingsClass& Schema);
std::string DayFactsText(const TSlotDayFacts& Facts);
