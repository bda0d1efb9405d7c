/*
 * Connects one dimmer session to an MQTT broker. It publishes retained state and discovery
 * messages, and turns commands into jobs: clock set, program send, override length and per-lamp
 * light set. Jobs run one dimmer dialogue at a time through Pump, which SchedulePump defers to the
 * event loop; DialogueFinished records each outcome and clears the way for the next job. A
 * single-shot timer ticks about once a minute to follow the date, the nightly clock-and-program
 * work, an override's end and a night retry. The published levels come from the plan for the
 * configured slot, reloaded when the day changes, the watched program file changes or a program
 * has been sent. Nothing runs until Start; Shutdown waits for the dialogue under way, ShutdownNow
 * abandons it.
 */
#include "DimmerBridge.h"

#include "BridgeLog.h"
#include "DayPlay.h"
#include "MqttClient.h"
#include "dmLX751.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace {

// Once the night's clock dialogue ends with InUse, the night is tried again this long afterwards.
constexpr int NIGHTRETRYMS = 60 * 1000; // another program holds the dimmer at night
// Upper bound for the tick timer, so ticks are never more than a minute apart whatever the due
// times say.
constexpr int MAXTICKMS = 60 * 1000;    // a clock that jumps is noticed within a minute

// As the nightly timers: after the summer-time change in either direction.
QTime NightTime() {
    // 03:30 local time; NextNight places it on the right date.
    return {3, 30};
}

// An invalid time becomes JSON null; otherwise ISO text that carries the time's own UTC offset, so
// the stamp is unambiguous across the summer-time change.
QJsonValue Stamp(const QDateTime& T) {
    if (!T.isValid()) return QJsonValue::Null;
    return T.toOffsetFromUtc(T.offsetFromUtc()).toString(Qt::ISODate);
}

// An empty text becomes JSON null, so an outcome not yet known shows as null rather than as an
// empty string.
QJsonValue Text(const std::string& S) {
    return S.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(S));
}

} // namespace

// fTopics is built from fOptions.NodeId after fOptions is moved in; that works only while fOptions
// is declared before fTopics in the class, since members initialise in declaration order. Every
// clock read in the bridge goes through fNow.
TDimmerBridge::TDimmerBridge(TDimmerSession& Session, TMqttClient& Client, TBridgeOptions Options,
                             TPlanSource Plans, QObject* Parent)
    : QObject(Parent), fSession(Session), fClient(Client),
      fOptions(std::move(Options)), fTopics{fOptions.NodeId}, fPlans(std::move(Plans)),
      fNow([] { return QDateTime::currentDateTime(); }) {
    // The will is set before the client starts, so the broker publishes "offline" if the
    // connection is lost without a clean stop.
    fClient.SetWill(fTopics.Status(), "offline");
    // Single shot: ScheduleTick restarts the timer after every tick, each time with a new delay.
    fTimer.setSingleShot(true);
    connect(&fTimer, &QTimer::timeout, this, &TDimmerBridge::Tick);
    connect(&fClient, &TMqttClient::connected, this, &TDimmerBridge::BrokerConnected);
    connect(&fClient, &TMqttClient::messageReceived, this, &TDimmerBridge::Message);
    connect(&fSession, &TDimmerSession::connectedChanged, this, &TDimmerBridge::DimmerConnected);
    connect(&fSession, &TDimmerSession::dialogueFinished, this, &TDimmerBridge::DialogueFinished);
    // The program file is saved by renaming a new one over it: its folder is watched too.
    const auto changed = [this] {
        if (!fOptions.WatchPath.empty() &&
            !fWatch.files().contains(QString::fromStdString(fOptions.WatchPath)))
            fWatch.addPath(QString::fromStdString(fOptions.WatchPath));
        RefreshDay(true);
        PublishLevels();
    };
    connect(&fWatch, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&fWatch, &QFileSystemWatcher::directoryChanged, this, changed);
}

TDimmerBridge::~TDimmerBridge() = default;

