// Hands input reports from a reader thread to the thread of a receiver object, one at a time:
// Deliver() returns only once the receiver's thread has run the consumer for that report,
// whether the consumer returned or threw, so the reader never runs ahead of the answers being
// taken in and never waits for a report that was dropped. Cancel() (on the receiver's thread)
// wakes a waiting Deliver() and makes every report still on its way go nowhere, so the reader
// can be joined without waiting for the receiver's event loop.
//
// The reports themselves wait in this object, under its own lock; the receiver's event loop
// only carries an empty event that says "look". So what is shared between the threads is guarded
// by locks a race detector can see.
#pragma once

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

// A short busy wait without system calls (which cost most on a virtual machine).
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class TReportHandOff {
  public:
    using TConsumer = std::function<void(const uint8_t* Data, uint16_t Size)>;
    using TReadErrorHandler = std::function<void()>;

    // Constructed on Receiver's thread, where Consumer and OnReadError run.
    TReportHandOff(QObject* Receiver, TConsumer Consumer, TReadErrorHandler OnReadError = {});
    // The reader thread must have ended.
    ~TReportHandOff();
    TReportHandOff(const TReportHandOff&) = delete;
    TReportHandOff& operator=(const TReportHandOff&) = delete;

    // Reader thread. False once cancelled (the report went nowhere). An exception thrown by the
    // consumer goes on to the receiver's event loop; the reader goes on as if it had returned.
    // While it waits, the reader runs Serve (when given) after each Nudge(): the consumer's
    // reply can go out before the consumer has returned.
    bool Deliver(std::vector<uint8_t> Bytes, const std::function<void()>& Serve = {});
    // Any thread: a reader waiting in Deliver() runs its Serve soon; one that is not, in its next.
    void Nudge();
    // Reader thread, its last word: reading failed. OnReadError runs after every report before.
    void DeliverReadError();
    // Receiver thread, before the reader is joined.
    void Cancel();

  private:
    struct TState;
    class TDoorbell;
    static void Ring(const std::shared_ptr<TState>& State);
    void PostRing();

    std::shared_ptr<TState> fState;
    // The reader thread posts to fRing; fDoorbell notices when the receiver took it along.
    TDoorbell* fRing;
    QPointer<TDoorbell> fDoorbell;
};
