/*
 * Tests the module's clock sync and manual control against the simulated dimmer, plus the
 * simulated dimmer's own fault-list parsing, request log and refusal of malformed requests. Each
 * test builds a TModuleRig, starts it, drives the module and waits for events. It then checks the
 * recorded event sequence, the requests the dimmer logged and the module's manual sequencer state.
 * Step requests are picked out by their command byte 0x16.
 */
#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts how many recorded events equal the name E.
int32_t CountOf(const std::vector<std::string>& Events, const char* E) {
    return static_cast<int32_t>(std::count(Events.begin(), Events.end(), E));
}

// Keeps, in log order, pointers to the logged requests whose command byte equals Command.
std::vector<const TReport*> RequestsWith(const TSimulatedDimmer& D, uint8_t Command) {
    std::vector<const TReport*> out;
    for (const auto& r : D.Requests())
        if (ReportGetCommand(r) == Command) out.push_back(&r);
    return out;
}

} // namespace

TEST(ClockSync, SetsTheDimmersClock) {
    TModuleRig rig;
    rig.Start();
    const QDateTime when(QDate(2026, 7, 18), QTime(18, 32, 31, 450));
    rig.Module.SyncDateTime(when);
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
    ASSERT_EQ(rig.Dimmer().Requests().size(), 1u);
    const TReport& r = rig.Dimmer().Requests()[0];
    std::vector<uint8_t> data;
    for (int32_t i = 0; i < ReportGetDataSize(r); ++i)
        data.push_back(ReportGetDataByte(r, i));
    EXPECT_EQ(data, (std::vector<uint8_t>{0x07, 0xEA, 0x07, 0x12, 0x12, 0x20, 0x1F}));
    const QDateTime clock = rig.Dimmer().Clock();
    EXPECT_EQ(clock.date(), QDate(2026, 7, 18));
    // The date must match exactly, but the time is only compared to within one second, and
    // milliseconds are not checked.
    EXPECT_LE(std::abs(clock.time().secsTo(QTime(18, 32, 31))), 1);
}

TEST(ClockSync, RefusedAndLateAnswers) {
    {
        // The dimmer refuses the first request, which is the only one a sync sends, so the module
        // reports Failed and the dimmer's clock stays unset.
        TModuleRig rig(ParseDimmerFaults("refuse@1"));
        rig.Start();
        rig.Module.SyncDateTime(QDateTime::currentDateTime());
        ASSERT_TRUE(rig.WaitForEvent("Idle"));
        EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
        EXPECT_FALSE(rig.Dimmer().ClockSet());
    }
    {
        // Accepted, but after the time-out: Failed is followed by Succes.
        TModuleRig rig(ParseDimmerFaults("latency=60"), true, 20);
        rig.Start();
        rig.Module.SyncDateTime(QDateTime::currentDateTime());
        // Waits for the second Idle, the one that follows the late Succes.
        ASSERT_TRUE(rig.WaitForEvent("Idle", 2));
        EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle", "Succes", "Idle"}));
    }
}

