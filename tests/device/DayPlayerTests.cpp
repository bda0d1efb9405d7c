// The day player against the simulated dimmer, on a clock the test moves: the levels it sends
// follow the played program at the right minutes, and every way a play ends leaves the manual
// dialogue ended with nothing sent afterwards.
#include "DayPlayer.h"
#include "DeviceTestSupport.h"
#include "DimmerSession.h"
#include "Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t MANUALSTART = 0x15;
constexpr uint8_t MANUALSTEP = 0x16;

TModeStep Step(int32_t Hour, int32_t Minute, const TLevels& L) {
    const auto b = [](int32_t v) { return static_cast<uint8_t>(v); };
    return {b(Hour), b(Minute), b(L[0]), b(L[1]), b(L[2]), b(L[3]), b(L[4]), 0};
}

// Dark until 06:00, then up to 120, 60, 240, 0, 12 at 08:00, held until 23:59: every quarter hour
// of the morning is a 1/8 of the ramp.
TModeInfo Morning() {
    TModeInfo m;
    m.Name = "morgen";
    m.StepCount = 4;
    m.Steps[0] = Step(0, 0, {0, 0, 0, 0, 0});
    m.Steps[1] = Step(6, 0, {0, 0, 0, 0, 0});
    m.Steps[2] = Step(8, 0, {120, 60, 240, 0, 12});
    m.Steps[3] = Step(23, 59, {120, 60, 240, 0, 12});
    return m;
}

// The levels of every manual step the dimmer received, in order.
std::vector<TLevels> StepLevels(const TSimulatedDimmer& D) {
    std::vector<TLevels> out;
    for (const auto& r : D.Requests())
        if (ReportGetCommand(r) == MANUALSTEP)
            out.push_back({ReportGetDataByte(r, 1), ReportGetDataByte(r, 2), ReportGetDataByte(r, 3),
                           ReportGetDataByte(r, 4), ReportGetDataByte(r, 5)});
    return out;
}

// A session on a simulated bus with its player on a clock that only the test moves, what the player
// reported and the module's events as the session hands them on. With SecondsPerAnswer the clock
// moves on with every request written, so each answer finds it that much later.
struct TPlayerRig : TEventLog {
    TSimulatedController* Sim;
    TDimmerSession Session;
    TLX751Module& Module;
    TDayPlayer* Player;
    std::chrono::steady_clock::time_point Now{};
    std::vector<bool> Finished;
    std::vector<double> Positions;

    explicit TPlayerRig(TDimmerFaults Faults = {}, bool Plugged = true, int TimeoutMs = 40,
                        double SecondsPerAnswer = 0.0)
        : Sim(new TSimulatedController(std::move(Faults), Plugged)),
          Session(std::unique_ptr<THidController>(Sim)), Module(Session.Module()), Player(&Session.Player()) {
        Module.SetResponseTimeoutMs(TimeoutMs);
        const auto log = [this](const char* e) { return [this, e] { Events.push_back(e); }; };
        QObject::connect(&Session, &TDimmerSession::dimmerConnect, log("Connect"));
        QObject::connect(&Session, &TDimmerSession::dimmerDisconnect, log("Disconnect"));
        QObject::connect(&Session, &TDimmerSession::dimmerBusy, log("Busy"));
        QObject::connect(&Session, &TDimmerSession::dimmerIdle, log("Idle"));
        QObject::connect(&Session, &TDimmerSession::dimmerSucces, log("Succes"));
        QObject::connect(&Session, &TDimmerSession::dimmerFailed, log("Failed"));
        if (SecondsPerAnswer > 0.0)
            Sim->SetWriteObserver(
                [this, SecondsPerAnswer](const uint8_t*, int32_t) { Advance(SecondsPerAnswer); });
        Player->SetClock([this] { return Now; });
        QObject::connect(Player, &TDayPlayer::Finished, Player, [this](bool Ok) { Finished.push_back(Ok); });
        QObject::connect(Player, &TDayPlayer::PositionChanged, Player,
                         [this](double Minute) { Positions.push_back(Minute); });
    }