// The folder is always watched; the file itself only if it already exists, otherwise the folder's
// change adds it later. fNightDue makes the first Pump with a connected dimmer do the night's work
// at once. The day is loaded before the broker starts, so the first published levels are already
// known.
void TDimmerBridge::Start() {
    fStarted = true;
    if (!fOptions.WatchPath.empty()) {
        const QString path = QString::fromStdString(fOptions.WatchPath);
        fWatch.addPath(QFileInfo(path).absolutePath());
        if (QFileInfo::exists(path)) fWatch.addPath(path);
    }
    const QDateTime now = fNow();
    fNextNight = NextNight(now);
    fNightDue = true;
    RefreshDay(true);
    fClient.Start();
    Tick();
}

// --- The clock ---------------------------------------------------------------------------------

TDate TDimmerBridge::Today() const {
    // The local calendar date of fNow, used as the day the plan is fetched for.
    const QDate d = fNow().date();
    return {d.year(), d.month(), d.day()};
}

// Today's 03:30 if it is still ahead, else tomorrow's; exactly 03:30 counts as passed, so the
// result is always later than After.
QDateTime TDimmerBridge::NextNight(const QDateTime& After) const {
    QDateTime next(After.date(), NightTime());
    if (next <= After) next = QDateTime(After.date().addDays(1), NightTime());
    return next;
}

// Runs when the timer fires and once from Start; the steps come in this order so that an override
// ended by the night or by its time is already gone when levels and lights are published.
void TDimmerBridge::Tick() {
    if (fStopped) return;
    const QDateTime now = fNow();
    // A non-forced refresh, which only reloads when the date has moved on, for instance at
    // midnight.
    if (!fDay || !(*fDay == Today())) RefreshDay(false);
    if (now >= fNextNight) {
        fNextNight = NextNight(now);
        fNightDue = true;
        if (fOverride) EndOverride("the night's work comes first");
    }
    // Once the retry time has passed it is cleared, so Pump may try the night's work again.
    if (fNightRetry.isValid() && now >= fNightRetry) fNightRetry = QDateTime();
    if (fOverride && now >= fOverride->Until) EndOverride("its time is up");
    // While an override is running, lamps without a set level follow the program, so their levels
    // are handed to the session again each tick.
    if (fOverride && fOverrideRunning) HandLevels();
    PublishLevels();
    PublishLights();
    ScheduleTick();
    SchedulePump();
}

void TDimmerBridge::ScheduleTick() {
    const QDateTime now = fNow();
    // Just after the next whole minute, or earlier when something else is due.
    qint64 ms = 60000 - now.time().msecsSinceStartOfDay() % 60000 + 20;
    const auto sooner = [&](const QDateTime& T) {
        // A due time already past counts as 0 ms, so the tick comes at once.
        if (T.isValid()) ms = std::min(ms, std::max<qint64>(0, now.msecsTo(T)));
    };
    sooner(fNextNight);
    sooner(fNightRetry);
    if (fOverride) sooner(fOverride->Until);
    // The clamp keeps the delay within 0..MAXTICKMS and within int range for QTimer.
    fTimer.start(static_cast<int>(std::clamp<qint64>(ms, 0, MAXTICKMS)));
}

// --- What slot N plays -------------------------------------------------------------------------

void TDimmerBridge::RefreshDay(bool Force) {
    // Without Force the plan is only fetched again when the date differs from the one last loaded.
    const TDate today = Today();
    if (!Force && fDay && *fDay == today) return;
    fDay = today;
    std::string why;
    const std::optional<TUploadPlan> plan = fPlans(today, false, why);
    // fOptions.Slot is a zero-based index into plan->Slots; a slot at or beyond SentCount plays
    // nothing.
    if (plan && fOptions.Slot >= plan->SentCount)
        why = "slot " + std::to_string(fOptions.Slot) + " is free in the program";
    if (plan && why.empty()) {
        // Only a usable plan replaces fPlayed and clears the recorded problem.
        fPlayed = PlayedLevels(plan->Slots[static_cast<std::size_t>(fOptions.Slot)].Mode);
        fPlanProblem.clear();
        return;
    }
    // A file being edited may be unreadable for a moment: the levels known so far stay.
    if (why != fPlanProblem) qCWarning(lcMqtt, "the lamp levels cannot follow the program: %s", why.c_str());
    fPlanProblem = why;
}

