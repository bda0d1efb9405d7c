/*
 * Builds the chart's pointer readout. `PointerAt` stores the minute under the pointer, and each
 * setter calls `Show`, which sends the chart a time line and one lamp-coloured line for each shown
 * lamp, or -1 while the pointer is away.
 */
#include "ChartReadout.h"

#include "ProgramChart.h"

#include <cmath>
#include <cstddef>

TChartReadout::TChartReadout(TChartView* Chart, QObject* Parent) : QObject(Parent), fChart(Chart) {
    fChart->viewport()->setMouseTracking(true);
    connect(fChart, &TChartView::pointerAt, this, &TChartReadout::PointerAt);
}

void TChartReadout::SetDay(const TLightPattern& Pattern, const TPlayedLevels& Played) {
    fPattern = Pattern;
    fPlayed = Played;
    Show();
}

void TChartReadout::SetShowPlayed(bool On) {
    fShowPlayed = On;
    Show();
}

void TChartReadout::SetLampShown(int32_t Lamp, bool Shown) {
    // `at()` throws `std::out_of_range` for a lamp index outside the array.
    fLampShown.at(static_cast<size_t>(Lamp)) = Shown;
    Show();
}

void TChartReadout::PointerAt(double Minute) {
    // A negative position means the pointer is away. Other positions are truncated and clamped to
    // the day's last minute, so 600.8 becomes 600.
    fValues.Minute = Minute < 0 ? -1 : std::min(MINUTESPERDAY - 1, static_cast<int32_t>(Minute));
    Show();
}

void TChartReadout::Show() {
    const int32_t m = fValues.Minute;
    if (m < 0) {
        fChart->SetReadout(-1, {});
        return;
    }
    QList<TChartView::TReadoutLine> lines;
    lines.append(
        {QColor(),
         QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'))});
    const std::array<QColor, 5>& colours = LampColors();
    for (size_t lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        // Levels are stored for hidden lamps too, so `Values()` stays complete.
        fValues.Drawn[lamp] = fPattern[lamp][static_cast<size_t>(m)];
        fValues.Played[lamp] = fPlayed[lamp][static_cast<size_t>(m)];
        if (!fLampShown[lamp]) continue;
        const QString text = fShowPlayed ? tr("Lamp %1: %2 %, speelt %3 %")
                                               .arg(lamp + 1)
                                               .arg(fValues.Drawn[lamp])
                                               .arg(std::lround(fValues.Played[lamp]))
                                         : tr("Lamp %1: %2 %").arg(lamp + 1).arg(fValues.Drawn[lamp]);
        lines.append({colours[lamp], text});
    }
    fChart->SetReadout(m, std::move(lines));
}
