/*
 * Runs whole uploads through the module rig against the simulated dimmer. Each test checks the
 * request sequence, progress calls, events, sequencer state, and what the dimmer then stores and
 * plays. An upload is one clear (0x03), then for each named slot from 0 a mode start (0x12)
 * carrying the bank, its steps (0x13) and an end of steps (0x01), then an end of upload (0x02).
 * Faults parsed from strings such as "drop@7" hit the nth request, and each case checks that the
 * upload stops there and that the next one succeeds. Plans built from light schemas are then
 * uploaded, and the dimmer's output is compared with PlayedLevels.
 */
#include "DeviceTestSupport.h"
#include "LightSchemas.h"
#include "PlayedProgram.h"
#include "UploadPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Spreads the steps evenly from minute 0 to MINUTESPERDAY - 1 and splits each time into hour and
// minute. max(1, Steps - 1) keeps a single step from dividing by zero and puts it at minute 0.
// Levels vary with the index, so step 1 gets 1, 2, 2, 3, 99.
TModeInfo Mode(std::string Name, int32_t Steps) {
    TModeInfo m;
    m.Name = std::move(Name);
    m.StepCount = Steps;
    for (int32_t i = 0; i < Steps; ++i) {
        const int32_t t = i * (MINUTESPERDAY - 1) / std::max(1, Steps - 1);
        m.Steps[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(t / 60),
                                                static_cast<uint8_t>(t % 60),
                                                static_cast<uint8_t>(i),
                                                static_cast<uint8_t>(i + 1),
                                                2,
                                                3,
                                                static_cast<uint8_t>(100 - i),
                                                0};
    }
    return m;
}

// Three modes of 2, 0 and 3 steps: 2 + 4 + 2 + 5 = 13 requests.
TAllModes ThreeModes() {
    TAllModes all;
    all[0] = Mode("ochtend", 2);
    all[1] = Mode("leeg", 0);
    all[2] = Mode("avondlicht", 3);
    return all;
}

// The thirteen codes of ThreeModes in order: clear, the 2-step mode, the empty mode's start and
// end only, the 3-step mode, and end of upload.
const std::vector<uint8_t> ThreeModesCommands = {0x03, 0x12, 0x13, 0x13, 0x01, 0x12, 0x01,
                                                 0x12, 0x13, 0x13, 0x13, 0x01, 0x02};

// Takes the command byte of each request in the order Requests() holds them.
std::vector<uint8_t> Commands(const TSimulatedDimmer& D) {
    std::vector<uint8_t> out;
    for (const auto& r : D.Requests())
        out.push_back(ReportGetCommand(r));
    return out;
}

} // namespace

TEST(Upload, ThreeModesArriveWholeWithProgress) {
    TModuleRig rig;
    rig.Start();
    std::vector<std::pair<int32_t, int32_t>> progress;
    rig.Module.SetOnLX751Progress(
        [&](QObject*, int32_t Done, int32_t Total) { progress.emplace_back(Done, Total); });
    const TAllModes modes = ThreeModes();
    rig.Module.SendAllModes(modes);
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
    EXPECT_EQ(rig.Module.SendModeSequencer(), smIdle);
    EXPECT_EQ(Commands(rig.Dimmer()), ThreeModesCommands);
    // One progress call per answered request, from (1, 13) to (13, 13).
    ASSERT_EQ(progress.size(), 13u);
    for (std::size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], std::make_pair(int32_t(i + 1), 13));

    const auto& stored = rig.Dimmer().Modes();
    EXPECT_TRUE(rig.Dimmer().UploadComplete());
    EXPECT_EQ(stored[0].Name, "ochtend");
    // Names are stored cut to seven characters, so "avondlicht" arrives as "avondli".
    EXPECT_EQ(stored[2].Name, "avondli");
    EXPECT_EQ(stored[1].Steps.size(), 0u);
    ASSERT_EQ(stored[2].Steps.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        TModeStep expected = modes[2].Steps[static_cast<std::size_t>(i)];
        EXPECT_EQ(stored[2].Steps[static_cast<std::size_t>(i)], expected);
    }
    // Slot 3 was never sent, so it keeps no name.
    EXPECT_TRUE(stored[3].Name.empty());
}

