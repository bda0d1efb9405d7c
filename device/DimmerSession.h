// The dimmer session: what both front ends (the window and lx751ctl) drive. It owns the module
// and the day player, claims the dimmer for each dialogue so that no other program talks to it
// at the same time, and reports each dialogue's end once, with its outcome.
//
// It lives in the device library (Qt Core, no widgets) because both front ends need the same
// rules for when a dialogue has ended. The module's events are bound here only: the session feeds
// them to its player and tells Qt code in its own signals.
#pragma once

#include "DimmerClaim.h"
#include "ModeTypes.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TDayPlayer;
class THidController;
class TLX751Module;

enum class TDialogueKind : uint8_t { Upload, Clock, Manual, Play };

// How a dialogue ended.
struct TDialogueOutcome {
    enum TKind : uint8_t {
        Done,         // every request accepted (a play stopped by the user ends as Stopped)
        Refused,      // the dimmer refused request Request
        NoAnswer,     // request Request got no answer within the time-out
        Garbled,      // request Request got an answer that is not one
        Short,        // request Request got an answer cut short
        Disconnected, // the dimmer went away during the dialogue
        Stopped,      // stopped at our side (a stop asked for, or abandoned) after Request requests
        InUse,        // another program holds the dimmer: nothing was sent
    };
    TKind Kind = Done;
    int32_t Request = 0;                // the request it ended at (Done: the last), from 1 (0: none sent)
    int32_t Requests = 0;               // requests of the whole upload (0 for other dialogues)
    uint8_t Command = 0;                // the code of request Request
    bool Incomplete = false;            // the dimmer's program is now cleared or half written
    std::optional<TClaimHolder> Holder; // InUse: who holds the dimmer, where known

    bool Ok() const { return Kind == Done; }
    friend bool operator==(const TDialogueOutcome&, const TDialogueOutcome&) = default;
};

// "mode step (0x13)" and the like.
std::string RequestName(uint8_t Command);
// One English sentence for an outcome that is not Done, without the command's name in front:
// "request 2, mode start (0x12), was refused by the dimmer".
std::string OutcomeText(const TDialogueOutcome& Outcome, int TimeoutMs);
const char* DialogueName(TDialogueKind Kind);

class TDimmerSession : public QObject {
    Q_OBJECT
  public:
    explicit TDimmerSession(std::unique_ptr<THidController> HidCtl, QObject* Parent = nullptr);
    ~TDimmerSession() override;

    // The module (for the window's and the tests' direct needs: settings, the simulated bus) and
    // the player. Their dialogues are started through the session only.
    TLX751Module& Module() { return *fModule; }
    TDayPlayer& Player() { return *fPlayer; }

    bool Connected() const;
    // A dialogue of ours runs: from its start until dialogueFinished.
    bool Busy() const { return fActive; }
    std::optional<TDialogueKind> Running() const { return fActive ? std::optional(fKind) : std::nullopt; }
    // Another program holds the dimmer (seen while no dialogue of ours runs), and who.
    bool InUseElsewhere() const { return fInUseElsewhere; }
    const std::optional<TClaimHolder>& OtherHolder() const { return fOtherHolder; }
    // How often the session looks whether another program still holds the dimmer (default
    // 1000 ms; 0: never, as lx751ctl, which waits in its own way).
    void SetClaimWatchMs(int Ms);
    // Takes the claim now, before a dialogue (lx751ctl's --wait); false when another holds it.
    bool TryClaim();
    const TDimmerClaim& Claim() const { return fClaim; }
    // While set, a dialogue's end keeps the claim, so that the next dialogue follows without
    // another program coming between (lx751ctl nightly: the clock, then the day's program).
    // Setting it back gives the claim up unless a dialogue runs.
    void SetHoldClaim(bool Hold);

    // The dialogues. Each returns at once; dialogueFinished follows exactly once (InUse at once
    // when another program holds the dimmer). Must not be called while Busy().
    void Upload(const TAllModes& Modes);
    void SyncClock(const QDateTime& DateTime);
    void ManualStart();
    void ManualChanged(const TLevels& Levels);
    void ManualStop();
    // Plays as TDayPlayer::Play (which throws for bad arguments before anything is claimed).
    void Play(const TModeInfo& Mode, int32_t FromMinute, int32_t ToMinute, double WallSeconds);
    void StopPlay();
    // Ends the running dialogue at once, at our side: dialogueFinished(Stopped), nothing more is
    // sent for it. The answer on its way may still come; the caller should let the module go.
    void Abandon();

    const TDialogueOutcome& LastOutcome() const { return fOutcome; }
    // Requests sent in the running (or last) dialogue.
    int32_t RequestsSent() const;

  signals:
    void connectedChanged(bool Connected);
    void busyChanged(bool Busy);
    void dialogueFinished(TDialogueKind Kind, TDialogueOutcome Outcome);
    // Requests answered of the upload's total.
    void uploadProgress(int32_t Done, int32_t Total);
    // Manual control: an answer accepted (each step).
    void manualStepAccepted();
    // Another program took or left the dimmer.
    void inUseChanged(bool InUse);
    // The module's six events as it raises them, each once, after the session and its player
    // have taken it in.
    void dimmerConnect();
    void dimmerDisconnect();
    void dimmerBusy();
    void dimmerIdle();
    void dimmerSucces();
    void dimmerFailed();

  private:
    bool Begin(TDialogueKind Kind);
    void Finish(TDialogueOutcome Outcome);
    TDialogueOutcome Failure() const;
    TDialogueOutcome Done() const;
    void ModuleConnect();
    void ModuleDisconnect();
    void ModuleSucces();
    void ModuleFailed();
    void ModuleIdle();
    void PlayerFinished(bool Ok);
    void WatchClaim();
    void SetInUse(bool InUse, std::optional<TClaimHolder> Holder);

    std::unique_ptr<TLX751Module> fModule;
    std::unique_ptr<TDayPlayer> fPlayer;
    TDimmerClaim fClaim;
    QTimer fClaimWatch;
    bool fInUseElsewhere = false;
    bool fHoldClaim = false;
    std::optional<TClaimHolder> fOtherHolder;

    bool fActive = false;
    TDialogueKind fKind = TDialogueKind::Upload;
    bool fFailed = false;
    bool fSucceeded = false;
    bool fDisconnected = false;
    bool fJustConnected = false; // the next Idle follows a Connect, not a dialogue's end
    int32_t fUploadTotal = 0;
    TDialogueOutcome fOutcome;
};

Q_DECLARE_METATYPE(TDialogueOutcome)