std::array<std::optional<int32_t>, LAMPCOUNT> TDimmerBridge::PlayedNow() const {
    // With no played levels known yet, every lamp is reported as unknown.
    std::array<std::optional<int32_t>, LAMPCOUNT> out{};
    if (!fPlayed) return out;
    const QTime t = fNow().time();
    // Fractional minute of the day: 12:30:30 gives 750.5. The value is kept just below
    // MINUTESPERDAY.
    const double minute = std::min(t.msecsSinceStartOfDay() / 60000.0, MINUTESPERDAY - 1e-9);
    const auto levels = PlayedLevelsAt(*fPlayed, minute);
    for (std::size_t i = 0; i < LAMPCOUNT; ++i)
        out[i] = levels[i];
    return out;
}

void TDimmerBridge::HandLevels() {
    fSession.ManualChanged(OverrideLevels());
}

// A lamp with a level set in the override uses that level; every other lamp uses the program's
// level, or 0 when that is unknown.
std::array<int32_t, LAMPCOUNT> TDimmerBridge::OverrideLevels() const {
    const auto played = PlayedNow();
    std::array<int32_t, LAMPCOUNT> out{};
    for (std::size_t i = 0; i < LAMPCOUNT; ++i)
        out[i] = fOverride && fOverride->Set[i] ? *fOverride->Set[i] : played[i].value_or(0);
    return out;
}

// --- Commands ----------------------------------------------------------------------------------

void TDimmerBridge::Message(const QString& Topic, const QByteArray& Payload, bool Retained) {
    // Topics are matched in order: the two press topics, the override length, then each lamp's
    // light topic; any other topic is dropped silently.
    const std::string topic = Topic.toStdString();
    // A command kept by the broker is an old one: pressing a button once must not act on every connect.
    if (Retained) {
        qCWarning(lcMqtt, "ignored a retained message on %s", topic.c_str());
        return;
    }
    // While shutting down, no new command is taken.
    if (fShuttingDown) return;
    std::string error;
    const auto refuse = [&] {
        qCWarning(lcMqtt, "ignored \"%s\" on %s: %s", PayloadText(Payload).c_str(), topic.c_str(),
                  error.c_str());
    };
    if (topic == fTopics.ClockSet() || topic == fTopics.ProgramSend()) {
        // A press carries nothing but its validity; an invalid payload is logged and ignored.
        if (!ParsePress(Payload, error)) return refuse();
        Enqueue(topic == fTopics.ClockSet() ? TJob::Clock : TJob::Send);
        return;
    }
    if (topic == fTopics.OverrideSet()) {
        const auto minutes = ParseOverrideMinutes(Payload, error);
        if (!minutes) return refuse();
        // The new length applies from the next light command on; an override already running keeps
        // its end time.
        fOverrideMinutes = *minutes;
        qCInfo(lcMqtt, "override length %d minutes", fOverrideMinutes);
        Publish(fTopics.Override(), QByteArray::number(fOverrideMinutes));
        return;
    }
    // Lamps are zero-based here and one-based in log messages.
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        if (topic != fTopics.LightSet(lamp)) continue;
        const auto command = ParseLightCommand(Payload, error);
        if (!command) return refuse();
        LightCommand(lamp, *command);
        return;
    }
}

void TDimmerBridge::LightCommand(int Lamp, const TLightCommand& Command) {
    if (!Command.On) {
        // Turning any one light off ends the whole override, for every lamp.
        if (fOverride) return EndOverride("a light was turned off");
        return PublishLights(); // says again that it is off
    }
    if (!fSession.Connected()) {
        qCWarning(lcMqtt, "lamp %d not overridden: no dimmer connected", Lamp + 1);
        // Republished so the light's shown state returns to what the bridge holds.
        PublishLights();
        return;
    }
    const auto i = static_cast<std::size_t>(Lamp);
    // Turned on without a level: the level it had, or full.
    const int32_t level = Command.Brightness ? *Command.Brightness
                                             : (fOverride && fOverride->Set[i] ? *fOverride->Set[i] : 100);
    // Each light command moves the end of the whole override to now plus the current length, for
    // example 30 minutes from now.
    if (!fOverride) fOverride = TOverride{};
    fOverride->Set[i] = level;
    fOverride->Until = fNow().addSecs(60LL * fOverrideMinutes);
    qCInfo(lcMqtt, "override: lamp %d at %d %% until %s", Lamp + 1, level,
           fOverride->Until.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str());
    // When the manual dialogue is already running, the new levels go straight to it; otherwise the
    // pump starts the override.
    if (fOverrideRunning) HandLevels();
    PublishLights();
    ScheduleTick();
    SchedulePump();
}

