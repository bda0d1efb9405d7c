/*
 * Checks how the module finds, claims, releases and claims again a dimmer on a simulated HID bus,
 * plus one check against the real bus. Each test builds a TModuleRig, changes the bus through its
 * TSimulatedController (plugging, unplugging, injecting answers or read errors) and then turns the
 * event loop with Settle or WaitUntil. The outcome is read from the module's state and from the
 * ordered event log. Every event the module raises is queued through the event loop, so nothing
 * shows before one of those waits runs.
 */
#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The default IDs are the ones the real-bus test below accepts as a dimmer, so a device built with
// only a path and a product name passes the ID check.
THidDeviceInfo Device(std::string Path, std::string Product, uint16_t Vid = 0x0888, uint16_t Pid = 0x4000) {
    THidDeviceInfo d;
    d.Path = std::move(Path);
    d.ProductName = std::move(Product);
    d.VendorID = Vid;
    d.ProductID = Pid;
    return d;
}

} // namespace

// Constructing the module raises nothing and leaves it disconnected. The claim happens only once
// the event loop handles the first device-change notification.
TEST(Discovery, FirstNotificationComesThroughTheEventLoop) {
    TModuleRig rig;
    EXPECT_FALSE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
    EXPECT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_TRUE(rig.Module.Connected());
    EXPECT_EQ(rig.Events, Ev({"Connect", "Idle"}));
}

// With nothing plugged, the first notification finds no dimmer, raises no event and reports no
// access problem.
TEST(Discovery, NoDimmerNoEvents) {
    TModuleRig rig({}, false);
    Settle(10);
    EXPECT_FALSE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
    EXPECT_EQ(rig.Module.AccessProblem(), "");
}

struct TLookalike {
    const char* Name;
    THidDeviceInfo Info;
};

class DiscoveryLookalike : public ::testing::TestWithParam<TLookalike> {};

