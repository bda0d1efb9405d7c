// The program's real entry sequence, ended as soon as the main window shows: prints what the
// window system got, so a script can check that Qt's own options took effect.
#include "LX751.h"
#include "StandardStreams.h"
#include "frmLX751Main.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors(); // as the window's main does
    return RunLX751(argc, argv, [](TMainForm& Form) {
        QTimer::singleShot(0, qApp, [&Form] {
            std::printf("title=%s\ndisplay-name=%s\ndirection=%s\nstyle=%s\n",
                        qPrintable(Form.windowHandle()->title()),
                        qPrintable(QGuiApplication::applicationDisplayName()),
                        QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr",
                        qPrintable(QApplication::style()->name()));
            std::fflush(stdout);
            QCoreApplication::exit(0); // quit() would first ask to close the window
        });
    });
}
