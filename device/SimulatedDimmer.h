// A model of the LX751 dimmer's firmware: checks each request, answers it in the request
// layout and keeps what the dimmer keeps (ten modes, its clock, manual mode and levels).
// It runs on the thread of its controller; TSimulatedController delivers its answers.
#pragma once

#include "ReportFrame.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Faults on demand, by request number counted from 1 over the dimmer's life.
struct TDimmerFaults {
    std::vector<int32_t> Refuse; // answer "refused" whatever the request
    std::vector<int32_t> Drop;   // no answer
    std::vector<int32_t> Short;  // answer cut to 4 bytes
    std::vector<int32_t> Garble; // random bytes between the marks, never read as accepted
    std::vector<int32_t> Unplug; // the dimmer disappears after this request is written
    int32_t LatencyMs = 0;       // delay of every answer
};

// "refuse@N,drop@N,short@N,garble@N,unplug@N,latency=MS"; throws std::invalid_argument.
TDimmerFaults ParseDimmerFaults(const std::string& Text);

struct TDimmerMode {
    std::string Name;      // as received: at most 7 bytes
    int32_t StepCount = 0; // as announced by the mode start
    std::vector<TModeStep> Steps;
    bool Complete = false; // end of steps received
};

// What the dimmer does with one written report.
struct TDimmerResponse {
    bool Answer = false;        // false: it stays silent
    std::vector<uint8_t> Bytes; // the answer after its report ID
    bool Unplug = false;        // it disappears after this request
    int32_t LatencyMs = 0;
};

class TSimulatedDimmer {
  public:
    TSimulatedDimmer();

    void SetFaults(TDimmerFaults Faults) { fFaults = std::move(Faults); }
    const TDimmerFaults& Faults() const { return fFaults; }

    // One output report as written (report ID first).
    TDimmerResponse Write(const uint8_t* Data, int32_t Count);

    // What it holds.
    const std::array<TDimmerMode, 10>& Modes() const { return fModes; }
    bool UploadComplete() const { return fUploadComplete; }
    bool ClockSet() const { return fClockSet; }
    // The running clock: the time last set plus the time since, as a local date and time
    // (invalid until set).
    QDateTime Clock() const;
    bool ManualMode() const { return fManualMode; }
    TLevels ManualLevels() const { return fManualLevels; }
    // The mode it plays when not in manual mode (bank 0 unless set).
    int32_t ActiveMode() const { return fActiveMode; }
    void SetActiveMode(int32_t Bank) { fActiveMode = Bank; }
    // Levels it outputs at a minute of the day (taken modulo a day): the manual levels in manual
    // mode, otherwise what the model's PlayedLevels says the active mode plays from the steps it
    // received (real numbers: linear ramps between steps, across midnight too).
    std::array<double, LAMPCOUNT> LevelsAt(int32_t MinuteOfDay) const;

    // The reports written to it, in order, and how many it refused. Only the latest
    // REQUESTLOGLIMIT are kept, so hours of manual control or day play do not grow it for ever;
    // an upload is about 520.
    static constexpr std::size_t REQUESTLOGLIMIT = 65536;
    const std::vector<TReport>& Requests() const { return fRequests; }
    int32_t RefusedCount() const { return fRefusedCount; }
    void ClearRequests() { fRequests.clear(); }

  private:
    bool Check(const TReport& R) const;
    bool Execute(const TReport& R);

    TDimmerFaults fFaults;
    std::array<TDimmerMode, 10> fModes{};
    int32_t fOpenBank = -1;
    bool fUploadComplete = false;
    bool fClockSet = false;
    QDateTime fClockSetTo;
    QElapsedTimer fClockSince;
    bool fManualMode = false;
    TLevels fManualLevels{};
    int32_t fActiveMode = 0;
    std::vector<TReport> fRequests;
    int32_t fRequestCount = 0;
    int32_t fRefusedCount = 0;
    std::mt19937 fRandom{751};
};
