// Ends the process right after a widget's first paint: a zero-time quit would end the run
// before the chart ever paints, so start-up is measured up to that paint. The windows are not torn
// down: that is not start-up, and it would be counted for both programs alike otherwise.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdlib>

class TQuitAfterFirstPaint : public QObject {
  public:
    explicit TQuitAfterFirstPaint(QObject* Watched) : QObject(Watched) { Watched->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !fDone) {
            fDone = true;
            // Queued, so the painted frame is flushed first; _exit, so nothing is torn down and the
            // main window's close question never comes up.
            QMetaObject::invokeMethod(
                qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(Watched, Event);
    }

  private:
    bool fDone = false;
};
