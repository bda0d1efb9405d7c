#include "ProgramViews.h"

#include "ChartReadout.h"
#include "DayPlay.h"
#include "Dialogs.h"
#include "ErrorReport.h"
#include "FitCache.h"
#include "PlayedProgram.h"
#include "ProgramChart.h"
#include "Settings.h"
#include "StepTableModel.h"
#include "WallClock.h"
#include "WindowText.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

const QString kShowPlayed = QStringLiteral("Options/ShowPlayed");
const QString kStepsBestFit = QStringLiteral("Options/StepsBestFit");

QString TimeOfDay(int32_t Minute) {
    return QString::fromStdString(MinuteText(Minute));
}

// "1 punt", "2 punten".
QString Points(long Count) {
    return Count == 1 ? TWindowText::tr("1 punt") : TWindowText::tr("%1 punten").arg(Count);
}

// What the notice says when the dimmer would not play the schema as drawn: the cause first (cut
// off after its 50th step), then how far it plays from the drawing and how much light it gives
// in the night, as clauses of one sentence about the LX751.
QString PlayNotice(const TSlotPlay& Play) {
    if (Play.SentPlaysAsDrawn) return {};
    const TDeviation& d = Play.SentDeviation;
    const TDeviation& night = Play.SentNightLight;
    const long points = std::lround(d.Max);
    const QString where = TWindowText::tr("(tot %1 verschil om %2, lamp %3)")
                              .arg(Points(points), TimeOfDay(d.Minute))
                              .arg(d.Lamp + 1);
    const bool tooComplex = ModeTooComplex(Play.Mode);
    const QString light = TWindowText::tr("tot %1 % om %2, lamp %3")
                              .arg(std::lround(night.Max))
                              .arg(TimeOfDay(night.Minute))
                              .arg(night.Lamp + 1);
    const bool lightsNight = night.Max > NIGHTLIGHTLIMIT;
    if (tooComplex) {
        // The cause first; the details in brackets, short enough for a laptop's width.
        const TModeStep& last = Play.Mode.Steps[STEPSPERMODE - 1];
        QStringList details;
        if (points > 0)
            details << TWindowText::tr("tot %1 verschil om %2, lamp %3")
                           .arg(Points(points), TimeOfDay(d.Minute))
                           .arg(d.Lamp + 1);
        if (lightsNight) details << TWindowText::tr("licht in de nacht %1").arg(light);
        QString text = TWindowText::tr("Let op: dit schema is te complex; de LX751 stopt na stap %1 om %2")
                           .arg(STEPSPERMODE)
                           .arg(TimeOfDay(last.Hour * 60 + last.Minute));
        if (!details.isEmpty())
            text += QStringLiteral(" (") + details.join(QStringLiteral("; ")) + QLatin1Char(')');
        return text + QLatin1Char('.');
    }
    // Whole sentences, so a translation may order its words as its language wants.
    if (d.Max > PLAYSASDRAWNLIMIT) {
        if (lightsNight)
            return TWindowText::tr(
                       "Let op: de LX751 speelt dit schema anders dan getekend %1 en geeft licht in de "
                       "nacht (%2).")
                .arg(where, light);
        return TWindowText::tr("Let op: de LX751 speelt dit schema anders dan getekend %1.").arg(where);
    }
    // Alone it needs to say that the drawing is dark there.
    if (lightsNight)
        return TWindowText::tr("Let op: de LX751 geeft licht in de nacht, waar dit schema donker is (%1).")
            .arg(light);
    return {}; // not reached: a schema that does not play as drawn has one of these causes
}

} // namespace

