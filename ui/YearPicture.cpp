/*
 * Draws one slot's year: for each date, a column of day, evening and night bands, with a bar below
 * it for that day's light dose. The year is calculated on a worker thread so the window keeps
 * responding. TYearView builds its dialog on the first Show, clears the picture, copies the schema
 * into a program of its own and plays that program in a QThread. The finished handler runs on the
 * view's thread; it releases the thread, then fills the picture, title and summary only if no
 * later Show has started. A click on a column is reported as the date that column shows.
 */
#include "YearPicture.h"

#include "Dialogs.h"
#include "ErrorText.h"
#include "LightDose.h"
#include "WindowText.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

constexpr double kLeft = 46; // room for the hours
constexpr double kRight = 10;
constexpr double kTop = 16;    // room for the marks of days that do not play as drawn
constexpr double kBottom = 22; // room for the months
constexpr double kGap = 10;    // between the bands and the bars

const QColor kDay(250, 214, 90);
const QColor kEvening(232, 128, 60);
const QColor kNight(30, 40, 90);
const QColor kNotAsDrawn(210, 30, 30);
const QColor kBar(70, 140, 90);

// A field out of range gives an invalid QDate.
QDate ToQDate(const TDate& d) {
    return QDate(d.Year, d.Month, d.Day);
}

// True as soon as any lamp's Watts tests true; this decides whether energy is the measure shown.
bool HasWatts(const TLampSettings& Lamps) {
    for (const TLampSetting& lamp : Lamps.Lamps)
        if (lamp.Watts) return true;
    return false;
}

