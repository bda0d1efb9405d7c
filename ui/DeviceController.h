// The window's side of the dimmer, over the dimmer session: the status display (connection text
// and indicator in the toolbar; in the status bar the outcome with its time, upload progress, and
// the line that says what a send sent), the device commands
// (send, clock, manual control, "Dag afspelen") and when they are offered, the clock set on
// connecting, the watch for a dimmer that may not be opened, and the focus that a device button
// gives back while it waits.
#pragma once

#include "LightSchemas.h"
#include "ModeTypes.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;
class QWidget;
class TDimmerSession;
class THidController;
class TLX751Settings;
class TShape;
class TWallClock;
struct TDialogueOutcome;
enum class TDialogueKind : uint8_t;

class TDeviceController : public QObject {
    Q_OBJECT
  public:
    struct TControls {
        QLabel* Connection;              // "LX751: Aangesloten"
        TShape* Indicator;               // gray, green or red
        QLabel* Outcome;                 // "Gelukt...", "Fout opgetreden !"
        QProgressBar* Progress;          // during an upload
        QAction* Send;                   // "Verzenden naar LX751"
        QAction* Clock;                  // "Tijd synchroniseren"
        QAction* Manual;                 // "Handmatig"
        QAction* PlayDay;                // "Dag afspelen" / "Afspelen stoppen"
        QAction* SyncOnConnect;          // "Tijd synchroniseren bij aansluiten"
        QToolButton* PlayButton;         // shows PlayDay
        std::array<QWidget*, 3> Buttons; // the buttons of Send, Clock and Manual
        QWidget* FocusFallback;          // takes the focus from a device button when nothing else can
    };
    // Opens the session on `HidCtl`; the first device check arrives through the event loop.
    TDeviceController(std::unique_ptr<THidController> HidCtl, const TControls& Controls, TWallClock& Clock,
                      TLX751Settings& Settings, QMainWindow* Window);
    ~TDeviceController() override;

    // The session the window drives (tests shorten its claim watch and time-out).
    TDimmerSession& Session() { return *fSession; }
    // How often the window looks for a dimmer it may not open (default 1000 ms; tests shorten it).
    void SetAccessCheckIntervalMs(int Ms);

    // Whether the program has anything to send (its first schema is named); the send is offered
    // only then.
    void SetSendable(bool Sendable);
    // A send: first PrepareSend (the outcome and the send line cleared), then Send with the
    // program as it is to go. Every slot whose steps do not fit warns once before anything goes.
    void PrepareSend();
    void Send(TLightSchemasClass Program, bool BestFit, const QDate& Day);
    // Sets the dimmer's clock to the clock's time now.
    void SyncClock();
    // Manual control: the lamps follow ManualChanged until StopManual.
    void StartManual();
    void ManualChanged(const TLevels& Levels);
    void StopManual();
    // Plays `Mode` from 00:00 to 23:59 in `Minutes` minutes.
    void Play(const TModeInfo& Mode, int Minutes);

  signals:
    // The user chose how long a day plays: the window answers with Play.
    void playRequested(int Minutes);
    // The played time on the chart (minutes of the day), -1 when no day plays.
    void playPosition(double Minute);

  private:
    enum class TDialogue { None, Send, Clock, ClockOnConnect, Manual, Play };

    void ShowConnected();
    void ShowDisconnected();
    void ShowBusy();
    void ShowIdle();
    void ShowSuccess();
    void ShowFailure();
    void ShowProgress(int32_t Done, int32_t Total);
    void ShowInUse(bool InUse);
    void ShowAccessProblem();
    void ShowSendSummary();
    // A command starts: the outcome of the one before goes, so nothing old can pass for its own.
    void ClearOutcome();
    // An outcome came: it carries the time it came, and replaces any message in the status bar.
    void StampOutcome();
    void ShowPlaying(bool Playing);
    void DialogueFinished(TDialogueKind Kind, const TDialogueOutcome& Outcome);
    // The device commands are free: a dimmer held, no dialogue, no other program on it.
    void EnableCommands();
    void SetClockWhenFree();
    void SyncClockOnConnect();
    void SetupPlayMenu();
    // A device command's button gives the focus back to where the user was, unselected.
    void KeepFocusOffButtons();
    void TrackFocus(QWidget* Now);

    TControls fUi;
    TWallClock& fClock;
    TLX751Settings& fSettings;
    QMainWindow* fWindow;
    std::unique_ptr<TDimmerSession> fSession;
    QLabel* fSendSummary;
    QLabel* fOutcomeTime;       // when the outcome came
    QMenu* fPlayMenu = nullptr; // the minutes a play may take
    QTimer* fAccessCheck;
    // The device dialogue started last, until the session reports its end.
    TDialogue fDialogue = TDialogue::None;
    bool fSendable = true;        // see SetSendable
    int32_t fSentCount = 0;       // what the running send sends
    int32_t fDeviatingCount = 0;  // of which do not play as drawn
    QStringList fTooComplex;      // the names of the sent schemas whose steps do not fit
    QDate fSentDay;               // the day of the program sent; invalid: the program as stored
    bool fSyncWhenIdle = false;   // a dimmer came: set its clock once no dialogue runs
    QDateTime fClockSent;         // the time the clock dialogue sends
    QPointer<QWidget> fLastFocus; // the last focused control outside the device buttons
};
