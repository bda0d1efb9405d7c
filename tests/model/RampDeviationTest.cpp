// The summed deviation of a ramp, in closed form, against the sum minute by minute.
#include "RampDeviation.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// Sum over the minutes strictly between a and b and the lamps of |ramp - pattern|, times b - a.
int64_t MinuteByMinute(const TLightPattern& p, int32_t a, int32_t b) {
    int64_t sum = 0;
    for (int32_t t = a + 1; t < b; ++t)
        for (size_t n = 0; n < LAMPCOUNT; ++n) {
            const int64_t from = p[n][static_cast<size_t>(a)], to = p[n][static_cast<size_t>(b)];
            sum += std::llabs(from * (b - t) + to * (t - a) - p[n][static_cast<size_t>(t)] * (b - a));
        }
    return sum;
}

struct TShapeCase {
    const char* Name;
    // Level of lamp n at minute t.
    std::function<int32_t(size_t n, int32_t t, std::mt19937& rng)> Level;
};

class RampDeviationShapes : public ::testing::TestWithParam<TShapeCase> {};

// Long ramps over a rhythm are summed level by level, short ones and those over many levels run
// by run: every kind of ramp on every kind of pattern sums as minute by minute does.
TEST_P(RampDeviationShapes, SumsAsMinuteByMinute) {
    std::mt19937 rng(751);
    TLightPattern p{};
    for (size_t n = 0; n < LAMPCOUNT; ++n)
        for (int32_t t = 0; t < MINUTESPERDAY; ++t)
            p[n][static_cast<size_t>(t)] = GetParam().Level(n, t, rng);
    const TRampDeviation ramps(p, MINUTESPERDAY);
    for (int k = 0; k < 400; ++k) {
        const int32_t a = static_cast<int32_t>(rng() % (MINUTESPERDAY - 1));
        const int32_t longest = MINUTESPERDAY - 1 - a;
        const int32_t length =
            1 +
            static_cast<int32_t>(rng() % static_cast<uint32_t>(k % 2 == 0 ? longest : std::min(longest, 40)));
        ASSERT_EQ(ramps.Scaled(a, a + length), MinuteByMinute(p, a, a + length)) << a << ".." << a + length;
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, RampDeviationShapes,
                         ::testing::Values(
                             // Two levels per lamp, jumping: few levels, a corner every few minutes.
                             TShapeCase{"RhythmOfTwoLevels",
                                        [](size_t lamp, int32_t minute, std::mt19937&) {
                                            return minute % (3 + static_cast<int32_t>(lamp)) < 2 ? 20 : 90;
                                        }},
                             // Ramps of 5 per minute up and down between 10 and 95: a level on every step.
                             TShapeCase{"RhythmOfRamps",
                                        [](size_t lamp, int32_t minute, std::mt19937&) {
                                            const int32_t phase =
                                                (minute + 7 * static_cast<int32_t>(lamp)) % 34;
                                            return 10 + 5 * (phase < 17 ? phase : 34 - phase);
                                        }},
                             // Anything: every minute a corner, more levels than the level sums take.
                             TShapeCase{"Random",
                                        [](size_t, int32_t, std::mt19937& rng) {
                                            return static_cast<int32_t>(rng() % 256);
                                        }},
                             // Long flats at a few levels, including the range's ends.
                             TShapeCase{"Flats",
                                        [](size_t lamp, int32_t minute, std::mt19937&) {
                                            const int32_t levels[] = {0, 255, 37, 37, 120};
                                            return levels[(static_cast<size_t>(minute / 200) + lamp) % 5];
                                        }}),
                         RowName<TShapeCase>);

} // namespace
