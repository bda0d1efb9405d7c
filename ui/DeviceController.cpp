#include "DeviceController.h"

#include "Controls.h"
#include "DayPlayer.h"
#include "Dialogs.h"
#include "DimmerSession.h"
#include "ErrorReport.h"
#include "HidController.h"
#include "Settings.h"
#include "UploadPlan.h"
#include "WallClock.h"
#include "WindowText.h"
#include "dmLX751.h"
#include "frmManual.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace {

const QColor kGray(128, 128, 128);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QString kSyncClockOnConnect = QStringLiteral("Options/SyncClockOnConnect");
const char* const kNoAccessTip = QT_TRANSLATE_NOOP(
    "TMainForm", "De LX751 is aangesloten, maar dit account mag hem niet openen.\n"
                 "Installeer de udev-regel en sluit de LX751 opnieuw aan:\n"
                 "sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ && sudo udevadm control --reload && "
                 "sudo udevadm trigger");
const char* const kPlayDay = QT_TRANSLATE_NOOP("TMainForm", "Dag afspelen");
const char* const kStopPlay = QT_TRANSLATE_NOOP("TMainForm", "Afspelen stoppen");

} // namespace

TDeviceController::TDeviceController(std::unique_ptr<THidController> HidCtl, const TControls& Controls,
                                     TWallClock& Clock, TLX751Settings& Settings, QMainWindow* Window)
    : QObject(Window), fUi(Controls), fClock(Clock), fSettings(Settings), fWindow(Window),
      fSession(std::make_unique<TDimmerSession>(std::move(HidCtl))), fSendSummary(new TElideLabel(Window)),
      fOutcomeTime(new QLabel(Window)), fAccessCheck(new QTimer(this)) {
    // The progress bar shows during uploads only; the buttons under it keep their place.
    QSizePolicy keep = fUi.Progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    fUi.Progress->setSizePolicy(keep);

    fUi.SyncOnConnect->setChecked(fSettings.Option(kSyncClockOnConnect, false));
    connect(fUi.SyncOnConnect, &QAction::toggled, this,
            [this](bool On) { fSettings.SetOption(kSyncClockOnConnect, On); });

    // The status bar: when the last outcome came, the outcome, the upload's progress and what the
    // last send sent. That last one is cut with "…" (whole in its tool tip) in a narrow window
    // rather than squeezing the outcome.
    fOutcomeTime->setObjectName(QStringLiteral("lbOutcomeTime"));
    fOutcomeTime->setTextFormat(Qt::PlainText);
    fOutcomeTime->setIndent(6);
    fSendSummary->setObjectName(QStringLiteral("lbSendSummary"));
    fSendSummary->setTextFormat(Qt::PlainText);
    fUi.Outcome->setMinimumWidth(fUi.Outcome->fontMetrics().horizontalAdvance(QStringLiteral("-")) * 3);
    QStatusBar* status = fWindow->statusBar();
    status->setSizeGripEnabled(false);
    status->addWidget(fOutcomeTime);
    status->addWidget(fUi.Outcome);
    status->addWidget(fUi.Progress);
    status->addWidget(fSendSummary, 1);
    SetupPlayMenu();

    // The one place the program's module is named: a view of the session's own.
    LX751Module = &fSession->Module();
    TDimmerSession* s = fSession.get();
    auto guarded = [this](auto Handler) {
        return [this, Handler](auto... Args) { Guarded(fWindow, [&] { Handler(Args...); }); };
    };
    connect(s, &TDimmerSession::connectedChanged, this,
            guarded([this](bool Connected) { Connected ? ShowConnected() : ShowDisconnected(); }));
    connect(s, &TDimmerSession::busyChanged, this,
            guarded([this](bool Busy) { Busy ? ShowBusy() : ShowIdle(); }));
    connect(s, &TDimmerSession::dialogueFinished, this,
            guarded([this](TDialogueKind Kind, const TDialogueOutcome& O) { DialogueFinished(Kind, O); }));
    connect(s, &TDimmerSession::manualStepAccepted, this, guarded([this] { ShowSuccess(); }));
    connect(s, &TDimmerSession::uploadProgress, this,
            guarded([this](int32_t Done, int32_t Total) { ShowProgress(Done, Total); }));
    connect(s, &TDimmerSession::inUseChanged, this, guarded([this](bool InUse) { ShowInUse(InUse); }));
    connect(&s->Player(), &TDayPlayer::PositionChanged, this, &TDeviceController::playPosition);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) { TrackFocus(Now); });

    // A dimmer that is present but may not be opened raises no event: look for one now and then.
    fAccessCheck->setInterval(1000);
    connect(fAccessCheck, &QTimer::timeout, this,
            [this] { Guarded(fWindow, [this] { ShowAccessProblem(); }); });
    fAccessCheck->start();
}