QString Hours(int64_t Minutes) {
    // Minutes become hours and zero-padded minutes: 425 gives 7:05.
    return QStringLiteral("%1:%2").arg(Minutes / 60).arg(Minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TYearPicture::TYearPicture(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("pbYear"));
    setMouseTracking(true);
}

void TYearPicture::SetYear(const TYearPlay& Year, int32_t Slot, const TLampSettings& Lamps) {
    fDates = Year.Dates;
    // at throws std::out_of_range for a slot the year does not hold. The columns come from fDays
    // and the dates from fDates, and both are indexed by the same i.
    fDays = Year.Days.at(static_cast<size_t>(Slot));
    fValues.clear();
    const bool watts = HasWatts(Lamps);
    const bool ppfd = Lamps.HasPpfd();
    // Watts take precedence over PPFD, and PPFD over plain hours. The loop below makes the same
    // choice, so the bars match the label.
    fMeasure = watts  ? TWindowText::tr("kWh per dag")
               : ppfd ? TWindowText::tr("DLI (mol/m² per dag)")
                      : TWindowText::tr("uren licht per dag");
    for (const TSlotDayPlay& d : fDays) {
        if (watts)
            fValues.push_back(DoseKwh(d.Dose, Lamps));
        else if (ppfd)
            fValues.push_back(DoseMolesPerSquareMetre(d.Dose, Lamps).value_or(0.0));
        else
            fValues.push_back(static_cast<double>(d.Dose.LitMinutes) / 60.0);
    }
    update();
}

QRectF TYearPicture::Plot() const {
    // This is the height left for the plot and the bars. With a widget 400 high, 400-16-22-10
    // gives 352, of which the plot takes 264 and the bars 88.
    const double h = height() - kTop - kBottom - kGap;
    // std::max keeps both rectangles at least one unit wide and high in a tiny widget.
    return QRectF(kLeft, kTop, std::max(1.0, width() - kLeft - kRight), std::max(1.0, h * 0.75));
}

QRectF TYearPicture::Bars() const {
    const QRectF plot = Plot();
    const double h = height() - kTop - kBottom - kGap;
    return QRectF(plot.left(), plot.bottom() + kGap, plot.width(), std::max(1.0, h * 0.25));
}

double TYearPicture::ColumnWidth() const {
    // Each day gets an equal share of the plot's width: 365 days across 730 pixels give columns 2
    // wide. With no days the width is 1, which avoids a division by zero.
    return fDays.empty() ? 1.0 : Plot().width() / static_cast<double>(fDays.size());
}

// A linear search over the dates. The point returned is the column's centre at half the plot's
// height, or (-1, -1) when the day is not shown.
QPoint TYearPicture::DayPoint(const QDate& Day) const {
    for (size_t i = 0; i < fDates.size(); ++i)
        if (ToQDate(fDates[i]) == Day)
            return QPointF(Plot().left() + (static_cast<double>(i) + 0.5) * ColumnWidth(),
                           Plot().center().y())
                .toPoint();
    return {-1, -1};
}

QDate TYearPicture::DayAt(const QPoint& Point) const {
    const QRectF plot = Plot();
    // Points left of the plot, above the widget or below the bars give no day. A point right of
    // the plot gives an index past the dates, which the check below turns into an invalid date.
    if (fDays.empty() || Point.x() < plot.left() || Point.y() < 0 || Point.y() > Bars().bottom()) return {};
    // With columns 2 wide and the plot starting at 46, x = 51 gives (51-46)/2 = 2.5, which
    // truncates to index 2.
    const auto i = static_cast<size_t>((Point.x() - plot.left()) / ColumnWidth());
    return i < fDates.size() ? ToQDate(fDates[i]) : QDate();
}

void TYearPicture::mousePressEvent(QMouseEvent* Event) {
    const QDate day = DayAt(Event->position().toPoint());
    // Only a left press on a shown day emits dayClicked; the event is passed on to QWidget either
    // way.
    if (Event->button() == Qt::LeftButton && day.isValid()) emit dayClicked(day);
    QWidget::mousePressEvent(Event);
}

void TYearPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRectF plot = Plot();
    const QRectF bars = Bars();
    const double w = ColumnWidth();
    // y maps minutes since midnight to a height in the plot: 720 lands halfway down.
    auto y = [&](double Minute) { return plot.top() + Minute / MINUTESPERDAY * plot.height(); };
    // A stretch of the day in minutes from the column's midnight, wrapped into the 24 hours.
    auto band = [&](double x, int64_t From, int64_t To, const QColor& Colour) {
        // A stretch that crosses midnight is split in the same column. With 1440 minutes a day,
        // 1200 to 1560 paints 1200..1440 and then 0..120.
        for (int64_t a = From; a < To;) {
            // The double modulo keeps start within the day even for negative minutes: -60 gives
            // 1380.
            const int64_t start = ((a % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
            const int64_t length = std::min<int64_t>(To - a, MINUTESPERDAY - start);
            // The extra half unit of width overlaps the next column, so no gaps show between
            // columns.
            p.fillRect(QRectF(x, y(static_cast<double>(start)), w + 0.5,
                              y(static_cast<double>(start + length)) - y(static_cast<double>(start))),
                       Colour);
            a += length;
        }
    };
    // Night is the background; only the day and evening bands are painted over it.
    p.fillRect(plot, kNight);
    double top = 0;
    // The largest value scales every bar, so the tallest day fills the bar area.
    for (const double v : fValues)
        top = std::max(top, v);
    for (size_t i = 0; i < fDays.size(); ++i) {
        const TSlotDayPlay& d = fDays[i];
        const double x = plot.left() + static_cast<double>(i) * w;
        band(x, d.DayStart, d.EveningStart, kDay);
        band(x, d.EveningStart, d.NightStart, kEvening);
        if (!d.PlaysAsDrawn) p.fillRect(QRectF(x, 2, w + 0.5, kTop - 5), kNotAsDrawn);
        // When every value is zero, no bars are drawn, which also avoids a division by zero.
        if (top > 0) {
            const double h = fValues[i] / top * bars.height();
            p.fillRect(QRectF(x, bars.bottom() - h, w + 0.5, h), kBar);
        }
    }
    // The hours on the left, the months below.
    p.setPen(palette().windowText().color());
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.75);
    p.setFont(f);
    // Hour labels stand at 0, 6, 12, 18 and 24.
    for (int hour = 0; hour <= 24; hour += 6) {
        const double yy = y(hour * 60.0);
        p.drawText(QRectF(0, yy - 8, kLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1:00").arg(hour));
    }
    p.drawText(QRectF(0, bars.top(), kLeft - 6, bars.height()),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
               QLocale().toString(top, 'f', top < 10 ? 2 : 0));
    p.drawText(QRectF(plot.left() + 4, bars.top(), plot.width(), 16), Qt::AlignLeft | Qt::AlignTop, fMeasure);
    // A month name stands only at dates whose day is 1, so a year that starts mid-month gets no
    // label for its first month.
    for (size_t i = 0; i < fDates.size(); ++i) {
        if (fDates[i].Day != 1) continue;
        const double x = plot.left() + static_cast<double>(i) * w;
        p.drawLine(QPointF(x, bars.bottom()), QPointF(x, bars.bottom() + 4));
        p.drawText(QRectF(x + 2, bars.bottom() + 2, 60, kBottom - 2), Qt::AlignLeft | Qt::AlignTop,
                   QLocale().monthName(fDates[i].Month, QLocale::ShortFormat));
    }
}

struct TYearView::TResult {
    TYearPlay Year;
    QString Error;
};

TYearView::TYearView(QWidget* Window) : QObject(Window), fWindow(Window) {}

TYearView::~TYearView() {
    // A year still being played finishes first: its thread reads nothing of ours, but must not
    // outlive the program's objects.
    for (QThread* t : fThreads) {
        // Threads still listed here have not yet run their finished handler, which would otherwise
        // have removed them and called deleteLater.
        t->wait();
        delete t;
    }
}

void TYearView::Show(const TLightSettingsClass& Schema, const TLampSettings& Lamps, int Year, bool BestFit) {
    // The dialog and its widgets are built on the first call only and reused afterwards.
    if (fDialog == nullptr) {
        fDialog = new QDialog(fWindow);
        fDialog->setObjectName(QStringLiteral("dlgYear"));
        auto* layout = new QVBoxLayout(fDialog);
        fPicture = new TYearPicture(fDialog);
        fSummary = new QLabel(fDialog);
        fSummary->setObjectName(QStringLiteral("lbYearSummary"));
        fSummary->setWordWrap(true);
        auto* legend = new QLabel(
            TWindowText::tr("Geel: dag, oranje: avond, blauw: nacht; rood boven een dag: "
                            "die dag speelt niet zoals getekend. Klik op een dag om die te tonen."),
            fDialog);
        legend->setWordWrap(true);
        layout->addWidget(fPicture, 1);
        layout->addWidget(fSummary);
        layout->addWidget(legend);
        connect(fPicture, &TYearPicture::dayClicked, this, &TYearView::dayChosen);
    }
    const QString name = QString::fromStdString(Schema.Name());
    fDialog->setWindowTitle(TWindowText::tr("Jaar %1: %2").arg(Year).arg(name));
    fSummary->setText(TWindowText::tr("Het jaar wordt berekend..."));
    // Clears the picture to an empty year while the new one is calculated.
    fPicture->SetYear({}, 0, Lamps);
    fDialog->show();
    fDialog->raise();

    // One schema alone in a program of its own: the year of the others is not asked for.
    TLightSchemasClass program;
    *program.LightSchema(0) = Schema;
    auto result = std::make_shared<TResult>();
    // Each call takes a new generation, and only the handler whose generation is still the latest
    // updates the dialog.
    const int generation = ++fGeneration;
    // The lambda captures program and result by value and nothing of this object, so the worker
    // shares only the TResult, which the handler reads after the thread has ended.
    QThread* thread = QThread::create([program, Year, BestFit, result] {
        // No exception crosses the thread: the error goes back as text.
        try {
            result->Year = PlayYear(program, Year, BestFit);
        } catch (const std::exception& e) {
            result->Error = ErrorText(e);
        }
    });
    ++fRunning;
    fThreads.push_back(thread);
    // With this as the context object, the handler is queued to this object's thread once the
    // worker finishes.
    connect(thread, &QThread::finished, this, [this, thread, result, generation, Lamps, name] {
        // Removing the thread from fThreads before deleteLater keeps the destructor from waiting
        // on it or deleting it a second time.
        fThreads.erase(std::remove(fThreads.begin(), fThreads.end(), thread), fThreads.end());
        thread->deleteLater();
        --fRunning;
        // A superseded result is discarded, but its thread has already been removed and freed
        // above.
        if (generation != fGeneration) return; // a later request is under way
        if (!result->Error.isEmpty()) {
            fSummary->setText(result->Error);
            // shown is emitted after an error as well as after a result.
            emit shown();
            return;
        }
        const TYearPlay& year = result->Year;
        fPicture->SetYear(year, 0, Lamps);
        // The title: the year's energy and its cost where the lamps are set up.
        const TLightDose dose = YearDose(year, 0);
        const QLocale locale;
        QString title = TWindowText::tr("Jaar %1: %2").arg(year.Year).arg(name);
        if (HasWatts(Lamps)) {
            // Energy is shown only when a lamp has watts, and the cost is added only when DoseCost
            // gives a value.
            title += TWindowText::tr(", %1 kWh").arg(locale.toString(DoseKwh(dose, Lamps), 'f', 1));
            if (const auto cost = DoseCost(dose, Lamps))
                title += TWindowText::tr(", kosten %1").arg(locale.toString(*cost, 'f', 2));
        }
        fDialog->setWindowTitle(title);
        const TSlotYearCheck check = CheckYear(year, 0);
        QString summary =
            check.NotAsDrawnDays == 0
                ? TWindowText::tr("Alle %1 dagen spelen zoals getekend.").arg(check.Days)
                : TWindowText::tr("%1 van de %2 dagen spelen niet zoals getekend (de eerste: %3).")
                      .arg(check.NotAsDrawnDays)
                      .arg(check.Days)
                      .arg(locale.toString(ToQDate(*check.FirstNotAsDrawn), DayFormat()));
        // The shortest night is appended in both cases.
        summary +=
            QLatin1Char(' ') + TWindowText::tr("Kortste nacht %1 op %2.")
                                   .arg(Hours(check.ShortestNight),
                                        locale.toString(ToQDate(check.ShortestNightDate), DayFormat()));
        fSummary->setText(summary);
        emit shown();
    });
    // The thread starts only after the finished connection exists, so the handler cannot miss the
    // signal.
    thread->start(QThread::LowPriority);
}
