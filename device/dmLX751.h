// The link to the LX751 dimmer: discovery, requests and answers, and the three dialogues
// (program upload, clock synchronisation, manual control).
//
// Public interface used by the windows and the command-line tool. Everything runs on the
// thread that owns the module (the GUI thread); answers and device changes arrive through the
// event loop.
#pragma once

#include "HidController.h"
#include "ModeTypes.h"
#include "ReportFrame.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class THidController;
class THidDevice;
struct THidDeviceInfo;

enum TSendModeSequencer : uint8_t { smIdle, smClear, smInit, smStep, smStepStop, smModeStop, smError };
enum TManualModeSequencer : uint8_t { mmIdle, mmStart, mmActive, mmError };
// How the last request fared, for messages that say which request failed and how. A short or
// garbled answer is raised as refused, as any answer not accepted; this tells them apart.
enum TLX751Answer : uint8_t { laNone, laAccepted, laRefused, laTimeout, laShort, laGarbled };

using TLX751ConnectEvent = std::function<void(QObject* Sender)>;
using TLX751DisconnectEvent = std::function<void(QObject* Sender)>;
using TLX751BusyEvent = std::function<void(QObject* Sender)>;
using TLX751IdleEvent = std::function<void(QObject* Sender)>;
using TLX751FailedEvent = std::function<void(QObject* Sender)>;
using TLX751SuccesEvent = std::function<void(QObject* Sender)>;
using TLX751AcceptedCommand = std::function<void(QObject* Sender, uint8_t Command)>;
using TLX751RefusedCommand = std::function<void(QObject* Sender, uint8_t Command)>;
using TLX751ResponseTimeout = std::function<void(QObject* Sender, uint8_t Command)>;
// Beyond the six status events: requests answered so far of the upload's total.
using TLX751ProgressEvent = std::function<void(QObject* Sender, int32_t Done, int32_t Total)>;

class TLX751Module : public QObject {
    Q_OBJECT
  public:
    // The module takes its HID controller: the real one, or a simulated dimmer's.
    explicit TLX751Module(std::unique_ptr<THidController> HidCtl, QObject* Owner = nullptr);
    ~TLX751Module() override;

    // Public events (property P: P() and SetP(h)). Each is raised once, through its slot only: the
    // dimmer session binds them all and tells Qt code in its own signals.
    const TLX751ConnectEvent& OnLX751Connect() const { return fOnLX751Connect; }
    void SetOnLX751Connect(TLX751ConnectEvent h) { fOnLX751Connect = std::move(h); }
    const TLX751DisconnectEvent& OnLX751Disconnect() const { return fOnLX751Disconnect; }
    void SetOnLX751Disconnect(TLX751DisconnectEvent h) { fOnLX751Disconnect = std::move(h); }
    const TLX751BusyEvent& OnLX751Busy() const { return fOnLX751Busy; }
    void SetOnLX751Busy(TLX751BusyEvent h) { fOnLX751Busy = std::move(h); }
    const TLX751IdleEvent& OnLX751Idle() const { return fOnLX751Idle; }
    void SetOnLX751Idle(TLX751IdleEvent h) { fOnLX751Idle = std::move(h); }
    const TLX751SuccesEvent& OnLX751Succes() const { return fOnLX751Succes; }
    void SetOnLX751Succes(TLX751SuccesEvent h) { fOnLX751Succes = std::move(h); }
    const TLX751FailedEvent& OnLX751Failed() const { return fOnLX751Failed; }
    void SetOnLX751Failed(TLX751FailedEvent h) { fOnLX751Failed = std::move(h); }
    const TLX751ProgressEvent& OnLX751Progress() const { return fOnLX751Progress; }
    void SetOnLX751Progress(TLX751ProgressEvent h) { fOnLX751Progress = std::move(h); }

    // The dialogues.
    void SendAllModes(const TAllModes& Modes);
    void SyncDateTime(const QDateTime& DateTime);
    void ManualStart();
    void ManualStop();
    void ManualChanged(QObject* Sender, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5);

    // Beyond the dialogues: state for the windows, the command-line tool and the tests.
    bool Connected() const;
    // The path of the held dimmer ("/dev/hidraw3", "sim:dimmer"); empty when none is held.
    const std::string& HeldPath() const { return fHeldPath; }
    // Non-empty when a dimmer is present but could not be opened (for example no permission):
    // says why, so the user can be told to install the udev rule.
    std::string AccessProblem() const;
    void SetResponseTimeoutMs(int Ms);
    int ResponseTimeoutMs() const;
    // A read error sets off a new search at once; one within this time of the last (default
    // 1000 ms) releases the device and searches again only after it.
    void SetReadErrorRetryMs(int Ms);
    // The monotonic clock, in milliseconds, that tells read errors in quick succession apart.
    void SetReadErrorClock(std::function<int64_t()> NowMs) { fReadErrorClock = std::move(NowMs); }
    TSendModeSequencer SendModeSequencer() const;
    TManualModeSequencer ManualModeSequencer() const;
    THidController& HidCtl();

    // The implementation (report buffer, request builders, response handlers, DoOn... raisers,
    // fields) follows in the private part.
    // Requests sent since the current (or last) dialogue started, and how the last one fared.
    int32_t DialogueRequests() const { return fDialogueRequests; }
    TLX751Answer LastAnswer() const { return fLastAnswer; }

    // Test access to the report buffer and the last request's code.
    const TReport& MessageBuffer() const { return fMessageBuffer; }
    uint8_t LatestCommand() const { return fLatestCommand; }
    bool ResponseTimerActive() const { return timHidResponseTimeout.isActive(); }

