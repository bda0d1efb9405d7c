// The main of a test program that talks to the simulated dimmer.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Started by hand, the tests still get a simulated dimmer lock of their own (ctest sets one), so
// a window or another run using the default lock cannot make the dimmer "in use" here. Name goes
// into the lock's file name.
inline int RunTestsWithOwnSimLock(int argc, char** argv, const char* Name) {
    QString ownLock;
    if (qEnvironmentVariableIsEmpty("LX751_SIM_LOCK")) {
        ownLock = QDir::tempPath() + QStringLiteral("/lx751-%1-tests-%2.lock")
                                         .arg(QLatin1String(Name))
                                         .arg(QCoreApplication::applicationPid());
        qputenv("LX751_SIM_LOCK", QFile::encodeName(ownLock));
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (!ownLock.isEmpty()) QFile::remove(ownLock);
    return rc;
}
