// The I/O thread of a claimed device, over a fake device that logs how it is called.
#include "DeviceTestSupport.h"
#include "HidIoThread.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <poll.h>

namespace {

using TBytes = std::vector<uint8_t>;

// The device's side: input reports waiting to be read, what was written, and how the handle was
// called. Shared by the test and the handle (which the I/O thread destroys).
struct TFakeDevice {
    std::mutex Mutex;
    std::deque<TBytes> Input;
    std::vector<TBytes> Written;
    bool FailRead = false; // once the input is read, the next read fails
    bool FailWait = false; // waiting sees the device gone (POLLHUP)
    bool Echo = false;     // every write is answered at once with the same bytes
    std::vector<std::thread::id> CallThreads;
    std::thread::id CloseThread;
    int32_t Closed = 0;
    std::atomic<int32_t> InCall{0};
    std::atomic<int32_t> MostAtOnce{0};
    TWakeup Ready; // signalled whenever input arrives; always armed: the test is no waiter

    TFakeDevice() { Ready.Arm(); }

    void Push(TBytes Report) {
        {
            std::lock_guard lock(Mutex);
            Input.push_back(std::move(Report));
        }
        Ring();
    }
    void Ring() {
        Ready.Arm();
        Ready.Signal();
    }
    std::vector<TBytes> WrittenSoFar() {
        std::lock_guard lock(Mutex);
        return Written;
    }
};

class TFakeHandle : public THidHandle {
  public:
    explicit TFakeHandle(std::shared_ptr<TFakeDevice> Device) : fDevice(std::move(Device)) {}
    ~TFakeHandle() override {
        std::lock_guard lock(fDevice->Mutex);
        fDevice->CloseThread = std::this_thread::get_id();
        ++fDevice->Closed;
    }

    int Write(const uint8_t* Data, std::size_t Count) override {
        TCall call(*fDevice);
        std::lock_guard lock(fDevice->Mutex);
        fDevice->Written.emplace_back(Data, Data + Count);
        if (fDevice->Echo) {
            fDevice->Input.emplace_back(Data, Data + Count);
            fDevice->Ring();
        }
        return static_cast<int>(Count);
    }

    int Read(uint8_t* Data, std::size_t Size) override {
        TCall call(*fDevice);
        fDevice->Ready.Drain();
        std::lock_guard lock(fDevice->Mutex);
        if (fDevice->Input.empty()) return fDevice->FailRead ? -1 : 0;
        const TBytes report = std::move(fDevice->Input.front());
        fDevice->Input.pop_front();
        const std::size_t n = std::min(Size, report.size());
        std::copy_n(report.begin(), n, Data);
        return static_cast<int>(n);
    }

    unsigned Wait(TWakeup& Wake) override {
        TCall call(*fDevice);
        {
            std::lock_guard lock(fDevice->Mutex);
            if (fDevice->FailWait) return hwError;
        }
        pollfd fds[2] = {{fDevice->Ready.Fd(), POLLIN, 0}, {Wake.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) return 0;
        return ((fds[0].revents & POLLIN) ? unsigned{hwReport} : 0u) |
               ((fds[1].revents & POLLIN) ? unsigned{hwWoken} : 0u);
    }

  private:
    // Notes the calling thread and how many calls run at once.
    struct TCall {
        TFakeDevice& D;
        explicit TCall(TFakeDevice& Device) : D(Device) {
            const int32_t now = ++D.InCall;
            int32_t most = D.MostAtOnce;
            while (now > most && !D.MostAtOnce.compare_exchange_weak(most, now)) {
            }
            std::lock_guard lock(D.Mutex);
            D.CallThreads.push_back(std::this_thread::get_id());
        }
        ~TCall() { --D.InCall; }
    };
    std::shared_ptr<TFakeDevice> fDevice;
};

struct TIoRig {
    QObject Receiver;
    std::shared_ptr<TFakeDevice> Device = std::make_shared<TFakeDevice>();
    std::vector<TBytes> Reports;
    int32_t ReadErrors = 0;
    std::function<void(const TBytes&)> OnReport;
    std::unique_ptr<THidIoThread> Io;

