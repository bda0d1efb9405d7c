// The two views of the current schema: the chart of its pattern with what the dimmer plays, and the
// table of its steps; the step budget and the notice beside them; the live redraw while editing
// and the "nu" line.
#include "frmLX751Main.h"

#include "Dialogs.h"
#include "DimmerIdentity.h"
#include "ErrorReport.h"
#include "PlayedProgram.h"
#include "StepTableModel.h"
#include "ui_frmLX751Main.h"

#include <QBoxLayout>
#include <QChart>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

QString TimeOfDay(int32_t Minute) {
    return QString::fromStdString(MinuteText(Minute));
}

// "1 punt", "2 punten".
QString Points(long Count) {
    return Count == 1 ? TMainForm::tr("1 punt") : TMainForm::tr("%1 punten").arg(Count);
}

// What the notice says when the dimmer would not play the schema as drawn: the cause first (cut
// off after its 50th step), then how far it plays from the drawing and how much light it gives
// in the night, as clauses of one sentence about the LX751.
QString PlayNotice(const TSlotPlay& Play) {
    if (Play.SentPlaysAsDrawn) return {};
    const TDeviation& d = Play.SentDeviation;
    const TDeviation& night = Play.SentNightLight;
    const long points = std::lround(d.Max);
    const QString where = TMainForm::tr("(tot %1 verschil om %2, lamp %3)")
                              .arg(Points(points), TimeOfDay(d.Minute))
                              .arg(d.Lamp + 1);
    const bool tooComplex = ModeTooComplex(Play.Mode);
    const QString light = TMainForm::tr("tot %1 % om %2, lamp %3")
                              .arg(std::lround(night.Max))
                              .arg(TimeOfDay(night.Minute))
                              .arg(night.Lamp + 1);
    const bool lightsNight = night.Max > NIGHTLIGHTLIMIT;
    if (tooComplex) {
        // The cause first; the details in brackets, short enough for a laptop's width.
        const TModeStep& last = Play.Mode.Steps[STEPSPERMODE - 1];
        QStringList details;
        if (points > 0)
            details << TMainForm::tr("tot %1 verschil om %2, lamp %3")
                           .arg(Points(points), TimeOfDay(d.Minute))
                           .arg(d.Lamp + 1);
        if (lightsNight) details << TMainForm::tr("licht in de nacht %1").arg(light);
        QString text = TMainForm::tr("Let op: dit schema is te complex; de LX751 stopt na stap %1 om %2")
                           .arg(STEPSPERMODE)
                           .arg(TimeOfDay(last.Hour * 60 + last.Minute));
        if (!details.isEmpty())
            text += QStringLiteral(" (") + details.join(QStringLiteral("; ")) + QLatin1Char(')');
        return text + QLatin1Char('.');
    }
    // Whole sentences, so a translation may order its words as its language wants.
    if (d.Max > PLAYSASDRAWNLIMIT) {
        if (lightsNight)
            return TMainForm::tr(
                       "Let op: de LX751 speelt dit schema anders dan getekend %1 en geeft licht in de "
                       "nacht (%2).")
                .arg(where, light);
        return TMainForm::tr("Let op: de LX751 speelt dit schema anders dan getekend %1.").arg(where);
    }
    // Alone it needs to say that the drawing is dark there.
    if (lightsNight)
        return TMainForm::tr("Let op: de LX751 geeft licht in de nacht, waar dit schema donker is (%1).")
            .arg(light);
    return {}; // not reached: a schema that does not play as drawn has one of these causes
}

} // namespace

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

void TMainForm::SetupChart() {
    const QList<QAbstractSeries*> series = ui->tcModeChart->chart()->series();
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        fSeries[static_cast<size_t>(lamp)] = qobject_cast<QLineSeries*>(series.at(lamp));
        fPlayedSeries[static_cast<size_t>(lamp)] = qobject_cast<QLineSeries*>(series.at(LAMPCOUNT + lamp));
    }
    ui->tcModeChart->setRenderHint(QPainter::Antialiasing, false);

    // Edits redraw the shown view from a scratch copy of the editor, never more often than the
    // interval: the first edit after a pause at once, a run of edits at the interval's pace.
    fLiveTimer = new QTimer(this);
    fLiveTimer->setSingleShot(true);
    connect(fLiveTimer, &QTimer::timeout, this, [this] { Guarded(this, [this] { LiveRedraw(); }); });

    fNow = [] { return QDateTime::currentDateTime(); };
    fNowTimer = new QTimer(this);
    fNowTimer->setSingleShot(true);
    fNowTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may miss the minute by seconds
    connect(fNowTimer, &QTimer::timeout, this, [this] { UpdateNowLine(); });
    UpdateNowLine();
}

QTableView* TMainForm::ModeTable() {
    if (fModeTable != nullptr) return fModeTable;
    // Made on first use: many sessions never open the table, and making a table view is a good
    // part of what the window does before its first paint.
    auto* t = new QTableView(ui->tcModeChart->parentWidget());
    t->setObjectName(QStringLiteral("sgModeTable"));
    t->setVisible(false);
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grow.setVerticalStretch(1);
    t->setSizePolicy(grow);
    t->setMinimumSize(300, 200);
    SetupTable(t);
    // In the chart's place, right below it.
    auto* box = qobject_cast<QBoxLayout*>(ui->tcModeChart->parentWidget()->layout());
    box->insertWidget(box->indexOf(ui->tcModeChart) + 1, t);
    fModeTable = t;
    DrawTable(fShown.Mode);
    return t;
}

