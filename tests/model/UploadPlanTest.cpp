// The slot analysis and the upload plan that the window and lx751ctl share.
#include "UploadPlan.h"
#include "BestFit.h"
#include "Errors.h"
#include "LightSchemas.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

bool SameMode(const TModeInfo& a, const TModeInfo& b) {
    return a.Name == b.Name && a.StepCount == b.StepCount && a.Steps == b.Steps;
}

// A schema whose standard steps are cut off at 19:17, from where the night holds until midnight,
// so the cut-off mode plays within 0.5 of the pattern; a fit bound to 23:59 has one step fewer
// for the busy day and loses a peak.
void CutOffThatPlaysClose(TLightSettingsClass& s) {
    const int32_t values[26] = {595, 6,  29, 72, 68, 100, 53,   47, 48, 21, 100, 92, 24,
                                981, 58, 28, 52, 14, 84,  1156, 0,  22, 36, 5,   30, 55};
    for (size_t k = 0; k < SchemaIntegerFields().size(); ++k)
        SchemaIntegerFields()[k].Set(s, values[k]);
}

struct TSlotCase {
    const char* Name;
    std::function<void(TLightSettingsClass&)> Setup;
    bool BestFit;
    bool FitUsed;
    bool TooComplex;   // the standard steps
    bool PlaysAsDrawn; // the standard steps
};

class AnalyseSlotCase : public ::testing::TestWithParam<TSlotCase> {};

