// SIGINT and SIGTERM as events of the event loop, for a command that ends its dialogue with the
// dimmer cleanly instead of dying in the middle of it.
#pragma once

#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <memory>

// While an instance lives, SIGINT and SIGTERM only write their number into a pipe (all that a
// signal handler may safely do); a QSocketNotifier on the pipe then calls OnSignal from the event
// loop. The handlers are installed even where the signals were ignored (a background job of a
// script): the command asked for its own way to stop. The previous handlers come back with the
// destructor. One instance at a time.
class TStopSignals {
  public:
    explicit TStopSignals(std::function<void(int Signal)> OnSignal);
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

  private:
    std::function<void(int)> fOnSignal;
    int fPipe[2] = {-1, -1};
    struct sigaction fOldInt {};
    struct sigaction fOldTerm {};
    std::unique_ptr<QSocketNotifier> fNotifier;
};