    void Start() {
        Io = std::make_unique<THidIoThread>(
            std::make_unique<TFakeHandle>(Device), &Receiver,
            [this](const uint8_t* Data, uint16_t Size) {
                Reports.emplace_back(Data, Data + Size);
                if (OnReport) OnReport(Reports.back());
            },
            [this] { ++ReadErrors; });
    }
    void Write(TBytes Report) { Io->Write(Report.data(), Report.size()); }
};

} // namespace

// Requests written from the receiver's thread, some from inside the report handler as the module
// does, while the device answers each one: every call is made on one thread, never two at once,
// and the writes go out in the order they were queued. The device is closed on that thread too.
TEST(HidIoThread, EveryCallOnOneThreadNeverTwoAtOnce) {
    TIoRig rig;
    rig.Device->Echo = true;
    std::vector<TBytes> sent;
    uint8_t next = 0;
    const auto send = [&] {
        sent.push_back({next, static_cast<uint8_t>(next * 7)});
        ++next;
        rig.Write(sent.back());
    };
    rig.OnReport = [&](const TBytes&) {
        if (next < 200) send();
    };
    rig.Start();
    send();
    for (int i = 0; i < 20; ++i)
        send(); // more at once, beside the answers
    ASSERT_TRUE(WaitUntil([&] { return rig.Reports.size() == 200; }, 5000)) << rig.Reports.size();
    rig.Io.reset();

    EXPECT_EQ(rig.Device->WrittenSoFar(), sent);
    EXPECT_EQ(rig.Reports, sent); // echoed, in order
    EXPECT_EQ(rig.Device->MostAtOnce.load(), 1);
    const auto& threads = rig.Device->CallThreads;
    ASSERT_FALSE(threads.empty());
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [&](auto t) { return t == threads.front(); }));
    EXPECT_EQ(rig.Device->Closed, 1);
    EXPECT_EQ(rig.Device->CloseThread, threads.front());
}

// A request queued while the thread sleeps on the device wakes it: without the wakeup it would
// wait for the next input report, which the dimmer only sends as an answer.
TEST(HidIoThread, QueuedWriteWakesTheSleepingThread) {
    TIoRig rig;
    rig.Start();
    Settle(20); // asleep by now
    rig.Write({0x11, 0x22});
    EXPECT_TRUE(WaitUntil([&] { return rig.Device->WrittenSoFar().size() == 1; }));
    rig.Device->Push({0x33});
    EXPECT_TRUE(WaitUntil([&] { return rig.Reports.size() == 1; }));
}

// A request the report handler queues goes out before the handler returns, whether the thread
// is still looking for the handler to finish or has gone to sleep on it: the answer's latency
// starts at once, not once the handler has done the rest of its work.
struct TReplyCase {
    const char* Name;
    int DelayMs; // the handler's work before it queues the request
};

class HidIoThreadReply : public ::testing::TestWithParam<TReplyCase> {};

TEST_P(HidIoThreadReply, RequestQueuedByTheHandlerGoesOutBeforeItReturns) {
    TIoRig rig;
    bool writtenInHandler = false;
    rig.OnReport = [&](const TBytes&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().DelayMs));
        rig.Write({0x42});
        // No event loop here: only the I/O thread itself can write it.
        for (int i = 0; i < 2000 && !writtenInHandler; ++i) {
            writtenInHandler = rig.Device->WrittenSoFar().size() == 1;
            if (!writtenInHandler) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    rig.Start();
    rig.Device->Push({1});
    ASSERT_TRUE(WaitUntil([&] { return rig.Reports.size() == 1; }));
    EXPECT_TRUE(writtenInHandler);
    EXPECT_EQ(rig.Device->WrittenSoFar(), (std::vector<TBytes>{{0x42}}));
    // The thread goes on as before: the next report arrives.
    rig.Device->Push({2});
    EXPECT_TRUE(WaitUntil([&] { return rig.Reports.size() == 2; }));
}

