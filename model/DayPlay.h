// Playing a stretch of a mode's day in a chosen wall-clock time (the day player): where the play
// stands after a part of that time, and the levels the dimmer plays at that moment.
#pragma once

#include "ModeTypes.h"
#include "PlayedProgram.h"

#include <array>
#include <cstdint>

// The minutes a play from minute of day From to minute To covers, both 0..1439: To - From; when
// To lies before From the play runs across midnight (To - From + 1440); From == To plays the whole
// day, from From round to the same minute of the next day (1440). ERangeError outside 0..1439.
int32_t PlaySpan(int32_t From, int32_t To);

// The minute of day reached after Fraction of the play (0: From, 1: To; clamped to 0..1), in
// [0, 1440). ERangeError for From or To outside 0..1439 or a Fraction that is not a number.
double PlayMinute(int32_t From, int32_t To, double Fraction);

// The five levels played at Minute, a minute of day in [0, 1440) with a fraction: linear between
// the played levels of the whole minutes around it (after 23:59 towards 00:00), then rounded to a
// whole percent with halves away from zero. ERangeError for a Minute outside [0, 1440).
TLevels PlayedLevelsAt(const TPlayedLevels& Played, double Minute);
