#include "ProgramChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsColorizeEffect>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

const std::array<QColor, 5>& LampColors() {
    static const std::array<QColor, 5> colours{QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 128, 0),
                                               QColor(255, 255, 0), QColor(0, 255, 0)};
    return colours;
}

namespace {

void StyleAxis(QAbstractAxis* Axis) {
    // Titles a size below the labels: the chart may have little height on a laptop.
    QFont title = Axis->titleFont();
    title.setPointSizeF(title.pointSizeF() * 0.9);
    title.setBold(false);
    Axis->setTitleFont(title);
    QPen grid(QColor(200, 200, 200));
    grid.setStyle(Qt::DashLine);
    grid.setWidth(1);
    Axis->setGridLinePen(grid);
    Axis->setLinePen(QPen(QColor(192, 192, 192), 1));
}

} // namespace

namespace {
// At most this close: half an hour across the plot.
constexpr double kMinSpan = 30.0 / MINUTESPERDAY;
} // namespace

TChartView::TChartView(QWidget* Parent) : QChartView(CreateProgramChart(), Parent) {
    // The chart's own layout pass resizes it too: a resize of the view still due comes first, so
    // that pass lays the chart out at its final size.
    chart()->installEventFilter(this);
    setRubberBand(QChartView::HorizontalRubberBand);
    auto* x = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).constFirst());
    // A drag zooms through Qt Charts; the range is kept within the day, and labelled, here.
    connect(x, &QValueAxis::rangeChanged, this, [this](qreal From, qreal To) {
        if (From < 0.0 || To > 1.0 || To - From < kMinSpan) {
            SetTimeRange(From, To);
            return;
        }
        LabelTime(From, To);
    });
}

QRectF TChartView::PlotArea() const {
    FitChartToView();
    return chart()->plotArea();
}

double TChartView::TimeFrom() const {
    return qobject_cast<QValueAxis*>(chart()->axes(Qt::Horizontal).constFirst())->min();
}

double TChartView::TimeTo() const {
    return qobject_cast<QValueAxis*>(chart()->axes(Qt::Horizontal).constFirst())->max();
}

void TChartView::SetTimeRange(double From, double To) {
    const double span = std::clamp(To - From, kMinSpan, 1.0);
    From = std::clamp(From, 0.0, 1.0 - span);
    auto* x = qobject_cast<QValueAxis*>(chart()->axes(Qt::Horizontal).constFirst());
    if (x->min() != From || x->max() != From + span) x->setRange(From, From + span);
    LabelTime(From, From + span);
}

void TChartView::LabelTime(double From, double To) {
    auto* x = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).constFirst());
    const double hours = (To - From) * 24.0;
    const int step = hours > 12.0 ? 120 : hours > 3.0 ? 60 : 15; // minutes
    QStringList wanted;
    QList<double> at;
    for (int m = static_cast<int>(std::ceil(From * MINUTESPERDAY / step - 1e-9)) * step;
         m <= To * MINUTESPERDAY + 1e-9; m += step) {
        wanted << QStringLiteral("%1:%2")
                      .arg(m / 60, 2, 10, QLatin1Char('0'))
                      .arg(m % 60, 2, 10, QLatin1Char('0'));
        at << static_cast<double>(m) / MINUTESPERDAY;
    }
    if (x->categoriesLabels() == wanted) return;
    for (const QString& l : x->categoriesLabels())
        x->remove(l);
    x->setStartValue(0.0);
    for (qsizetype i = 0; i < wanted.size(); ++i)
        x->append(wanted[i], at[i]);
}

void TChartView::wheelEvent(QWheelEvent* Event) {
    const double minute = ViewXToMinute(Event->position().x());
    const int notches = Event->angleDelta().y() / 120;
    if (minute < 0 || notches == 0) {
        Event->ignore();
        return;
    }
    // Around the pointer: the minute under it stays under it.
    const double at = minute / MINUTESPERDAY;
    const double factor = std::pow(0.8, notches);
    SetTimeRange(at - (at - TimeFrom()) * factor, at + (TimeTo() - at) * factor);
    Event->accept();
}

void TChartView::mouseDoubleClickEvent(QMouseEvent* Event) {
    SetTimeRange(0.0, 1.0);
    Event->accept();
}

