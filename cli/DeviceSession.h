// One device command's run: its own QCoreApplication, the module on the real or the
// simulated bus, the transcript of written reports, and an event loop that runs until the
// dialogue ends.
#pragma once

#include "dmLX751.h"

#include <QCoreApplication>
#include <QEventLoop>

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
};

class TDeviceSession {
  public:
    explicit TDeviceSession(const TDeviceOptions& Options);
    ~TDeviceSession();

    TLX751Module& Module() { return *fModule; }

    // Runs the first discovery. False (and a message on stderr) when no dimmer is there.
    bool FindDimmer(const char* Command);
    // Runs the event loop until the dialogue that Start() begins ends in Idle after Succes or
    // Failed; returns exDone or exFailed (with the failing request on stderr).
    int RunDialogue(const char* Command, const std::function<void()>& Start);

    // Set while a progress line on stderr waits for its end; messages start a new line first.
    bool ProgressLineOpen = false;

  private:
    int fArgc = 1;
    char fArg0[9] = "lx751ctl";
    char* fArgv[2] = {fArg0, nullptr};
    std::unique_ptr<QCoreApplication> fApp;
    std::unique_ptr<TLX751Module> fModule;
    std::FILE* fTranscript = nullptr;
    bool fFailed = false;
    bool fEnded = false;
    bool fDisconnected = false;
    bool fJustConnected = false; // the next Idle follows a Connect, not the end of a dialogue
    int32_t fSucces = 0;
    std::string fTranscriptError; // why the transcript stopped; empty while it is complete
};

// "mode step (0x13)" and the like.
std::string RequestName(uint8_t Command);
