// The main window's side of the dimmer link: the three device commands and the status display.
#include "frmLX751Main.h"

#include "DayPlayer.h"
#include "Dialogs.h"
#include "DimmerIdentity.h"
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
const char* const kNoAccessTip =
    "De LX751 is aangesloten, maar dit account mag hem niet openen.\n"
    "Installeer de udev-regel en sluit de LX751 opnieuw aan:\n"
    "sudo cp packaging/70-lx751.rules /etc/udev/rules.d/ && sudo udevadm control --reload && "
    "sudo udevadm trigger";
} // namespace

void TMainForm::LX751Connect(QObject*) {
    ui->lbLX751Connect->setText(QStringLiteral("LX751: Aangesloten"));
    ui->lbLX751Connect->setToolTip(QString());
    ui->shpLX751Indicator->SetBrushColor(kGreen);
    // The module reports idle next (or at the end of a dialogue still running): the clock is set then.
    fSyncWhenIdle = ui->actSyncClockOnConnect->isChecked();
}

void TMainForm::LX751Disconnect(QObject*) {
    ui->lbLX751Connect->setText(QStringLiteral("LX751: NIET aangesloten"));
    ui->lbLX751Connect->setToolTip(QString());
    ui->shpLX751Indicator->SetBrushColor(kGray);
    fSyncWhenIdle = false;
}

void TMainForm::LX751Idle(QObject*) {
    ui->pbUpload->hide();
    // After a removal during a dialogue its time-out still reports idle: with no dimmer held,
    // the commands would only run into another time-out, so they stay disabled.
    const bool held = LX751Module != nullptr && LX751Module->Connected();
    // A play ends just after this report (the player hears it next) and gives the commands back
    // then; an idle in the middle of a play (a dimmer plugged in again) gives nothing back.
    const bool free = held && !(fPlayer != nullptr && fPlayer->Playing());
    ui->actSendProgram->setEnabled(free);
    ui->actSyncDateTime->setEnabled(free);
    ui->actManual->setEnabled(free);
    if (fPlayer == nullptr || !fPlayer->Playing()) ui->actPlayDay->setEnabled(free);
    if (fDialogue == TDialogue::Send && !fDialogueFailed) ShowSendSummary();
    fDialogue = TDialogue::None;
    // A dimmer that came while a dialogue ran gets its clock now. Started from the event loop,
    // not from inside the module's own report.
    if (fSyncWhenIdle && held)
        QTimer::singleShot(0, this, [this] { Guarded(this, [this] { StartClockSyncOnConnect(); }); });
}

void TMainForm::LX751Busy(QObject*) {
    KeepFocusOffDeviceButtons();
    ui->actSendProgram->setEnabled(false);
    ui->actSyncDateTime->setEnabled(false);
    ui->actManual->setEnabled(false);
    // A running play keeps its action, as "Stop afspelen".
    ui->actPlayDay->setEnabled(fPlayer != nullptr && fPlayer->Playing());
}

void TMainForm::LX751Succes(QObject*) {
    ui->shpLX751Indicator->SetBrushColor(kGreen);
    // The clock set by itself says so, with the time it sent; otherwise the outcome as always.
    if (fDialogue == TDialogue::ClockOnConnect)
        ui->lbSuccesFailure->setText(QStringLiteral("Klok gelijkgezet om ") +
                                     fClockSent.toString(QStringLiteral("HH:mm")));
    else
        ui->lbSuccesFailure->setText(QStringLiteral("Gelukt..."));
}

void TMainForm::LX751Failed(QObject*) {
    fDialogueFailed = true;
    ui->shpLX751Indicator->SetBrushColor(kRed);
    ui->lbSuccesFailure->setText(QStringLiteral("Fout opgetreden !"));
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
    const std::string problem = LX751Module != nullptr ? LX751Module->AccessProblem() : std::string();
    const QString noAccess = QStringLiteral("LX751: geen toegang");
    if (!problem.empty()) {
        if (ui->lbLX751Connect->text() != noAccess) {
            ui->lbLX751Connect->setText(noAccess);
            ui->lbLX751Connect->setToolTip(QString::fromUtf8(kNoAccessTip) + QStringLiteral("\n(") +
                                           QString::fromStdString(problem) + QStringLiteral(")"));
        }
    } else if (ui->lbLX751Connect->text() == noAccess) {
        ui->lbLX751Connect->setText(QStringLiteral("LX751: NIET aangesloten"));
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
    const TUploadPlan plan = PrepareUpload(fLightSchemas, StepsBestFit());
    for (size_t i = 0; i < plan.TooComplex.size(); ++i)
        LX751Dialogs::Warning(this, QString::fromUtf8(TOOCOMPLEXTEXT));
    fSentCount = plan.SentCount;
    fDeviatingCount = static_cast<int32_t>(plan.Deviating.size());
    StartDialogue(TDialogue::Send);
    LX751Module->SendAllModes(plan.Modes);
}

void TMainForm::ShowSendSummary() {
    if (fSentCount == 0) {
        fSendSummary->setText(QStringLiteral("Geen schema verzonden: het eerste schema heeft geen naam"));
        return;
    }
    QString text = fSentCount == 1 ? QStringLiteral("1 schema verzonden")
                                   : QStringLiteral("%1 schema's verzonden").arg(fSentCount);
    if (fDeviatingCount == 1)
        text += QStringLiteral(", 1 speelt anders dan getekend");
    else if (fDeviatingCount > 1)
        text += QStringLiteral(", %1 spelen anders dan getekend").arg(fDeviatingCount);
    fSendSummary->setText(text);
}

void TMainForm::StartDialogue(TDialogue Kind) {
    fDialogue = Kind;
    fDialogueFailed = false;
}

void TMainForm::actSyncDateTimeExecute() {
    KeepFocusOffDeviceButtons();
    ui->lbSuccesFailure->setText(QString());
    fClockSent = fNow();
    StartDialogue(TDialogue::Clock);
    LX751Module->SyncDateTime(fClockSent);
}

void TMainForm::StartClockSyncOnConnect() {
    // Once per connection, and only while no dialogue runs (the commands are enabled exactly then).
    if (!fSyncWhenIdle || !ui->actSyncDateTime->isEnabled() || fDialogue != TDialogue::None) return;
    fSyncWhenIdle = false;
    ui->lbSuccesFailure->setText(QString());
    fClockSent = fNow();
    StartDialogue(TDialogue::ClockOnConnect);
    LX751Module->SyncDateTime(fClockSent);
}

void TMainForm::actManualExecute() {
    auto manual = std::make_unique<TManualForm>(this);
    ManualForm = manual.get();
    manual->SetOnManualChanged([](QObject* s, int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t L5) {
        if (LX751Module != nullptr) LX751Module->ManualChanged(s, L1, L2, L3, L4, L5);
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
        ~TCleanup() {
            Form.reset();
            ManualForm = nullptr;
            if (LX751Module != nullptr) LX751Module->ManualStop();
        }
    } cleanup{manual};
    StartDialogue(TDialogue::Manual);
    LX751Module->ManualStart();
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