INSTANTIATE_TEST_SUITE_P(Ways, HidIoThreadReply,
                         ::testing::Values(TReplyCase{"WhileTheThreadLooks", 0},
                                           TReplyCase{"AfterTheThreadWentToSleep", 5}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// How a device can fail: a read that fails, or a wait that finds the device gone.
struct TFailureCase {
    const char* Name;
    bool FailRead;
    bool FailWait;
};

class HidIoThreadFailure : public ::testing::TestWithParam<TFailureCase> {};

// The reports before the failure are all taken, then the read error is told once, after the
// device was closed; the thread has ended, and later writes go nowhere.
TEST_P(HidIoThreadFailure, ReadErrorComesAfterTheReportsAndEndsTheThread) {
    TIoRig rig;
    rig.Device->Input = {{1}, {2}};
    std::vector<int32_t> closedAtReport;
    rig.OnReport = [&](const TBytes&) {
        std::lock_guard lock(rig.Device->Mutex);
        closedAtReport.push_back(rig.Device->Closed);
    };
    rig.Start();
    ASSERT_TRUE(WaitUntil([&] { return rig.Reports.size() == 2; }));
    {
        std::lock_guard lock(rig.Device->Mutex);
        rig.Device->FailRead = GetParam().FailRead;
        rig.Device->FailWait = GetParam().FailWait;
    }
    rig.Device->Ring();
    ASSERT_TRUE(WaitUntil([&] { return rig.ReadErrors == 1; }));
    EXPECT_EQ(rig.Reports, (std::vector<TBytes>{{1}, {2}}));
    EXPECT_EQ(closedAtReport, (std::vector<int32_t>{0, 0}));
    {
        std::lock_guard lock(rig.Device->Mutex);
        EXPECT_EQ(rig.Device->Closed, 1);
    }
    rig.Write({9});
    Settle(20);
    EXPECT_TRUE(rig.Device->WrittenSoFar().empty());
    EXPECT_EQ(rig.ReadErrors, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, HidIoThreadFailure,
                         ::testing::Values(TFailureCase{"ReadFails", true, false},
                                           TFailureCase{"WaitSeesDeviceGone", false, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A handler that throws: the exception goes on to whoever runs the event loop, and the link
// stays alive: the next report still arrives and requests still go out.
TEST(HidIoThread, ThrowingHandlerLeavesTheLinkAlive) {
    TIoRig rig;
    rig.OnReport = [&](const TBytes& Report) {
        if (Report[0] == 1) throw std::runtime_error("handler fault");
    };
    rig.Start();
    rig.Device->Push({1});
    // Posted events only, so the exception leaves through Qt's own code and not the glib loop's.
    bool thrown = false;
    QElapsedTimer waited;
    waited.start();
    while (!thrown && waited.elapsed() < 2000) {
        try {
            QCoreApplication::sendPostedEvents();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(thrown);
    rig.Device->Push({2});
    EXPECT_TRUE(WaitUntil([&] { return rig.Reports.size() == 2; }));
    rig.Write({3});
    EXPECT_TRUE(WaitUntil([&] { return rig.Device->WrittenSoFar().size() == 1; }));
}

// Released while a report waits to be taken: the release does not wait for the event loop, the
// report goes nowhere, and the device is closed once, on its own thread.
TEST(HidIoThread, ReleaseWhileAReportWaits) {
    TIoRig rig;
    rig.Start();
    rig.Device->Push({5});
    // The thread has read the report once the device holds no more input; the event loop does
    // not run here, so the report stays untaken.
    const auto read = [&] {
        std::lock_guard lock(rig.Device->Mutex);
        return rig.Device->Input.empty();
    };
    for (int i = 0; i < 2000 && !read(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(read());
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // into its wait for the handler
    const std::thread::id ioThread = [&] {
        std::lock_guard lock(rig.Device->Mutex);
        return rig.Device->CallThreads.front();
    }();
    rig.Io.reset();
    Settle(20);
    EXPECT_TRUE(rig.Reports.empty());
    std::lock_guard lock(rig.Device->Mutex);
    EXPECT_EQ(rig.Device->Closed, 1);
    EXPECT_EQ(rig.Device->CloseThread, ioThread);
}