TEST_P(AnalyseSlotCase, ChoosesTheStepsAndJudgesBoth) {
    const auto& c = GetParam();
    TLightSettingsClass s;
    s.SetName("slot");
    c.Setup(s);
    const TSlotPlay play = AnalyseSlot(s, c.BestFit);
    const TLightPattern& p = s.LightPattern();
    const TModeInfo& standard = s.ModeInfo(); // the build's result stays in the schema

    EXPECT_EQ(play.TooComplex, c.TooComplex);
    EXPECT_EQ(play.PlaysAsDrawn, c.PlaysAsDrawn);
    EXPECT_DOUBLE_EQ(play.StandardDeviation.Max, Deviation(p, standard).Max);
    EXPECT_DOUBLE_EQ(play.StandardNightLight.Max, NightLight(p, standard).Max);
    EXPECT_EQ(play.FitUsed, c.FitUsed);
    const TDeviation sent = Deviation(p, play.Mode);
    EXPECT_DOUBLE_EQ(play.SentDeviation.Max, sent.Max);
    EXPECT_EQ(play.SentDeviation.Minute, sent.Minute);
    EXPECT_DOUBLE_EQ(play.SentNightLight.Max, NightLight(p, play.Mode).Max);
    EXPECT_EQ(play.SentPlaysAsDrawn, PlaysAsDrawn(play.Mode, p));
    if (c.FitUsed) {
        EXPECT_TRUE(SameMode(play.Mode, BuildBestFitModeInfo(p, "slot")));
        // By definition a cut-off mode does not play as drawn; the fit is used when it does, or
        // else when it plays closer.
        EXPECT_TRUE(play.SentPlaysAsDrawn || play.SentDeviation.Max < play.StandardDeviation.Max);
    } else {
        EXPECT_TRUE(SameMode(play.Mode, standard)) << "standard steps, byte for byte";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, AnalyseSlotCase,
    ::testing::Values(
        TSlotCase{"DefaultKeepsItsStandardSteps", [](auto&) {}, true, false, false, true},
        TSlotCase{"WithoutBestFitTheStandardStepsStay", [](auto& s) { FiveFivePeakSchema(s); }, false, false,
                  false, false},
        TSlotCase{"LostPeaksGetTheFit", [](auto& s) { FiveFivePeakSchema(s); }, true, true, false, false},
        TSlotCase{"TooComplexGetsTheFit", [](auto& s) { s.SetEveningStart(HM(19, 30)); }, true, true, true,
                  false},
        TSlotCase{"CutOffThatPlaysCloserKeepsItsSteps", CutOffThatPlaysClose, true, false, true, false}),
    RowName<TSlotCase>);

// Slots 0..2 are sent (default, lost peaks, too complex); slot 3 is free but holds a too-complex
// schema; slot 4 is named after the gap and never sent.
class UploadPlan : public ::testing::Test {
  protected:
    void SetUp() override {
        Name(0, "nieuw");
        Name(1, "piek");
        FiveFivePeakSchema(*Schemas.LightSchema(1));
        Name(2, "laat");
        Schemas.LightSchema(2)->SetEveningStart(HM(19, 30));
        Schemas.LightSchema(3)->SetEveningStart(HM(19, 4));
        Name(4, "los");
    }
    void Name(int32_t slot, const char* name) { Schemas.LightSchema(slot)->SetName(name); }

    TLightSchemasClass Schemas;
};

TEST_F(UploadPlan, StandardStepsOfAllTenSlots) {
    const TUploadPlan plan = PrepareUpload(Schemas);
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        EXPECT_TRUE(SameMode(plan.Modes[static_cast<size_t>(i)], Schemas.LightSchema(i)->ModeInfo())) << i;
        EXPECT_FALSE(plan.Slots[static_cast<size_t>(i)].FitUsed) << i;
    }
    EXPECT_EQ(plan.SentCount, 3);
    EXPECT_EQ(plan.TooComplex, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(plan.Deviating, (std::vector<int32_t>{1, 2}));
    // Clear and end, then a start, the steps and an end per mode: 45, 7 and 50 steps.
    EXPECT_EQ(plan.RequestCount, 2 + (2 + 45) + (2 + 7) + (2 + 50));
}

TEST_F(UploadPlan, BestFitReplacesOnlySentSlotsThatDoNotPlayAsDrawn) {
    const TUploadPlan plan = PrepareUpload(Schemas, true);
    const std::vector<bool> fitted = {false, true, true, false, false, false, false, false, false, false};
    int32_t requests = 2;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const auto at = static_cast<size_t>(i);
        EXPECT_EQ(plan.Slots[at].FitUsed, fitted[at]) << i;
        EXPECT_TRUE(SameMode(plan.Modes[at], plan.Slots[at].Mode)) << i;
        if (!fitted[at]) {
            EXPECT_TRUE(SameMode(plan.Modes[at], Schemas.LightSchema(i)->ModeInfo())) << i;
        }
        if (i < 3) requests += 2 + plan.Modes[at].StepCount;
    }
    EXPECT_EQ(plan.TooComplex, std::vector<int32_t>{3}) << "the free slot keeps its standard steps";
    // The late evening fits within 10 points with 50 steps; five-minute peaks cannot be kept.
    EXPECT_EQ(plan.Deviating, std::vector<int32_t>{1});
    EXPECT_EQ(plan.RequestCount, requests);
}

TEST(UploadPlanEdges, NothingIsSentWhenSlotZeroIsFree) {
    TLightSchemasClass schemas;
    schemas.LightSchema(1)->SetName("b");
    FiveFivePeakSchema(*schemas.LightSchema(1));
    const TUploadPlan plan = PrepareUpload(schemas, true);
    EXPECT_EQ(plan.SentCount, 0);
    EXPECT_EQ(plan.RequestCount, 0);
    EXPECT_TRUE(plan.Deviating.empty());
    EXPECT_FALSE(plan.Slots[1].FitUsed);
}

TEST(UploadPlanEdges, BuildErrorNamesTheSlotAndStopsThePlan) {
    TLightSchemasClass schemas;
    schemas.AddNewSchema();
    schemas.AddNewSchema();
    schemas.LightSchema(1)->SetName("hoog");
    schemas.LightSchema(1)->SetDayIntervalL3(300); // from a file: steps hold bytes
    try {
        PrepareUpload(schemas);
        FAIL() << "no error";
    } catch (const ERangeError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("slot 1 \"hoog\": ", 0), 0u) << text;
        EXPECT_NE(text.find("level of lamp 3"), std::string::npos) << text;
    }
}

} // namespace
