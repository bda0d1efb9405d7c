#include "ReportHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <thread>
#include <utility>

struct TReportHandOff::TState {
    std::mutex Mutex;
    std::condition_variable Taken;
    std::atomic<bool> Cancelled{false};
    std::atomic<bool> Nudged{false};
    // What waits for the receiver: at most one report (the reader waits for it), then maybe the
    // read error.
    std::vector<uint8_t> Report;
    bool ReportWaiting = false;
    bool ReadErrorWaiting = false;
    uint64_t Posted = 0;
    std::atomic<uint64_t> Done{0};
    TConsumer Consumer;
    TReadErrorHandler OnReadError;
};

// Lives on the receiver's thread; each event it gets says "take what waits".
class TReportHandOff::TDoorbell : public QObject {
  public:
    // A child of the receiver: it goes with the receiver at the latest.
    TDoorbell(QObject* Receiver, std::shared_ptr<TState> State)
        : QObject(Receiver), fState(std::move(State)) {}

    static QEvent::Type RingType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    bool event(QEvent* Event) override {
        if (Event->type() != RingType()) return QObject::event(Event);
        // A copy: the consumer may release the device, and with it this hand-off.
        const std::shared_ptr<TState> state = fState;
        Ring(state);
        return true;
    }

  private:
    std::shared_ptr<TState> fState;
};

TReportHandOff::TReportHandOff(QObject* Receiver, TConsumer Consumer, TReadErrorHandler OnReadError)
    : fState(std::make_shared<TState>()), fRing(new TDoorbell(Receiver, fState)), fDoorbell(fRing) {
    fState->Consumer = std::move(Consumer);
    fState->OnReadError = std::move(OnReadError);
}

TReportHandOff::~TReportHandOff() {
    Cancel();
    // Later, not now: this may run inside the doorbell's own event (a consumer that releases
    // the device).
    if (fDoorbell) fDoorbell->deleteLater();
}

// Never inlined: the ThreadSanitizer suppression for Qt's event hand-off names this frame.
[[gnu::noinline]] void TReportHandOff::PostRing() {
    QCoreApplication::postEvent(fRing, new QEvent(TDoorbell::RingType()));
}

bool TReportHandOff::Deliver(std::vector<uint8_t> Bytes, const std::function<void()>& Serve) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(fState->Mutex);
        if (fState->Cancelled) return false;
        fState->Report = std::move(Bytes);
        fState->ReportWaiting = true;
        ticket = ++fState->Posted;
    }
    PostRing();
    const auto serve = [&] {
        if (fState->Nudged.load(std::memory_order_relaxed) && fState->Nudged.exchange(false) && Serve)
            Serve();
    };
    // The answer is usually taken within microseconds: look a little while before sleeping,
    // so the next report does not wait for this thread to be woken.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (!fState->Cancelled && fState->Done < ticket && std::chrono::steady_clock::now() < spinUntil) {
        serve();
        SpinPause();
    }
    std::unique_lock lock(fState->Mutex);
    for (;;) {
        fState->Taken.wait(lock,
                           [&] { return fState->Cancelled || fState->Done >= ticket || fState->Nudged; });
        if (fState->Cancelled || fState->Done >= ticket) break;
        lock.unlock();
        serve();
        lock.lock();
    }
    return !fState->Cancelled;
}

void TReportHandOff::Nudge() {
    {
        // Under the lock, so a reader between its look and its sleep cannot miss it.
        std::lock_guard lock(fState->Mutex);
        fState->Nudged = true;
    }
    fState->Taken.notify_all();
}

void TReportHandOff::DeliverReadError() {
    {
        std::lock_guard lock(fState->Mutex);
        if (fState->Cancelled) return;
        fState->ReadErrorWaiting = true;
    }
    PostRing();
}

void TReportHandOff::Cancel() {
    std::lock_guard lock(fState->Mutex);
    fState->Cancelled = true;
    fState->Taken.notify_all();
}

void TReportHandOff::Ring(const std::shared_ptr<TState>& State) {
    std::vector<uint8_t> report;
    uint64_t ticket = 0;
    bool readError = false;
    {
        std::lock_guard lock(State->Mutex);
        if (State->Cancelled) return;
        if (State->ReportWaiting) {
            report = std::move(State->Report);
            State->ReportWaiting = false;
            ticket = State->Posted;
        } else {
            readError = std::exchange(State->ReadErrorWaiting, false);
        }
    }
    if (ticket == 0) {
        if (readError && State->OnReadError) State->OnReadError();
        return;
    }
    // Released however the consumer ends: a consumer that throws must not leave the reader
    // waiting for ever (and the device deaf).
    struct TRelease {
        TState& State;
        uint64_t Ticket;
        ~TRelease() {
            std::lock_guard lock(State.Mutex);
            State.Done = Ticket;
            State.Taken.notify_all();
        }
    } release{*State, ticket};
    State->Consumer(report.data(), static_cast<uint16_t>(report.size()));
}
