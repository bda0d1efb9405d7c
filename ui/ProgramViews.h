// The two views of the current schema below the editor: the chart of its day with the lines the
// dimmer plays, and the table of its steps (made on first use); beside them the step count and
// the notice when the dimmer plays the schema otherwise than drawn. It also paces the live redraw
// while the editor is edited, moves the "nu" line with the clock, and keeps the two options of
// what is shown: "Zoals de LX751 speelt" and "Stappen" (as designed or best fit).
//
// The views show a schema they are handed (the current one as the shown day plays it); which
// schema that is, and when, is the window's.
#pragma once

#include "LightSettings.h"
#include "UploadPlan.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineSeries;
class QMenu;
class QTableView;
class QTimer;
class QWidget;
class TChartReadout;
class TChartView;
class TFitCache;
class TLX751Settings;
class TStepTableModel;
class TWallClock;

class TProgramViews : public QObject {
    Q_OBJECT
  public:
    struct TControls {
        TChartView* Chart;
        QCheckBox* ShowPlayed; // "Zoals de LX751 speelt"
        QLabel* StepBudget;    // "45 van 50 stappen"
        QLabel* Notice;        // "Let op: ..."
        QAction* StepsAsDesigned;
        QAction* StepsBestFit;
    };
    // `Window` parents the warning box and gives the text colour.
    TProgramViews(const TControls& Controls, TWallClock& Clock, TLX751Settings& Settings, QWidget* Window);

    // "Stappen: best passend" is chosen: the views and the upload use the best fit where the
    // standard steps do not play as drawn.
    bool StepsBestFit() const;
    // The "Stappen" menu for the window's popup menu.
    QMenu* StepsMenu() const { return fStepsMenu; }
    // "Zoals de LX751 speelt" for the menu bar: checked together with its check box.
    QAction* ShowPlayedAction() const { return fShowPlayed; }

    // Builds `Shown` (the current schema as the shown day plays it) and shows its step count and
    // notice; warns in a box when the steps the dimmer would get do not fit it, once the event loop
    // runs again (after the caller has drawn the chart).
    void Recalc(TLightSettingsClass Shown);
    // The chart and the table of what Recalc last built.
    void RedrawChart();
    void RedrawTable();
    // Exactly one view shows.
    void ShowChart();
    void ShowTable();
    // `Shown` from the editor's values as they are: counted, noted and drawn in the shown view, without
    // a box (the user is typing).
    void ShowLive(TLightSettingsClass Shown);
    // The user edited: liveRedrawDue follows, at most once per interval.
    void ScheduleLiveRedraw();

    // The steps of the shown schema and how they play, as the chart, the table, the count and the
    // notice show them.
    const TSlotPlay& Shown() const { return fShown; }
    // The same, with a best fit still under way built now: for a command that uses the steps.
    const TSlotPlay& Settled();
    // A click on a lamp's legend entry hides or shows the lamp (drawn and played lines, and its
    // readout line); kept while the window is open.
    bool LampShown(int32_t Lamp) const { return fLampShown.at(static_cast<size_t>(Lamp)); }
    void SetLampShown(int32_t Lamp, bool Shown);
    // The readout under the pointer on the chart.
    TChartReadout& Readout() const { return *fReadout; }
    // The levels the shown steps play at the clock's minute (where the "nu" line crosses the
    // played lines): where manual control starts, so opening it changes no lamp.
    TLevels PlayedNow() const;
    // The step table `sgModeTable`, below the chart and hidden until "Tabel verversen".
    QTableView* ModeTable();

    // The live redraw comes at most this often (default 100 ms; tests 0).
    void SetLiveRedrawIntervalMs(int Ms) { fLiveIntervalMs = Ms; }
    // The date the views show: the "nu" line shows only on the clock's date (an invalid date counts
    // as today).
    void SetShownDate(const QDate& Day);
    // Moves the "nu" line to the clock's minute; fires at every new minute of the clock.
    QTimer* NowLineTimer() const { return fNowTimer; }

  signals:
    // Time for a live redraw: the window answers with ShowLive.
    void liveRedrawDue();
    // The steps option changed: what is shown should follow.
    void stepsChanged();

  private:
    void SetupOptions(const TControls& Controls);
    void SetupLegend();
    void ShowPlayedLines(bool On);
    void ShowPlayState();
    void DrawChart();
    void UpdateNowLine();
    // `Shown` built with the standard steps, or with "best passend" its fit: known, built now
    // (`Wait`) or, while the user types, asked for off the GUI thread (the standard steps show
    // until it arrives).
    void Build(TLightSettingsClass Shown, bool Wait);
    // A fit arrived for what is shown: count, notice and the shown view follow.
    void ShowFit(const TSlotPlay& Play);

    TChartView* fChart;
    QLabel* fStepBudget;
    QLabel* fNotice;
    QAction* fStepsBestFit;
    QMenu* fStepsMenu = nullptr;
    QAction* fShowPlayed = nullptr;
    TWallClock& fClock;
    TLX751Settings& fSettings;
    QWidget* fWindow;
    std::array<QLineSeries*, 5> fSeries{};
    std::array<QLineSeries*, 5> fPlayedSeries{};
    std::array<bool, 5> fLampShown{true, true, true, true, true};
    bool fPlayedShown = true;
    QDate fShownDate;
    QTableView* fModeTable = nullptr;      // see ModeTable()
    TStepTableModel* fStepModel = nullptr; // its steps
    TSlotPlay fShown;                      // the shown schema's steps and how they play
    TLightPattern fShownPattern{};         // and its pattern
    int32_t fStepsNeeded = 0;              // its steps without the dimmer's limit
    QTimer* fLiveTimer;                    // the next live redraw
    QElapsedTimer fSinceLive;              // since the last live redraw
    int fLiveIntervalMs = 100;
    QTimer* fNowTimer;
    TFitCache* fFits;
    TChartReadout* fReadout;
};