void TMainForm::SetupTable(QTableView* Table) {
    // A header not hidden itself sizes its sections from their texts in its bold font at once: it
    // waits until the table is shown.
    Table->horizontalHeader()->hide();
    // The header row is the grid's fixed row, so the data rows are the steps alone.
    fStepModel = new TStepTableModel(Table);
    Table->setModel(fStepModel);
    Table->verticalHeader()->setVisible(false);
    Table->horizontalHeader()->setDefaultSectionSize(64);
    Table->verticalHeader()->setDefaultSectionSize(24);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
}

void TMainForm::RecalcPattern(int32_t Schema) {
    // Builds the schema's pattern and standard steps, and with "best passend" the fit where those
    // do not play as drawn.
    const TSlotPlay play =
        AnalyseSlot(ShownSchema(Schema, *fDocument->Schemas().LightSchema(Schema)), StepsBestFit());
    if (Schema == fEditedSchema) {
        // The views now show the stored schema: a live redraw still due would only repeat it.
        fLiveTimer->stop();
        fShown = play;
        ShowPlayState();
    }
    // Warned about are the steps the dimmer would get: with "zoals ontworpen" exactly the
    // collection's too-complex slots; a best fit always fits.
    if (ModeTooComplex(play.Mode))
        LX751Dialogs::Warning(this, tr("Dit schema is te complex en past niet in de LX751."));
}

void TMainForm::RedrawChart(int32_t Schema) {
    DrawChart(ShownSchema(Schema, *fDocument->Schemas().LightSchema(Schema)).LightPattern());
}

void TMainForm::DrawChart(const TLightPattern& Pattern) {
    // One replace() per series: the chart lays itself out once instead of once per point.
    for (int32_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const auto& levels = Pattern[static_cast<size_t>(lamp)];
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
}

void TMainForm::RedrawTable(int32_t) {
    // The steps the dimmer would get: the schema's own, or its best fit. A table not made yet is
    // filled when it is made.
    if (fModeTable != nullptr) DrawTable(fShown.Mode);
}

void TMainForm::DrawTable(const TModeInfo& Mode) {
    fStepModel->SetMode(Mode);
}

void TMainForm::ShowPlayState() {
    // Only what changed is set: a label given its text again asks the window for a new layout,
    // which would cost the live redraw a repaint of the whole editor.
    auto setText = [](QLabel* Label, const QString& Text) {
        if (Label->text() != Text) Label->setText(Text);
    };
    setText(ui->lbStepBudget, tr("%1 van %2 stappen").arg(fShown.Mode.StepCount).arg(STEPSPERMODE));
    const QColor budgetColour =
        ModeTooComplex(fShown.Mode) ? QColor(255, 0, 0) : palette().color(QPalette::WindowText);
    if (ui->lbStepBudget->palette().color(QPalette::WindowText) != budgetColour) {
        QPalette budget = ui->lbStepBudget->palette();
        budget.setColor(QPalette::WindowText, budgetColour);
        ui->lbStepBudget->setPalette(budget);
    }

    setText(ui->lbPlayNotice, PlayNotice(fShown));
}

void TMainForm::ScheduleLiveRedraw() {
    if (fSettingEditor || fEditedSchema < 0 || fLiveTimer->isActive()) return;
    const qint64 since = fSinceLive.isValid() ? fSinceLive.elapsed() : fLiveIntervalMs;
    fLiveTimer->start(static_cast<int>(std::max<qint64>(0, fLiveIntervalMs - since)));
}

void TMainForm::LiveRedraw() {
    if (fEditedSchema < 0) return;
    fSinceLive.start();
    // A scratch copy takes the editor's values as a commit would; the schema itself, the undo
    // history and the modified marker stay as they are, and no warning box interrupts the typing.
    TLightSettingsClass scratch = *fDocument->Schemas().LightSchema(fEditedSchema);
    GetLightParametersFromUI(scratch);
    TLightSettingsClass& shown = ShownSchema(fEditedSchema, scratch);
    fShown = AnalyseSlot(shown, StepsBestFit());
    ShowPlayState();
    if (ui->tcModeChart->isVisibleTo(this)) DrawChart(shown.LightPattern());
    if (fModeTable != nullptr && fModeTable->isVisibleTo(this)) DrawTable(fShown.Mode);
}

void TMainForm::SetClock(TClock Now) {
    fNow = std::move(Now);
    UpdateNowLine();
}

void TMainForm::UpdateNowLine() {
    const QTime now = fNow().time();
    ui->tcModeChart->SetNowMinute(now.hour() * 60 + now.minute());
    // Again at the start of the next minute, by the same clock.
    const int intoMinute = now.second() * 1000 + now.msec();
    fNowTimer->start(60000 - intoMinute);
}
