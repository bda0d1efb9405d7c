// The I/O thread of one claimed HID device. hidapi 0.13 is not safe for a write on one thread
// while a read runs on another, so one thread makes every call on the device: it writes the
// reports queued by the controller's thread, reads input reports and hands each one over
// (waiting until it is taken, and meanwhile writing the request its handler queues), and closes
// the device when it ends. A read error ends it; the controller's thread hears of that once every
// report before it has been taken.
//
// The calls themselves go through THidHandle, so the thread's logic runs the same over hidapi,
// the simulated dimmer and a test's fake device.
#pragma once

#include "ReportHandOff.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

// Wakes a thread that sleeps in poll(). The waiter arms it before its last look for work, and
// only an armed wakeup costs its signaller a system call, so requests handed to a busy thread
// are free.
class TWakeup {
  public:
    TWakeup(); // throws std::system_error when no eventfd can be had
    ~TWakeup();
    TWakeup(const TWakeup&) = delete;
    TWakeup& operator=(const TWakeup&) = delete;

    // Readable after a Signal() that found the wakeup armed.
    int Fd() const { return fFd; }
    void Arm() { fArmed.store(true); }
    void Disarm() { fArmed.store(false); }
    // Still armed: no Signal() since Arm(). A waiter that spins watches this.
    bool Armed() const { return fArmed.load(); }
    // Empties the descriptor once poll() has found it readable.
    void Drain();
    // Any thread.
    void Signal();

  private:
    int fFd = -1;
    std::atomic<bool> fArmed{false};
};

// What THidHandle::Wait saw; more than one may hold.
enum THidWait : unsigned { hwReport = 1, hwWoken = 2, hwError = 4 };

// The few calls the I/O thread makes on one open device. Only that thread calls them, and the
// handle is destroyed (the device closed) on it too.
class THidHandle {
  public:
    virtual ~THidHandle() = default;
    // One output report, report ID first: the bytes written, or -1.
    virtual int Write(const uint8_t* Data, std::size_t Count) = 0;
    // One input report if one waits: its byte count; 0 when none waits; -1 on a read error.
    virtual int Read(uint8_t* Data, std::size_t Size) = 0;
    // Sleeps until an input report may wait (hwReport), the device fails (hwError) or Wake,
    // armed by the caller, is signalled (hwWoken). May return with nothing seen.
    virtual unsigned Wait(TWakeup& Wake) = 0;
};

class THidIoThread {
  public:
    using TConsumer = TReportHandOff::TConsumer;
    using TReadErrorHandler = TReportHandOff::TReadErrorHandler;

    // Starts the thread. OnReport and OnReadError run on Receiver's thread.
    THidIoThread(std::unique_ptr<THidHandle> Handle, QObject* Receiver, TConsumer OnReport,
                 TReadErrorHandler OnReadError);
    // Stops the thread (a report waiting to be taken goes nowhere), then joins it.
    ~THidIoThread();
    THidIoThread(const THidIoThread&) = delete;
    THidIoThread& operator=(const THidIoThread&) = delete;

    // Queues one output report for the thread; dropped once the thread has ended.
    void Write(const uint8_t* Data, std::size_t Count);
    // Makes the thread look at its handle again (for handles whose reports come from elsewhere).
    void Wake() { fWakeup.Signal(); }

  private:
    void Run();
    bool TakeWrite(std::vector<uint8_t>& Report);
    void WriteQueued(std::vector<uint8_t>& Report);
    bool HasWork();

    std::unique_ptr<THidHandle> fHandle;
    TWakeup fWakeup;
    std::mutex fMutex;
    std::deque<std::vector<uint8_t>> fWrites;
    bool fEnded = false;
    std::atomic<bool> fStop{false};
    TReportHandOff fHandOff;
    std::thread fThread;
};