TProgramViews::TProgramViews(const TControls& Controls, TWallClock& Clock, TLX751Settings& Settings,
                             QWidget* Window)
    : QObject(Window), fChart(Controls.Chart), fStepBudget(Controls.StepBudget), fNotice(Controls.Notice),
      fStepsBestFit(Controls.StepsBestFit), fClock(Clock), fSettings(Settings), fWindow(Window),
      fLiveTimer(new QTimer(this)), fNowTimer(new QTimer(this)), fFits(new TFitCache(this)),
      fReadout(new TChartReadout(Controls.Chart, this)) {
    const QList<QAbstractSeries*> series = fChart->chart()->series();
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        fSeries[static_cast<size_t>(lamp)] = qobject_cast<QLineSeries*>(series.at(lamp));
        fPlayedSeries[static_cast<size_t>(lamp)] = qobject_cast<QLineSeries*>(series.at(LAMPCOUNT + lamp));
    }
    fChart->setRenderHint(QPainter::Antialiasing, false);

    // Edits redraw the shown view from a scratch copy of the editor, never more often than the
    // interval: the first edit after a pause at once, a run of edits at the interval's pace.
    fLiveTimer->setSingleShot(true);
    connect(fLiveTimer, &QTimer::timeout, this, &TProgramViews::liveRedrawDue);

    fNowTimer->setSingleShot(true);
    fNowTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may miss the minute by seconds
    connect(fNowTimer, &QTimer::timeout, this, &TProgramViews::UpdateNowLine);
    connect(&fClock, &TWallClock::changed, this, &TProgramViews::UpdateNowLine);
    UpdateNowLine();
    SetupOptions(Controls);
    connect(fFits, &TFitCache::arrived, this, &TProgramViews::ShowFit);
}

void TProgramViews::SetupOptions(const TControls& Controls) {
    // What the dimmer plays, over the pattern (on unless the user turned it off).
    QCheckBox* played = Controls.ShowPlayed;
    played->setChecked(fSettings.Option(kShowPlayed, true));
    ShowPlayedLines(played->isChecked());
    connect(played, &QCheckBox::toggled, this, [this](bool On) {
        fSettings.SetOption(kShowPlayed, On);
        ShowPlayedLines(On);
    });
    fShowPlayed = new QAction(played->text(), this);
    fShowPlayed->setObjectName(QStringLiteral("actShowPlayed"));
    fShowPlayed->setCheckable(true);
    fShowPlayed->setChecked(played->isChecked());
    connect(fShowPlayed, &QAction::toggled, played, &QCheckBox::setChecked);
    connect(played, &QCheckBox::toggled, fShowPlayed, &QAction::setChecked);
    SetupLegend();
    played->show();
    fStepBudget->show();
    // The notice shows only while there is something to say: the chart has its line otherwise.
    fNotice->setText(QString());
    fNotice->hide();
    QPalette notice = fNotice->palette();
    notice.setColor(QPalette::WindowText, QColor(176, 0, 0));
    fNotice->setPalette(notice);

    auto* steps = new QActionGroup(this);
    steps->setExclusive(true);
    steps->addAction(Controls.StepsAsDesigned);
    steps->addAction(Controls.StepsBestFit);
    (fSettings.Option(kStepsBestFit, false) ? Controls.StepsBestFit : Controls.StepsAsDesigned)
        ->setChecked(true);
    connect(steps, &QActionGroup::triggered, this, [this] {
        fSettings.SetOption(kStepsBestFit, StepsBestFit());
        emit stepsChanged();
    });
    fStepsMenu = new QMenu(TWindowText::tr("Stapp&en"), fWindow);
    fStepsMenu->setObjectName(QStringLiteral("StepsMenu"));
    fStepsMenu->addActions({Controls.StepsAsDesigned, Controls.StepsBestFit});
}

void TProgramViews::ShowPlayedLines(bool On) {
    fPlayedShown = On;
    for (size_t lamp = 0; lamp < fPlayedSeries.size(); ++lamp)
        fPlayedSeries[lamp]->setVisible(On && fLampShown[lamp]);
    fReadout->SetShowPlayed(On);
}

void TProgramViews::SetupLegend() {
    QLegend* legend = fChart->chart()->legend();
    for (size_t lamp = 0; lamp < fSeries.size(); ++lamp)
        for (QLegendMarker* m : legend->markers(fSeries[lamp]))
            connect(m, &QLegendMarker::clicked, this,
                    [this, lamp] { SetLampShown(static_cast<int32_t>(lamp), !fLampShown[lamp]); });
}

