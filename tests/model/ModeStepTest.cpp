/*
 * Tests BuildModeInfo, which turns a record's minute pattern into a list of timed steps, each an
 * hour, a minute and five levels, together with the step count and the mode name. The tests also
 * cover TooComplex and StepsNeeded, which report patterns that need more than STEPSPERMODE steps,
 * and ModeNameToWire, which makes the short ASCII name. DefaultSteps lists the expected text of
 * the default schema's steps. Table cases check step counts and chosen steps, and other tests
 * cover stale entries, out-of-byte levels and failed builds.
 */
#include "Errors.h"
#include "LightSchemas.h"
#include "LightSettings.h"
#include "TestSupport.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// 2 night steps + 10 hours × 4 steps + 3 evening and night steps = 45.
std::vector<std::string> DefaultSteps() {
    std::vector<std::string> steps = {"00:00 0,0,0,0,0", "07:59 0,0,0,0,0"};
    // Each hour from 08 to 17 gives four steps: interval reached at :02, held to :49, peak reached
    // at :52, held to :59.
    for (int h = 8; h <= 17; ++h) {
        char text[4][40];
        std::snprintf(text[0], sizeof text[0], "%02d:02 40,42,44,46,48", h);
        std::snprintf(text[1], sizeof text[1], "%02d:49 40,42,44,46,48", h);
        std::snprintf(text[2], sizeof text[2], "%02d:52 90,92,94,96,98", h);
        std::snprintf(text[3], sizeof text[3], "%02d:59 90,92,94,96,98", h);
        for (auto& t : text)
            steps.emplace_back(t);
    }
    steps.insert(steps.end(), {"18:03 20,22,24,26,28", "23:58 20,22,24,26,28", "23:59 10,11,12,13,14"});
    return steps;
}

// Expect indices below zero count from the end, so -1 is the last step.
struct TStepCase {
    const char* Name;
    std::function<void(TLightSettingsClass&)> Setup;
    int32_t StepCount;                                   // -1: not checked
    std::vector<std::pair<int32_t, std::string>> Expect; // step index -> step; negative counts from the end
    bool TooComplex;
};

// The "nieuw" name from AddNewSchema becomes the mode name.
TEST(ModeSteps, DefaultSchemaGivesTheDocumentedFortyFiveSteps) {
    TLightSchemasClass schemas;
    schemas.AddNewSchema();
    schemas.LightSchema(0)->BuildModeInfo();
    EXPECT_EQ(StepsText(schemas.LightSchema(0)->ModeInfo()), DefaultSteps());
    EXPECT_EQ(schemas.LightSchema(0)->ModeInfo().Name, "nieuw");
    EXPECT_FALSE(schemas.TooComplex(0));
}

TEST(ModeSteps, DocumentedStepLists) {
    const std::vector<TStepCase> cases = {
        {"change rate 0",
         [](auto& s) { s.SetChangeRate(0); },
         2,
         {{0, "00:00 0,0,0,0,0"}, {1, "23:59 0,0,0,0,0"}},
         false},
        {"peak 0",
         [](auto& s) { s.SetDayPeakDuration(0); },
         7,
         {{0, "00:00 0,0,0,0,0"},
          {1, "07:59 0,0,0,0,0"},
          {2, "08:02 40,42,44,46,48"},
          {3, "17:59 40,42,44,46,48"},
          {4, "18:00 20,22,24,26,28"},
          {5, "23:58 20,22,24,26,28"},
          {6, "23:59 10,11,12,13,14"}},
         false},
        {"interval and peak 1",
         [](auto& s) {
             s.SetDayIntervalDuration(1);
             s.SetDayPeakDuration(1);
         },
         5,
         {{0, "00:00 0,0,0,0,0"},
          {1, "07:59 0,0,0,0,0"},
          {2, "18:01 20,22,24,26,28"},
          {3, "23:58 20,22,24,26,28"},
          {4, "23:59 10,11,12,13,14"}},
         false},
        {"change rate 1",
         [](auto& s) { s.SetChangeRate(1); },
         33,
         {{0, "00:18 0,2,4,6,8"}, {-1, "23:59 19,21,23,25,27"}},
         false},
        {"evening 19:04",
         [](auto& s) { s.SetEveningStart(HM(19, 4)); },
         50,
         {{49, "23:58 20,22,24,26,28"}},
         true},
        {"evening 18:54, night 23:00",
         [](auto& s) {
             s.SetEveningStart(HM(18, 54));
             s.SetNightStart(HM(23, 0));
         },
         50,
         {{48, "23:01 0,0,0,0,0"}, {49, "23:59 0,0,0,0,0"}},
         false},
        {"constant day",
         [](auto& s) {
             for (const auto& f : SchemaIntegerFields()) {
                 if (f.Unit == TSchemaFieldUnit::Percent) f.Set(s, 9); // every lamp level
             }
         },
         2,
         {{0, "00:00 9,9,9,9,9"}, {1, "23:59 9,9,9,9,9"}},
         false},
        {"level 255 is stored",
         [](auto& s) {
             s.SetNightL3(255);
             s.SetEveningL3(255);
         },
         -1,
         {{0, "00:00 0,0,255,0,0"}},
         false},
    };
    // Each case uses a fresh collection so that TooComplex(0) can be asked about the record.
    for (const auto& c : cases) {
        TLightSchemasClass schemas;
        schemas.AddNewSchema();
        TLightSettingsClass& s = *schemas.LightSchema(0);
        c.Setup(s);
        s.BuildModeInfo();
        const TModeInfo& m = s.ModeInfo();
        if (c.StepCount >= 0) {
            ASSERT_EQ(m.StepCount, c.StepCount) << c.Name;
        }
        for (const auto& [index, text] : c.Expect) {
            // For example, index -1 with 33 steps picks step 32.
            const int32_t k = index < 0 ? m.StepCount + index : index;
            EXPECT_EQ(StepText(m.Steps[static_cast<size_t>(k)]), text) << c.Name << " step " << k;
        }
        EXPECT_EQ(schemas.TooComplex(0), c.TooComplex) << c.Name;
        // The count without the dimmer's limit: the steps made where they fit, more where not.
        if (c.TooComplex)
            EXPECT_GT(s.StepsNeeded(), STEPSPERMODE) << c.Name;
        else
            EXPECT_EQ(s.StepsNeeded(), m.StepCount) << c.Name;
        // Steps ascend in time and never repeat a minute.
        for (int32_t k = 1; k < m.StepCount; ++k) {
            const auto& a = m.Steps[static_cast<size_t>(k - 1)];
            const auto& b = m.Steps[static_cast<size_t>(k)];
            EXPECT_LT(a.Hour * 60 + a.Minute, b.Hour * 60 + b.Minute) << c.Name;
        }
    }
}

