// "Dag afspelen": the shown schema's steps played on the lamps in 1, 2, 5 or 10 minutes by the
// day player, with a cursor on the chart at the played time. While it plays the action reads
// "Stop afspelen" and stays enabled; the other device commands wait until it has ended.
#include "frmLX751Main.h"

#include "DayPlayer.h"
#include "DimmerSession.h"
#include "ErrorReport.h"
#include "dmLX751.h"
#include "ui_frmLX751Main.h"

#include <QMenu>
#include <QTimer>

namespace {
const char* const kPlayDay = QT_TRANSLATE_NOOP("TMainForm", "Dag afspelen");
const char* const kStopPlay = QT_TRANSLATE_NOOP("TMainForm", "Stop afspelen");
} // namespace

void TMainForm::SetupPlayDay() {
    fPlayMenu = new QMenu(tr(kPlayDay), this);
    fPlayMenu->setObjectName(QStringLiteral("PlayDayMenu"));
    for (int minutes : {1, 2, 5, 10}) {
        QAction* a = fPlayMenu->addAction(minutes == 1 ? tr("1 minuut") : tr("%1 minuten").arg(minutes));
        connect(a, &QAction::triggered, this, [this, minutes] { Guarded(this, [&] { PlayDay(minutes); }); });
    }
    ui->actPlayDay->setMenu(fPlayMenu);
    // The button shows the action: its text, its state and, while nothing plays, the durations.
    ui->btnPlayDay->setDefaultAction(ui->actPlayDay);
    ui->btnPlayDay->setPopupMode(QToolButton::InstantPopup);
    ui->btnPlayDay->show();
    connect(ui->actPlayDay, &QAction::triggered, this,
            [this] { Guarded(this, [this] { actPlayDayExecute(); }); });
    AddToPopupMenu(TPopupSection::Device, ui->actPlayDay);
}

void TMainForm::PlayDay(int Minutes) {
    if (fEditedSchema < 0 || fSession->Busy()) return;
    KeepFocusOffDeviceButtons();
    // What the views show: the editor's values as they are, with the best fit when it is chosen.
    const TModeInfo mode = fShown.Mode;
    ShowPlayAction(true);
    StartDialogue(TDialogue::Play);
    try {
        fSession->Play(mode, 0, MINUTESPERDAY - 1, Minutes * 60.0);
    } catch (...) {
        ShowPlayAction(false);
        throw;
    }
}

void TMainForm::actPlayDayExecute() {
    // Without its menu the action is the stop.
    if (fSession->Running() == TDialogueKind::Play) fSession->StopPlay();
}

void TMainForm::ShowPlayAction(bool Playing) {
    ui->actPlayDay->setMenu(Playing ? nullptr : fPlayMenu);
    ui->actPlayDay->setText(tr(Playing ? kStopPlay : kPlayDay));
    if (!Playing) ui->tcModeChart->SetPlayCursor(-1.0);
}