void TProgramViews::SetLampShown(int32_t Lamp, bool Shown) {
    const auto lamp = static_cast<size_t>(Lamp);
    fLampShown.at(lamp) = Shown;
    fSeries[lamp]->setVisible(Shown);
    fPlayedSeries[lamp]->setVisible(Shown && fPlayedShown);
    fReadout->SetLampShown(Lamp, Shown);
    // The entry stays, faded, so a second click brings the lamp back.
    for (QLegendMarker* m : fChart->chart()->legend()->markers(fSeries[lamp])) {
        m->setVisible(true);
        QColor label = fChart->palette().color(QPalette::WindowText);
        QColor swatch = LampColors()[lamp];
        if (!Shown) {
            label.setAlphaF(0.4f);
            swatch.setAlphaF(0.25f);
        }
        m->setLabelBrush(label);
        m->setBrush(swatch);
    }
}

bool TProgramViews::StepsBestFit() const {
    return fStepsBestFit->isChecked();
}

TLevels TProgramViews::PlayedNow() const {
    const QTime now = fClock.Now().time();
    return PlayedLevelsAt(PlayedLevels(fShown.Mode), now.hour() * 60 + now.minute());
}

QTableView* TProgramViews::ModeTable() {
    if (fModeTable != nullptr) return fModeTable;
    // Made on first use: many sessions never open the table, and making a table view is a good
    // part of what the window does before its first paint.
    auto* t = new QTableView(fChart->parentWidget());
    t->setObjectName(QStringLiteral("sgModeTable"));
    t->setVisible(false);
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grow.setVerticalStretch(1);
    t->setSizePolicy(grow);
    t->setMinimumSize(300, 200);
    // A header not hidden itself sizes its sections from their texts in its bold font at once: it
    // waits until the table is shown.
    t->horizontalHeader()->hide();
    // The header row is the grid's fixed row, so the data rows are the steps alone.
    fStepModel = new TStepTableModel(t);
    t->setModel(fStepModel);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setDefaultSectionSize(64);
    t->verticalHeader()->setDefaultSectionSize(24);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    // In the chart's place, right below it.
    auto* box = qobject_cast<QBoxLayout*>(fChart->parentWidget()->layout());
    box->insertWidget(box->indexOf(fChart) + 1, t);
    fModeTable = t;
    fStepModel->SetMode(fShown.Mode);
    return t;
}

void TProgramViews::Recalc(TLightSettingsClass Shown) {
    // A commit point: the views show the exact steps at once, the fit included.
    Build(std::move(Shown), true);
    // The views now show the stored schema: a live redraw still due would only repeat it.
    fLiveTimer->stop();
    ShowPlayState();
    // Warned about are the steps the dimmer would get: with "zoals ontworpen" exactly the
    // collection's too-complex slots; a best fit always fits. The box is about the schema the
    // chart shows, so it waits until the caller has drawn it and the chart is painted; a modal box
    // right here would stand over the previous schema's chart.
    if (ModeTooComplex(fShown.Mode))
        QTimer::singleShot(0, this, [this] {
            // Laid out and painted now: the chart or the table, as shown.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            fWindow->repaint();
            LX751Dialogs::Warning(fWindow,
                                  TWindowText::tr("Dit schema is te complex en past niet in de LX751."));
        });
}

void TProgramViews::RedrawChart() {
    DrawChart();
}

void TProgramViews::DrawChart() {
    // One replace() per series: the chart lays itself out once instead of once per point.
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const auto& levels = fShownPattern[static_cast<size_t>(lamp)];
        QList<QPointF> points;
        points.reserve(MINUTESPERDAY);
        for (int32_t i = 0; i < MINUTESPERDAY; ++i)
            points.append(QPointF(i / 1440.0, levels[static_cast<size_t>(i)]));
        fSeries[static_cast<size_t>(lamp)]->replace(points);
    }
    const TPlayedLevels played = PlayedLevels(fShown.Mode);
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp)
        fPlayedSeries[static_cast<size_t>(lamp)]->replace(
            PlayedLinePoints(played[static_cast<size_t>(lamp)]));
    fReadout->SetDay(fShownPattern, played);
}

void TProgramViews::RedrawTable() {
    // The steps the dimmer would get: the schema's own, or its best fit. A table not made yet is
    // filled when it is made.
    if (fModeTable != nullptr) fStepModel->SetMode(fShown.Mode);
}

void TProgramViews::ShowChart() {
    // Hide first: for a moment with both shown the layout would ask for both heights, and the
    // window would grow to the screen's height and stay there.
    if (fModeTable != nullptr) fModeTable->hide();
    fChart->show();
}