void TChartView::resizeEvent(QResizeEvent* Event) {
    // The chart lays out all its points again on every resize. The window's layout may resize the
    // view several times before anything is painted (at start-up its scroll panels settle after the
    // first pass; a drag resizes it many times between two paints), so the chart follows the view
    // once: before it is painted, or asked where a point lies.
    QGraphicsView::resizeEvent(Event);
    fChartResizeDue = true;
    viewport()->update();
}

void TChartView::FitChartToView() const {
    if (!fChartResizeDue) return;
    fChartResizeDue = false;
    auto* self = const_cast<TChartView*>(this);
    QResizeEvent resize(size(), size());
    self->QChartView::resizeEvent(&resize);
    self->FitLevelLabels();
}

// Qt Charts shows every level label as "…" once they no longer fit above each other; a low chart
// (a small or scaled screen) labels fewer levels instead: every 10, 20, 25, 50 or 100 %.
void TChartView::FitLevelLabels() {
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Vertical);
    auto* y = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.constFirst());
    if (y == nullptr) return;
    const double room = chart()->plotArea().height();
    const int label = QFontMetrics(y->labelsFont()).height();
    int ticks = 2;
    for (const int t : {11, 6, 5, 3})
        if (room / (t - 1) >= label + 2) {
            ticks = t;
            break;
        }
    if (y->tickCount() != ticks) y->setTickCount(ticks);
}

bool TChartView::IsGreyed() const {
    return chart()->graphicsEffect() != nullptr;
}

void TChartView::changeEvent(QEvent* Event) {
    QChartView::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) ApplyEnabled();
}

void TChartView::ApplyEnabled() {
    if (isEnabled()) {
        chart()->setGraphicsEffect(nullptr); // deletes the effect
        return;
    }
    if (IsGreyed()) return;
    // Grey in the palette's disabled text colour, faded like the disabled controls around it.
    auto* grey = new QGraphicsColorizeEffect();
    grey->setColor(palette().color(QPalette::Disabled, QPalette::WindowText));
    grey->setStrength(1.0);
    chart()->setGraphicsEffect(grey);
}

void TChartView::SetNowMinute(int32_t Minute) {
    if (Minute == fNowMinute) return;
    fNowMinute = Minute;
    viewport()->update();
}

void TChartView::SetPlayCursor(double Minute) {
    if (Minute == fPlayCursor) return;
    fPlayCursor = Minute;
    viewport()->update();
}

QString TChartView::PlayCursorText() const {
    if (fPlayCursor < 0) return {};
    const int minute = std::min(MINUTESPERDAY - 1, static_cast<int>(fPlayCursor));
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

double TChartView::MinuteToSceneX(double Minute) const {
    FitChartToView();
    // Through the bottom axis's range: a whole day, or the part of it zoomed into.
    const QList<QAbstractSeries*> series = chart()->series();
    const QPointF at = chart()->mapToPosition(QPointF(Minute / MINUTESPERDAY, 0.0), series.constFirst());
    return chart()->mapToScene(at).x();
}

double TChartView::ViewXToMinute(double X) const {
    FitChartToView();
    const QPointF scene = viewportTransform().inverted().map(QPointF(X, 0.0));
    const double minute =
        chart()->mapToValue(chart()->mapFromScene(scene), chart()->series().constFirst()).x() * MINUTESPERDAY;
    // 24:00 ends the last minute.
    if (minute < 0.0 || minute > MINUTESPERDAY) return -1.0;
    return std::min(minute, MINUTESPERDAY - 0.001);
}

void TChartView::mouseMoveEvent(QMouseEvent* Event) {
    QChartView::mouseMoveEvent(Event);
    const QPointF at = Event->position();
    const QRectF plot = viewportTransform().mapRect(chart()->mapRectToScene(PlotArea()));
    emit pointerAt(at.y() >= plot.top() && at.y() <= plot.bottom() ? ViewXToMinute(at.x()) : -1.0);
}

bool TChartView::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == chart() && Event->type() == QEvent::LayoutRequest) FitChartToView();
    return QChartView::eventFilter(Watched, Event);
}

