// The bridge against a real mosquitto broker on the loopback and the simulated dimmer, on a clock
// of the test's own: what Home Assistant is told, and what its commands do to the dimmer.
#include "BrokerSupport.h"

#include "DayPlay.h"
#include "DimmerBridge.h"
#include "DimmerClaim.h"
#include "SimulatedController.h"
#include "dmLX751.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// One slot that ramps from dark at 00:00 to 10 20 30 40 50 at 12:00 and back to dark at 23:59.
TModeInfo Day() {
    TModeInfo m;
    m.Name = "dag";
    m.StepCount = 3;
    m.Steps[0] = {0, 0, 0, 0, 0, 0, 0, 0};
    m.Steps[1] = {12, 0, 10, 20, 30, 40, 50, 0};
    m.Steps[2] = {23, 59, 0, 0, 0, 0, 0, 0};
    return m;
}

TUploadPlan DayPlan() {
    TUploadPlan p;
    p.Modes[0] = Day();
    p.Slots[0].Mode = Day();
    p.SentCount = 1;
    p.RequestCount = 2 + 2 + 3;
    return p;
}

// What the slot plays at a time of day, as the dimmer's model says.
std::array<int32_t, LAMPCOUNT> PlayedAt(QTime T) {
    return PlayedLevelsAt(PlayedLevels(Day()), T.msecsSinceStartOfDay() / 60000.0);
}

// Warnings of lx751.mqtt, one per line logged.
std::vector<std::string> Logged;
void KeepMqttWarnings(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtWarningMsg && Context.category && std::string(Context.category) == "lx751.mqtt")
        Logged.push_back(Text.toStdString());
}

struct TBridgeRig {
    TSimulatedController* Sim;
    TDimmerSession Session;
    TMqttClient Client;
    QDateTime Now{QDate(2026, 7, 18), QTime(12, 0)};
    TDimmerBridge Bridge;

    explicit TBridgeRig(
        const TBroker& Broker, bool Plugged = true, TBridgeOptions Options = {},
        TPlanSource Plans = [](const TDate&, bool, std::string&) { return DayPlan(); })
        : Sim(new TSimulatedController({}, Plugged)), Session(std::unique_ptr<THidController>(Sim)),
          Client(BrokerSettings(Broker, "bridge")),
          Bridge(Session, Client, std::move(Options), std::move(Plans)) {
        Session.SetClaimWatchMs(0);
        Session.Module().SetResponseTimeoutMs(1000);
        Client.SetReconnectDelays(20, 200);
        Bridge.SetClock([this] { return Now; });
        Settle(10); // the dimmer is found
        Bridge.Start();
        // The night's work after the start: the clock, then the program.
        if (Plugged && !WaitUntil([this] { return Dimmer().UploadComplete() && !Session.Busy(); }))
            ADD_FAILURE() << "the night's work after the start did not end";
        if (!WaitUntil([this] { return Client.Connected(); })) ADD_FAILURE() << "the bridge does not connect";
        Settle(30);
        Dimmer().ClearRequests();
    }
    TSimulatedDimmer& Dimmer() { return Sim->Dimmer(); }
    const TBridgeTopics& Topics() const { return Bridge.Topics(); }
    std::vector<uint8_t> Commands() {
        std::vector<uint8_t> out;
        for (const TReport& r : Dimmer().Requests())
            out.push_back(ReportGetCommand(r));
        return out;
    }
    // An upload has been sent since the requests were last cleared, and the dimmer is free again.
    bool Uploaded() {
        const auto c = Commands();
        return !c.empty() && c.back() == CMD_MODEEND && !Session.Busy();
    }
    bool Claimed() {
        bool held = false;
        TDimmerClaim::HeldBy(TSimulatedController::DIMMERPATH, held);
        return held;
    }
    void At(QTime T, int DaysLater = 0) {
        Now = QDateTime(QDate(2026, 7, 18).addDays(DaysLater), T);
        Bridge.Tick();
    }
};

QJsonObject Json(const QByteArray& Payload) {
    return QJsonDocument::fromJson(Payload).object();
}

// The levels of the last manual step (0x16: F5, then L1..L5).
std::array<int32_t, LAMPCOUNT> LastManualLevels(const TSimulatedDimmer& D) {
    for (auto r = D.Requests().rbegin(); r != D.Requests().rend(); ++r)
        if (ReportGetCommand(*r) == CMD_MANUALSTEP)
            return {ReportGetDataByte(*r, 1), ReportGetDataByte(*r, 2), ReportGetDataByte(*r, 3),
                    ReportGetDataByte(*r, 4), ReportGetDataByte(*r, 5)};
    return {-1, -1, -1, -1, -1};
}