// Rebuilding with two steps only lowers StepCount; entry 10 keeps its value from the 45-step
// build.
TEST(ModeSteps, RebuildWithFewerStepsLeavesOlderEntriesBehindStepCount) {
    TLightSettingsClass s;
    s.BuildModeInfo();
    const TModeStep tenth = s.ModeInfo().Steps[10];
    s.SetChangeRate(0);
    s.BuildModeInfo();
    EXPECT_EQ(s.ModeInfo().StepCount, 2);
    EXPECT_EQ(s.ModeInfo().Steps[10], tenth);
}

// 300 does not fit in a byte; the error names the lamp and the value, the name is already stored,
// and StepCount stays 0.
TEST(ModeSteps, LevelOutsideAByteStopsTheBuildAtThatStep) {
    TLightSettingsClass s;
    s.SetName("x");
    s.SetNightL3(300); // minute 0 is a step at the night levels
    s.SetEveningL3(300);
    try {
        s.BuildModeInfo();
        FAIL() << "expected a range error";
    } catch (const ERangeError& e) {
        EXPECT_NE(std::string(e.what()).find("lamp 3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("300"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.ModeInfo().Name, "x");
    EXPECT_EQ(s.ModeInfo().StepCount, 0);
    // The fields before the failing one were stored.
    s.SetNightL2(9);
    s.SetEveningL2(9);
    EXPECT_THROW(s.BuildModeInfo(), ERangeError);
    EXPECT_EQ(s.ModeInfo().Steps[0].L2, 9);
    EXPECT_EQ(s.ModeInfo().Steps[0].L3, 0);
}

// Day start -1 makes the pattern build throw before ModeInfo is touched, so even the new name is
// not stored.
TEST(ModeSteps, FailedPatternBuildKeepsThePreviousModeInfo) {
    TLightSettingsClass s;
    s.SetName("before");
    s.BuildModeInfo();
    const TModeInfo before = s.ModeInfo();
    s.SetName("after");
    s.SetDayStart(-1);
    EXPECT_THROW(s.BuildModeInfo(), ERangeError);
    EXPECT_EQ(s.ModeInfo().Name, "before");
    EXPECT_EQ(s.ModeInfo().StepCount, before.StepCount);
}

// The wire name keeps at most seven characters, and each non-ASCII character becomes one '?'; a
// byte that starts no valid character becomes its own '?'.
TEST(ModeSteps, ModeNameToWireTakesSevenCharactersAsAscii) {
    EXPECT_EQ(ModeNameToWire("abc"), "abc");
    EXPECT_EQ(ModeNameToWire("abcdefghij"), "abcdefg");
    EXPECT_EQ(ModeNameToWire("caf\xC3\xA9 mooi"), "caf? mo"); // é is one character
    EXPECT_EQ(ModeNameToWire("\xE2\x82\xAC"), "?");
    EXPECT_EQ(ModeNameToWire("a\xFF"
                             "b"),
              "a?b");
    EXPECT_EQ(ModeNameToWire(""), "");
    // Overlong forms and surrogates are no characters: every byte of them is one '?'.
    EXPECT_EQ(ModeNameToWire("\xC0\xAFx"), "??x");
    EXPECT_EQ(ModeNameToWire("\xED\xA0\x80x"), "???x");
}

} // namespace