void TProgramViews::ShowTable() {
    QTableView* table = ModeTable();
    table->horizontalHeader()->show();
    fChart->hide(); // first, as above
    table->show();
}

void TProgramViews::ShowPlayState() {
    // Only what changed is set: a label given its text again asks the window for a new layout,
    // which would cost the live redraw a repaint of the whole editor.
    auto setText = [](QLabel* Label, const QString& Text) {
        if (Label->text() != Text) Label->setText(Text);
    };
    // Too complex: how many it would take, not the 50 it was cut off at.
    setText(
        fStepBudget,
        ModeTooComplex(fShown.Mode) && fStepsNeeded > STEPSPERMODE
            ? TWindowText::tr("%1 stappen nodig, de LX751 houdt er %2").arg(fStepsNeeded).arg(STEPSPERMODE)
            : TWindowText::tr("%1 van %2 stappen").arg(fShown.Mode.StepCount).arg(STEPSPERMODE));
    const QColor budgetColour =
        ModeTooComplex(fShown.Mode) ? QColor(255, 0, 0) : fWindow->palette().color(QPalette::WindowText);
    if (fStepBudget->palette().color(QPalette::WindowText) != budgetColour) {
        QPalette budget = fStepBudget->palette();
        budget.setColor(QPalette::WindowText, budgetColour);
        fStepBudget->setPalette(budget);
    }
    setText(fNotice, PlayNotice(fShown));
    fNotice->setVisible(!fNotice->text().isEmpty());
}

void TProgramViews::ScheduleLiveRedraw() {
    if (fLiveTimer->isActive()) return;
    const qint64 since = fSinceLive.isValid() ? fSinceLive.elapsed() : fLiveIntervalMs;
    fLiveTimer->start(static_cast<int>(std::max<qint64>(0, fLiveIntervalMs - since)));
}

void TProgramViews::ShowLive(TLightSettingsClass Shown) {
    fSinceLive.start();
    Build(std::move(Shown), false);
    ShowPlayState();
    if (fChart->isVisibleTo(fWindow)) DrawChart();
    if (fModeTable != nullptr && fModeTable->isVisibleTo(fWindow)) fStepModel->SetMode(fShown.Mode);
}

void TProgramViews::Build(TLightSettingsClass Shown, bool Wait) {
    const TLightSettingsClass asHanded = Shown;
    // The standard steps first: they are quick, and a schema that plays as drawn keeps them.
    fShown = AnalyseSlot(Shown, false);
    fShownPattern = Shown.LightPattern();
    // A fit is never too complex: what the standard steps would take is all the count needs.
    fStepsNeeded = ModeTooComplex(fShown.Mode) ? Shown.StepsNeeded() : fShown.Mode.StepCount;
    if (!StepsBestFit() || fShown.PlaysAsDrawn) {
        fFits->Drop();
        return;
    }
    if (Wait) {
        fFits->Drop();
        fShown = fFits->Settle(asHanded);
    } else if (const std::optional<TSlotPlay> known = fFits->Find(asHanded)) {
        fFits->Drop();
        fShown = *known;
    } else {
        fFits->Want(asHanded);
    }
}

void TProgramViews::ShowFit(const TSlotPlay& Play) {
    fShown = Play;
    ShowPlayState();
    if (fChart->isVisibleTo(fWindow)) DrawChart();
    if (fModeTable != nullptr && fModeTable->isVisibleTo(fWindow)) fStepModel->SetMode(fShown.Mode);
}

const TSlotPlay& TProgramViews::Settled() {
    if (const std::optional<TSlotPlay> play = fFits->SettleWanted()) ShowFit(*play);
    return fShown;
}

void TProgramViews::SetShownDate(const QDate& Day) {
    fShownDate = Day;
    UpdateNowLine();
}

void TProgramViews::UpdateNowLine() {
    const QDateTime clock = fClock.Now();
    const QTime now = clock.time();
    // Another day's chart has no "now".
    const bool today = !fShownDate.isValid() || fShownDate == clock.date();
    fChart->SetNowMinute(today ? now.hour() * 60 + now.minute() : -1);
    // Again at the start of the next minute, by the same clock.
    const int intoMinute = now.second() * 1000 + now.msec();
    fNowTimer->start(60000 - intoMinute);
}