TEST(Broker, DiscoveryIsRetainedJsonWithUniqueIdsTheDeviceAndOnline) {
    TBroker broker;
    TBridgeRig rig(broker);
    // A Home Assistant that starts later finds everything on the broker.
    TProbe ha(broker, "late");
    ASSERT_TRUE(WaitUntil([&] { return ha.Heard.size() >= 17; }));
    Settle(100);
    std::set<std::string> ids;
    int configs = 0;
    for (const auto& m : ha.Heard) {
        if (m.Topic.rfind("homeassistant/", 0) != 0) continue;
        ++configs;
        SCOPED_TRACE(m.Topic);
        EXPECT_TRUE(m.Retained);
        QJsonParseError error{};
        const QJsonObject c = QJsonDocument::fromJson(m.Payload, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(ids.insert(c["unique_id"].toString().toStdString()).second);
        EXPECT_EQ(c["device"]["name"], "LX751");
        EXPECT_EQ(c["availability_topic"], "lx751/status");
    }
    EXPECT_EQ(configs, 17);
    EXPECT_EQ(ha.Last("lx751/status"), "online");
    EXPECT_EQ(ha.Last("lx751/connected"), "ON");
    // The night's work after the start is on record, and 12:00 plays 10 20 30 40 50.
    EXPECT_EQ(Json(ha.Last("lx751/clock"))["outcome"], "done");
    EXPECT_EQ(Json(ha.Last("lx751/program"))["date"], "2026-07-18");
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp)
        EXPECT_EQ(ha.Last(rig.Topics().Level(lamp)), QByteArray::number(10 * (lamp + 1)));
}

TEST(Broker, OfflineWhenTheBridgeEndsCleanlyOrIsGone) {
    TBroker broker;
    TProbe ha(broker);
    {
        TBridgeRig rig(broker);
        ASSERT_TRUE(ha.WaitFor("lx751/status", "online"));
        bool stopped = false;
        QObject::connect(&rig.Bridge, &TDimmerBridge::stopped, [&] { stopped = true; });
        rig.Bridge.Shutdown();
        ASSERT_TRUE(WaitUntil([&] { return stopped; }));
        EXPECT_TRUE(ha.WaitFor("lx751/status", "offline"));
    }
    {
        auto rig = std::make_unique<TBridgeRig>(broker);
        ASSERT_TRUE(ha.WaitFor("lx751/status", "online"));
        rig.reset(); // no goodbye: the broker's will says it
        EXPECT_TRUE(ha.WaitFor("lx751/status", "offline"));
    }
}

TEST(Broker, ReconnectsAfterARestartAndPublishesAgainWhileTheNightGoesOn) {
    TBroker broker;
    TBridgeRig rig(broker);
    broker.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !rig.Client.Connected(); }));
    // Meanwhile the night comes: the dimmer gets its clock and program without the broker.
    rig.At(QTime(3, 30), 1);
    ASSERT_TRUE(WaitUntil([&] { return rig.Uploaded(); }));
    EXPECT_EQ(rig.Commands().front(), CMD_SETCLOCK);
    broker.Start(); // a new broker without the old retained messages
    ASSERT_TRUE(WaitUntil([&] { return rig.Client.Connected(); }, 5000));
    TProbe ha(broker);
    EXPECT_TRUE(ha.WaitFor("lx751/status", "online"));
    EXPECT_EQ(Json(ha.Last("lx751/program"))["date"], "2026-07-19");
}

TEST(Broker, WrongPasswordIsALoginFailure) {
    TBroker broker;
    TMqttClient client(BrokerSettings(broker, "wrong", "not-the-password"));
    std::optional<TMqttFailure> failure;
    QObject::connect(&client, &TMqttClient::attemptFailed, [&](const TMqttFailure& Why, int) {
        if (!failure) failure = Why;
    });
    client.Start();
    ASSERT_TRUE(WaitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->Kind, TMqttFailure::Login) << failure->Text;
    EXPECT_FALSE(client.Connected());
}