bool TChartView::viewportEvent(QEvent* Event) {
    // The pointer leaves the viewport, not the view around it.
    if (Event->type() == QEvent::Leave) emit pointerAt(-1.0);
    if (Event->type() == QEvent::Paint) FitChartToView();
    return QChartView::viewportEvent(Event);
}

void TChartView::SetReadout(int32_t Minute, QList<TReadoutLine> Lines) {
    if (Minute < 0) Lines.clear();
    if (Minute == fReadoutMinute && Lines.size() == fReadoutLines.size() &&
        std::equal(Lines.cbegin(), Lines.cend(), fReadoutLines.cbegin(),
                   [](const TReadoutLine& A, const TReadoutLine& B) {
                       return A.Swatch == B.Swatch && A.Text == B.Text;
                   }))
        return;
    fReadoutMinute = Minute;
    fReadoutLines = std::move(Lines);
    viewport()->update();
}

QFont TChartView::SmallFont() const {
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.75);
    return small;
}

QRectF TChartView::ReadoutSceneBox() const {
    if (fReadoutMinute < 0 || fReadoutLines.isEmpty()) return {};
    const QFontMetricsF fm(SmallFont());
    const double swatch = fm.height() * 0.8;
    double width = 0;
    for (const TReadoutLine& l : fReadoutLines)
        width = std::max(width, fm.horizontalAdvance(l.Text) + (l.Swatch.isValid() ? swatch + 4 : 0));
    const QSizeF size(width + 8, fm.height() * static_cast<double>(fReadoutLines.size()) + 4);
    // Beside the pointer's line, never over it: the levels read are where the lines cross it.
    // Right of it where there is room, else left; at the top of the plot, below the "nu" label.
    const QRectF plot = chart()->mapRectToScene(PlotArea());
    const double x = MinuteToSceneX(fReadoutMinute);
    double left = x + 6;
    if (left + size.width() > plot.right()) left = x - 6 - size.width();
    const double top =
        std::min(plot.top() + fm.height() + 6, std::max(plot.top(), plot.bottom() - size.height()));
    return QRectF(QPointF(left, top), size);
}

QRectF TChartView::ReadoutBox() const {
    const QRectF box = ReadoutSceneBox();
    return box.isEmpty() ? QRectF() : viewportTransform().mapRect(box);
}

double TChartView::MinuteToViewX(double Minute) const {
    return viewportTransform().map(QPointF(MinuteToSceneX(Minute), 0)).x();
}