    TSimulatedDimmer& Dimmer() { return Sim->Dimmer(); }

    void Start() { StartWith(Sim->DimmerPlugged()); }

    void Advance(double Seconds) {
        Now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(Seconds));
    }
    bool WaitForFinish(int Ms = 2000) {
        return WaitUntil([&] { return !Finished.empty(); }, Ms);
    }
    // The play is over, reported once, and the requests written so far do not grow any more.
    void ExpectNothingMoreSent() {
        const std::size_t written = Dimmer().Requests().size();
        Settle(60);
        EXPECT_EQ(Dimmer().Requests().size(), written);
        EXPECT_FALSE(Module.ResponseTimerActive());
        EXPECT_EQ(Finished.size(), 1u);
        EXPECT_FALSE(Player->Playing());
    }
};

// Time passes 1.5 s between two answers; 6:00 to 8:00 in 12 s makes every answer a quarter hour
// later. The module takes each answer's levels right after the Succes that the player hears, so
// the k-th step carries 06:00 + k quarter hours, rounded half away from zero.
TEST(DayPlayer, StepsCarryThePlayedLevelsOfTheMomentUpToTheEndMinute) {
    TPlayerRig rig({}, true, 2000, 1.5);
    rig.Start();
    rig.Player->Play(Morning(), 6 * 60, 8 * 60, 12.0);
    EXPECT_TRUE(rig.Player->Playing());
    ASSERT_TRUE(rig.WaitForFinish());

    EXPECT_EQ(StepLevels(rig.Dimmer()), (std::vector<TLevels>{{15, 8, 30, 0, 2},
                                                              {30, 15, 60, 0, 3},
                                                              {45, 23, 90, 0, 5},
                                                              {60, 30, 120, 0, 6},
                                                              {75, 38, 150, 0, 8},
                                                              {90, 45, 180, 0, 9},
                                                              {105, 53, 210, 0, 11},
                                                              {120, 60, 240, 0, 12}}));
    EXPECT_EQ(ReportGetCommand(rig.Dimmer().Requests().front()), MANUALSTART);
    EXPECT_EQ(rig.Dimmer().Requests().size(), 9u);
    EXPECT_EQ(rig.Finished, std::vector<bool>{true});
    EXPECT_TRUE(rig.Player->ReachedEnd());
    EXPECT_DOUBLE_EQ(rig.Player->Minute(), 8 * 60);
    EXPECT_EQ(rig.Module.ManualModeSequencer(), mmIdle);
    // As for manual control: Succes for the start, for each of the 8 steps and for the end.
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Succes", "Succes", "Succes", "Succes", "Succes", "Succes",
                              "Succes", "Succes", "Succes", "Idle"}));
    rig.ExpectNothingMoreSent();
}