TEST(Buttons, ClockButtonSetsTheClockToTheBridgesTimeAndGivesTheClaimBack) {
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    rig.Now = QDateTime(QDate(2026, 7, 18), QTime(18, 32, 31));
    ha.Send(rig.Topics().ClockSet(), "PRESS");
    ASSERT_TRUE(WaitUntil([&] { return rig.Dimmer().Requests().size() == 1 && !rig.Session.Busy(); }));
    const TReport& r = rig.Dimmer().Requests()[0];
    ASSERT_EQ(ReportGetCommand(r), CMD_SETCLOCK);
    std::vector<int> data;
    for (int32_t i = 0; i < ReportGetDataSize(r); ++i)
        data.push_back(ReportGetDataByte(r, i));
    EXPECT_EQ(data, (std::vector<int>{0x07, 0xEA, 0x07, 0x12, 0x12, 0x20, 0x1F})); // 2026-07-18 18:32:31
    EXPECT_TRUE(WaitUntil([&] {
        return Json(ha.Last("lx751/clock"))["last_set"].toString().startsWith("2026-07-18T18:32:31");
    }));
    EXPECT_EQ(Json(ha.Last("lx751/clock"))["outcome"], "done");
    EXPECT_FALSE(rig.Claimed());
}

TEST(Buttons, SendButtonSendsTheDaysProgramAndSaysHowItWent) {
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    ha.Send(rig.Topics().ProgramSend(), "PRESS");
    ASSERT_TRUE(WaitUntil([&] { return rig.Uploaded(); }));
    // Clear, the mode's start, its three steps, the end of its steps, the end of the upload.
    EXPECT_EQ(rig.Commands(),
              (std::vector<uint8_t>{CMD_CLEARALLMODES, CMD_MODESTART, CMD_MODESTEP, CMD_MODESTEP,
                                    CMD_MODESTEP, CMD_MODESTEPSEND, CMD_MODEEND}));
    EXPECT_EQ(rig.Dimmer().Modes()[0].Steps.size(), 3u);
    ASSERT_TRUE(WaitUntil([&] { return Json(ha.Last("lx751/program"))["outcome"] == "done"; }));
    EXPECT_FALSE(rig.Claimed());

    // A refusing dimmer: the outcome says which request, and the program is not counted as sent.
    const QJsonValue sent = Json(ha.Last("lx751/program"))["last_sent"];
    // The dimmer counts requests over its life: the night's 8 after the start, then the button's.
    const auto fourth = 8 + rig.Dimmer().Requests().size() + 4;
    rig.Dimmer().SetFaults(ParseDimmerFaults("refuse@" + std::to_string(fourth)));
    ha.Send(rig.Topics().ProgramSend(), "PRESS");
    ASSERT_TRUE(WaitUntil([&] { return Json(ha.Last("lx751/program"))["outcome"] != "done"; }));
    EXPECT_EQ(Json(ha.Last("lx751/program"))["outcome"],
              "request 4, mode step (0x13), was refused by the dimmer");
    EXPECT_EQ(Json(ha.Last("lx751/program"))["last_sent"], sent);
}

TEST(Override, ALightSetsItsLampTheOthersFollowTheProgramUntilTheTimeIsUp) {
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    ha.Send(rig.Topics().OverrideSet(), "120");
    ASSERT_TRUE(ha.WaitFor(rig.Topics().Override(), "120"));
    ha.Send(rig.Topics().LightSet(1), R"({"state":"ON","brightness":75})");
    ASSERT_TRUE(WaitUntil([&] { return LastManualLevels(rig.Dimmer())[1] == 75; }));
    EXPECT_EQ(LastManualLevels(rig.Dimmer()), (std::array<int32_t, LAMPCOUNT>{10, 75, 30, 40, 50}));
    EXPECT_TRUE(rig.Claimed()); // held for the whole override
    EXPECT_TRUE(WaitUntil([&] {
        return Json(ha.Last(rig.Topics().Light(1))) ==
               QJsonObject{{"state", "ON"}, {"brightness", 75}, {"color_mode", "brightness"}};
    }));
    EXPECT_EQ(Json(ha.Last(rig.Topics().Light(0))),
              (QJsonObject{{"state", "ON"}, {"brightness", 10}, {"color_mode", "brightness"}}));

    // An hour and a half later the program has dimmed; the set lamp stays where it was put.
    rig.At(QTime(13, 30));
    std::array<int32_t, LAMPCOUNT> want = PlayedAt(QTime(13, 30));
    want[1] = 75;
    EXPECT_TRUE(WaitUntil([&] { return LastManualLevels(rig.Dimmer()) == want; }));

    // At 14:00 the two hours are up: manual control ends and nothing more is sent.
    rig.At(QTime(14, 0));
    ASSERT_TRUE(WaitUntil([&] { return !rig.Session.Busy(); }));
    const std::size_t sent = rig.Dimmer().Requests().size();
    Settle(100);
    EXPECT_EQ(rig.Dimmer().Requests().size(), sent);
    EXPECT_FALSE(rig.Bridge.OverrideActive());
    EXPECT_FALSE(rig.Claimed());
    EXPECT_TRUE(WaitUntil([&] { return Json(ha.Last(rig.Topics().Light(1)))["state"] == "OFF"; }));
}