void TChartView::drawForeground(QPainter* Painter, const QRectF& Rect) {
    QChartView::drawForeground(Painter, Rect);
    if (fNowMinute < 0 && fPlayCursor < 0 && fReadoutMinute < 0) return;
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    const QColor ink =
        isEnabled() ? QColor(64, 64, 64) : palette().color(QPalette::Disabled, QPalette::WindowText);
    Painter->save();
    const QFont small = SmallFont();
    Painter->setFont(small);
    const QFontMetricsF fm(small);
    // A label in a small white box, at the top of the plot area, beside the line where it fits.
    auto label = [&](double X, const QString& Text) {
        const QSizeF size(fm.horizontalAdvance(Text) + 6, fm.height() + 2);
        double left = X + 3;
        if (left + size.width() > plot.right()) left = X - 3 - size.width();
        const QRectF box(QPointF(left, plot.top() + 2), size);
        Painter->fillRect(box, QColor(255, 255, 255, 220));
        Painter->drawText(box, Qt::AlignCenter, Text);
    };
    // Zoomed in, a line outside the shown hours is not drawn.
    auto inside = [&](double X) { return X >= plot.left() - 0.5 && X <= plot.right() + 0.5; };
    if (fNowMinute >= 0 && inside(MinuteToSceneX(fNowMinute))) {
        const double x = MinuteToSceneX(fNowMinute);
        Painter->setPen(QPen(ink, 1, Qt::DotLine));
        Painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        Painter->setPen(ink);
        label(x, tr("nu"));
    }
    if (fPlayCursor >= 0 && inside(MinuteToSceneX(fPlayCursor))) {
        const double x = MinuteToSceneX(fPlayCursor);
        Painter->setPen(QPen(ink, 2));
        Painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        label(x, PlayCursorText());
    }
    if (fReadoutMinute >= 0) {
        const double x = MinuteToSceneX(fReadoutMinute);
        Painter->setPen(QPen(QColor(96, 96, 96), 1));
        Painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QRectF box = ReadoutSceneBox();
        Painter->fillRect(box, QColor(255, 255, 255, 235));
        Painter->setPen(QColor(160, 160, 160));
        Painter->drawRect(box);
        const double swatch = fm.height() * 0.8;
        double y = box.top() + 2;
        for (const TReadoutLine& l : fReadoutLines) {
            double left = box.left() + 4;
            if (l.Swatch.isValid()) {
                const QRectF sw(left, y + (fm.height() - swatch) / 2, swatch, swatch);
                Painter->fillRect(sw, l.Swatch);
                Painter->setPen(QColor(96, 96, 96));
                Painter->drawRect(sw);
                left += swatch + 4;
            }
            Painter->setPen(ink);
            Painter->drawText(QRectF(left, y, box.right() - left, fm.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, l.Text);
            y += fm.height();
        }
    }
    Painter->restore();
}

QList<QPointF> PlayedLinePoints(const std::array<double, MINUTESPERDAY>& Levels) {
    QList<QPointF> points;
    points.append(QPointF(0.0, Levels[0]));
    for (size_t t = 1; t + 1 < Levels.size(); ++t) {
        // A bend: the change into this minute differs from the change out of it. Ramps are
        // computed in floating point, so a straight run may wobble in its last bits.
        const double in = Levels[t] - Levels[t - 1];
        const double out = Levels[t + 1] - Levels[t];
        if (std::fabs(in - out) > 1e-9)
            points.append(QPointF(static_cast<double>(t) / MINUTESPERDAY, Levels[t]));
    }
    points.append(QPointF((MINUTESPERDAY - 1.0) / MINUTESPERDAY, Levels[MINUTESPERDAY - 1]));
    return points;
}

QChart* CreateProgramChart() {
    auto* chart = new QChart();
    chart->setTitle(QString());
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 20, 4)); // room for the "24:00" label
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setBackgroundVisible(false);
    chart->legend()->setShowToolTips(false);

    // x is the time of day as a fraction of a day; a value axis would label it 0.13, 0.38 ...,
    // so the bottom axis names whole hours on their own positions.
    auto* x = new QCategoryAxis();
    x->setRange(0.0, 1.0);
    x->setStartValue(0.0);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int h = 0; h <= 24; h += 2)
        x->append(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), h / 24.0);
    StyleAxis(x);
    x->setTitleText(TChartView::tr("Tijd"));
    auto* y = new QValueAxis();
    y->setRange(0, 100);
    y->setTickCount(11);
    y->setLabelFormat(QStringLiteral("%d"));
    StyleAxis(y);
    y->setTitleText(TChartView::tr("Sterkte (%)"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    const std::array<QColor, 5>& colours = LampColors();
    for (size_t lamp = 0; lamp < colours.size(); ++lamp) {
        auto* s = new QLineSeries(chart);
        s->setName(TChartView::tr("Lamp %1").arg(lamp + 1));
        s->setObjectName(QStringLiteral("Series%1").arg(lamp + 1));
        QPen pen(colours[lamp]);
        pen.setWidth(2);
        s->setPen(pen);
        s->setColor(colours[lamp]);
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // Added after the pattern, so drawn over it: thin and dashed, so they stand apart from the
    // drawn lines without their colour; yellow and lime darkened, as those barely show on white.
    const std::array<QColor, 5> playedColours{colours[0], colours[1], colours[2], QColor(160, 160, 0),
                                              QColor(0, 150, 0)};
    for (size_t lamp = 0; lamp < colours.size(); ++lamp) {
        auto* s = new QLineSeries(chart);
        s->setObjectName(QStringLiteral("Played%1").arg(lamp + 1));
        QPen pen(playedColours[lamp]);
        pen.setWidthF(1.5);
        pen.setDashPattern({4.0, 3.0});
        s->setPen(pen);
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
        // The legend shows a series' marker again whenever the series is shown; this runs after it.
        auto hideMarkers = [chart, s] {
            for (QLegendMarker* m : chart->legend()->markers(s))
                m->setVisible(false);
        };
        hideMarkers();
        QObject::connect(s, &QAbstractSeries::visibleChanged, chart, hideMarkers);
    }
    return chart;
}