TEST(Upload, TenFullModesTake522RequestsBanks0To9) {
    TModuleRig rig;
    rig.Start();
    TAllModes all;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        // Appended, not "m" + ...: GCC 12 at -O3 takes that for an overlapping copy (-Wrestrict).
        std::string name = "m";
        name += std::to_string(i);
        all[static_cast<std::size_t>(i)] = Mode(name, 50);
    }
    rig.Module.SendAllModes(all);
    ASSERT_TRUE(rig.WaitForEvent("Idle", 1, 5000));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
    // 1 clear + 10 × (start + 50 steps + end) + 1 end of upload = 522.
    EXPECT_EQ(rig.Dimmer().Requests().size(), 522u);
    std::vector<int32_t> banks;
    for (const auto& r : rig.Dimmer().Requests())
        if (ReportGetCommand(r) == 0x12) banks.push_back(ReportGetDataByte(r, 0));
    EXPECT_EQ(banks, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& m : rig.Dimmer().Modes())
        EXPECT_TRUE(m.Complete);
}

TEST(Upload, StopsAtTheFirstUnnamedMode) {
    TModuleRig rig;
    rig.Start();
    TAllModes all;
    all[0] = Mode("a", 1);
    all[1] = Mode("b", 1);
    all[3] = Mode("d", 1);
    rig.Module.SendAllModes(all);
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    // Slot 2 has no name, so the upload ends after slot 1 and named slot 3 is never sent.
    EXPECT_EQ(Commands(rig.Dimmer()), (std::vector<uint8_t>{0x03, 0x12, 0x13, 0x01, 0x12, 0x13, 0x01, 0x02}));
    EXPECT_TRUE(rig.Dimmer().Modes()[3].Name.empty());
}

TEST(Upload, NothingToSendWhenSlotZeroHasNoName) {
    TModuleRig rig({}, true, 40);
    rig.Start();
    TAllModes all;
    all[1] = Mode("b", 1);
    rig.Module.SendAllModes(all);
    // Checked right after SendAllModes with no wait, so Busy and Idle come at once; no request
    // went out, so no timer runs, and the Settle past the rig's 40 shows no late Failed.
    EXPECT_EQ(rig.Events, Ev({"Busy", "Idle"}));
    EXPECT_FALSE(rig.Module.ResponseTimerActive());
    Settle(60);
    EXPECT_EQ(rig.Events, Ev({"Busy", "Idle"}));
    EXPECT_TRUE(rig.Dimmer().Requests().empty());
    EXPECT_EQ(rig.Module.SendModeSequencer(), smIdle);
}

// Every fault at every request of the three-mode upload: it ends as the answer is classed,
// nothing is sent after a failure, and the next upload goes through.
struct TUploadFault {
    std::string Kind;
    // Kind is a fault name for ParseDimmerFaults and is joined with the request number as
    // "kind@n".
    int32_t Request; // from 1
};

class UploadFault : public ::testing::TestWithParam<TUploadFault> {};