  private:
    // Creation and destruction of the module.
    void DataModuleCreate(QObject* Sender);
    void DataModuleDestroy(QObject* Sender);

    // The report buffer (request and answer share it).
    void ClearSendBuffer();
    void SetCommand(uint8_t Command);
    uint8_t GetCommand() const;
    void SetDataSize(uint16_t Size);
    uint16_t GetDataSize() const;
    void SetDataByte(int32_t Index, uint8_t DataByte);
    uint8_t GetDataByte(int32_t Index) const;
    void SetChecksum();

    // Request builders: each builds, sends and arms the response time-out.
    void ClearAllModes();
    void SendModeStart(const TModeInfo& Mode, int32_t Bank);
    void SendModeStep(const TModeInfo& Mode, int32_t Step);
    void SendModeStepsEnd();
    void SendModeEnd();
    void SendRequest();
    void DialogueStarted();
    void SendBuffer();

    // Handlers of the HID controller and the timer.
    bool HidCtlEnumerate(const THidDeviceInfo& HidDev, int32_t Idx);
    void HidCtlDeviceChange(QObject* Sender);
    void HidCtlDeviceData(THidDevice& HidDev, uint8_t ReportID, const uint8_t* Data, uint16_t Size);
    void HidCtlDeviceDataError(THidDevice& HidDev, uint32_t Error);
    TLX751Answer NotAcceptedWhy(uint16_t Size) const;
    void timHidResponseTimeoutTimer(QObject* Sender);

    // Raisers: pass the arguments on, nothing when no handler is bound.
    void DoOnLX751Connect();
    void DoOnLX751Disconnect();
    void DoOnLX751Busy();
    void DoOnLX751Idle();
    void DoOnLX751Succes();
    void DoOnLX751Failed();
    void DoOnLX751AcceptedCommand(uint8_t Command);
    void DoOnLX751RefusedCommand(uint8_t Command);
    void DoOnLX751ResponseTimeout(uint8_t Command);
    void DoOnLX751Progress(int32_t Done, int32_t Total);

    // Program upload.
    void SendAllModesLX751AcceptedCommand(QObject* Sender, uint8_t Command);
    void SendAllModesLX751RefusedCommand(QObject* Sender, uint8_t Command);
    void SendAllModesLX751ResponseTimeout(QObject* Sender, uint8_t Command);
    // Clock synchronisation.
    void SyncDateTimeLX751AcceptedCommand(QObject* Sender, uint8_t Command);
    void SyncDateTimeLX751RefusedCommand(QObject* Sender, uint8_t Command);
    void SyncDateTimeLX751ResponseTimeout(QObject* Sender, uint8_t Command);
    // Manual control.
    void ManualModeStart();
    void ManualModeStep();
    void ManualModeStop();
    void ManualModeLX751AcceptedCommand(QObject* Sender, uint8_t Command);
    void ManualModeLX751RefusedCommand(QObject* Sender, uint8_t Command);
    void ManualModeLX751ResponseTimeout(QObject* Sender, uint8_t Command);

    std::unique_ptr<THidController> fHidCtl;
    QTimer timHidResponseTimeout;
    // The search after a read error that follows another too soon.
    static constexpr int DEFAULTREADERRORRETRYMS = 1000;
    QTimer timReadErrorSearch;
    std::function<int64_t()> fReadErrorClock;
    std::optional<int64_t> fLastReadErrorMs;

    std::unique_ptr<THidDevice> fHidDevice;
    std::string fHeldPath;
    TReport fMessageBuffer;
    uint8_t fLatestCommand = 0;
    int32_t fDialogueRequests = 0;
    TLX751Answer fLastAnswer = laNone;

    TLX751AcceptedCommand fOnLX751AcceptedCommand;
    TLX751RefusedCommand fOnLX751RefusedCommand;
    TLX751ResponseTimeout fOnLX751ResponseTimeout;

    TAllModes fAllModes;
    TSendModeSequencer fSendModeSequencer = smIdle;
    int32_t fSendModeIndex = 0;
    int32_t fSendModeStep = 0;
    int32_t fSendModeDone = 0;
    int32_t fSendModeTotal = 0;

    int32_t fManualL1 = 0;
    int32_t fManualL2 = 0;
    int32_t fManualL3 = 0;
    int32_t fManualL4 = 0;
    int32_t fManualL5 = 0;
    bool fManualStopRequested = false;
    TManualModeSequencer fManualModeSequencer = mmIdle;

    TLX751ConnectEvent fOnLX751Connect;
    TLX751DisconnectEvent fOnLX751Disconnect;
    TLX751BusyEvent fOnLX751Busy;
    TLX751IdleEvent fOnLX751Idle;
    TLX751SuccesEvent fOnLX751Succes;
    TLX751FailedEvent fOnLX751Failed;
    TLX751ProgressEvent fOnLX751Progress;
};

// The program's one module: a view of the module its dimmer session owns (set by the window and
// by lx751ctl), for the code that names it.
extern TLX751Module* LX751Module;

// Creates the HID controller: the real one (hidapi + udev), or with `Simulate` a simulated
// dimmer with the given fault list ("refuse@N,drop@N,short@N,garble@N,unplug@N,latency=MS",
// empty for none). Throws std::invalid_argument with a clear text for a bad fault list.
std::unique_ptr<THidController> CreateHidController(bool Simulate, const std::string& Faults);