// Each lookalike differs from a dimmer in exactly one respect: letter case, a trailing space,
// another name, vendor ID or product ID. None of them may be claimed.
TEST_P(DiscoveryLookalike, IsNotClaimed) {
    TModuleRig rig({}, false);
    rig.Sim->Plug(GetParam().Info, std::make_shared<TSimulatedDimmer>());
    Settle(10);
    EXPECT_FALSE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DiscoveryLookalike,
    ::testing::Values(TLookalike{"LowerCaseC", Device("a", "Time controller")},
                      TLookalike{"UpperCase", Device("b", "TIME CONTROLLER")},
                      TLookalike{"TrailingSpace", Device("c", "Time Controller ")},
                      TLookalike{"OtherName", Device("d", "Other")},
                      TLookalike{"OtherVendor", Device("e", "Time Controller", 0x0889, 0x4000)},
                      TLookalike{"OtherProduct", Device("f", "Time Controller", 0x0888, 0x4001)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The first dimmer stays claimed while the second is unplugged and plugged again, and the request
// reaches only the first. When the claimed one goes away, the module takes the second with no
// Disconnect or Connect, and the next request reaches it.
TEST(Discovery, TwoDimmersFirstIsClaimedOtherTakesOverSilently) {
    TModuleRig rig;
    auto second = std::make_shared<TSimulatedDimmer>();
    rig.Sim->Plug(Device("sim:second", "Time Controller"), second);
    rig.Start();
    ASSERT_TRUE(rig.Module.Connected());

    rig.Sim->Unplug("sim:second");
    rig.Sim->Plug(Device("sim:second", "Time Controller"), second);
    rig.Module.SyncDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Dimmer().Requests().size(), 1u);
    EXPECT_TRUE(second->Requests().empty());

    rig.Events.clear();
    rig.Sim->SetDimmerPlugged(false);
    Settle(10);
    EXPECT_TRUE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
    rig.Module.SyncDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(second->Requests().size(), 1u);
}

// A device change unrelated to the dimmer releases and claims the dimmer again without raising
// events. The following request still completes normally.
TEST(Discovery, UnrelatedDeviceChangeReclaimsWithoutEvents) {
    TModuleRig rig;
    rig.Start();
    rig.Sim->Plug(Device("sim:mouse", "USB Mouse", 0x046D, 0xC077));
    Settle(10);
    rig.Sim->Unplug("sim:mouse");
    Settle(10);
    EXPECT_TRUE(rig.Events.empty());
    rig.Module.SyncDateTime(QDateTime::currentDateTime());
    EXPECT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
}

// Removal raises Busy before Disconnect. The dimmer's return raises Connect and Idle again.
TEST(Discovery, RemovalAndReturn) {
    TModuleRig rig;
    rig.Start();
    rig.Sim->SetDimmerPlugged(false);
    Settle(10);
    EXPECT_EQ(rig.Events, Ev({"Busy", "Disconnect"}));
    EXPECT_FALSE(rig.Module.Connected());
    rig.Events.clear();
    rig.Sim->SetDimmerPlugged(true);
    Settle(10);
    EXPECT_EQ(rig.Events, Ev({"Connect", "Idle"}));
    EXPECT_TRUE(rig.Module.Connected());
}

// OpenError makes opening this node fail. The module skips it without events, and AccessProblem
// names the path and the error and mentions a udev rule.
TEST(Discovery, DimmerWithoutPermissionIsSkippedAndNamed) {
    TModuleRig rig({}, false);
    auto locked = Device("/dev/hidraw3", "Time Controller");
    locked.OpenError = "Permission denied";
    rig.Sim->Plug(locked, std::make_shared<TSimulatedDimmer>());
    Settle(10);
    EXPECT_FALSE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
    const std::string problem = rig.Module.AccessProblem();
    EXPECT_NE(problem.find("/dev/hidraw3"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Permission denied"), std::string::npos) << problem;
    EXPECT_NE(problem.find("udev rule"), std::string::npos) << problem;
}

// A 40 ms time-out keeps the wait short. Busy is raised inside SyncDateTime itself, before the
// loop turns, and the response timer is already running. With no dimmer to answer, the time-out
// ends the request with Failed and Idle.
TEST(Discovery, RequestWithoutDimmerEndsInTimeout) {
    TModuleRig rig({}, false, 40);
    rig.Start();
    rig.Module.SyncDateTime(QDateTime::currentDateTime());
    EXPECT_EQ(rig.Events, Ev({"Busy"}));
    EXPECT_TRUE(rig.Module.ResponseTimerActive());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
}

// An answer that arrives while no request is pending still lands in the message buffer, where its
// third byte shows it was received. No event is raised.
TEST(Discovery, AnswerBeforeAnyDialogueGoesNowhere) {
    TModuleRig rig;
    rig.Start();
    std::vector<uint8_t> answer = {0x55, 0xAA, 0x03, 0x00, 0x01, 0x00};
    rig.Sim->InjectAnswer(TSimulatedController::DIMMERPATH, answer);
    ASSERT_TRUE(WaitUntil([&] { return rig.Module.MessageBuffer().ReportData[2] == 0x03; }));
    EXPECT_TRUE(rig.Events.empty());
}

// A read error releases the dimmer and searches again. A passing one: claimed again without any
// event, and the link answers (before, the reader had ended for good and the link stayed deaf).
TEST(ReadError, PassingOneClaimsTheDimmerAgainSilently) {
    // The reader's failure is met by a second claim of the same dimmer with no event. The link
    // still answers a request afterwards.
    TModuleRig rig;
    rig.Start();
    ASSERT_EQ(rig.Sim->ClaimCount(), 1);
    rig.Sim->InjectReadError(TSimulatedController::DIMMERPATH);
    ASSERT_TRUE(WaitUntil([&] { return rig.Sim->ClaimCount() == 2; }));
    EXPECT_TRUE(rig.Module.Connected());
    rig.Module.SyncDateTime(QDateTime::currentDateTime());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
}

// A dimmer that cannot be opened again shows as disconnected at once.
TEST(ReadError, DeadDimmerShowsDisconnected) {
    // Passing true makes the dimmer impossible to open again. The module disconnects at once, and
    // after 20 ms no second claim has been made.
    TModuleRig rig;
    rig.Start();
    rig.Sim->InjectReadError(TSimulatedController::DIMMERPATH, true);
    ASSERT_TRUE(rig.WaitForEvent("Disconnect"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Disconnect"}));
    EXPECT_FALSE(rig.Module.Connected());
    Settle(20);
    EXPECT_EQ(rig.Sim->ClaimCount(), 1);
}

// A second error right after the dimmer was claimed again: no new claim at once (which could fail
// again in a loop), but disconnected now and searched for again after the retry time. One that
// comes later than that is again met by a search at once.
TEST(ReadError, OneRightAfterAnotherWaitsBeforeTheNextSearch) {
    // The read-error clock is the test's own counter, so "right after" is decided by nowMs and not
    // by real time. At 99 ms, just under the 100 ms retry time, the second error disconnects
    // without an immediate claim; the claim comes later, with Connect and Idle. At 199 the last
    // error lies the full 100 ms back, so the third error is met by an immediate claim and raises
    // no new events.
    TModuleRig rig;
    int64_t nowMs = 0;
    rig.Module.SetReadErrorClock([&] { return nowMs; });
    rig.Module.SetReadErrorRetryMs(100);
    rig.Start();
    rig.Sim->InjectReadError(TSimulatedController::DIMMERPATH);
    ASSERT_TRUE(WaitUntil([&] { return rig.Sim->ClaimCount() == 2; }));
    nowMs += 99;
    rig.Sim->InjectReadError(TSimulatedController::DIMMERPATH);
    ASSERT_TRUE(rig.WaitForEvent("Disconnect"));
    EXPECT_EQ(rig.Sim->ClaimCount(), 2);
    EXPECT_FALSE(rig.Module.Connected());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Disconnect", "Connect", "Idle"}));
    EXPECT_EQ(rig.Sim->ClaimCount(), 3);

    nowMs += 100;
    rig.Sim->InjectReadError(TSimulatedController::DIMMERPATH);
    ASSERT_TRUE(WaitUntil([&] { return rig.Sim->ClaimCount() == 4; }));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Disconnect", "Connect", "Idle"}));
    EXPECT_TRUE(rig.Module.Connected());
}

// The real bus, whatever it holds here: the first notification claims a dimmer exactly when
// one can be opened, and nothing is raised before the event loop runs.
TEST(Discovery, RealControllerStartsQuietly) {
    // Only Connect is recorded, and the log is still empty before Settle lets the loop turn. The
    // expected outcome is derived from whatever the bus lists: connected exactly when a device
    // with the dimmer's name and IDs is present.
    TLX751Module module(CreateHidController(false, ""));
    std::vector<std::string> events;
    module.SetOnLX751Connect([&](QObject*) { events.push_back("Connect"); });
    EXPECT_TRUE(events.empty());
    Settle(20);
    bool dimmerListed = false;
    for (const auto& d : module.HidCtl().Devices())
        dimmerListed |= d.ProductName == "Time Controller" && d.VendorID == 0x0888 && d.ProductID == 0x4000;
    EXPECT_EQ(module.Connected(), dimmerListed);
    EXPECT_EQ(events.size(), dimmerListed ? 1u : 0u);
}
