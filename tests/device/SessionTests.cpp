// The dimmer session: one outcome per dialogue, whatever the simulated dimmer does wrong, and
// the claim that keeps a second program off the dimmer.
#include "DeviceTestSupport.h"
#include "DimmerSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TModeInfo Steps(std::string Name, int32_t Count) {
    TModeInfo m;
    m.Name = std::move(Name);
    m.StepCount = Count;
    for (int32_t i = 0; i < Count; ++i)
        m.Steps[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i), 0, 10, 20, 30, 40, 50, 0};
    return m;
}

// Two modes of 3 and 4 steps: clear, (start, 3 steps, end), (start, 4 steps, end), end = 13.
// Request 1 is the clear, 7 the second mode's start, 13 the end of the upload.
TAllModes TwoModes() {
    TAllModes all;
    all[0] = Steps("ochtend", 3);
    all[1] = Steps("avond", 4);
    return all;
}

struct TSessionRig {
    TSimulatedController* Sim;
    TDimmerSession Session;
    std::vector<std::pair<TDialogueKind, TDialogueOutcome>> Ends;

    explicit TSessionRig(TDimmerFaults Faults = {}, int TimeoutMs = 1000)
        : Sim(new TSimulatedController(std::move(Faults))), Session(std::unique_ptr<THidController>(Sim)) {
        Session.Module().SetResponseTimeoutMs(TimeoutMs);
        QObject::connect(&Session, &TDimmerSession::dialogueFinished,
                         [this](TDialogueKind K, TDialogueOutcome O) { Ends.emplace_back(K, O); });
        // Connected before a test begins, however slow the machine (a sanitizer build under load).
        WaitUntil([this] { return Session.Connected(); });
        Settle(10);
    }
    bool WaitEnd(int Ms = 3000) {
        return WaitUntil([&] { return !Ends.empty(); }, Ms);
    }
};

struct TFaultRow {
    const char* Name;
    const char* Faults;
    TDialogueOutcome::TKind Kind;
    int32_t Request;
    uint8_t Command;
    bool Incomplete;
};

class TUploadOutcome : public ::testing::TestWithParam<TFaultRow> {};

TEST_P(TUploadOutcome, SaysWhatWentWrongWhereAndWhatTheDimmerHolds) {
    const TFaultRow& row = GetParam();
    TSessionRig rig(ParseDimmerFaults(row.Faults), 100);
    ASSERT_TRUE(rig.Session.Connected());
    rig.Session.Upload(TwoModes());
    ASSERT_TRUE(rig.WaitEnd());
    Settle(150); // a time-out still armed would end it a second time
    ASSERT_EQ(rig.Ends.size(), 1u);
    EXPECT_EQ(rig.Ends[0].first, TDialogueKind::Upload);
    const TDialogueOutcome& o = rig.Ends[0].second;
    EXPECT_EQ(o.Kind, row.Kind);
    EXPECT_EQ(o.Request, row.Request);
    EXPECT_EQ(o.Command, row.Command);
    EXPECT_EQ(o.Requests, 13);
    EXPECT_EQ(o.Incomplete, row.Incomplete);
    EXPECT_FALSE(rig.Session.Busy());
}

