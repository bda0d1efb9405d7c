// The program's options: what the chart shows ("Zoals de LX751 speelt"), which steps the views and
// the upload use ("Stappen"), and the clock set on connecting ("Klok gelijkzetten bij
// aansluiten"). Each is remembered in the settings.
#include "frmLX751Main.h"

#include "ErrorReport.h"
#include "ui_frmLX751Main.h"

#include <QActionGroup>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QStatusBar>

namespace {
const QString kShowPlayed = QStringLiteral("Options/ShowPlayed");
const QString kStepsBestFit = QStringLiteral("Options/StepsBestFit");
const QString kSyncClockOnConnect = QStringLiteral("Options/SyncClockOnConnect");
} // namespace

void TMainForm::SetupOptions() {
    // What the dimmer plays, over the pattern (on unless the user turned it off).
    ui->chkPlayed->setChecked(fSettings.Option(kShowPlayed, true));
    for (QLineSeries* s : fPlayedSeries)
        s->setVisible(ui->chkPlayed->isChecked());
    connect(ui->chkPlayed, &QCheckBox::toggled, this, [this](bool On) {
        fSettings.SetOption(kShowPlayed, On);
        for (QLineSeries* s : fPlayedSeries)
            s->setVisible(On);
    });
    ui->chkPlayed->show();
    ui->lbStepBudget->show();
    // The notice keeps its line while it is empty, so the chart does not jump as the user edits.
    ui->lbPlayNotice->setText(QString());
    ui->lbPlayNotice->show();
    QPalette notice = ui->lbPlayNotice->palette();
    notice.setColor(QPalette::WindowText, QColor(176, 0, 0));
    ui->lbPlayNotice->setPalette(notice);

    auto* steps = new QActionGroup(this);
    steps->setExclusive(true);
    steps->addAction(ui->actStepsAsDesigned);
    steps->addAction(ui->actStepsBestFit);
    (fSettings.Option(kStepsBestFit, false) ? ui->actStepsBestFit : ui->actStepsAsDesigned)->setChecked(true);
    connect(steps, &QActionGroup::triggered, this,
            [this] { Guarded(this, [this] { StepsOptionChanged(); }); });
    QMenu* stepsMenu = new QMenu(tr("St&appen"), this);
    stepsMenu->setObjectName(QStringLiteral("StepsMenu"));
    stepsMenu->addActions({ui->actStepsAsDesigned, ui->actStepsBestFit});
    AddToPopupMenu(TPopupSection::Options, stepsMenu->menuAction());

    ui->actSyncClockOnConnect->setChecked(fSettings.Option(kSyncClockOnConnect, false));
    connect(ui->actSyncClockOnConnect, &QAction::toggled, this,
            [this](bool On) { fSettings.SetOption(kSyncClockOnConnect, On); });
    AddToPopupMenu(TPopupSection::Options, ui->actSyncClockOnConnect);

    // What the last send sent, beside the outcome label.
    fSendSummary = new QLabel(this);
    fSendSummary->setObjectName(QStringLiteral("lbSendSummary"));
    fSendSummary->setTextFormat(Qt::PlainText);
    fSendSummary->setIndent(11); // in line with the buttons of the left panel
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(fSendSummary, 1);
}

bool TMainForm::StepsBestFit() const {
    return ui->actStepsBestFit->isChecked();
}

void TMainForm::StepsOptionChanged() {
    fSettings.SetOption(kStepsBestFit, StepsBestFit());
    // The shown view follows at once, with what the editor shows; nothing is committed.
    LiveRedraw();
}
