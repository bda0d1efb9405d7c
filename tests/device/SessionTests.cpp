// The dimmer session: one outcome per dialogue, whatever the simulated dimmer does wrong, and
// the claim that keeps a second program off the dimmer.
#include "DeviceTestSupport.h"
#include "DimmerSession.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// Another program holding the dimmer's lock: a child process that takes it under a name of
// its choosing and keeps it until told to go.
class TOtherProgram {
  public:
    explicit TOtherProgram(const char* Name = nullptr) {
        const std::string lock = ClaimLockPath(TSimulatedController::DIMMERPATH);
        int go[2];
        EXPECT_EQ(::pipe(go), 0);
        fPid = ::fork();
        if (fPid == 0) {
            if (Name) ::prctl(PR_SET_NAME, Name);
            const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            char c;
            ::close(go[1]);
            (void)!::read(go[0], &c, 1);
            ::_exit(0);
        }
        ::close(go[0]);
        fGo = go[1];
    }
    ~TOtherProgram() { End(); }
    pid_t Pid() const { return fPid; }
    void End() {
        if (fGo < 0) return;
        ::close(fGo);
        fGo = -1;
        int status = 0;
        ::waitpid(fPid, &status, 0);
    }

  private:
    pid_t fPid = -1;
    int fGo = -1;
};

// Another holder of the dimmer's lock (a second program) keeps every dialogue off the wire,
// is named, and is noticed by the watch until it lets go.
TEST(Session, ADimmerHeldElsewhereIsNotTouched) {
    TSessionRig rig;
    rig.Session.SetClaimWatchMs(10);
    TOtherProgram other;
    ASSERT_TRUE(WaitUntil([&] { return rig.Session.InUseElsewhere(); }));
    ASSERT_TRUE(rig.Session.OtherHolder().has_value());
    EXPECT_EQ(rig.Session.OtherHolder()->Pid, other.Pid());
    rig.Sim->Dimmer().ClearRequests();
    rig.Session.SyncClock(QDateTime::currentDateTime());
    ASSERT_EQ(rig.Ends.size(), 1u);
    EXPECT_EQ(rig.Ends[0].second.Kind, O::InUse);
    EXPECT_EQ(rig.Ends[0].second.Holder->Pid, other.Pid());
    EXPECT_FALSE(rig.Session.Busy());
    EXPECT_TRUE(rig.Sim->Dimmer().Requests().empty());

    other.End();
    ASSERT_TRUE(WaitUntil([&] { return !rig.Session.InUseElsewhere(); }));
    rig.Ends.clear();
    rig.Session.SyncClock(QDateTime::currentDateTime());
    ASSERT_TRUE(rig.WaitEnd());
    EXPECT_TRUE(rig.Ends[0].second.Ok());
}

// The lines of the device log, while it lives.
class TLogCapture {
  public:
    TLogCapture() {
        gLines = &fLines;
        QLoggingCategory::setFilterRules(QStringLiteral("lx751.*=true"));
        fOld = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) {
            gLines->push_back(Text.toStdString());
        });
    }
    ~TLogCapture() {
        qInstallMessageHandler(fOld);
        QLoggingCategory::setFilterRules(QString());
        gLines = nullptr;
    }
    const std::vector<std::string>& Lines() const { return fLines; }

  private:
    static inline std::vector<std::string>* gLines = nullptr;
    std::vector<std::string> fLines;
    QtMessageHandler fOld = nullptr;
};

// A holder's name is another program's to choose: in the log it is escaped as in a message, so
// a log read on a terminal cannot be made to retitle it or clear it.
TEST(Session, AHoldersNameReachesTheLogEscaped) {
    TLogCapture log;
    TSessionRig rig;
    rig.Session.SetClaimWatchMs(10);
    TOtherProgram other("\x1b]0;owned\x07");
    ASSERT_TRUE(WaitUntil([&] { return rig.Session.InUseElsewhere(); }));
    EXPECT_EQ(rig.Session.OtherHolder()->Name, "\x1b]0;owned\x07") << "the holder itself keeps its name";
    rig.Session.SyncClock(QDateTime::currentDateTime());
    const std::string named = "PID " + std::to_string(other.Pid()) + " (\\x1b]0;owned\\x07)";
    std::vector<std::string> inUse;
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
        if (line.find("in use by") != std::string::npos) inUse.push_back(line);
    }
    EXPECT_EQ(inUse, (std::vector<std::string>{"dimmer in use by " + named,
                                               "clock sync not started: dimmer in use by " + named}));
}

struct TLockPathRow {
    const char* Name;
    // Puts something at the lock path in the scratch folder DIR.
    void (*Make)(const std::string& Path, const std::string& Dir);
    const char* Error; // what Error() says after "... PATH", empty when the claim is taken
    friend void PrintTo(const TLockPathRow& Row, std::ostream* Os) { *Os << Row.Name; }
};

class ClaimLockPaths : public ::testing::TestWithParam<TLockPathRow> {};

// The simulated dimmer's lock path is a name anyone can put something at (it defaults to /tmp):
// only a regular file is taken, opened without following a link and without waiting for a FIFO's
// writer (which would hang the claim for ever and let no signal end it).
TEST_P(ClaimLockPaths, TakeOnlyARegularFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("lx751-claim-" + std::to_string(::getpid()) + "-" + GetParam().Name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string(), path = dir + "/dimmer.lock";
    GetParam().Make(path, dir);
    const QByteArray before = qgetenv("LX751_SIM_LOCK");
    qputenv("LX751_SIM_LOCK", QByteArray::fromStdString(path));
    {
        TDimmerClaim claim;
        const bool taken = claim.Take(TSimulatedController::DIMMERPATH);
        const std::string error = GetParam().Error;
        EXPECT_EQ(taken, error.empty());
        std::string expected = error;
        if (const auto at = expected.find("PATH"); at != std::string::npos) expected.replace(at, 4, path);
        EXPECT_EQ(claim.Error(), expected);
        EXPECT_FALSE(claim.Holder().has_value());
    }
    qputenv("LX751_SIM_LOCK", before);
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere")) << "a link's target was created";
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClaimLockPaths,
    ::testing::Values(
        TLockPathRow{"Absent", [](const std::string&, const std::string&) {}, ""},
        TLockPathRow{"RegularFile",
                     [](const std::string& P, const std::string&) { ::close(::creat(P.c_str(), 0600)); }, ""},
        TLockPathRow{"Folder", [](const std::string& P, const std::string&) { ::mkdir(P.c_str(), 0700); },
                     "cannot open PATH to claim the dimmer: Is a directory"},
        TLockPathRow{"Fifo", [](const std::string& P, const std::string&) { ::mkfifo(P.c_str(), 0600); },
                     "cannot claim the dimmer at PATH: it is not a regular file"},
        TLockPathRow{"LinkToNothing",
                     [](const std::string& P, const std::string& D) {
                         (void)!::symlink((D + "/elsewhere").c_str(), P.c_str());
                     },
                     "cannot open PATH to claim the dimmer: it is a symbolic link"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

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
