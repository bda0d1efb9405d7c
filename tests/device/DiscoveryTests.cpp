#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

THidDeviceInfo Device(std::string Path, std::string Product, uint16_t Vid = 0x0888, uint16_t Pid = 0x4000) {
    THidDeviceInfo d;
    d.Path = std::move(Path);
    d.ProductName = std::move(Product);
    d.VendorID = Vid;
    d.ProductID = Pid;
    return d;
}

} // namespace

TEST(Discovery, FirstNotificationComesThroughTheEventLoop) {
    TModuleRig rig;
    EXPECT_FALSE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
    Settle(10);
    EXPECT_TRUE(rig.Module.Connected());
    EXPECT_EQ(rig.Events, Ev({"Connect", "Idle"}));
}

TEST(Discovery, NoDimmerNoEvents) {
    TModuleRig rig({}, false);
    Settle(10);
    EXPECT_FALSE(rig.Module.Connected());
    EXPECT_TRUE(rig.Events.empty());
    EXPECT_EQ(rig.Module.AccessProblem(), "");
}

TEST(Discovery, LookalikesAreNotClaimed) {
    const THidDeviceInfo lookalikes[] = {
        Device("a", "Time controller"),
        Device("b", "TIME CONTROLLER"),
        Device("c", "Time Controller "),
        Device("d", "Other"),
        Device("e", "Time Controller", 0x0889, 0x4000),
        Device("f", "Time Controller", 0x0888, 0x4001),
    };
    for (const auto& d : lookalikes) {
        SCOPED_TRACE(d.Path);
        TModuleRig rig({}, false);
        rig.Sim->Plug(d, std::make_shared<TSimulatedDimmer>());
        Settle(10);
        EXPECT_FALSE(rig.Module.Connected());
        EXPECT_TRUE(rig.Events.empty());
    }
}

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

TEST(Discovery, RequestWithoutDimmerEndsInTimeout) {
    TModuleRig rig({}, false);
    rig.Start();
    rig.Module.SyncDateTime(QDateTime::currentDateTime());
    EXPECT_EQ(rig.Events, Ev({"Busy"}));
    EXPECT_TRUE(rig.Module.ResponseTimerActive());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
}

TEST(Discovery, AnswerBeforeAnyDialogueGoesNowhere) {
    TModuleRig rig;
    rig.Start();
    std::vector<uint8_t> answer = {0x55, 0xAA, 0x03, 0x00, 0x01, 0x00};
    rig.Sim->InjectAnswer(TSimulatedController::DIMMERPATH, answer);
    ASSERT_TRUE(WaitUntil([&] { return rig.Module.MessageBuffer().ReportData[2] == 0x03; }));
    EXPECT_TRUE(rig.Events.empty());
}

// The real bus, whatever it holds here: the first notification claims a dimmer exactly when
// one can be opened, and nothing is raised before the event loop runs.
TEST(Discovery, RealControllerStartsQuietly) {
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
