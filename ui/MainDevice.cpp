// The main window's side of the dimmer link: the three device commands and the status display.
#include "frmLX751Main.h"

#include "DayPlayer.h"
#include "Dialogs.h"
#include "DimmerIdentity.h"
#include "DimmerSession.h"
#include "ErrorReport.h"
#include "dmLX751.h"
#include "frmManual.h"
#include "ui_frmLX751Main.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
const QColor kGray(128, 128, 128);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const char* const kNoAccessTip = QT_TRANSLATE_NOOP(
    "TMainForm", "De LX751 is aangesloten, maar dit account mag hem niet openen.\n"
                 "Installeer de udev-regel en sluit de LX751 opnieuw aan:\n"
                 "sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ && sudo udevadm control --reload && "
                 "sudo udevadm trigger");
} // namespace

void TMainForm::CreateSession() {
    fSession = std::make_unique<TDimmerSession>(std::move(fPendingHidCtl));
    // The one place the program's module is named: a view of the session's own.
    LX751Module = &fSession->Module();
    TDimmerSession* s = fSession.get();
    connect(s, &TDimmerSession::connectedChanged, this, [this](bool Connected) {
        Guarded(this, [&] { Connected ? LX751Connect(fSession.get()) : LX751Disconnect(fSession.get()); });
    });
    connect(s, &TDimmerSession::busyChanged, this, [this](bool Busy) {
        Guarded(this, [&] { Busy ? LX751Busy(fSession.get()) : LX751Idle(fSession.get()); });
    });
    connect(s, &TDimmerSession::dialogueFinished, this,
            [this](TDialogueKind Kind, const TDialogueOutcome& O) {
                Guarded(this, [&] { DialogueFinished(Kind, O); });
            });
    connect(s, &TDimmerSession::manualStepAccepted, this,
            [this] { Guarded(this, [this] { LX751Succes(fSession.get()); }); });
    connect(s, &TDimmerSession::uploadProgress, this, [this](int32_t Done, int32_t Total) {
        Guarded(this, [&] { LX751Progress(fSession.get(), Done, Total); });
    });
    connect(s, &TDimmerSession::inUseChanged, this,
            [this](bool InUse) { Guarded(this, [&] { ShowInUse(InUse); }); });
    connect(&s->Player(), &TDayPlayer::PositionChanged, this,
            [this](double Minute) { ui->tcModeChart->SetPlayCursor(Minute); });
}

TDayPlayer& TMainForm::DayPlayer() {
    return fSession->Player();
}

void TMainForm::EnableDeviceCommands() {
    const bool playing = fSession->Running() == TDialogueKind::Play;
    const bool free = fSession->Connected() && !fSession->Busy() && !fSession->InUseElsewhere();
    ui->actSendProgram->setEnabled(free);
    ui->actSyncDateTime->setEnabled(free);
    ui->actManual->setEnabled(free);
    // A running play keeps its action, as "Stop afspelen".
    ui->actPlayDay->setEnabled(free || playing);
}

void TMainForm::LX751Connect(QObject*) {
    ui->lbLX751Connect->setText(tr("LX751: Aangesloten"));
    ui->lbLX751Connect->setToolTip(QString());
    ui->shpLX751Indicator->SetBrushColor(kGreen);
    if (fSession->InUseElsewhere()) ShowInUse(true);
    EnableDeviceCommands();
    // Once no dialogue runs (now, or at the end of one still running) the clock is set.
    fSyncWhenIdle = ui->actSyncClockOnConnect->isChecked();
    if (fSyncWhenIdle && !fSession->Busy())
        QTimer::singleShot(0, this, [this] { Guarded(this, [this] { StartClockSyncOnConnect(); }); });
}

void TMainForm::LX751Disconnect(QObject*) {
    ui->lbLX751Connect->setText(tr("LX751: NIET aangesloten"));
    ui->lbLX751Connect->setToolTip(QString());
    ui->shpLX751Indicator->SetBrushColor(kGray);
    fSyncWhenIdle = false;
    EnableDeviceCommands();
}

void TMainForm::ShowInUse(bool InUse) {
    // Another program (lx751ctl, the nightly clock job) talks to the dimmer: the commands wait,
    // and the session looks again by itself until it is free.
    const QString inUse = tr("LX751: in gebruik door een ander programma");
    if (InUse && fSession->Connected()) {
        ui->lbLX751Connect->setText(inUse);
        const auto holder = fSession->OtherHolder();
        ui->lbLX751Connect->setToolTip(!holder ? tr("Een ander programma gebruikt de LX751")
                                       : holder->Name.empty()
                                           ? tr("Proces %1 gebruikt de LX751").arg(holder->Pid)
                                           : tr("%1 (proces %2) gebruikt de LX751")
                                                 .arg(QString::fromStdString(holder->Name))
                                                 .arg(holder->Pid));
    } else if (ui->lbLX751Connect->text() == inUse) {
        ui->lbLX751Connect->setText(fSession->Connected() ? tr("LX751: Aangesloten")
                                                          : tr("LX751: NIET aangesloten"));
        ui->lbLX751Connect->setToolTip(QString());
    }
    EnableDeviceCommands();
    if (!InUse && fSyncWhenIdle && fSession->Connected())
        QTimer::singleShot(0, this, [this] { Guarded(this, [this] { StartClockSyncOnConnect(); }); });
}