TDeviceController::~TDeviceController() {
    // A play still running stops before its module goes (the session sees to that).
    LX751Module = nullptr;
    disconnect(fSession.get(), nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

void TDeviceController::SetAccessCheckIntervalMs(int Ms) {
    fAccessCheck->setInterval(Ms);
}

void TDeviceController::SetupPlayMenu() {
    // The play button later switches to "Afspelen stoppen": room for the longer text from the start.
    const QString playText = fUi.PlayButton->text();
    fUi.PlayButton->setText(TWindowText::tr(kStopPlay));
    fUi.PlayButton->setMinimumWidth(fUi.PlayButton->sizeHint().width());
    fUi.PlayButton->setText(playText);
    fPlayMenu = new QMenu(TWindowText::tr(kPlayDay), fWindow);
    fPlayMenu->setObjectName(QStringLiteral("PlayDayMenu"));
    for (int minutes : {1, 2, 5, 10}) {
        QAction* a = fPlayMenu->addAction(minutes == 1 ? TWindowText::tr("1 minuut")
                                                       : TWindowText::tr("%1 minuten").arg(minutes));
        connect(a, &QAction::triggered, this, [this, minutes] { emit playRequested(minutes); });
    }
    fUi.PlayDay->setMenu(fPlayMenu);
    // The button shows the action: its text, its state and, while nothing plays, the durations.
    fUi.PlayButton->setDefaultAction(fUi.PlayDay);
    fUi.PlayButton->setPopupMode(QToolButton::InstantPopup);
    fUi.PlayButton->show();
    // Without its menu the action is the stop.
    connect(fUi.PlayDay, &QAction::triggered, this, [this] {
        if (fSession->Running() == TDialogueKind::Play) fSession->StopPlay();
    });
}

void TDeviceController::EnableCommands() {
    const bool playing = fSession->Running() == TDialogueKind::Play;
    const bool free = fSession->Connected() && !fSession->Busy() && !fSession->InUseElsewhere();
    fUi.Send->setEnabled(free && fSendable);
    fUi.Clock->setEnabled(free);
    fUi.Manual->setEnabled(free);
    // A running play keeps its action, as "Afspelen stoppen".
    fUi.PlayDay->setEnabled(free || playing);
}

void TDeviceController::SetSendable(bool Sendable) {
    if (Sendable == fSendable) return;
    fSendable = Sendable;
    EnableCommands();
}

void TDeviceController::SetClockWhenFree() {
    // Started from the event loop, not from inside the session's own report.
    QTimer::singleShot(0, this, [this] { Guarded(fWindow, [this] { SyncClockOnConnect(); }); });
}

void TDeviceController::ShowConnected() {
    fUi.Connection->setText(TWindowText::tr("LX751: Aangesloten"));
    fUi.Connection->setToolTip(QString());
    fUi.Indicator->SetBrushColor(kGreen);
    if (fSession->InUseElsewhere()) ShowInUse(true);
    EnableCommands();
    // Once no dialogue runs (now, or at the end of one still running) the clock is set.
    fSyncWhenIdle = fUi.SyncOnConnect->isChecked();
    if (fSyncWhenIdle && !fSession->Busy()) SetClockWhenFree();
}

void TDeviceController::ShowDisconnected() {
    fUi.Connection->setText(TWindowText::tr("LX751: NIET aangesloten"));
    fUi.Connection->setToolTip(QString());
    fUi.Indicator->SetBrushColor(kGray);
    fSyncWhenIdle = false;
    EnableCommands();
}

void TDeviceController::ShowInUse(bool InUse) {
    // Another program (lx751ctl, the nightly clock job) talks to the dimmer: the commands wait,
    // and the session looks again by itself until it is free.
    const QString inUse = TWindowText::tr("LX751: in gebruik door een ander programma");
    if (InUse && fSession->Connected()) {
        fUi.Connection->setText(inUse);
        const auto holder = fSession->OtherHolder();
        fUi.Connection->setToolTip(!holder ? TWindowText::tr("Een ander programma gebruikt de LX751")
                                   : holder->Name.empty()
                                       ? TWindowText::tr("Proces %1 gebruikt de LX751").arg(holder->Pid)
                                       : TWindowText::tr("%1 (proces %2) gebruikt de LX751")
                                             .arg(QString::fromStdString(holder->Name))
                                             .arg(holder->Pid));
    } else if (fUi.Connection->text() == inUse) {
        fUi.Connection->setText(fSession->Connected() ? TWindowText::tr("LX751: Aangesloten")
                                                      : TWindowText::tr("LX751: NIET aangesloten"));
        fUi.Connection->setToolTip(QString());
    }
    EnableCommands();
    if (!InUse && fSyncWhenIdle && fSession->Connected()) SetClockWhenFree();
}

void TDeviceController::ShowIdle() {
    fUi.Progress->hide();
    EnableCommands();
}

void TDeviceController::ShowBusy() {
    KeepFocusOffButtons();
    EnableCommands();
}

void TDeviceController::ShowSuccess() {
    fUi.Indicator->SetBrushColor(kGreen);
    fUi.Outcome->setText(TWindowText::tr("Gelukt..."));
    StampOutcome();
}

void TDeviceController::ShowFailure() {
    fUi.Indicator->SetBrushColor(kRed);
    fUi.Outcome->setText(TWindowText::tr("Fout opgetreden !"));
    StampOutcome();
    // Manual mode has ended: the open manual window says so and its sliders stop sending.
    if (ManualForm != nullptr) ManualForm->ShowFailure();
}

void TDeviceController::ShowProgress(int32_t Done, int32_t Total) {
    if (Total <= 0) return;
    fUi.Progress->setRange(0, Total);
    fUi.Progress->setValue(std::min(Done, Total));
    fUi.Progress->show();
}

void TDeviceController::DialogueFinished(TDialogueKind Kind, const TDialogueOutcome& Outcome) {
    const TDialogue dialogue = fDialogue;
    fDialogue = TDialogue::None;
    if (Kind == TDialogueKind::Play) ShowPlaying(false);
    if (Outcome.Kind == TDialogueOutcome::InUse) {
        // Another program took the dimmer after the watch last looked, so the command was still
        // offered: nothing was sent, and the status line says so as of any command that failed.
        ShowInUse(true);
        ShowFailure();
        if (Kind == TDialogueKind::Upload)
            fSendSummary->setText(
                TWindowText::tr("Niet verzonden: de LX751 is in gebruik door een ander programma."));
        // The clock due on connecting is set once the dimmer is free again.
        if (dialogue == TDialogue::ClockOnConnect) fSyncWhenIdle = true;
        return;
    }
    // A play stopped by the user has ended as it should.
    if (Kind == TDialogueKind::Upload && Outcome.Ok() && Outcome.Request == 0) {
        ShowSendSummary(); // nothing to send: no outcome to show
    } else if (Outcome.Ok() || (Kind == TDialogueKind::Play && Outcome.Kind == TDialogueOutcome::Stopped)) {
        ShowSuccess();
        // The clock's outcome says what it did, so it never reads as the command before it.
        if (dialogue == TDialogue::Clock || dialogue == TDialogue::ClockOnConnect)
            fUi.Outcome->setText(TWindowText::tr("Tijd gesynchroniseerd om %1")
                                     .arg(fClockSent.toString(QStringLiteral("HH:mm"))));
        if (Kind == TDialogueKind::Upload) ShowSendSummary();
    } else {
        ShowFailure();
        if (Outcome.Incomplete)
            fSendSummary->setText(
                TWindowText::tr("De LX751 bevat nu een onvolledig programma: verzend opnieuw."));
    }
    EnableCommands();
    // A dimmer that came while a dialogue ran gets its clock now.
    if (fSyncWhenIdle && fSession->Connected()) SetClockWhenFree();
}

void TDeviceController::ShowAccessProblem() {
    // A dimmer that is present but cannot be opened raises no event of its own.
    const std::string problem = fSession->Module().AccessProblem();
    const QString noAccess = TWindowText::tr("LX751: geen toegang");
    if (!problem.empty()) {
        if (fUi.Connection->text() != noAccess) {
            fUi.Connection->setText(noAccess);
            fUi.Connection->setToolTip(TWindowText::tr(kNoAccessTip) + QStringLiteral("\n(") +
                                       QString::fromStdString(problem) + QStringLiteral(")"));
        }
    } else if (fUi.Connection->text() == noAccess) {
        fUi.Connection->setText(TWindowText::tr("LX751: NIET aangesloten"));
        fUi.Connection->setToolTip(QString());
    }
}

void TDeviceController::PrepareSend() {
    KeepFocusOffButtons();
    ClearOutcome();
}

void TDeviceController::ClearOutcome() {
    fUi.Outcome->setText(QString());
    fOutcomeTime->clear();
    fSendSummary->clear();
}

void TDeviceController::StampOutcome() {
    fOutcomeTime->setText(fClock.Now().toString(QStringLiteral("HH:mm")));
    fWindow->statusBar()->clearMessage();
}

void TDeviceController::Send(TLightSchemasClass Program, bool BestFit, const QDate& Day) {
    // All ten slots are built before anything goes out: a build error ends the send here, and
    // every slot whose steps do not fit warns once, before the upload starts.
    const TUploadPlan plan = PrepareUpload(Program, BestFit);
    for (size_t i = 0; i < plan.TooComplex.size(); ++i)
        LX751Dialogs::Warning(fWindow, TWindowText::tr("Dit schema is te complex en past niet in de LX751."));
    fSentCount = plan.SentCount;
    fDeviatingCount = static_cast<int32_t>(plan.Deviating.size());
    // The boxes do not say which schema they mean; the line after the send does.
    fTooComplex.clear();
    for (const int32_t slot : plan.TooComplex)
        if (slot < plan.SentCount) fTooComplex << QString::fromStdString(Program.LightSchema(slot)->Name());
    fSentDay = Day;
    fDialogue = TDialogue::Send;
    fSession->Upload(plan.Modes);
}

void TDeviceController::ShowSendSummary() {
    if (fSentCount == 0) {
        fSendSummary->setText(TWindowText::tr("Geen schema verzonden: het eerste schema heeft geen naam"));
        return;
    }
    const QString count =
        fSentCount == 1 ? TWindowText::tr("1 schema") : TWindowText::tr("%1 schema's").arg(fSentCount);
    QString text =
        fSentDay.isValid()
            ? TWindowText::tr("Programma van %1 verzonden: %2").arg(fSentDay.toString(DayFormat()), count)
            : TWindowText::tr("%1 verzonden").arg(count);
    if (fDeviatingCount == 1)
        text += TWindowText::tr(", 1 speelt anders dan getekend");
    else if (fDeviatingCount > 1)
        text += TWindowText::tr(", %1 spelen anders dan getekend").arg(fDeviatingCount);
    if (!fTooComplex.isEmpty())
        text += TWindowText::tr("; te complex: %1").arg(fTooComplex.join(QStringLiteral(", ")));
    fSendSummary->setText(text);
}

void TDeviceController::SyncClock() {
    KeepFocusOffButtons();
    ClearOutcome();
    fClockSent = fClock.Now();
    fDialogue = TDialogue::Clock;
    fSession->SyncClock(fClockSent);
}

void TDeviceController::SyncClockOnConnect() {
    // Once per connection, and only while no dialogue runs (the commands are enabled exactly then).
    if (!fSyncWhenIdle || !fUi.Clock->isEnabled() || fDialogue != TDialogue::None) return;
    fSyncWhenIdle = false;
    ClearOutcome();
    fClockSent = fClock.Now();
    fDialogue = TDialogue::ClockOnConnect;
    fSession->SyncClock(fClockSent);
}

void TDeviceController::StartManual() {
    ClearOutcome();
    fDialogue = TDialogue::Manual;
    fSession->ManualStart();
}

void TDeviceController::ManualChanged(const TLevels& Levels) {
    fSession->ManualChanged(Levels);
}

void TDeviceController::StopManual() {
    fSession->ManualStop();
}

void TDeviceController::Play(const TModeInfo& Mode, int Minutes) {
    if (fSession->Busy()) return;
    KeepFocusOffButtons();
    ClearOutcome();
    ShowPlaying(true);
    fDialogue = TDialogue::Play;
    try {
        fSession->Play(Mode, 0, MINUTESPERDAY - 1, Minutes * 60.0);
    } catch (...) {
        ShowPlaying(false);
        throw;
    }
}

void TDeviceController::ShowPlaying(bool Playing) {
    fUi.PlayDay->setMenu(Playing ? nullptr : fPlayMenu);
    fUi.PlayDay->setText(TWindowText::tr(Playing ? kStopPlay : kPlayDay));
    if (!Playing) emit playPosition(-1.0);
}

void TDeviceController::TrackFocus(QWidget* Now) {
    if (Now == nullptr || Now->window() != fWindow) return;
    if (std::find(fUi.Buttons.begin(), fUi.Buttons.end(), Now) != fUi.Buttons.end()) return;
    fLastFocus = Now;
}

void TDeviceController::KeepFocusOffButtons() {
    // The device buttons are disabled while a dialogue runs. Qt would pass the focus of a disabled
    // button on along the tab chain, into the name box with all its text selected, where one
    // keystroke replaces the name: the focus goes back to where the user was instead.
    QWidget* focus = QApplication::focusWidget();
    if (std::find(fUi.Buttons.begin(), fUi.Buttons.end(), focus) != fUi.Buttons.end()) {
        if (fLastFocus != nullptr && fLastFocus->isEnabled() && fLastFocus->isVisible())
            fLastFocus->setFocus(Qt::OtherFocusReason);
        else
            fUi.FocusFallback->setFocus(Qt::OtherFocusReason);
        focus = QApplication::focusWidget();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->deselect();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(focus))
        if (auto* edit = box->findChild<QLineEdit*>()) edit->deselect();
}
