// Waiting in a test for what the event loop delivers, without sleeping longer than it takes.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Runs the event loop until Done() holds or Ms have passed; true when it holds.
inline bool WaitUntil(const std::function<bool()>& Done, int Ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!Done()) {
        if (t.elapsed() > Ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop for Ms, for checking that nothing more happens.
inline void Settle(int Ms = 30) {
    WaitUntil([] { return false; }, Ms);
}
