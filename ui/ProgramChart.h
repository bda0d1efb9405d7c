// The chart of a schema's day: five lamp series over a time-of-day axis.
#pragma once

#include <QChartView>

// A chart view born with the program chart: QChartView would otherwise build a default chart
// first, only to have it replaced, which costs start-up time.
class TChartView : public QChartView {
    Q_OBJECT
  public:
    explicit TChartView(QWidget* Parent = nullptr);
};

// Five line series "Lamp 1".."Lamp 5" in lamp order, x a fraction of the day 0..1, y 0..100 %.
QChart* CreateProgramChart();