TEST(ManualControl, StepsCarryTheLatestLevelsAndSuccesCountsAnswers) {
    TModuleRig rig;
    rig.Start();
    // Levels given before the start are the ones the first steps carry.
    rig.Module.ManualChanged(nullptr, 10, 20, 30, 40, 50);
    rig.Module.ManualStart();
    EXPECT_EQ(rig.Module.ManualModeSequencer(), mmStart);
    // Waiting for three steps makes sure the steps are repeating and carrying the levels given
    // before the start.
    ASSERT_TRUE(WaitUntil([&] { return RequestsWith(rig.Dimmer(), 0x16).size() >= 3; }));
    EXPECT_EQ(rig.Dimmer().ManualLevels(), (std::array<int32_t, 5>{10, 20, 30, 40, 50}));
    rig.Module.ManualChanged(nullptr, 1, 2, 3, 4, 5);
    const auto before = RequestsWith(rig.Dimmer(), 0x16).size();
    // Two more steps are awaited because the step already in flight may still carry the old
    // levels; the one after must carry the new ones.
    ASSERT_TRUE(WaitUntil([&] { return RequestsWith(rig.Dimmer(), 0x16).size() >= before + 2; }));
    EXPECT_EQ(rig.Dimmer().ManualLevels(), (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rig.Dimmer().LevelsAt(600), (std::array<double, 5>{1, 2, 3, 4, 5}));

    rig.Module.ManualStop();
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    Settle(20);
    const auto steps = static_cast<int32_t>(RequestsWith(rig.Dimmer(), 0x16).size());
    // One Succes for the start, one per step and one for the stop; with 5 steps that makes 7.
    EXPECT_EQ(CountOf(rig.Events, "Succes"), steps + 2);
    EXPECT_EQ(CountOf(rig.Events, "Idle"), 1);
    EXPECT_EQ(rig.Events.front(), "Busy");
    EXPECT_EQ(rig.Events.back(), "Idle");
    EXPECT_EQ(rig.Module.ManualModeSequencer(), mmIdle);
    // The stop writes no request of its own, yet it still raises a Succes.
    EXPECT_EQ(rig.Dimmer().Requests().size(), static_cast<std::size_t>(steps + 1)); // start + steps

    // The next run starts with the levels left from this one.
    rig.Dimmer().ClearRequests();
    rig.Module.ManualStart();
    ASSERT_TRUE(WaitUntil([&] { return RequestsWith(rig.Dimmer(), 0x16).size() >= 1; }));
    rig.Module.ManualStop();
    ASSERT_TRUE(rig.WaitForEvent("Idle", 2));
    const TReport& first = *RequestsWith(rig.Dimmer(), 0x16).front();
    // Data bytes 1 to 5 hold the five levels; 1 and 5 are the values left from the first run.
    EXPECT_EQ(ReportGetDataByte(first, 1), 1);
    EXPECT_EQ(ReportGetDataByte(first, 5), 5);
}

// Without any ManualChanged call, every level starts at zero.
TEST(ManualControl, FirstRunSendsZeroLevels) {
    TModuleRig rig;
    rig.Start();
    rig.Module.ManualStart();
    ASSERT_TRUE(WaitUntil([&] { return RequestsWith(rig.Dimmer(), 0x16).size() >= 1; }));
    rig.Module.ManualStop();
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    const TReport& first = *RequestsWith(rig.Dimmer(), 0x16).front();
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(ReportGetDataByte(first, i), 0);
}

TEST(ManualControl, StopBeforeTheStartIsAnswered) {
    // The answer to the start takes 10 ms, well inside the 200 ms time-out, so the stop arrives
    // while the start is still unanswered.
    TModuleRig rig(ParseDimmerFaults("latency=10"), true, 200);
    rig.Start();
    rig.Module.ManualStart();
    rig.Module.ManualStop();
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    Settle(30);
    // The start's answer and the stop each raise Succes, and no step is ever sent.
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Succes", "Idle"}));
    EXPECT_TRUE(RequestsWith(rig.Dimmer(), 0x16).empty());
    EXPECT_EQ(rig.Module.ManualModeSequencer(), mmIdle);
}

TEST(ManualControl, RefusalEndsInErrorAndLateAcceptedOnlyRaisesSucces) {
    {
        // The third request, the second step, is refused, which leaves the sequencer in mmError. A
        // later ManualStop then writes nothing and does not change the state.
        TModuleRig rig(ParseDimmerFaults("refuse@3"));
        rig.Start();
        rig.Module.ManualStart();
        ASSERT_TRUE(rig.WaitForEvent("Idle"));
        Settle(20);
        EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Succes", "Failed", "Idle"}));
        EXPECT_EQ(rig.Module.ManualModeSequencer(), mmError);
        EXPECT_EQ(rig.Dimmer().Requests().size(), 3u);
        rig.Module.ManualStop();
        Settle(20);
        EXPECT_EQ(rig.Dimmer().Requests().size(), 3u);
        EXPECT_EQ(rig.Module.ManualModeSequencer(), mmError);
    }
    {
        // The start takes 60 ms to answer with a 20 ms time-out, so it fails first. The late
        // acceptance then raises only Succes and sends no steps.
        TModuleRig rig(ParseDimmerFaults("latency=60"), true, 20);
        rig.Start();
        rig.Module.ManualStart();
        ASSERT_TRUE(rig.WaitForEvent("Succes"));
        Settle(30);
        EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle", "Succes"}));
        EXPECT_EQ(rig.Dimmer().Requests().size(), 1u);
        EXPECT_EQ(rig.Module.ManualModeSequencer(), mmError);
    }
}

TEST(SimulatedDimmer, FaultListParsing) {
    // Entries are comma-separated and a space after a comma is accepted; each fault takes a
    // request number after '@', and latency takes milliseconds after '='.
    const TDimmerFaults f = ParseDimmerFaults("refuse@3, drop@1,short@2,garble@9,unplug@4,latency=7");
    EXPECT_EQ(f.Refuse, std::vector<int32_t>{3});
    EXPECT_EQ(f.Drop, std::vector<int32_t>{1});
    EXPECT_EQ(f.Short, std::vector<int32_t>{2});
    EXPECT_EQ(f.Garble, std::vector<int32_t>{9});
    EXPECT_EQ(f.Unplug, std::vector<int32_t>{4});
    EXPECT_EQ(f.LatencyMs, 7);
    // These are rejected: a missing number, zero (numbering starts at 1), a non-number, an unknown
    // fault, an empty latency and a negative latency.
    for (const char* bad : {"refuse", "refuse@0", "refuse@x", "explode@1", "latency=", "latency=-1"})
        EXPECT_THROW(ParseDimmerFaults(bad), std::invalid_argument) << bad;
}

TEST(SimulatedDimmer, KeepsOnlyTheLatestRequestsOverALongSession) {
    TSimulatedDimmer d;
    TReport r;
    ReportInit(r);
    BuildClearAllModes(r);
    // Writes ten more requests than the log holds, so the oldest ones must be dropped.
    const std::size_t total = TSimulatedDimmer::REQUESTLOGLIMIT + 10;
    for (std::size_t i = 0; i + 1 < total; ++i)
        d.Write(ReportBytes(r), REPORTSIZE);
    // Byte 3 is the command byte; the checksum is left unfixed, so this last request is refused.
    ReportByte(r, 3) = 0x04; // the last one is told apart by its command
    d.Write(ReportBytes(r), REPORTSIZE);
    ASSERT_FALSE(d.Requests().empty());
    EXPECT_LE(d.Requests().size(), TSimulatedDimmer::REQUESTLOGLIMIT);
    EXPECT_EQ(ReportByte(d.Requests().back(), 3), 0x04);
    // Only the last request is refused, yet it is still the newest entry, so refused requests are
    // logged too.
    EXPECT_EQ(d.RefusedCount(), 1);
}

// A clear-all-modes request spoiled at one byte.
struct TMalformedCase {
    const char* Name;
    // Index of the byte that is overwritten.
    int32_t Offset;
    uint8_t Value;
    bool FixChecksum; // the checksum is made right again afterwards
};

class SimulatedDimmerMalformed : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(SimulatedDimmerMalformed, IsRefused) {
    const TMalformedCase& c = GetParam();
    TSimulatedDimmer d;
    TReport r;
    ReportInit(r);
    BuildClearAllModes(r);
    // Without the checksum fix, the stored checksum no longer matches. With it, only the spoiled
    // field itself is wrong.
    ReportByte(r, c.Offset) = c.Value;
    if (c.FixChecksum) ReportSetChecksum(r);
    const TDimmerResponse a = d.Write(ReportBytes(r), REPORTSIZE);
    // Even a refused request gets a full answer.
    ASSERT_TRUE(a.Answer);
    ASSERT_EQ(a.Bytes.size(), 64u);
    EXPECT_EQ(a.Bytes[4], 1); // size 1
    EXPECT_EQ(a.Bytes[5], 1); // refused
    EXPECT_EQ(d.RefusedCount(), 1);
}

// Each instance is named after its case's Name field.
INSTANTIATE_TEST_SUITE_P(Requests, SimulatedDimmerMalformed,
                         ::testing::Values(TMalformedCase{"StartMark", 1, 0x56, false},
                                           TMalformedCase{"EndMark", 64, 0x0B, false},
                                           TMalformedCase{"Checksum", 62, 0x00, false},
                                           TMalformedCase{"UnknownCommand", 3, 0x04, true},
                                           TMalformedCase{"DataSize", 5, 0x03, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
