/*
 * Runs the dimmer's dialogues (upload, clock sync, manual control and day play) one at a time over
 * a TLX751Module, and turns the module's events into one TDialogueOutcome per dialogue. Each
 * dialogue method calls Begin, which claims the dimmer across processes and sets fActive, and then
 * starts the module. The module's callbacks feed the day player first, then the session's Module
 * handlers, then the Qt signals. Finish clears fActive, releases the claim unless it is held on
 * purpose, restarts the claim watch and emits dialogueFinished. A play ends through PlayerFinished
 * instead of through Idle.
 */
#include "DimmerSession.h"

#include "DayPlayer.h"
#include "DimmerLog.h"
#include "HidController.h"
#include "UploadPlan.h"
#include "Utf8.h"
#include "dmLX751.h"

#include <cstdio>
#include <utility>

namespace {
// How often, in milliseconds, the holder of the claim is polled while no dialogue runs.
constexpr int DEFAULTCLAIMWATCHMS = 1000;

// Short names of the outcome kinds, used in the log line of a dialogue that did not end well.
const char* KindName(TDialogueOutcome::TKind Kind) {
    switch (Kind) {
    case TDialogueOutcome::Done:
        return "done";
    case TDialogueOutcome::Refused:
        return "refused";
    case TDialogueOutcome::NoAnswer:
        return "no answer";
    case TDialogueOutcome::Garbled:
        return "garbled answer";
    case TDialogueOutcome::Short:
        return "short answer";
    case TDialogueOutcome::Disconnected:
        return "disconnected";
    case TDialogueOutcome::Stopped:
        return "stopped";
    case TDialogueOutcome::InUse:
        return "in use";
    }
    return "?";
}
} // namespace

