// The computer's local date and time as the window reads it: the "nu" line, the day shown at
// start, the clock sent to the dimmer and the day whose program is sent. Tests set a clock of
// their own instead of waiting for the real one.
#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <utility>

class TWallClock : public QObject {
    Q_OBJECT
  public:
    using TNow = std::function<QDateTime()>;

    explicit TWallClock(QObject* Parent = nullptr) : QObject(Parent) {}

    QDateTime Now() const { return fNow(); }
    // Reads `Now` from here on; who shows the time follows at once.
    void Set(TNow Now) {
        fNow = std::move(Now);
        emit changed();
    }

  signals:
    void changed();

  private:
    TNow fNow = [] { return QDateTime::currentDateTime(); };
};