// A whole play in no time: the first answer already finds the wall time over, so the one step
// carries the end minute and the play ends; across midnight the end lies on the next day.
TEST(DayPlayer, AnAnswerAfterTheWallTimeSendsTheEndMinuteOnce) {
    TPlayerRig rig({}, true, 2000);
    rig.Start();
    rig.Player->Play(Morning(), 23 * 60, 7 * 60, 0.5);
    rig.Advance(0.75);
    ASSERT_TRUE(rig.WaitForFinish());
    // 07:00 is half way up the ramp: 60, 30, 120, 0, 6.
    EXPECT_EQ(StepLevels(rig.Dimmer()), (std::vector<TLevels>{{60, 30, 120, 0, 6}}));
    EXPECT_EQ(rig.Finished, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(rig.Player->Minute(), 7 * 60);
    rig.ExpectNothingMoreSent();
}

// The cursor: positions follow the clock across midnight and stop at the end minute.
TEST(DayPlayer, PositionFollowsTheClockAcrossMidnight) {
    TPlayerRig rig(ParseDimmerFaults("latency=5"), true, 2000);
    rig.Start();
    rig.Player->SetTickIntervalMs(1);
    rig.Player->Play(Morning(), 23 * 60, 60, 120.0); // two hours in two minutes
    EXPECT_DOUBLE_EQ(rig.Player->Minute(), 23 * 60);
    rig.Advance(30.0);
    EXPECT_DOUBLE_EQ(rig.Player->Minute(), 23 * 60 + 30);
    ASSERT_TRUE(WaitUntil([&] { return !rig.Positions.empty() && rig.Positions.back() == 23 * 60 + 30; }));
    rig.Advance(60.0);
    EXPECT_DOUBLE_EQ(rig.Player->Minute(), 30);
    ASSERT_TRUE(WaitUntil([&] { return rig.Positions.back() == 30; }));
    rig.Advance(600.0);
    ASSERT_TRUE(rig.WaitForFinish());
    EXPECT_DOUBLE_EQ(rig.Positions.back(), 60);
    EXPECT_DOUBLE_EQ(rig.Player->Minute(), 60);
    // Every position lies on the way from 23:00 to 01:00, in order.
    const auto way = [](double m) { return m >= 23 * 60 ? m - 23 * 60 : m + 60; };
    EXPECT_TRUE(std::is_sorted(rig.Positions.begin(), rig.Positions.end(),
                               [&](double a, double b) { return way(a) < way(b); }));
    EXPECT_EQ(rig.Positions.front(), 23 * 60);
    rig.ExpectNothingMoreSent();
}

// The ways a play ends early. Each leaves the dialogue ended, reports it once and sends nothing
// afterwards; the clock stands still, so the end minute is never reached.
struct TEndCase {
    std::string Name;
    std::string Faults;
    bool Plugged;
    int32_t StopAt; // Stop() right after Play (0), once this many steps went out, or never (-1)
    bool Ok;        // Finished(Ok)
    TManualModeSequencer State;
    int32_t Requests; // written to the dimmer in all
    bool Disconnected;
    int TimeoutMs; // short only where a time-out ends the play
    friend void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.Name; }
};

class DayPlayerEnds : public ::testing::TestWithParam<TEndCase> {};

TEST_P(DayPlayerEnds, WithTheDialogueEndedAndNothingSentAfterwards) {
    const TEndCase& c = GetParam();
    TPlayerRig rig(ParseDimmerFaults(c.Faults), c.Plugged, c.TimeoutMs);
    rig.Start();
    if (c.StopAt > 0)
        QObject::connect(&rig.Session, &TDimmerSession::dimmerSucces, rig.Player, [&] {
            if (static_cast<int32_t>(StepLevels(rig.Dimmer()).size()) == c.StopAt) rig.Player->Stop();
        });
    rig.Player->Play(Morning(), 7 * 60, 9 * 60, 60.0);
    if (c.StopAt == 0) rig.Player->Stop();
    rig.Advance(30.0); // 08:00, so every step carries 120, 60, 240, 0, 12
    ASSERT_TRUE(rig.WaitForFinish());
    EXPECT_EQ(rig.Finished, std::vector<bool>{c.Ok});
    EXPECT_FALSE(rig.Player->ReachedEnd());
    EXPECT_EQ(rig.Module.ManualModeSequencer(), c.State);
    EXPECT_EQ(static_cast<int32_t>(rig.Dimmer().Requests().size()), c.Requests);
    EXPECT_EQ(rig.Events.back(), "Idle");
    EXPECT_EQ(std::count(rig.Events.begin(), rig.Events.end(), "Idle"), 1);
    EXPECT_EQ(std::count(rig.Events.begin(), rig.Events.end(), "Disconnect"), c.Disconnected ? 1 : 0);
    rig.ExpectNothingMoreSent();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DayPlayerEnds,
    ::testing::Values(
        // Stopped after 3 steps: the answer to the third ends it (Succes, Succes, Idle).
        TEndCase{"Stop", "", true, 3, true, mmIdle, 4, false, 2000},
        TEndCase{"StopBeforeTheStartIsAnswered", "", true, 0, true, mmIdle, 1, false, 2000},
        TEndCase{"RefusedStep", "refuse@4", true, -1, false, mmError, 4, false, 2000},
        TEndCase{"RefusedStart", "refuse@1", true, -1, false, mmError, 1, false, 2000},
        TEndCase{"UnansweredStep", "drop@3", true, -1, false, mmError, 3, false, 250},
        // Gone right after the fourth request: Busy, Disconnect, and the time-out ends it.
        TEndCase{"Unplugged", "unplug@4", true, -1, false, mmError, 4, true, 250},
        // Nothing is written without a dimmer; the start times out.
        TEndCase{"NoDimmer", "", false, -1, false, mmError, 0, false, 250}),
    [](const ::testing::TestParamInfo<TEndCase>& Row) { return Row.param.Name; });

