#include "DeviceTestSupport.h"
#include "ReportHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

TEST(ReportHandOff, DeliversInOrderAndWaitsForEachToBeTaken) {
    QObject receiver;
    std::vector<uint8_t> seen;
    std::atomic<int> delivered{0};
    TReportHandOff handOff(&receiver, [&](const uint8_t* Data, uint16_t Size) {
        ASSERT_EQ(Size, 1);
        // The reader is still inside Deliver() of this very report.
        EXPECT_EQ(delivered.load(), static_cast<int>(seen.size()));
        seen.push_back(Data[0]);
    });
    std::thread reader([&] {
        for (uint8_t i = 1; i <= 3; ++i) {
            if (!handOff.Deliver({i})) return;
            ++delivered;
        }
    });
    EXPECT_TRUE(WaitUntil([&] { return delivered.load() == 3; }));
    reader.join();
    EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 3}));
}

// The reader waits for the receiver's thread, which at that moment releases the device
// instead of running its event loop: cancelling must free the reader so it can be joined.
TEST(ReportHandOff, CancelFreesAReaderWaitingForTheReceiver) {
    QObject receiver;
    int consumed = 0;
    auto handOff = std::make_unique<TReportHandOff>(&receiver, [&](const uint8_t*, uint16_t) { ++consumed; });
    std::atomic<bool> returned{false};
    std::atomic<bool> result{true};
    std::thread reader([&] {
        result = handOff->Deliver({7});
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned.load());
    handOff->Cancel();
    reader.join();
    EXPECT_FALSE(result.load());
    handOff.reset();
    Settle(10); // the posted report finds the hand-off cancelled
    EXPECT_EQ(consumed, 0);
}

// The same through a claimed device: an unrelated device comes while the dimmer's answer waits to
// be taken, so the dimmer is released and claimed again. The waiting answer goes nowhere, the
// dialogue ends in its time-out, and the device claimed again answers the next one.
TEST(ReportHandOff, AnswerWaitingWhenTheDeviceIsReleasedIsLost) {
    TModuleRig rig({}, true, 250);
    rig.Start();
    rig.Module.SyncDateTime(QDateTime::currentDateTime());
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the answer is now waiting
    THidDeviceInfo mouse;
    mouse.Path = "sim:mouse";
    mouse.ProductName = "USB Mouse";
    rig.Sim->Plug(mouse);
    // Only the device change, not the answer's event.
    QCoreApplication::sendPostedEvents(rig.Sim, QEvent::MetaCall);
    ASSERT_TRUE(rig.Module.Connected());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Failed", "Idle"}));
    EXPECT_EQ(rig.Module.LastAnswer(), laTimeout);

    rig.Events.clear();
    rig.Module.SyncDateTime(QDateTime::currentDateTime());
    ASSERT_TRUE(rig.WaitForEvent("Idle"));
    EXPECT_EQ(rig.Events, Ev({"Busy", "Succes", "Idle"}));
    EXPECT_EQ(rig.Dimmer().Requests().size(), 2u);
}
