// The chart of a schema's day: five lamp series over a time-of-day axis.
#pragma once

#include <QChartView>
#include <QColor>

#include <array>

// The lamps' colours, lamp 1 first: the chart's series and the manual window's lamp labels.
const std::array<QColor, 5>& LampColors();

// A chart view born with the program chart: QChartView would otherwise build a default chart
// first, only to have it replaced, which costs start-up time. A graphics view paints alike when
// disabled, so this one greys its chart itself while it is disabled.
class TChartView : public QChartView {
    Q_OBJECT
  public:
    explicit TChartView(QWidget* Parent = nullptr);
    bool IsGreyed() const;

  protected:
    void changeEvent(QEvent* Event) override;

  private:
    void ApplyEnabled();
};

// Five line series "Lamp 1".."Lamp 5" in lamp order, x a fraction of the day 0..1, y 0..100 %.
QChart* CreateProgramChart();