void TDimmerBridge::EndOverride(const char* Why) {
    // Does nothing without an override. When a manual dialogue is running, the next Pump sees no
    // override and asks it to stop.
    if (!fOverride) return;
    qCInfo(lcMqtt, "override ended: %s", Why);
    fOverride.reset();
    PublishLights();
    SchedulePump();
}

void TDimmerBridge::DimmerConnected(bool Connected) {
    // Published whenever the connection changes, whether or not the broker is connected.
    Publish(fTopics.Connected(), Connected ? "ON" : "OFF");
    // A dimmer plugged in (again) may have lost its clock: it gets the night's work.
    if (Connected) fNightDue = true;
    SchedulePump();
}

// --- One dialogue at a time ----------------------------------------------------------------------

void TDimmerBridge::Enqueue(TJob Job) {
    // A job already waiting is not queued twice, so two presses before it runs give one dialogue.
    if (std::find(fJobs.begin(), fJobs.end(), Job) == fJobs.end()) fJobs.push_back(Job);
    SchedulePump();
}

void TDimmerBridge::SchedulePump() {
    // At most one pump is pending. The zero-delay timer runs it after the current handler returns,
    // so Pump never runs from inside a signal handler.
    if (fPumpQueued) return;
    fPumpQueued = true;
    QTimer::singleShot(0, this, [this] {
        fPumpQueued = false;
        Pump();
    });
}

void TDimmerBridge::Pump() {
    // Nothing runs before Start, and nothing after the bridge has stopped.
    if (fStopped || !fStarted) return;
    if (fSession.Busy()) {
        // An override gives way to a job, to its own end and to the end of the bridge.
        if (fOverrideRunning && !fManualStopAsked && (!fJobs.empty() || !fOverride || fShuttingDown)) {
            fManualStopAsked = true;
            fSession.ManualStop();
        }
        return;
    }
    // Between the night's clock and program dialogues the session is idle, but fRunning is still
    // set.
    if (fRunning) return; // between the night's two dialogues
    // The bridge stops here, once no dialogue or job is under way.
    if (fShuttingDown) return FinishShutdown();
    if (fNightDue && !fNightRetry.isValid() && fSession.Connected()) {
        fNightDue = false;
        if (fOverride) EndOverride("the night's work comes first");
        // The night's job goes to the front of the queue, ahead of waiting presses.
        if (std::find(fJobs.begin(), fJobs.end(), TJob::Night) == fJobs.end()) fJobs.push_front(TJob::Night);
    }
    while (!fJobs.empty()) {
        const TJob job = fJobs.front();
        fJobs.pop_front();
        // RunJob returns false when the job ended without a dialogue (its outcome already
        // published), so the next job is tried at once.
        if (RunJob(job)) return;
    }
    // An override starts only when no job has started a dialogue.
    if (fOverride) StartOverride();
}

// Returns true only when a dialogue has started; fRunning then holds the job until
// DialogueFinished.
bool TDimmerBridge::RunJob(TJob Job) {
    std::string why;
    switch (Job) {
    case TJob::Clock:
        if (!fSession.Connected()) {
            fClockOutcome = "no dimmer connected";
            qCWarning(lcMqtt, "clock not set: no dimmer connected");
            PublishClock();
            return false;
        }
        fRunning = Job;
        fClockSending = fNow();
        fSession.SyncClock(fClockSending);
        return true;
    case TJob::Send: {
        if (!fSession.Connected()) {
            fSendOutcome = "no dimmer connected";
            qCWarning(lcMqtt, "program not sent: no dimmer connected");
            PublishProgram();
            return false;
        }
        fSendingDate = Today();
        // The plan is asked for with its second argument true here, unlike the false used for the
        // played levels.
        std::optional<TUploadPlan> plan = fPlans(fSendingDate, true, why);
        if (!plan) {
            fSendOutcome = "not sent: " + why;
            qCWarning(lcMqtt, "program not sent: %s", why.c_str());
            PublishProgram();
            return false;
        }
        fRunning = Job;
        fSession.Upload(plan->Modes);
        return true;
    }
    case TJob::Night:
        if (!fSession.Connected()) {
            // The night stays due, so it runs once a dimmer is connected.
            fNightDue = true;
            return false;
        }
        qCInfo(lcMqtt, "the night's work: the clock, then the day's program");
        fSendingDate = Today();
        fNightPlan = fPlans(fSendingDate, true, why);
        if (!fNightPlan) qCWarning(lcMqtt, "the night's work sets the clock only: %s", why.c_str());
        fRunning = Job;
        fNightStage = 0;
        // The claim is held across both night dialogues and released when the night ends or is cut
        // short.
        fSession.SetHoldClaim(true);
        fClockSending = fNow();
        fSession.SyncClock(fClockSending);
        return true;
    }
    return false;
}

