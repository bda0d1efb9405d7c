// One application object for all GUI tests, on the offscreen platform unless told otherwise.
#include "Dialogs.h"
#include "ErrorReport.h"

#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (const char* p = std::getenv("QT_QPA_PLATFORM"); p == nullptr || *p == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    TLX751Application app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    LX751Dialogs::SetTestMode(true);
    return RUN_ALL_TESTS();
}
