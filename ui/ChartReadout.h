// The readout under the pointer on the program chart: the minute under it and each shown lamp's
// level there as drawn and, with "Zoals de LX751 speelt", as the dimmer plays it. The levels come
// from the schema's pattern and the played levels of its steps, not from the plotted points,
// which leave out the minutes where a line runs straight.
#pragma once

#include "ModeTypes.h"
#include "PlayedProgram.h"

#include <QObject>

#include <array>
#include <cstdint>

class TChartView;

class TChartReadout : public QObject {
    Q_OBJECT
  public:
    explicit TChartReadout(TChartView* Chart, QObject* Parent = nullptr);

    // The day the chart shows: its pattern and what the dimmer plays of it.
    void SetDay(const TLightPattern& Pattern, const TPlayedLevels& Played);
    // Whether the played levels are read too.
    void SetShowPlayed(bool On);
    // Whether a lamp is read (a hidden lamp is left out).
    void SetLampShown(int32_t Lamp, bool Shown);

    // What the readout shows: the minute under the pointer (-1 while it is away), and per lamp
    // the drawn level and the played one.
    struct TValues {
        int32_t Minute = -1;
        std::array<int32_t, LAMPCOUNT> Drawn{};
        std::array<double, LAMPCOUNT> Played{};
    };
    const TValues& Values() const { return fValues; }

  private:
    void PointerAt(double Minute);
    void Show();

    TChartView* fChart;
    TLightPattern fPattern{};
    TPlayedLevels fPlayed{};
    bool fShowPlayed = true;
    std::array<bool, LAMPCOUNT> fLampShown{true, true, true, true, true};
    TValues fValues;
};
