// The dimmer in Home Assistant: one more front end over the dimmer session, speaking MQTT with
// Home Assistant's discovery.
//
// What it does:
//  - publishes the device's entities (discovery, retained), "online" after each connect, and the
//    state of each entity: the dimmer connected or not, the level each lamp plays now in the slot
//    the dimmer runs (every minute, and when the program or the day changes), when the clock was
//    last set and when a program was last sent, with the outcome of each;
//  - carries out the commands: set the clock, send the day's program, and the lights, which put
//    the lamps under manual control for the override length (the lamps not set follow the
//    program) until a light is turned off or the time is up;
//  - does the night's work itself (the clock, then the day's program, under one claim) after it
//    starts, at 03:30 every night and when the dimmer is plugged in, an override ending first.
// One dialogue at a time: a button pressed during an override pauses it, the override then goes on.
// The claim on the dimmer is held only during a dialogue or an override, so the window and
// lx751ctl can talk to the dimmer between them. A broker that goes away only delays the reports.
#pragma once

#include "DimmerSession.h"
#include "Discovery.h"
#include "ModeTypes.h"
#include "NatureSettings.h"
#include "PlayedProgram.h"
#include "UploadPlan.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

class TMqttClient;

// The program as it plays on Date, ready to send (the upload of that day's schemas), or nothing
// with the reason in Why (no file, a file that cannot be read or built, slot 0 free). With Say the
// front end tells what it will send, as the nightly job does.
using TPlanSource = std::function<std::optional<TUploadPlan>(const TDate& Date, bool Say, std::string& Why)>;

struct TBridgeOptions {
    std::string DiscoveryPrefix = "homeassistant";
    std::string NodeId = "lx751";
    int32_t Slot = 0;      // the slot the dimmer runs
    std::string Version;   // shown as the device's software version
    std::string WatchPath; // the program file: the levels follow its changes at once
};

class TDimmerBridge : public QObject {
    Q_OBJECT
  public:
    using TClock = std::function<QDateTime()>;

    // The session and the client must outlive the bridge.
    TDimmerBridge(TDimmerSession& Session, TMqttClient& Client, TBridgeOptions Options, TPlanSource Plans,
                  QObject* Parent = nullptr);
    ~TDimmerBridge() override;

    // The local time (default the computer's); tests set their own and call Tick().
    void SetClock(TClock Now) { fNow = std::move(Now); }
    // Connects to the broker and starts the night's work.
    void Start();
    // Does what is due at the clock's time (levels, the end of an override, the night) and sets
    // the timer for the next moment something is due.
    void Tick();
    // Ends cleanly: an override is ended, a dialogue under way runs to its end (an upload is never
    // cut off), "offline" is published and the broker left; then stopped() follows.
    void Shutdown();
    // Ends at once: a dialogue under way is abandoned.
    void ShutdownNow();

    bool OverrideActive() const { return fOverride.has_value(); }
    QDateTime OverrideUntil() const { return fOverride ? fOverride->Until : QDateTime(); }
    int32_t OverrideMinutes() const { return fOverrideMinutes; }
    const TBridgeTopics& Topics() const { return fTopics; }

  signals:
    void stopped();

  private:
    enum class TJob : uint8_t { Clock, Send, Night };
    struct TOverride {
        std::array<std::optional<int32_t>, LAMPCOUNT>
            Set; // the lamps a light set; the others follow the program
        QDateTime Until;
    };

    void BrokerConnected();
    void Message(const QString& Topic, const QByteArray& Payload, bool Retained);
    void LightCommand(int Lamp, const TLightCommand& Command);
    void DimmerConnected(bool Connected);
    void DialogueFinished(TDialogueKind Kind, const TDialogueOutcome& Outcome);

    void Enqueue(TJob Job);
    void SchedulePump();
    void Pump();
    bool RunJob(TJob Job);
    void StartOverride();
    void EndOverride(const char* Why);
    void RecordClock(const TDialogueOutcome& Outcome);
    void RecordSend(const TDialogueOutcome& Outcome);
    void FinishShutdown();

    void RefreshDay(bool Force);
    std::array<std::optional<int32_t>, LAMPCOUNT> PlayedNow() const;
    std::array<int32_t, LAMPCOUNT> OverrideLevels() const;
    // The override's levels to the manual control dialogue: its next step carries them.
    void HandLevels();
    void ScheduleTick();
    QDateTime NextNight(const QDateTime& After) const;
    TDate Today() const;
    std::string OutcomeWords(const TDialogueOutcome& Outcome) const;

    void PublishAll();
    void PublishLevels();
    void PublishLights();
    void PublishClock();
    void PublishProgram();
    void Publish(const std::string& Topic, const QByteArray& Payload, int Qos = 0);

    TDimmerSession& fSession;
    TMqttClient& fClient;
    TBridgeOptions fOptions;
    TBridgeTopics fTopics;
    TPlanSource fPlans;
    TClock fNow;
    QTimer fTimer;
    QFileSystemWatcher fWatch;

    // The day the levels are for, and what slot N plays on it (nothing: not known).
    std::optional<TDate> fDay;
    std::optional<TPlayedLevels> fPlayed;
    std::string fPlanProblem; // said once until it changes

    std::deque<TJob> fJobs;
    std::optional<TJob> fRunning; // a job whose dialogues are under way
    int fNightStage = 0;          // 0: the clock, 1: the program
    std::optional<TUploadPlan> fNightPlan;
    bool fNightDue = false;
    QDateTime fNextNight;
    QDateTime fNightRetry; // another program held the dimmer: the night is tried again then
    QDateTime fClockSending;
    TDate fSendingDate;

    std::optional<TOverride> fOverride;
    int32_t fOverrideMinutes = 60;
    bool fOverrideRunning = false; // the manual control dialogue is the override's
    bool fManualStopAsked = false;

    QDateTime fClockSet; // invalid: not set while we run
    std::string fClockOutcome;
    QDateTime fSent;
    std::string fSentDate;
    std::string fSendOutcome;

    bool fStarted = false;
    bool fPumpQueued = false;
    bool fShuttingDown = false;
    bool fStopped = false;
};