void TDimmerBridge::StartOverride() {
    // Levels are handed to the session before the manual dialogue starts.
    if (!fSession.Connected()) return EndOverride("no dimmer connected");
    fOverrideRunning = true;
    fManualStopAsked = false;
    HandLevels();
    fSession.ManualStart();
}

std::string TDimmerBridge::OutcomeWords(const TDialogueOutcome& Outcome) const {
    // "done" on success; otherwise the outcome in words, using the module's response timeout.
    return Outcome.Ok() ? "done" : OutcomeText(Outcome, fSession.Module().ResponseTimeoutMs());
}

void TDimmerBridge::DialogueFinished(TDialogueKind Kind, const TDialogueOutcome& Outcome) {
    // When a manual dialogue ends and the override is still present, the next Pump starts it
    // again; when the dialogue failed, the override is dropped instead.
    if (Kind == TDialogueKind::Manual && fOverrideRunning) {
        fOverrideRunning = false;
        fManualStopAsked = false;
        if (!Outcome.Ok()) EndOverride(OutcomeWords(Outcome).c_str());
        SchedulePump();
        return;
    }
    // An outcome for a dialogue the bridge did not start is ignored.
    if (!fRunning) return;
    const TJob job = *fRunning;
    if (job == TJob::Clock) {
        RecordClock(Outcome);
    } else if (job == TJob::Send) {
        RecordSend(Outcome);
    } else if (fNightStage == 0) {
        RecordClock(Outcome);
        if (Outcome.Kind == TDialogueOutcome::InUse) {
            fNightDue = true;
            fNightRetry = fNow().addMSecs(NIGHTRETRYMS);
            ScheduleTick();
        }
        if (Outcome.Ok() && fNightPlan) {
            // The program follows under the same claim, once the session has closed this dialogue.
            fNightStage = 1;
            // If the bridge starts shutting down before this runs, the program is not sent; the
            // claim is released and the night ends.
            QTimer::singleShot(0, this, [this] {
                if (!fShuttingDown && fNightPlan) return fSession.Upload(fNightPlan->Modes);
                fSession.SetHoldClaim(false);
                fRunning.reset();
                SchedulePump();
            });
            return;
        }
    } else {
        RecordSend(Outcome);
    }
    // The night ends here, whether after its program or after a clock dialogue that was not
    // followed by a program.
    if (job == TJob::Night) {
        fSession.SetHoldClaim(false);
        fNightPlan.reset();
    }
    fRunning.reset();
    SchedulePump();
}

void TDimmerBridge::RecordClock(const TDialogueOutcome& Outcome) {
    // fClockSet changes only on success, so last_set keeps the time of the last successful clock
    // set.
    fClockOutcome = OutcomeWords(Outcome);
    if (Outcome.Ok()) {
        fClockSet = fClockSending;
        qCInfo(lcMqtt, "clock set to %s",
               fClockSending.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str());
    } else {
        qCWarning(lcMqtt, "clock not set: %s", fClockOutcome.c_str());
    }
    PublishClock();
}

void TDimmerBridge::RecordSend(const TDialogueOutcome& Outcome) {
    fSendOutcome = OutcomeWords(Outcome);
    if (Outcome.Ok()) {
        fSent = fNow();
        char date[16];
        // Formats the sent date as year-month-day, the form published in the program's "date"
        // field.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", fSendingDate.Year, fSendingDate.Month,
                      fSendingDate.Day);
        fSentDate = date;
        qCInfo(lcMqtt, "program for %s sent", date);
        // What was sent is what the levels follow from now on.
        RefreshDay(true);
        PublishLevels();
    } else {
        qCWarning(lcMqtt, "program not sent: %s", fSendOutcome.c_str());
    }
    PublishProgram();
}