TEST_P(UploadFault, EndsTheUploadAndTheNextOneGoesThrough) {
    const std::string& kind = GetParam().Kind;
    const int32_t n = GetParam().Request;
    // Drop and unplug give the rig 250 instead of 1000 and settle 5 rather than 60 after Idle.
    const bool endsInTimeout = kind == "drop" || kind == "unplug";
    TModuleRig rig(ParseDimmerFaults(kind + "@" + std::to_string(n)), true, endsInTimeout ? 250 : 1000);
    rig.Start();
    rig.Module.SendAllModes(ThreeModes());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    Settle(endsInTimeout ? 5 : 60); // a stray request would show now

    // The end of a mode's steps (0x01) is accepted whatever its answer says, as long as the
    // command code survives: a refused or cut-short one goes by unnoticed.
    const uint8_t command = ThreeModesCommands[static_cast<std::size_t>(n - 1)];
    // With n = 5 the command is ThreeModesCommands[4] = 0x01, so refuse@5 and short@5 still end in
    // a full 13-request Succes.
    if (command == 0x01 && (kind == "refuse" || kind == "short")) {
        EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
        EXPECT_EQ(rig.Dimmer().Requests().size(), 13u);
        EXPECT_EQ(rig.Module.SendModeSequencer(), smIdle);
        return;
    }
    // An unplug adds a second Busy and a Disconnect before Failed.
    if (kind == "unplug")
        EXPECT_EQ(rig.Events, Ev({"Busy", "Busy", "Disconnect", "Failed", "Idle"}));
    else
        EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
    // Exactly n requests shows that nothing went out after the failing one.
    EXPECT_EQ(rig.Dimmer().Requests().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(rig.Module.SendModeSequencer(), smError);
    // LatestCommand holds the code of the request that failed.
    EXPECT_EQ(rig.Module.LatestCommand(), command);

    // After an unplug, the dimmer is plugged back and Connect awaited before the retry.
    if (kind == "unplug") {
        rig.Sim->SetDimmerPlugged(true);
        ASSERT_TRUE(rig.WaitForEvent("Connect"));
    }
    rig.Events.clear();
    // Clearing the log lets the retry's commands be compared on their own.
    rig.Dimmer().ClearRequests();
    rig.Module.SendAllModes(ThreeModes());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
    EXPECT_EQ(Commands(rig.Dimmer()), ThreeModesCommands);
}

namespace {
// 5 kinds × 13 requests = 65 cases, named for example "dropAt7".
std::vector<TUploadFault> EveryFaultAtEveryRequest() {
    std::vector<TUploadFault> out;
    for (const char* kind : {"refuse", "drop", "short", "garble", "unplug"})
        for (int32_t n = 1; n <= static_cast<int32_t>(ThreeModesCommands.size()); ++n)
            out.push_back({kind, n});
    return out;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Faults, UploadFault, ::testing::ValuesIn(EveryFaultAtEveryRequest()),
                         [](const auto& Info) {
                             return Info.param.Kind + "At" + std::to_string(Info.param.Request);
                         });

TEST(Upload, LateAcceptedAnswerAfterTimeoutDoesNothing) {
    auto faults = ParseDimmerFaults("latency=60");
    // A latency of 60 against the rig's 20 makes the clear request time out first.
    TModuleRig rig(faults, true, 20);
    rig.Start();
    rig.Module.SendAllModes(ThreeModes());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
    // The late "accepted" to the clear request arrives and is taken in, but sends nothing.
    ASSERT_TRUE(WaitUntil([&] { return ReportGetDataSize(rig.Module.MessageBuffer()) == 1; }));
    Settle(80);
    EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
    EXPECT_EQ(rig.Dimmer().Requests().size(), 1u);
    EXPECT_EQ(rig.Module.SendModeSequencer(), smError);
}

TEST(Upload, LateRefusedAnswerAfterTimeoutFailsAgain) {
    // Same timing, but the late answer is a refusal: it is classed again, adding a second Failed
    // and Idle, so the wait is for the second Idle.
    TModuleRig rig(ParseDimmerFaults("latency=60,refuse@1"), true, 20);
    rig.Start();
    rig.Module.SendAllModes(ThreeModes());
    ASSERT_TRUE(rig.WaitForEvent("Idle", 2));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle", "Failed", "Idle"}));
}

TEST(Upload, StrayAcceptedAnswerAfterSuccessDoesNothing) {
    TModuleRig rig;
    rig.Start();
    rig.Module.SendAllModes(ThreeModes());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    // Marks, command 0x02, size 0x0001 and data byte 0 zero: an accepted answer to an end of
    // upload, arriving with no request outstanding.
    rig.Sim->InjectAnswer(TSimulatedController::DIMMERPATH, {0x55, 0xAA, 0x02, 0x00, 0x01, 0x00});
    Settle(30);
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
    EXPECT_EQ(rig.Dimmer().Requests().size(), 13u);
}

TEST(Upload, SimulatedDimmerPlaysTheUploadedMode) {
    TModuleRig rig;
    rig.Start();
    TAllModes all;
    all[0].Name = "ramp";
    all[0].StepCount = 3;
    all[0].Steps[0] = {0, 0, 0, 0, 0, 0, 0, 0};
    all[0].Steps[1] = {10, 0, 100, 50, 0, 20, 40, 0};
    all[0].Steps[2] = {23, 59, 100, 50, 0, 20, 40, 0};
    rig.Module.SendAllModes(all);
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Dimmer().LevelsAt(0), (std::array<double, 5>{0, 0, 0, 0, 0}));
    // Steps sit at 0:00, 10:00 and 23:59; minute 300 lies halfway between the first two, so each
    // level is half of step 1's: 100 gives 50, 50 gives 25, 20 gives 10, 40 gives 20.
    EXPECT_EQ(rig.Dimmer().LevelsAt(300), (std::array<double, 5>{50, 25, 0, 10, 20}));
    // Minute 720 lies between two steps with equal levels, so step 1's levels hold.
    EXPECT_EQ(rig.Dimmer().LevelsAt(12 * 60), (std::array<double, 5>{100, 50, 0, 20, 40}));
}

// What window and lx751ctl show as played is what the dimmer plays: an upload of a prepared plan
// takes the planned number of requests, and the dimmer's output of each mode it received is the
// played levels of the mode sent. Standard steps (one set cut off at 50) and best-fit steps.
TEST(Upload, SimulatedDimmerPlaysWhatThePlanSays) {
    TLightSchemasClass schemas;
    schemas.AddNewSchema();
    schemas.AddNewSchema();
    schemas.AddNewSchema();
    // Schema 1 gets interval and peak durations of 5 and a 18:30 evening start, and schema 2 a
    // 19:04 evening start; the asserts below depend on these settings.
    TLightSettingsClass& peaks = *schemas.LightSchema(1);
    peaks.SetDayIntervalDuration(5);
    peaks.SetDayPeakDuration(5);
    peaks.SetEveningStart(18 * 60 + 30);
    schemas.LightSchema(2)->SetEveningStart(19 * 60 + 4);

    for (const bool bestFit : {false, true}) {
        SCOPED_TRACE(bestFit ? "best fit" : "standard steps");
        const TUploadPlan plan = PrepareUpload(schemas, bestFit);
        // Slot 1 must use the best fit only when it is asked for, and mode 2 must be too complex
        // only without it.
        ASSERT_EQ(plan.Slots[1].FitUsed, bestFit);
        ASSERT_EQ(ModeTooComplex(plan.Modes[2]), !bestFit);

        TModuleRig rig;
        rig.Start();
        rig.Module.SendAllModes(plan.Modes);
        ASSERT_TRUE(rig.WaitForEvent("Idle"));
        ASSERT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
        // The plan's RequestCount must match the requests the dimmer received.
        EXPECT_EQ(static_cast<int32_t>(rig.Dimmer().Requests().size()), plan.RequestCount);

        // Only the first SentCount banks are checked; each is made active and sampled at minutes
        // 0, 7, 14 and so on against PlayedLevels of the mode sent.
        for (int32_t bank = 0; bank < plan.SentCount; ++bank) {
            SCOPED_TRACE("bank " + std::to_string(bank));
            rig.Dimmer().SetActiveMode(bank);
            const TPlayedLevels expected = PlayedLevels(plan.Modes[static_cast<std::size_t>(bank)]);
            for (int32_t minute = 0; minute < MINUTESPERDAY; minute += 7) {
                const std::array<double, LAMPCOUNT> out = rig.Dimmer().LevelsAt(minute);
                for (std::size_t n = 0; n < LAMPCOUNT; ++n)
                    ASSERT_EQ(out[n], expected[n][static_cast<std::size_t>(minute)]) << "minute " << minute;
            }
        }
    }
}
