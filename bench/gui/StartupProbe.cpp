// The real program's start-up, ended after the chart's first paint.
#include "FirstPaint.h"
#include "LX751.h"
#include "frmLX751Main.h"
#include "ui_frmLX751Main.h"

int main(int argc, char** argv) {
    return RunLX751(argc, argv,
                    [](TMainForm& Form) { new TQuitAfterFirstPaint(Form.Form().tcModeChart->viewport()); });
}
