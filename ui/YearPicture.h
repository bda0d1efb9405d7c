// "Jaar...": the year of one schema at a glance. Per day a column over the 24 hours (midnight at
// the top): the day, the evening and the night as bands, a red mark above the days that do not
// play as drawn, and below them a bar of what the day gives (kWh where the lamps have watts,
// otherwise the DLI where they have a PPFD, otherwise the lit hours). A click on a day picks it.
//
// TYearView plays the year off the GUI thread (a year of a living schema takes longer than a
// frame) and shows it in a window of its own, made on first use.
#pragma once

#include "LampSettings.h"
#include "LightSchemas.h"
#include "YearPlay.h"

#include <QDate>
#include <QDialog>
#include <QObject>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QThread;

class TYearPicture : public QWidget {
    Q_OBJECT
  public:
    explicit TYearPicture(QWidget* Parent = nullptr);

    // Shows slot `Slot` of `Year` with `Lamps`; an empty year clears the picture.
    void SetYear(const TYearPlay& Year, int32_t Slot, const TLampSettings& Lamps);
    int DayCount() const { return static_cast<int>(fDays.size()); }
    // The point in the middle of the column of `Day` (a date of the shown year); where a person
    // clicks to pick it.
    QPoint DayPoint(const QDate& Day) const;
    // The date of the column under `Point`, invalid outside the columns.
    QDate DayAt(const QPoint& Point) const;

    QSize sizeHint() const override { return {800, 440}; }
    QSize minimumSizeHint() const override { return {420, 260}; }

  signals:
    void dayClicked(const QDate& Day);

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

  private:
    // Where the columns, the bands and the bars lie in the widget as it is now.
    QRectF Plot() const;
    QRectF Bars() const;
    double ColumnWidth() const;

    std::vector<TDate> fDates;
    std::vector<TSlotDayPlay> fDays;
    std::vector<double> fValues; // the bar of each day
    QString fMeasure;            // what the bars show
};

class TYearView : public QObject {
    Q_OBJECT
  public:
    explicit TYearView(QWidget* Window);
    ~TYearView() override;

    // Shows the year `Year` of `Schema` (a named schema), its steps built as the window shows them
    // (`BestFit`), with the program's `Lamps`. The window shows at once; the picture follows when
    // the year has been played.
    void Show(const TLightSettingsClass& Schema, const TLampSettings& Lamps, int Year, bool BestFit);
    // The window, once made.
    QDialog* Window() const { return fDialog; }
    TYearPicture* Picture() const { return fPicture; }
    // No year is being played.
    bool Idle() const { return fRunning == 0; }

  signals:
    // A day was clicked in the picture.
    void dayChosen(const QDate& Day);
    // A year was played and is shown (or its error is).
    void shown();

  private:
    struct TResult;
    void Finished(const std::shared_ptr<TResult>& Result, int Generation);

    QWidget* fWindow;
    QDialog* fDialog = nullptr;
    TYearPicture* fPicture = nullptr;
    QLabel* fSummary = nullptr;
    int fGeneration = 0; // a later request makes the result of an earlier one stale
    int fRunning = 0;
    std::vector<QThread*> fThreads;
};