TEST(Override, ALightTurnedOffEndsItAndAButtonPausesIt) {
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    ha.Send(rig.Topics().LightSet(4), R"({"state":"ON","brightness":5})");
    ASSERT_TRUE(WaitUntil([&] { return LastManualLevels(rig.Dimmer())[4] == 5; }));
    // The clock goes in between; then the override goes on with its levels.
    ha.Send(rig.Topics().ClockSet(), "PRESS");
    ASSERT_TRUE(WaitUntil(
        [&] { return Json(ha.Last("lx751/clock"))["last_set"].toString().startsWith("2026-07-18T12"); }));
    rig.Dimmer().ClearRequests();
    ASSERT_TRUE(WaitUntil([&] { return LastManualLevels(rig.Dimmer())[4] == 5; }));
    EXPECT_TRUE(rig.Bridge.OverrideActive());

    ha.Send(rig.Topics().LightSet(0), R"({"state":"OFF"})");
    ASSERT_TRUE(WaitUntil([&] { return !rig.Bridge.OverrideActive() && !rig.Session.Busy(); }));
    EXPECT_FALSE(rig.Claimed());
    EXPECT_TRUE(WaitUntil([&] { return Json(ha.Last(rig.Topics().Light(4)))["state"] == "OFF"; }));
}

TEST(Night, AtHalfPastThreeTheOverrideEndsThenTheClockAndTheProgram) {
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    rig.At(QTime(3, 0), 1);
    ha.Send(rig.Topics().LightSet(2), R"({"state":"ON","brightness":60})");
    ASSERT_TRUE(WaitUntil([&] { return LastManualLevels(rig.Dimmer())[2] == 60; }));
    rig.At(QTime(3, 30), 1);
    ASSERT_TRUE(WaitUntil([&] { return rig.Uploaded(); }));
    std::vector<uint8_t> after;
    for (const uint8_t c : rig.Commands())
        if (c != CMD_MANUALSTART && c != CMD_MANUALSTEP) after.push_back(c);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), CMD_SETCLOCK);
    EXPECT_EQ(after.back(), CMD_MODEEND);
    // Nothing of the override after the night's work began.
    const auto& all = rig.Commands();
    const auto clock = std::find(all.begin(), all.end(), CMD_SETCLOCK);
    EXPECT_EQ(std::count(clock, all.end(), CMD_MANUALSTEP), 0);
    EXPECT_FALSE(rig.Bridge.OverrideActive());
    EXPECT_FALSE(rig.Claimed());
    EXPECT_TRUE(WaitUntil([&] { return Json(ha.Last("lx751/program"))["date"] == "2026-07-19"; }));
}

TEST(Dimmer, UnpluggedShowsDisconnectedAndCommandsSaySo) {
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    rig.Sim->SetDimmerPlugged(false);
    ASSERT_TRUE(ha.WaitFor("lx751/connected", "OFF"));
    ha.Send(rig.Topics().ClockSet(), "PRESS");
    ha.Send(rig.Topics().ProgramSend(), "PRESS");
    ha.Send(rig.Topics().LightSet(0), R"({"state":"ON","brightness":50})");
    EXPECT_TRUE(WaitUntil([&] { return Json(ha.Last("lx751/clock"))["outcome"] == "no dimmer connected"; }));
    EXPECT_TRUE(
        WaitUntil([&] { return Json(ha.Last("lx751/program"))["outcome"] == "no dimmer connected"; }));
    Settle(100);
    EXPECT_FALSE(rig.Bridge.OverrideActive());
    EXPECT_EQ(Json(ha.Last(rig.Topics().Light(0)))["state"], "OFF");
    // Plugged in again: connected, and the night's work sets its clock.
    rig.Sim->SetDimmerPlugged(true);
    EXPECT_TRUE(ha.WaitFor("lx751/connected", "ON"));
    EXPECT_TRUE(WaitUntil([&] { return rig.Dimmer().ClockSet() && !rig.Session.Busy(); }));
}

