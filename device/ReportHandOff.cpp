#include "ReportHandOff.h"

#include <QMetaObject>

#include <chrono>
#include <thread>
#include <utility>

TReportHandOff::TReportHandOff(QObject* Receiver, TConsumer Consumer)
    : fReceiver(Receiver), fState(std::make_shared<TState>()) {
    fState->Consumer = std::move(Consumer);
}

TReportHandOff::~TReportHandOff() {
    Cancel();
}

bool TReportHandOff::Deliver(std::vector<uint8_t> Bytes) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(fState->Mutex);
        if (fState->Cancelled) return false;
        ticket = ++fState->Posted;
    }
    // The call holds its own reference to the state: it may run after this object is gone,
    // and then it finds the hand-off cancelled and does nothing.
    QMetaObject::invokeMethod(
        fReceiver,
        [state = fState, bytes = std::move(Bytes), ticket] {
            {
                std::lock_guard lock(state->Mutex);
                if (state->Cancelled) return;
            }
            // Not under the lock: the consumer may cancel this very hand-off.
            state->Consumer(bytes.data(), static_cast<uint16_t>(bytes.size()));
            std::lock_guard lock(state->Mutex);
            if (state->Done < ticket) state->Done = ticket;
            state->Taken.notify_all();
        },
        Qt::QueuedConnection);
    // The answer is usually taken within microseconds: look a little while before sleeping,
    // so the next report does not wait for this thread to be woken.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (!fState->Cancelled && fState->Done < ticket && std::chrono::steady_clock::now() < spinUntil)
        SpinPause();
    std::unique_lock lock(fState->Mutex);
    fState->Taken.wait(lock, [&] { return fState->Cancelled || fState->Done >= ticket; });
    return !fState->Cancelled;
}

void TReportHandOff::Cancel() {
    std::lock_guard lock(fState->Mutex);
    fState->Cancelled = true;
    fState->Taken.notify_all();
}

bool TReportHandOff::Cancelled() const {
    std::lock_guard lock(fState->Mutex);
    return fState->Cancelled;
}
