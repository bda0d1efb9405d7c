// Ends the event loop right after a widget's first paint: a zero-time quit would end the run
// before the chart ever paints, so start-up is measured up to that paint.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class TQuitAfterFirstPaint : public QObject {
  public:
    explicit TQuitAfterFirstPaint(QObject* Watched) : QObject(Watched) { Watched->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !fDone) {
            fDone = true;
            // exit(), not quit(): quit() would close the windows, and the main window asks first.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(Watched, Event);
    }

  private:
    bool fDone = false;
};
