// What a slot's calendar settings made of a date, in the words `day` and `nightly` print.
#pragma once

#include "Nature.h"

#include <cstdint>
#include <string>

// "7:12": a length of minutes as hours and minutes.
std::string DurationText(int64_t Minutes);
// "place" or "own", as --clock takes them.
const char* ClockWord(TSunClock Clock);
// The sun's part, empty without a sun setting: "; sunrise 05:18, sunset 22:06 on the place's clock",
// "; own clock at 60 %: the place's day 11:07", a day without sunrise or sunset, and where the
// evening had to go, "; short night 7:12".
std::string SunFactsText(const TSlotDayFacts& Facts);
