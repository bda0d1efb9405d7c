// The real program's start-up, ended after the chart's first paint.
#include "FirstPaint.h"
#include "LX751.h"
#include "ProgramChart.h"
#include "frmLX751Main.h"

int main(int argc, char** argv) {
    return RunLX751(argc, argv, [](TMainForm& Form) {
        new TQuitAfterFirstPaint(Form.findChild<TChartView*>(QStringLiteral("tcModeChart"))->viewport());
    });
}
