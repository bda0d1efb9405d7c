// The least a Qt Widgets program with the same chart does: a main window with a chart view of
// five 1440-point line series, ended after the chart's first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMainWindow>
#include <QValueAxis>

#include <cmath>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* chart = new QChart();
    auto* x = new QValueAxis();
    x->setRange(0, 1);
    auto* y = new QValueAxis();
    y->setRange(0, 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (int lamp = 0; lamp < 5; ++lamp) {
        auto* s = new QLineSeries(chart);
        QList<QPointF> points;
        points.reserve(1440);
        for (int i = 0; i < 1440; ++i)
            points.append(QPointF(i / 1440.0, 40 + 20 * std::sin(i / 100.0 + lamp)));
        s->replace(points);
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    auto* view = new QChartView(chart);
    window.setCentralWidget(view);
    window.resize(1157, 861);
    window.show();
    new TQuitAfterFirstPaint(view->viewport());
    return QApplication::exec();
}
