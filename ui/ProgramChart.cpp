#include "ProgramChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QGraphicsColorizeEffect>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <array>
#include <cstddef>

const std::array<QColor, 5>& LampColors() {
    static const std::array<QColor, 5> colours{QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 128, 0),
                                               QColor(255, 255, 0), QColor(0, 255, 0)};
    return colours;
}

namespace {

void StyleAxis(QAbstractAxis* Axis) {
    QPen grid(QColor(200, 200, 200));
    grid.setStyle(Qt::DashLine);
    grid.setWidth(1);
    Axis->setGridLinePen(grid);
    Axis->setLinePen(QPen(QColor(192, 192, 192), 1));
}

} // namespace

TChartView::TChartView(QWidget* Parent) : QChartView(CreateProgramChart(), Parent) {}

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
    auto* y = new QValueAxis();
    y->setRange(0, 100);
    y->setTickCount(11);
    y->setLabelFormat(QStringLiteral("%d"));
    StyleAxis(y);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    const std::array<QColor, 5>& colours = LampColors();
    for (size_t lamp = 0; lamp < colours.size(); ++lamp) {
        auto* s = new QLineSeries(chart);
        s->setName(QStringLiteral("Lamp %1").arg(lamp + 1));
        s->setObjectName(QStringLiteral("Series%1").arg(lamp + 1));
        QPen pen(colours[lamp]);
        pen.setWidth(2);
        s->setPen(pen);
        s->setColor(colours[lamp]);
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chart;
}