using O = TDialogueOutcome;
INSTANTIATE_TEST_SUITE_P(
    Faults, TUploadOutcome,
    ::testing::Values(TFaultRow{"RefusedClearLeavesTheProgram", "refuse@1", O::Refused, 1, 0x03, false},
                      TFaultRow{"RefusedMiddle", "refuse@7", O::Refused, 7, 0x12, true},
                      TFaultRow{"RefusedLast", "refuse@13", O::Refused, 13, 0x02, true},
                      TFaultRow{"DroppedFirst", "drop@1", O::NoAnswer, 1, 0x03, true},
                      TFaultRow{"DroppedMiddle", "drop@7", O::NoAnswer, 7, 0x12, true},
                      TFaultRow{"DroppedLast", "drop@13", O::NoAnswer, 13, 0x02, true},
                      TFaultRow{"ShortFirst", "short@1", O::Short, 1, 0x03, true},
                      TFaultRow{"ShortMiddle", "short@7", O::Short, 7, 0x12, true},
                      TFaultRow{"ShortLast", "short@13", O::Short, 13, 0x02, true},
                      TFaultRow{"GarbledFirst", "garble@1", O::Garbled, 1, 0x03, true},
                      TFaultRow{"GarbledMiddle", "garble@7", O::Garbled, 7, 0x12, true},
                      TFaultRow{"GarbledLast", "garble@13", O::Garbled, 13, 0x02, true},
                      TFaultRow{"UnpluggedFirst", "unplug@1", O::Disconnected, 1, 0x03, true},
                      TFaultRow{"UnpluggedMiddle", "unplug@7", O::Disconnected, 7, 0x12, true},
                      TFaultRow{"UnpluggedLast", "unplug@13", O::Disconnected, 13, 0x02, true},
                      TFaultRow{"Whole", "", O::Done, 13, 0x02, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A dialogue that ends in a plug-in of the dimmer (Idle after Connect) is not ended by it, and
// each of clock and manual control ends once.
TEST(Session, ClockAndManualEndOnceAndAReconnectIsNoEnd) {
    TSessionRig rig({}, 2000);
    rig.Session.SyncClock(QDateTime(QDate(2026, 7, 18), QTime(18, 32, 31)));
    ASSERT_TRUE(rig.WaitEnd());
    EXPECT_EQ(rig.Ends[0].first, TDialogueKind::Clock);
    EXPECT_TRUE(rig.Ends[0].second.Ok());

    rig.Ends.clear();
    int steps = 0;
    QObject::connect(&rig.Session, &TDimmerSession::manualStepAccepted, [&] { ++steps; });
    rig.Session.ManualStart();
    ASSERT_TRUE(WaitUntil([&] { return steps >= 3; }));
    // Unplugged and back while manual control runs: only its own end counts.
    rig.Sim->SetDimmerPlugged(false);
    ASSERT_TRUE(WaitUntil([&] { return !rig.Session.Connected(); }));
    rig.Sim->SetDimmerPlugged(true);
    ASSERT_TRUE(WaitUntil([&] { return rig.Session.Connected(); }));
    EXPECT_TRUE(rig.Ends.empty());
    EXPECT_TRUE(rig.Session.Busy());
    rig.Session.ManualStop();
    ASSERT_TRUE(rig.WaitEnd());
    EXPECT_EQ(rig.Ends.size(), 1u);
    EXPECT_EQ(rig.Ends[0].first, TDialogueKind::Manual);
}

// Abandoning an upload half-way says where it stopped and that the program is incomplete.
TEST(Session, AbandonedUploadIsStoppedAndIncomplete) {
    TSessionRig rig(ParseDimmerFaults("latency=5"));
    int answered = 0;
    QObject::connect(&rig.Session, &TDimmerSession::uploadProgress,
                     [&](int32_t Done, int32_t) { answered = Done; });
    rig.Session.Upload(TwoModes());
    ASSERT_TRUE(WaitUntil([&] { return answered >= 4; }));
    rig.Session.Abandon();
    ASSERT_EQ(rig.Ends.size(), 1u);
    const TDialogueOutcome& o = rig.Ends[0].second;
    EXPECT_EQ(o.Kind, O::Stopped);
    EXPECT_GE(o.Request, 5);
    EXPECT_EQ(o.Requests, 13);
    EXPECT_TRUE(o.Incomplete);
    Settle(50);
    EXPECT_EQ(rig.Ends.size(), 1u);
}

// Another holder of the dimmer's lock (a second program) keeps every dialogue off the wire,
// is named, and is noticed by the watch until it lets go.
TEST(Session, ADimmerHeldElsewhereIsNotTouched) {
    TSessionRig rig;
    rig.Session.SetClaimWatchMs(10);
    const std::string lock = ClaimLockPath(TSimulatedController::DIMMERPATH);
    // Another process holds it: a child takes the lock and waits to be told to go.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        char c;
        ::close(go[1]);
        (void)!::read(go[0], &c, 1);
        ::_exit(0);
    }
    ::close(go[0]);
    ASSERT_TRUE(WaitUntil([&] { return rig.Session.InUseElsewhere(); }));
    ASSERT_TRUE(rig.Session.OtherHolder().has_value());
    EXPECT_EQ(rig.Session.OtherHolder()->Pid, child);
    rig.Sim->Dimmer().ClearRequests();
    rig.Session.SyncClock(QDateTime::currentDateTime());
    ASSERT_EQ(rig.Ends.size(), 1u);
    EXPECT_EQ(rig.Ends[0].second.Kind, O::InUse);
    EXPECT_EQ(rig.Ends[0].second.Holder->Pid, child);
    EXPECT_FALSE(rig.Session.Busy());
    EXPECT_TRUE(rig.Sim->Dimmer().Requests().empty());

    ::close(go[1]); // the other program ends
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WaitUntil([&] { return !rig.Session.InUseElsewhere(); }));
    rig.Ends.clear();
    rig.Session.SyncClock(QDateTime::currentDateTime());
    ASSERT_TRUE(rig.WaitEnd());
    EXPECT_TRUE(rig.Ends[0].second.Ok());
}

// Held across dialogues, the claim stays ours between the clock and the upload that follows it
// (another program's attempt in between fails), and is given up when the hold ends; without the
// hold it goes with each dialogue's end.
TEST(Session, AHeldClaimOutlastsTheDialogue) {
    TSessionRig rig;
    TDimmerClaim other;
    rig.Session.SetHoldClaim(true);
    ASSERT_TRUE(rig.Session.TryClaim());
    rig.Session.SyncClock(QDateTime(QDate(2026, 6, 21), QTime(3, 30)));
    ASSERT_TRUE(rig.WaitEnd());
    ASSERT_TRUE(rig.Ends[0].second.Ok());
    EXPECT_FALSE(other.Take(TSimulatedController::DIMMERPATH));
    rig.Ends.clear();
    rig.Session.Upload(TwoModes());
    ASSERT_TRUE(rig.WaitEnd());
    ASSERT_TRUE(rig.Ends[0].second.Ok());
    EXPECT_FALSE(other.Take(TSimulatedController::DIMMERPATH));
    rig.Session.SetHoldClaim(false);
    EXPECT_TRUE(other.Take(TSimulatedController::DIMMERPATH));
    other.Release();

    rig.Ends.clear();
    rig.Session.SyncClock(QDateTime(QDate(2026, 6, 21), QTime(3, 31)));
    ASSERT_TRUE(rig.WaitEnd());
    EXPECT_TRUE(other.Take(TSimulatedController::DIMMERPATH));
}

} // namespace