void TMainForm::LX751Idle(QObject*) {
    ui->pbUpload->hide();
    EnableDeviceCommands();
}

void TMainForm::LX751Busy(QObject*) {
    KeepFocusOffDeviceButtons();
    EnableDeviceCommands();
}

void TMainForm::DialogueFinished(TDialogueKind Kind, const TDialogueOutcome& Outcome) {
    const TDialogue dialogue = fDialogue;
    fDialogue = TDialogue::None;
    if (Kind == TDialogueKind::Play) ShowPlayAction(false);
    if (Outcome.Kind == TDialogueOutcome::InUse) {
        // Another program took the dimmer after the watch last looked, so the command was still
        // offered: nothing was sent, and the status line says so as of any command that failed.
        ShowInUse(true);
        LX751Failed(fSession.get());
        if (Kind == TDialogueKind::Upload)
            fSendSummary->setText(
                QStringLiteral("Niet verzonden: de LX751 is in gebruik door een ander programma."));
        // The clock due on connecting is set once the dimmer is free again.
        if (dialogue == TDialogue::ClockOnConnect) fSyncWhenIdle = true;
        return;
    }
    // A play stopped by the user has ended as it should.
    if (Kind == TDialogueKind::Upload && Outcome.Ok() && Outcome.Request == 0) {
        ShowSendSummary(); // nothing to send: no outcome to show
    } else if (Outcome.Ok() || (Kind == TDialogueKind::Play && Outcome.Kind == TDialogueOutcome::Stopped)) {
        LX751Succes(fSession.get());
        if (dialogue == TDialogue::ClockOnConnect)
            ui->lbSuccesFailure->setText(
                tr("Klok gelijkgezet om %1").arg(fClockSent.toString(QStringLiteral("HH:mm"))));
        if (Kind == TDialogueKind::Upload) ShowSendSummary();
    } else {
        LX751Failed(fSession.get());
        if (Outcome.Incomplete)
            fSendSummary->setText(tr("De LX751 bevat nu een onvolledig programma: verzend opnieuw."));
    }
    EnableDeviceCommands();
    // A dimmer that came while a dialogue ran gets its clock now. Started from the event loop,
    // not from inside the session's own report.
    if (fSyncWhenIdle && fSession->Connected())
        QTimer::singleShot(0, this, [this] { Guarded(this, [this] { StartClockSyncOnConnect(); }); });
}

void TMainForm::LX751Succes(QObject*) {
    ui->shpLX751Indicator->SetBrushColor(kGreen);
    ui->lbSuccesFailure->setText(tr("Gelukt..."));
}

void TMainForm::LX751Failed(QObject*) {
    ui->shpLX751Indicator->SetBrushColor(kRed);
    ui->lbSuccesFailure->setText(tr("Fout opgetreden !"));
    // Manual mode has ended: the open manual window says so and its sliders stop sending.
    if (ManualForm != nullptr) ManualForm->ShowFailure();
}

void TMainForm::LX751Progress(QObject*, int32_t Done, int32_t Total) {
    if (Total <= 0) return;
    ui->pbUpload->setRange(0, Total);
    ui->pbUpload->setValue(std::min(Done, Total));
    ui->pbUpload->show();
}

void TMainForm::ShowAccessProblem() {
    // A dimmer that is present but cannot be opened raises no event of its own.
    const std::string problem = fSession->Module().AccessProblem();
    const QString noAccess = tr("LX751: geen toegang");
    if (!problem.empty()) {
        if (ui->lbLX751Connect->text() != noAccess) {
            ui->lbLX751Connect->setText(noAccess);
            ui->lbLX751Connect->setToolTip(tr(kNoAccessTip) + QStringLiteral("\n(") +
                                           QString::fromStdString(problem) + QStringLiteral(")"));
        }
    } else if (ui->lbLX751Connect->text() == noAccess) {
        ui->lbLX751Connect->setText(tr("LX751: NIET aangesloten"));
        ui->lbLX751Connect->setToolTip(QString());
    }
}

