// One device command's run: its own QCoreApplication, the dimmer session on the real or the
// simulated bus, the transcript of written reports, the claim on the dimmer, the stop signals,
// and an event loop that runs until the dialogue ends.
#pragma once

#include "CommandLine.h"
#include "DimmerSession.h"
#include "StopSignals.h"
#include "UploadPlan.h"
#include "dmLX751.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The options every device command takes.
struct TDeviceOptions {
    bool Simulate = false;
    std::string Faults;
    int TimeoutMs = 5000;
    std::string Transcript;
    double WaitSeconds = 0; // how long to wait for a dimmer another program holds
    bool Verbose = false;
};

class TDeviceSession {
  public:
    explicit TDeviceSession(const TDeviceOptions& Options);
    ~TDeviceSession();

    TDimmerSession& Session() { return *fSession; }
    TLX751Module& Module() { return fSession->Module(); }

    // Runs the first discovery. False (and a message on stderr) when no dimmer is there.
    bool FindDimmer(const char* Command);
    // Takes the dimmer for this run, waiting up to --wait for another program to let it go.
    // Returns exDone, or the exit status with its message on stderr: exInUse (who holds it) when
    // it stays taken, exInterrupted when a stop signal ends the wait, exBadInput when the claim
    // cannot be taken at all (its lock cannot be opened, or is not a regular file).
    int ClaimDimmer(const char* Command);
    // Runs the event loop until the dialogue that Start() begins has ended, and reports how.
    // The first SIGINT or SIGTERM calls OnStop (nothing: the dialogue runs to its end); a second
    // abandons the dialogue at once. Returns exDone, exFailed, exInUse or, after a signal,
    // exInterrupted; failures are on stderr.
    int RunDialogue(const char* Command, const std::function<void()>& Start,
                    const std::function<void()>& OnStop = {});
    // For a command that runs its own event loop (serve): called on each SIGINT or SIGTERM, with
    // how many came so far. RunDialogue sets its own while it runs.
    void SetOnStopSignal(std::function<void(int Count)> Handler) {
        fOnSignal = Handler ? std::function<void()>([this, Handler] { Handler(fSignals); }) : nullptr;
    }
    // How the last dialogue ended, and whether a stop signal came.
    const TDialogueOutcome& Outcome() const { return fSession->LastOutcome(); }
    bool Signalled() const { return fSignals > 0; }

    // Set while a progress line on stderr waits for its end; messages start a new line first.
    bool ProgressLineOpen = false;

  private:
    void EndProgressLine();

    int fArgc = 1;
    char fArg0[9] = "lx751ctl";
    char* fArgv[2] = {fArg0, nullptr};
    std::unique_ptr<QCoreApplication> fApp;
    std::unique_ptr<TDimmerSession> fSession;
    std::unique_ptr<TStopSignals> fStopSignals;
    std::function<void()> fOnSignal;
    int fSignals = 0;
    double fWaitSeconds = 0;
    std::FILE* fTranscript = nullptr;
    std::string fTranscriptError; // why the transcript stopped; empty while it is complete
};

// --at's local time as the dimmer's clock takes it: its fields as written (in UTC, so that no zone
// shifts them).
QDateTime ClockTime(const TLocalTime& Time);
// Before an upload, on standard error: each slot too complex for the dimmer, and each sent slot that
// does not play as drawn, how far (Where: also where) and, with FitHint, that --fit plays closer.
void WarnAboutPlan(const TUploadPlan& Plan, bool Where, bool FitHint);
// After an upload, on standard output: "uploaded 3 schedules in 151 requests".
std::string UploadedText(const TUploadPlan& Plan);
// The device options of a parsed command line (DeviceCommands.cpp; nightly has a file of its own).
TDeviceOptions DeviceOptions(const TCommandArgs& Args);