// --- The end -------------------------------------------------------------------------------------

void TDimmerBridge::Shutdown() {
    // Waiting jobs and the night are dropped. Pump then stops a running manual dialogue, waits for
    // any other one, and calls FinishShutdown once the session is idle.
    if (fShuttingDown) return;
    fShuttingDown = true;
    fJobs.clear();
    fNightDue = false;
    if (fOverride) EndOverride("the bridge stops");
    SchedulePump();
}

void TDimmerBridge::ShutdownNow() {
    // Abandons the dialogue under way, releases any claim and stops at once, without waiting for
    // the session.
    fShuttingDown = true;
    fSession.Abandon();
    fSession.SetHoldClaim(false);
    FinishShutdown();
}

void TDimmerBridge::FinishShutdown() {
    // Guarded by fStopped, so "offline" and the stopped signal happen only once; "offline" is
    // published before the client stops.
    if (fStopped) return;
    fStopped = true;
    fTimer.stop();
    Publish(fTopics.Status(), "offline", 1);
    fClient.Stop();
    emit stopped();
}

// --- Publishing ----------------------------------------------------------------------------------

void TDimmerBridge::Publish(const std::string& Topic, const QByteArray& Payload, int Qos) {
    // Everything is retained: Home Assistant sees the last state when it (or the bridge) restarts.
    fClient.Publish(Topic, Payload, true, Qos);
}

void TDimmerBridge::BrokerConnected() {
    // On every broker connection: discovery, then "online", then subscriptions, then every state,
    // so a restarted broker or Home Assistant gets everything again.
    for (const TDiscoveryMessage& m :
         DiscoveryMessages(fOptions.DiscoveryPrefix, fOptions.NodeId, fOptions.Version))
        Publish(m.Topic, m.Payload, 1);
    Publish(fTopics.Status(), "online", 1);
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp)
        fClient.Subscribe(fTopics.LightSet(lamp));
    fClient.Subscribe(fTopics.ClockSet());
    fClient.Subscribe(fTopics.ProgramSend());
    fClient.Subscribe(fTopics.OverrideSet());
    PublishAll();
}

void TDimmerBridge::PublishAll() {
    // The full retained state: connection, levels, lights, clock, program and override length.
    Publish(fTopics.Connected(), fSession.Connected() ? "ON" : "OFF");
    PublishLevels();
    PublishLights();
    PublishClock();
    PublishProgram();
    Publish(fTopics.Override(), QByteArray::number(fOverrideMinutes));
}

void TDimmerBridge::PublishLevels() {
    // One topic per lamp: the played level, or "None" when it is not known.
    const auto played = PlayedNow();
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const auto& l = played[static_cast<std::size_t>(lamp)];
        // "None" is Home Assistant's word for a state that is not known.
        Publish(fTopics.Level(lamp), l ? QByteArray::number(*l) : QByteArray("None"));
    }
}

void TDimmerBridge::PublishLights() {
    // While any override exists every lamp shows ON with its level from OverrideLevels; otherwise
    // every lamp shows OFF with no brightness.
    const auto levels = OverrideLevels();
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        QJsonObject state{{"state", fOverride ? "ON" : "OFF"}};
        if (fOverride) {
            state["brightness"] = levels[static_cast<std::size_t>(lamp)];
            state["color_mode"] = "brightness";
        }
        Publish(fTopics.Light(lamp), QJsonDocument(state).toJson(QJsonDocument::Compact));
    }
}

void TDimmerBridge::PublishClock() {
    // Both fields are null until the first clock dialogue; after a failure last_set still shows
    // the last success.
    const QJsonObject o{{"last_set", Stamp(fClockSet)}, {"outcome", Text(fClockOutcome)}};
    Publish(fTopics.Clock(), QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void TDimmerBridge::PublishProgram() {
    // last_sent and date change only when a send succeeds; outcome changes on every attempt.
    const QJsonObject o{
        {"last_sent", Stamp(fSent)}, {"date", Text(fSentDate)}, {"outcome", Text(fSendOutcome)}};
    Publish(fTopics.Program(), QJsonDocument(o).toJson(QJsonDocument::Compact));
}