void TMainForm::actSendProgramExecute() {
    KeepFocusOffDeviceButtons();
    ui->lbSuccesFailure->setText(QString());
    fSendSummary->clear();
    // The dimmer gets what the user sees: the editor goes into the current schema first.
    Commit();
    // All ten slots are built before anything goes out: a build error ends the send here, and
    // every slot whose steps do not fit warns once, before the upload starts.
    TLightSchemasClass day;
    const TUploadPlan plan = PrepareUpload(ProgramToSend(day), StepsBestFit());
    for (size_t i = 0; i < plan.TooComplex.size(); ++i)
        LX751Dialogs::Warning(this, tr("Dit schema is te complex en past niet in de LX751."));
    fSentCount = plan.SentCount;
    fDeviatingCount = static_cast<int32_t>(plan.Deviating.size());
    StartDialogue(TDialogue::Send);
    fSession->Upload(plan.Modes);
}

void TMainForm::ShowSendSummary() {
    if (fSentCount == 0) {
        fSendSummary->setText(tr("Geen schema verzonden: het eerste schema heeft geen naam"));
        return;
    }
    const QString count = fSentCount == 1 ? tr("1 schema") : tr("%1 schema's").arg(fSentCount);
    QString text = SentDay().isValid()
                       ? tr("Programma van %1 verzonden: %2").arg(SentDay().toString(DayFormat()), count)
                       : tr("%1 verzonden").arg(count);
    if (fDeviatingCount == 1)
        text += tr(", 1 speelt anders dan getekend");
    else if (fDeviatingCount > 1)
        text += tr(", %1 spelen anders dan getekend").arg(fDeviatingCount);
    fSendSummary->setText(text);
}

void TMainForm::StartDialogue(TDialogue Kind) {
    fDialogue = Kind;
}

void TMainForm::actSyncDateTimeExecute() {
    KeepFocusOffDeviceButtons();
    ui->lbSuccesFailure->setText(QString());
    fClockSent = fNow();
    StartDialogue(TDialogue::Clock);
    fSession->SyncClock(fClockSent);
}

void TMainForm::StartClockSyncOnConnect() {
    // Once per connection, and only while no dialogue runs (the commands are enabled exactly then).
    if (!fSyncWhenIdle || !ui->actSyncDateTime->isEnabled() || fDialogue != TDialogue::None) return;
    fSyncWhenIdle = false;
    ui->lbSuccesFailure->setText(QString());
    fClockSent = fNow();
    StartDialogue(TDialogue::ClockOnConnect);
    fSession->SyncClock(fClockSent);
}

void TMainForm::actManualExecute() {
    auto manual = std::make_unique<TManualForm>(this);
    ManualForm = manual.get();
    manual->SetOnManualChanged([this](QObject*, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        if (fSession) fSession->ManualChanged({L1, L2, L3, L4, L5});
    });
    manual->SetOnSetInterval([this](QObject* s, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        SetInterval(s, L1, L2, L3, L4, L5);
    });
    manual->SetOnSetPeak([this](QObject* s, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        SetPeak(s, L1, L2, L3, L4, L5);
    });
    manual->SetOnSetEvening([this](QObject* s, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        SetEvening(s, L1, L2, L3, L4, L5);
    });
    manual->SetOnSetNight([this](QObject* s, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        SetNight(s, L1, L2, L3, L4, L5);
    });
    // Whatever ends the modal run, the window is freed and manual mode is asked to end.
    struct TCleanup {
        std::unique_ptr<TManualForm>& Form;
        TDimmerSession* Session;
        ~TCleanup() {
            Form.reset();
            ManualForm = nullptr;
            if (Session != nullptr) Session->ManualStop();
        }
    } cleanup{manual, fSession.get()};
    StartDialogue(TDialogue::Manual);
    fSession->ManualStart();
    manual->exec();
}

void TMainForm::TrackFocus(QWidget* Now) {
    if (Now == nullptr || Now->window() != this) return;
    if (Now == ui->btnSendProgram || Now == ui->btnSyncDateTime || Now == ui->Button1) return;
    fLastFocus = Now;
}

void TMainForm::KeepFocusOffDeviceButtons() {
    // The device buttons are disabled while a dialogue runs. Qt would pass the focus of a disabled
    // button on along the tab chain, into the name box with all its text selected, where one
    // keystroke replaces the name: the focus goes back to where the user was instead.
    QWidget* focus = QApplication::focusWidget();
    if (focus == ui->btnSendProgram || focus == ui->btnSyncDateTime || focus == ui->Button1) {
        if (fLastFocus != nullptr && fLastFocus->isEnabled() && fLastFocus->isVisible())
            fLastFocus->setFocus(Qt::OtherFocusReason);
        else
            ui->lbSchemas->setFocus(Qt::OtherFocusReason);
        focus = QApplication::focusWidget();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->deselect();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(focus))
        if (auto* edit = box->findChild<QLineEdit*>()) edit->deselect();
}