// Any command gets its hex code appended, e.g. an unlisted 0x7F reads "unknown request (0x7F)".
std::string RequestName(uint8_t Command) {
    const char* name = "unknown request";
    switch (Command) {
    case CMD_MODESTEPSEND:
        name = "end of steps";
        break;
    case CMD_MODEEND:
        name = "end of upload";
        break;
    case CMD_CLEARALLMODES:
        name = "clear all modes";
        break;
    case CMD_SETCLOCK:
        name = "set clock";
        break;
    case CMD_MODESTART:
        name = "mode start";
        break;
    case CMD_MODESTEP:
        name = "mode step";
        break;
    case CMD_MANUALSTART:
        name = "manual start";
        break;
    case CMD_MANUALSTEP:
        name = "manual step";
        break;
    default:
        break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", Command);
    return std::string(name) + " (" + code + ")";
}

const char* DialogueName(TDialogueKind Kind) {
    switch (Kind) {
    case TDialogueKind::Upload:
        return "upload";
    case TDialogueKind::Clock:
        return "clock sync";
    case TDialogueKind::Manual:
        return "manual control";
    case TDialogueKind::Play:
        return "day play";
    }
    return "?";
}

// Requests is the upload's total and is 0 for other dialogues, so a stop reads "stopped at request
// 12 of 40" only for an upload and "stopped at request 3" otherwise.
std::string OutcomeText(const TDialogueOutcome& O, int TimeoutMs) {
    const std::string request = "request " + std::to_string(O.Request) + ", " + RequestName(O.Command);
    switch (O.Kind) {
    case TDialogueOutcome::Done:
        return "done";
    case TDialogueOutcome::Refused:
        return request + ", was refused by the dimmer";
    case TDialogueOutcome::NoAnswer:
        return request + ", got no answer within " + std::to_string(TimeoutMs) + " ms";
    case TDialogueOutcome::Garbled:
        return request + ", got a garbled answer";
    case TDialogueOutcome::Short:
        return request + ", got an answer cut short";
    case TDialogueOutcome::Disconnected:
        return request + ", got no answer: the dimmer was disconnected";
    case TDialogueOutcome::Stopped:
        return O.Requests > 0
                   ? "stopped at request " + std::to_string(O.Request) + " of " + std::to_string(O.Requests)
                   : "stopped at request " + std::to_string(O.Request);
    case TDialogueOutcome::InUse:
        return "dimmer in use by " + ClaimHolderText(O.Holder);
    }
    return {};
}

TDimmerSession::TDimmerSession(std::unique_ptr<THidController> HidCtl, QObject* Parent)
    : QObject(Parent), fModule(std::make_unique<TLX751Module>(std::move(HidCtl))) {
    // Registration lets TDialogueOutcome travel through queued signal connections.
    qRegisterMetaType<TDialogueOutcome>();
    fPlayer = std::make_unique<TDayPlayer>(*fModule);
    // The module's events: the player first (it hands the levels for the step the module builds
    // next), then the session's own account, then Qt code.
    TLX751Module& m = *fModule;
    m.SetOnLX751Connect([this](QObject*) {
        ModuleConnect();
        emit dimmerConnect();
    });
    m.SetOnLX751Disconnect([this](QObject*) {
        fPlayer->ModuleDisconnect();
        ModuleDisconnect();
        emit dimmerDisconnect();
    });
    m.SetOnLX751Busy([this](QObject*) { emit dimmerBusy(); });
    m.SetOnLX751Idle([this](QObject*) {
        fPlayer->ModuleIdle();
        ModuleIdle();
        emit dimmerIdle();
    });
    m.SetOnLX751Succes([this](QObject*) {
        fPlayer->ModuleSucces();
        ModuleSucces();
        emit dimmerSucces();
    });
    m.SetOnLX751Failed([this](QObject*) {
        fPlayer->ModuleFailed();
        ModuleFailed();
        emit dimmerFailed();
    });
    // Progress is passed on only while an upload dialogue runs; progress at any other time is
    // dropped.
    m.SetOnLX751Progress([this](QObject*, int32_t Done, int32_t Total) {
        if (fActive && fKind == TDialogueKind::Upload) emit uploadProgress(Done, Total);
    });
    connect(fPlayer.get(), &TDayPlayer::Finished, this, &TDimmerSession::PlayerFinished);
    fClaimWatch.setInterval(DEFAULTCLAIMWATCHMS);
    connect(&fClaimWatch, &QTimer::timeout, this, &TDimmerSession::WatchClaim);
}

TDimmerSession::~TDimmerSession() {
    // A play still running stops before its module goes.
    fPlayer.reset();
    // The module goes before the claim is released, so the claim lasts as long as anything could
    // still be sent.
    fModule.reset();
    fClaim.Release();
}

bool TDimmerSession::Connected() const {
    return fModule->Connected();
}

int32_t TDimmerSession::RequestsSent() const {
    return fModule->DialogueRequests();
}

void TDimmerSession::SetClaimWatchMs(int Ms) {
    // Zero or less turns the watch off: an interval of 0 is what ModuleConnect and Finish test
    // before they restart the timer.
    if (Ms <= 0) {
        fClaimWatch.stop();
        fClaimWatch.setInterval(0);
        return;
    }
    fClaimWatch.setInterval(Ms);
    // The timer runs only while connected and idle; during a dialogue Begin stops it and Finish
    // restarts it.
    if (Connected() && !fActive) fClaimWatch.start();
}

bool TDimmerSession::TryClaim() {
    const std::string path = fModule->HeldPath();
    // No held path means no dimmer, so no claim is attempted and false is returned.
    if (path.empty()) return false;
    const bool was = fClaim.Held();
    if (!fClaim.Take(path)) {
        // A failed Take with an empty error means another process holds the lock (in use). A
        // failure to open, stat or lock is not counted as in use; it is only logged.
        SetInUse(!fClaim.Error().empty() ? false : true, fClaim.Holder());
        // At info level: the front end tells the user, the log only records it.
        if (!fClaim.Error().empty()) qCInfo(lcDevice, "%s", TerminalText(fClaim.Error()).c_str());
        return false;
    }
    // Logged only on the first take, not when an already held claim is confirmed again.
    if (!was) qCInfo(lcDevice, "claimed the dimmer at %s", TerminalText(path).c_str());
    SetInUse(false, std::nullopt);
    return true;
}

void TDimmerSession::SetHoldClaim(bool Hold) {
    fHoldClaim = Hold;
    if (!Hold && !fActive) fClaim.Release();
}

void TDimmerSession::SetInUse(bool InUse, std::optional<TClaimHolder> Holder) {
    fOtherHolder = std::move(Holder);
    // The holder is always updated, but the log line and inUseChanged come only when the state
    // flips.
    if (InUse == fInUseElsewhere) return;
    fInUseElsewhere = InUse;
    if (InUse)
        qCInfo(lcDevice, "dimmer in use by %s", TerminalText(ClaimHolderText(fOtherHolder)).c_str());
    else
        qCInfo(lcDevice, "dimmer free again");
    emit inUseChanged(InUse);
}

void TDimmerSession::WatchClaim() {
    // Polls only while idle, connected and not holding the claim itself.
    if (fActive || !Connected() || fClaim.Held()) return;
    bool held = false;
    std::optional<TClaimHolder> holder = TDimmerClaim::HeldBy(fModule->HeldPath(), held);
    SetInUse(held, std::move(holder));
}

bool TDimmerSession::Begin(TDialogueKind Kind) {
    // The per-dialogue flags are reset before the claim attempt, so a dialogue refused as InUse
    // still leaves fKind set to Kind.
    fKind = Kind;
    fFailed = false;
    fSucceeded = false;
    fDisconnected = false;
    fJustConnected = false;
    fUploadTotal = 0;
    // Without a dimmer there is nothing to claim: the module's time-out ends the dialogue.
    if (Connected() && !TryClaim() && fClaim.Error().empty()) {
        TDialogueOutcome o;
        o.Kind = TDialogueOutcome::InUse;
        o.Holder = fClaim.Holder();
        fOutcome = o;
        qCInfo(lcDevice, "%s not started: dimmer in use by %s", DialogueName(Kind),
               TerminalText(ClaimHolderText(o.Holder)).c_str());
        emit dialogueFinished(Kind, o);
        return false;
    }
    // No polling during a dialogue; Finish restarts the watch.
    fClaimWatch.stop();
    fActive = true;
    qCInfo(lcDevice, "%s started", DialogueName(Kind));
    emit busyChanged(true);
    return true;
}

void TDimmerSession::Finish(TDialogueOutcome Outcome) {
    if (!fActive) return;
    fActive = false;
    fOutcome = Outcome;
    // With SetHoldClaim(true) the claim survives the end of the dialogue; otherwise it is dropped
    // here.
    if (!fHoldClaim) fClaim.Release();
    if (Outcome.Ok())
        qCInfo(lcDevice, "%s done after %d request(s)", DialogueName(fKind), fModule->DialogueRequests());
    else
        qCInfo(lcDevice, "%s ended: %s: %s%s", DialogueName(fKind), KindName(Outcome.Kind),
               TerminalText(OutcomeText(Outcome, fModule->ResponseTimeoutMs())).c_str(),
               Outcome.Incomplete ? "; the dimmer holds an incomplete program" : "");
    // Only restarted when the watch is enabled (interval above 0) and a dimmer is connected.
    if (fClaimWatch.interval() > 0 && Connected()) fClaimWatch.start();
    emit busyChanged(false);
    emit dialogueFinished(fKind, Outcome);
}

TDialogueOutcome TDimmerSession::Failure() const {
    TDialogueOutcome o;
    // The position of the failure is the count of requests sent so far and the last command sent.
    o.Request = fModule->DialogueRequests();
    o.Command = fModule->LatestCommand();
    o.Requests = fUploadTotal;
    switch (fModule->LastAnswer()) {
    case laRefused:
        o.Kind = TDialogueOutcome::Refused;
        break;
    case laShort:
        o.Kind = TDialogueOutcome::Short;
        break;
    case laGarbled:
        o.Kind = TDialogueOutcome::Garbled;
        break;
    default:
        // Any other last answer counts as no answer, reported as Disconnected when the dimmer went
        // away during this dialogue.
        o.Kind = fDisconnected ? TDialogueOutcome::Disconnected : TDialogueOutcome::NoAnswer;
        break;
    }
    // Once the clear may have reached the dimmer, its program is gone or half written; only a
    // refused clear leaves it as it was.
    o.Incomplete = fKind == TDialogueKind::Upload && o.Request >= 1 &&
                   !(o.Request == 1 && o.Kind == TDialogueOutcome::Refused);
    return o;
}

// --- Dialogues -------------------------------------------------------------------------------

void TDimmerSession::Upload(const TAllModes& Modes) {
    if (!Begin(TDialogueKind::Upload)) return;
    // Set after Begin, which zeroes it, so Failure and a stop can report "of N".
    fUploadTotal = UploadRequestCount(Modes);
    try {
        // If SendAllModes throws, the dialogue is finished as a failure before the exception is
        // rethrown, so busyChanged(false) and dialogueFinished are still emitted.
        fModule->SendAllModes(Modes);
    } catch (...) {
        Finish(Failure());
        throw;
    }
}

void TDimmerSession::SyncClock(const QDateTime& DateTime) {
    if (!Begin(TDialogueKind::Clock)) return;
    fModule->SyncDateTime(DateTime);
}

void TDimmerSession::ManualStart() {
    if (!Begin(TDialogueKind::Manual)) return;
    fModule->ManualStart();
}

void TDimmerSession::ManualChanged(const TLevels& Levels) {
    // ManualChanged and ManualStop do not go through Begin; they act on the manual dialogue that
    // ManualStart began.
    fModule->ManualChanged(this, Levels[0], Levels[1], Levels[2], Levels[3], Levels[4]);
}

void TDimmerSession::ManualStop() {
    fModule->ManualStop();
}

void TDimmerSession::Play(const TModeInfo& Mode, int32_t FromMinute, int32_t ToMinute, double WallSeconds) {
    if (!Begin(TDialogueKind::Play)) return;
    try {
        // The player checks its arguments before it sends anything, so an exception here means the
        // module was never started.
        fPlayer->Play(Mode, FromMinute, ToMinute, WallSeconds);
    } catch (...) {
        // Nothing was sent: the dialogue never ran.
        fActive = false;
        if (!fHoldClaim) fClaim.Release();
        emit busyChanged(false);
        throw;
    }
    // Logged only once the player accepted the play and the manual dialogue was started.
    qCInfo(lcPlay, "playing %d..%d in %g s", FromMinute, ToMinute, WallSeconds);
}

void TDimmerSession::StopPlay() {
    fPlayer->Stop();
}

// Ends the session's own account at once with Stopped. For a play or manual control it also asks
// the module to stop, but the later Idle or Finished finds fActive false and is ignored. Unlike
// Failure, any request sent marks an upload incomplete.
void TDimmerSession::Abandon() {
    if (!fActive) return;
    if (fKind == TDialogueKind::Play) fPlayer->Stop();
    if (fKind == TDialogueKind::Manual) fModule->ManualStop();
    TDialogueOutcome o;
    o.Kind = TDialogueOutcome::Stopped;
    o.Request = fModule->DialogueRequests();
    o.Command = fModule->LatestCommand();
    o.Requests = fUploadTotal;
    o.Incomplete = fKind == TDialogueKind::Upload && o.Request >= 1;
    Finish(o);
}

// --- The module's and the player's reports ----------------------------------------------------

void TDimmerSession::ModuleConnect() {
    // Marks the Idle that follows a Connect, so that ModuleIdle skips it instead of ending a
    // running dialogue.
    fJustConnected = true;
    qCInfo(lcDevice, "dimmer connected at %s", TerminalText(fModule->HeldPath()).c_str());
    emit connectedChanged(true);
    // Checks who holds the claim right away, then keeps polling at the set interval.
    if (fClaimWatch.interval() > 0 && !fActive) {
        WatchClaim();
        fClaimWatch.start();
    }
}

void TDimmerSession::ModuleDisconnect() {
    // Recorded so that Failure reports Disconnected instead of NoAnswer for this dialogue.
    if (fActive) fDisconnected = true;
    fClaimWatch.stop();
    // With the dimmer gone, any in-use state is cleared.
    SetInUse(false, std::nullopt);
    qCInfo(lcDevice, "dimmer disconnected");
    emit connectedChanged(false);
}

void TDimmerSession::ModuleSucces() {
    if (!fActive) return;
    fSucceeded = true;
    // Only manual control reports each accepted step; the other dialogues only note that an answer
    // succeeded.
    if (fKind == TDialogueKind::Manual) emit manualStepAccepted();
}

void TDimmerSession::ModuleFailed() {
    if (fActive) fFailed = true;
}

void TDimmerSession::ModuleIdle() {
    // Idle also follows a Connect (a dimmer plugged in again while a dialogue runs).
    if (fJustConnected) {
        fJustConnected = false;
        return;
    }
    // A play ends when its player says so, just after this.
    if (!fActive || fKind == TDialogueKind::Play) return;
    // A manual dialogue ends only once it failed or the module's sequencer is back to mmIdle.
    if (fKind == TDialogueKind::Manual && !fFailed && fModule->ManualModeSequencer() != mmIdle) return;
    Finish(fFailed ? Failure() : Done());
}

TDialogueOutcome TDimmerSession::Done() const {
    TDialogueOutcome o;
    o.Request = fModule->DialogueRequests();
    // With no request sent, Command is 0 instead of a stale last command.
    o.Command = o.Request > 0 ? fModule->LatestCommand() : 0;
    o.Requests = fUploadTotal;
    return o;
}

void TDimmerSession::PlayerFinished(bool Ok) {
    // Ignored when the session already finished, e.g. after Abandon, or when the running dialogue
    // is not a play.
    if (!fActive || fKind != TDialogueKind::Play) return;
    if (!Ok) {
        Finish(Failure());
        return;
    }
    TDialogueOutcome o = Done();
    // A play that ended well without reaching its end minute was stopped early, e.g. 10:00..12:00
    // stopped at 11:15 is reported as Stopped.
    if (!fPlayer->ReachedEnd()) o.Kind = TDialogueOutcome::Stopped;
    Finish(o);
}
