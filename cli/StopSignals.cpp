/*
 * The handler writes the signal's number as one byte into a non-blocking pipe. A QSocketNotifier
 * reads it inside the Qt event loop and calls OnSignal there, not in the handler. The destructor
 * restores the previous SIGINT and SIGTERM handlers before closing the pipe.
 */
#include "StopSignals.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// -1 while no instance exists, so a late signal writes nothing.
volatile std::sig_atomic_t gWriteEnd = -1;

extern "C" void WriteSignalNumber(int Signal) {
    // write may change errno, and the interrupted code must find it unchanged.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(Signal);
    // Non-blocking: with the pipe full the signal is already on its way.
    if (gWriteEnd >= 0) (void)!::write(gWriteEnd, &byte, 1);
    errno = saved;
}

} // namespace

TStopSignals::TStopSignals(std::function<void(int Signal)> OnSignal) : fOnSignal(std::move(OnSignal)) {
    if (::pipe2(fPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot create the signal pipe: ") + std::strerror(errno));
    fNotifier = std::make_unique<QSocketNotifier>(fPipe[0], QSocketNotifier::Read);
    QObject::connect(fNotifier.get(), &QSocketNotifier::activated, fNotifier.get(), [this] {
        unsigned char bytes[16];
        ssize_t n;
        int last = 0;
        // Drains the pipe completely; however many signals were pending, OnSignal is called once
        // with the last one.
        while ((n = ::read(fPipe[0], bytes, sizeof bytes)) > 0)
            last = bytes[n - 1];
        if (last != 0) fOnSignal(last);
    });
    gWriteEnd = fPipe[1];
    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &fOldInt);
    ::sigaction(SIGTERM, &action, &fOldTerm);
}

TStopSignals::~TStopSignals() {
    ::sigaction(SIGINT, &fOldInt, nullptr);
    ::sigaction(SIGTERM, &fOldTerm, nullptr);
    // Cleared before the pipe is closed, so no handler writes to a closed descriptor.
    gWriteEnd = -1;
    fNotifier.reset();
    ::close(fPipe[0]);
    ::close(fPipe[1]);
}
