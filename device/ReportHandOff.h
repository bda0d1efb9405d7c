// Hands input reports from a reader thread to the thread of a receiver object, one at a time:
// Deliver() returns only once the receiver's thread has run the consumer for that report, so
// the reader never runs ahead of the answers being taken in. Cancel() (on the receiver's thread)
// wakes a waiting Deliver() and makes every report still on its way go nowhere, so the reader
// can be joined without waiting for the receiver's event loop.
#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A short busy wait without system calls (which cost most on a virtual machine).
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class TReportHandOff {
  public:
    using TConsumer = std::function<void(const uint8_t* Data, uint16_t Size)>;

    TReportHandOff(QObject* Receiver, TConsumer Consumer);
    ~TReportHandOff();
    TReportHandOff(const TReportHandOff&) = delete;
    TReportHandOff& operator=(const TReportHandOff&) = delete;

    // Reader thread. False once cancelled (the report went nowhere).
    bool Deliver(std::vector<uint8_t> Bytes);
    // Receiver thread, before the reader is joined.
    void Cancel();
    bool Cancelled() const;

  private:
    struct TState {
        mutable std::mutex Mutex;
        std::condition_variable Taken;
        std::atomic<bool> Cancelled{false};
        uint64_t Posted = 0;
        std::atomic<uint64_t> Done{0};
        TConsumer Consumer;
    };
    QObject* fReceiver;
    std::shared_ptr<TState> fState;
};
