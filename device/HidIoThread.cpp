#include "HidIoThread.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// The longest input report taken in; a longer one is cut (the dimmer sends 64 bytes).
constexpr std::size_t MAXINPUTREPORT = 1024;
} // namespace

TWakeup::TWakeup() : fFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fFd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

TWakeup::~TWakeup() {
    ::close(fFd);
}

void TWakeup::Drain() {
    uint64_t count = 0;
    (void)!::read(fFd, &count, sizeof count);
}

void TWakeup::Signal() {
    if (!fArmed.exchange(false)) return;
    const uint64_t one = 1;
    (void)!::write(fFd, &one, sizeof one);
}

THidIoThread::THidIoThread(std::unique_ptr<THidHandle> Handle, QObject* Receiver, TConsumer OnReport,
                           TReadErrorHandler OnReadError)
    : fHandle(std::move(Handle)), fHandOff(Receiver, std::move(OnReport), std::move(OnReadError)) {
    fThread = std::thread([this] { Run(); });
}

THidIoThread::~THidIoThread() {
    fStop = true;
    fWakeup.Signal();
    fHandOff.Cancel();
    fThread.join();
}

void THidIoThread::Write(const uint8_t* Data, std::size_t Count) {
    {
        std::lock_guard lock(fMutex);
        if (fEnded) return;
        fWrites.emplace_back(Data, Data + Count);
    }
    fWakeup.Signal();
    // A request queued by the answer handler goes out while the handler still runs.
    fHandOff.Nudge();
}

bool THidIoThread::TakeWrite(std::vector<uint8_t>& Report) {
    std::lock_guard lock(fMutex);
    if (fWrites.empty()) return false;
    Report = std::move(fWrites.front());
    fWrites.pop_front();
    return true;
}

void THidIoThread::WriteQueued(std::vector<uint8_t>& Report) {
    while (!fStop && TakeWrite(Report))
        // A failed write is not followed up here: the response time-out ends the dialogue.
        (void)fHandle->Write(Report.data(), Report.size());
}

bool THidIoThread::HasWork() {
    if (fStop) return true;
    std::lock_guard lock(fMutex);
    return !fWrites.empty();
}

void THidIoThread::Run() {
    ::prctl(PR_SET_NAME, "lx751-hid-io", 0, 0, 0);
    std::vector<uint8_t> buffer(MAXINPUTREPORT);
    std::vector<uint8_t> report;
    bool failed = false;
    while (!fStop && !failed) {
        WriteQueued(report);
        if (fStop) break;

        const int n = fHandle->Read(buffer.data(), buffer.size());
        if (n < 0) {
            failed = true;
            break;
        }
        if (n > 0) {
            // The answer handler queues the next request before it lets go of the answer: it
            // goes out while the handler finishes.
            if (!fHandOff.Deliver(std::vector<uint8_t>(buffer.begin(), buffer.begin() + n),
                                  [&] { WriteQueued(report); }))
                break;
            continue;
        }

        fWakeup.Arm();
        if (HasWork()) {
            fWakeup.Disarm();
            continue;
        }
        const unsigned seen = fHandle->Wait(fWakeup);
        fWakeup.Disarm();
        if (seen & hwWoken) fWakeup.Drain();
        if (seen & hwError) failed = true;
    }
    {
        std::lock_guard lock(fMutex);
        fEnded = true;
        fWrites.clear();
    }
    // Closed here, so not even the last call on the device leaves this thread.
    fHandle.reset();
    if (failed && !fStop) fHandOff.DeliverReadError();
}
