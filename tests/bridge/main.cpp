#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Started by hand, the tests still get a simulated dimmer lock of their own (ctest sets one),
    // so a window or another run using the default lock cannot make the dimmer "in use" here.
    QString ownLock;
    if (qEnvironmentVariableIsEmpty("LX751_SIM_LOCK")) {
        ownLock = QDir::tempPath() +
                  QStringLiteral("/lx751-bridge-tests-%1.lock").arg(QCoreApplication::applicationPid());
        qputenv("LX751_SIM_LOCK", QFile::encodeName(ownLock));
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (!ownLock.isEmpty()) QFile::remove(ownLock);
    return rc;
}
