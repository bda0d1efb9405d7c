// The chart of a schema's day: five lamp series over a time-of-day axis, the five lines the dimmer
// plays over them, a "nu" line at the current time and the cursor of a day being played.
#pragma once

#include "ModeTypes.h"

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>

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

    // The thin "nu" line at a minute of the day (0..1439); a negative minute hides it.
    void SetNowMinute(int32_t Minute);
    int32_t NowMinute() const { return fNowMinute; }
    // The cursor of a day being played, at a minute of the day (fractions allowed) with the
    // played time as its label; a negative minute hides it.
    void SetPlayCursor(double Minute);
    double PlayCursor() const { return fPlayCursor; }
    // "14:05" for the cursor at 14:05.xx; empty while it is hidden.
    QString PlayCursorText() const;
    // Where a minute of the day lies across the view, in viewport pixels.
    double MinuteToViewX(double Minute) const;
    // The minute of the day (with its fraction) at a viewport x, or -1 outside the plot area.
    double ViewXToMinute(double X) const;

    // The plot area in chart coordinates, laid out for the view's current size.
    QRectF PlotArea() const;

    // The part of the day the bottom axis shows, as fractions of the day (0..1 for the whole day).
    // The wheel zooms around the pointer, a drag across the plot zooms into the dragged span, a
    // double click shows the whole day; the labels follow: every 2 hours, every hour, every 15 minutes.
    void SetTimeRange(double From, double To);
    double TimeFrom() const;
    double TimeTo() const;

    // The readout under the pointer: a thin line at a minute and beside it a box of lines, each
    // with a colour swatch (none for an invalid colour); a negative minute hides it.
    struct TReadoutLine {
        QColor Swatch;
        QString Text;
    };
    void SetReadout(int32_t Minute, QList<TReadoutLine> Lines);
    int32_t ReadoutMinute() const { return fReadoutMinute; }
    const QList<TReadoutLine>& ReadoutLines() const { return fReadoutLines; }
    // Where the box stands, in viewport pixels (empty while hidden).
    QRectF ReadoutBox() const;

  signals:
    // The pointer moved over the view: the minute under it, or -1 outside the plot area.
    void pointerAt(double Minute);

  protected:
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void drawForeground(QPainter* Painter, const QRectF& Rect) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // Lays the chart out for the view's size when a resize of the view is still to be followed.
    void FitChartToView() const;
    void ApplyEnabled();
    void FitLevelLabels();
    double MinuteToSceneX(double Minute) const;
    QRectF ReadoutSceneBox() const;
    QFont SmallFont() const;
    void LabelTime(double From, double To);

    mutable bool fChartResizeDue = false; // see resizeEvent
    int32_t fNowMinute = -1;
    double fPlayCursor = -1.0;
    int32_t fReadoutMinute = -1;
    QList<TReadoutLine> fReadoutLines;
};

// Five line series "Lamp 1".."Lamp 5" in lamp order, x a fraction of the day 0..1, y 0..100 %;
// after them five thin dashed series "Played1".."Played5" in the same colours for what the dimmer
// plays, left out of the legend.
QChart* CreateProgramChart();

// The points of one lamp's played day as a line from 00:00 to 23:59: the played levels are
// straight between steps, so only the minutes where a ramp bends (and the first and last) are
// needed. x is the fraction of the day, like the pattern series.
QList<QPointF> PlayedLinePoints(const std::array<double, MINUTESPERDAY>& Levels);
