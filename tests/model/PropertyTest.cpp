// Properties over many generated schemas, with values from the editor's ranges and from
// anywhere in 32 bits (a file can hold any).
#include "Errors.h"
#include "LightSchemas.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

namespace {

int32_t AnyValue(std::mt19937& rng) {
    // Boundary values around minutes of a day, a byte and the int32 limits.
    static const int32_t edges[] = {0,    1,     -1,   100,       255,       256,           1439,
                                    1440, -1440, 4317, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
    // One case in four takes an edge value and one in four takes any 32 bits, negative ones
    // included. The other half takes a value from -1000 to 1999, since rng() % 3000 is 0..2999
    // before the 1000 is subtracted.
    switch (rng() % 4) {
    case 0:
        return edges[rng() % std::size(edges)];
    case 1:
        return static_cast<int32_t>(rng());
    default:
        return static_cast<int32_t>(rng() % 3000) - 1000;
    }
}

// Checks a built mode: between 1 and STEPSPERMODE steps, step times strictly increasing as minutes
// of the day (Hour*60+Minute).
void CheckMode(const TLightSchemasClass& c, int32_t slot) {
    const TModeInfo& m = c.LightSchema(slot)->ModeInfo();
    ASSERT_GE(m.StepCount, 1);
    ASSERT_LE(m.StepCount, STEPSPERMODE);
    for (int32_t k = 1; k < m.StepCount; ++k) {
        const auto& a = m.Steps[static_cast<size_t>(k - 1)];
        const auto& b = m.Steps[static_cast<size_t>(k)];
        ASSERT_LT(a.Hour * 60 + a.Minute, b.Hour * 60 + b.Minute);
    }
    const auto& last = m.Steps[static_cast<size_t>(m.StepCount - 1)];
    const bool closing = last.Hour == 23 && last.Minute == 59;
    // TooComplex must be true exactly when all steps are used and the last one is not 23:59. A
    // mode with steps to spare must end at 23:59.
    ASSERT_EQ(c.TooComplex(slot), m.StepCount == STEPSPERMODE && !closing);
    if (m.StepCount < STEPSPERMODE) {
        ASSERT_TRUE(closing);
    }
}

TEST(Properties, EditorValuesAlwaysBuildIntoAValidMode) {
    std::mt19937 rng(751);
    TLightSchemasClass c;
    c.AddNewSchema();
    for (int run = 0; run < 1500; ++run) {
        // The same schema is reused across runs, so each run builds on whatever the previous
        // EditorValues call left.
        auto& s = *c.LightSchema(0);
        EditorValues(s, rng);
        ASSERT_NO_THROW(s.BuildModeInfo()) << s.AsJSON().substr(0, 600);
        CheckMode(c, 0);
        // Every level stays between the lowest and highest target: nothing overshoots.
        for (int32_t n = 0; n < LAMPCOUNT; ++n)
            for (int32_t t = 0; t < MINUTESPERDAY; ++t)
                ASSERT_LE(s.GetLightPattern(n, t), 100);
    }
}

TEST(Properties, AnyValuesEndAndFailOnlyWithRangeOrOverflow) {
    std::mt19937 rng(1440);
    int built = 0;
    for (int run = 0; run < 3000; ++run) {
        // A fresh collection each run, so no values carry over from a failed build.
        TLightSchemasClass c;
        auto& s = *c.LightSchema(0);
        s.SetName("p");
        // Half the runs keep the levels within a byte, so that many builds get through.
        const bool byteLevels = run % 2 == 0;
        for (const auto& f : SchemaIntegerFields()) {
            const bool level = f.Unit == TSchemaFieldUnit::Percent;
            // On even runs the percent fields are drawn from 0 to 255; all other fields, and every
            // field on odd runs, take AnyValue.
            f.Set(s, byteLevels && level ? static_cast<int32_t>(rng() % 256) : AnyValue(rng));
        }
        // Only range and overflow errors are allowed; any other exception escapes and fails the
        // test. A successful build must still pass CheckMode.
        try {
            s.BuildModeInfo();
            ++built;
            CheckMode(c, 0);
        } catch (const ERangeError&) {
        } catch (const EOverflowError&) {
        }
        // Validation is idempotent whatever the values.
        const std::array before{s.DayStart(), s.EveningStart(), s.NightStart()};
        s.ValidateLightSettings();
        ASSERT_EQ((std::array{s.DayStart(), s.EveningStart(), s.NightStart()}), before);
    }
    // Guards against a generator whose values almost never build, which would make the CheckMode
    // path untested.
    EXPECT_GT(built, 100) << "the generator should also produce buildable schemas";
}

TEST(Properties, SaveThenOpenRestoresEverything) {
    std::mt19937 rng(2026);
    for (int run = 0; run < 50; ++run) {
        TLightSchemasClass c;
        // Every slot gets a random name and random integers, so the round trip covers all slots at
        // once.
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            auto& s = *c.LightSchema(i);
            std::string name;
            // From 0 to 8 pieces, so empty names are included. The pieces mix quotes, backslashes,
            // controls and 2-, 3- and 4-byte UTF-8.
            const int length = static_cast<int>(rng() % 9);
            for (int k = 0; k < length; ++k) {
                static const char* const pieces[] = {
                    "a", "Z", "\"", "\\", "\n", "\x01", "\xC3\xA9", "\xE2\x80\xA8", "\xF0\x9F\x92\xA1", " "};
                name += pieces[rng() % std::size(pieces)];
            }
            s.SetName(name);
            for (const auto& f : SchemaIntegerFields())
                f.Set(s, AnyValue(rng));
        }
        TLightSchemasClass back;
        // Writing and then reading back must restore each name byte for byte and every integer
        // field, whatever its 32-bit value.
        back.FromJSON(c.ToJSON());
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            ASSERT_EQ(back.LightSchema(i)->Name(), c.LightSchema(i)->Name());
            for (const auto& f : SchemaIntegerFields())
                ASSERT_EQ(f.Get(*back.LightSchema(i)), f.Get(*c.LightSchema(i))) << f.Key;
        }
    }
}

} // namespace