TEST(Levels, FollowTheProgramFileWhenItIsSavedAgain) {
    // The program file is saved as the program saves it, a new file renamed over the old one; the
    // plan here plays the level the file names for lamp 1 at noon.
    QTemporaryDir dir;
    const QString path = dir.filePath("program.lx751");
    const auto save = [&](const char* Level) {
        QFile f(path + ".new");
        f.open(QIODevice::WriteOnly);
        f.write(Level);
        f.close();
        return std::rename(QFile::encodeName(path + ".new").constData(),
                           QFile::encodeName(path).constData()) == 0;
    };
    ASSERT_TRUE(save("10"));
    TBridgeOptions options;
    options.WatchPath = path.toStdString();
    const auto plans = [path](const TDate&, bool, std::string& Why) -> std::optional<TUploadPlan> {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            Why = "no file";
            return std::nullopt;
        }
        TUploadPlan p = DayPlan();
        p.Slots[0].Mode.Steps[1].L1 = static_cast<uint8_t>(f.readAll().toInt());
        return p;
    };
    TBroker broker;
    TBridgeRig rig(broker, true, options, plans);
    TProbe ha(broker);
    ASSERT_TRUE(ha.WaitFor(rig.Topics().Level(0), "10"));
    ASSERT_TRUE(save("77"));
    EXPECT_TRUE(ha.WaitFor(rig.Topics().Level(0), "77"));
    ASSERT_TRUE(save("33")); // the watch outlives the rename
    EXPECT_TRUE(ha.WaitFor(rig.Topics().Level(0), "33"));
}

struct TMalformedRow {
    const char* Name;
    int Target; // 0 a light, 1 the override length, 2 the send button
    QByteArray Payload;
};

class TMalformed : public ::testing::TestWithParam<TMalformedRow> {};

TEST_P(TMalformed, ChangesNothingAndLogsOneLine) {
    const TMalformedRow& row = GetParam();
    TBroker broker;
    TBridgeRig rig(broker);
    TProbe ha(broker);
    const std::string topic = row.Target == 0   ? rig.Topics().LightSet(2)
                              : row.Target == 1 ? rig.Topics().OverrideSet()
                                                : rig.Topics().ProgramSend();
    Logged.clear();
    const QtMessageHandler old = qInstallMessageHandler(KeepMqttWarnings);
    ha.Send(topic, row.Payload);
    const bool logged = WaitUntil([] { return !Logged.empty(); });
    Settle(100);
    qInstallMessageHandler(old);
    EXPECT_TRUE(logged);
    EXPECT_EQ(Logged.size(), 1u);
    EXPECT_TRUE(rig.Dimmer().Requests().empty());
    EXPECT_FALSE(rig.Bridge.OverrideActive());
    EXPECT_EQ(rig.Bridge.OverrideMinutes(), 60);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TMalformed,
    ::testing::Values(TMalformedRow{"LightNotJson", 0, "ON"},
                      TMalformedRow{"LightLevelNotANumber", 0, R"({"state":"ON","brightness":"full"})"},
                      TMalformedRow{"LightLevelOutOfRange", 0, R"({"state":"ON","brightness":250})"},
                      TMalformedRow{"LightHuge", 0, QByteArray(200000, '{')},
                      TMalformedRow{"LightBinary", 0, QByteArray("\x00\x01\xfe\xff", 4)},
                      TMalformedRow{"MinutesNotANumber", 1, "sixty"},
                      TMalformedRow{"MinutesOutOfRange", 1, "1000"},
                      TMalformedRow{"ButtonOtherWord", 2, "SEND"},
                      TMalformedRow{"ButtonBinary", 2, QByteArray("\xff\x00", 2)}),
    [](const auto& Info) { return Info.param.Name; });

TEST(Commands, ARetainedCommandIsOldAndIgnored) {
    TBroker broker;
    {
        TProbe someone(broker, "someone");
        someone.Client.Publish("lx751/program/send", "PRESS", true, 1);
        Settle(100);
    }
    Logged.clear();
    const QtMessageHandler old = qInstallMessageHandler(KeepMqttWarnings);
    TBridgeRig rig(broker); // its night's work is the one upload
    Settle(100);
    qInstallMessageHandler(old);
    EXPECT_TRUE(rig.Dimmer().Requests().empty());
    EXPECT_EQ(Logged.size(), 1u);
}

} // namespace