// A dimmer plugged in again mid-play raises Connect and Idle: that Idle is not the end; the
// request lost with the old one times out and ends the play as failed.
TEST(DayPlayer, ADimmerPluggedInAgainDoesNotEndThePlayButItsLostAnswerDoes) {
    TPlayerRig rig(ParseDimmerFaults("unplug@3"), true, 400);
    rig.Start();
    rig.Player->Play(Morning(), 7 * 60, 9 * 60, 60.0);
    ASSERT_TRUE(rig.WaitForEvent("Disconnect"));
    rig.Sim->SetDimmerPlugged(true);
    ASSERT_TRUE(rig.WaitForEvent("Connect"));
    EXPECT_TRUE(rig.Finished.empty());
    EXPECT_TRUE(rig.Player->Playing());
    ASSERT_TRUE(rig.WaitForFinish());
    EXPECT_EQ(rig.Finished, std::vector<bool>{false});
    EXPECT_EQ(rig.Dimmer().Requests().size(), 3u);
    rig.ExpectNothingMoreSent();
}

TEST(DayPlayer, APlayerDestroyedMidPlayEndsTheDialogue) {
    TModuleRig rig({}, true, 2000);
    rig.Start();
    {
        TDayPlayer player(rig.Module);
        player.Play(Morning(), 7 * 60, 9 * 60, 60.0);
        ASSERT_TRUE(WaitUntil([&] { return StepLevels(rig.Dimmer()).size() >= 2; }));
    }
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Module.ManualModeSequencer(), mmIdle);
    const std::size_t written = rig.Dimmer().Requests().size();
    Settle(40);
    EXPECT_EQ(rig.Dimmer().Requests().size(), written);
}

// Bad arguments are refused before anything is sent; a second Play leaves the first one running.
TEST(DayPlayer, RefusesBadArgumentsAndASecondPlayBeforeSendingAnything) {
    TPlayerRig rig(ParseDimmerFaults("latency=5"), true, 2000);
    rig.Start();
    EXPECT_THROW(rig.Player->Play(Morning(), -1, 60, 10.0), ERangeError);
    EXPECT_THROW(rig.Player->Play(Morning(), 0, 1440, 10.0), ERangeError);
    for (const double wall :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(rig.Player->Play(Morning(), 0, 60, wall), std::invalid_argument) << wall;
    Settle(10);
    EXPECT_TRUE(rig.Events.empty());
    EXPECT_TRUE(rig.Dimmer().Requests().empty());
    EXPECT_FALSE(rig.Player->Playing());

    rig.Player->Play(Morning(), 0, 60, 10.0);
    EXPECT_THROW(rig.Player->Play(Morning(), 0, 60, 10.0), std::logic_error);
    EXPECT_TRUE(rig.Player->Playing());
    rig.Player->Stop();
    ASSERT_TRUE(rig.WaitForFinish());
    EXPECT_EQ(rig.Finished, std::vector<bool>{true});
    EXPECT_EQ(std::count(rig.Events.begin(), rig.Events.end(), "Busy"), 1);
}

} // namespace
