// One application object for all GUI tests, on the offscreen platform unless told otherwise, set
// up as the program sets itself up. The settings go to a folder of this run only: the user's
// settings are never read or written, and tests running side by side do not share theirs. So does
// the simulated dimmer's claim: a lock shared with another test process (or a user's
// `lx751 --simulate`) would find the dimmer in use now and then, and a command would not start.
#include "Dialogs.h"
#include "ErrorReport.h"
#include "LX751.h"
#include "Language.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (const char* p = std::getenv("QT_QPA_PLATFORM"); p == nullptr || *p == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The layout tests run once more in English, whose texts are longer: `--language=en` after the
    // test's own flags (an argument, since ctest cuts a discovered test's environment list at ';').
    bool english = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--language=en") continue;
        english = true;
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        break;
    }
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // Here, not in the test's environment: ctest cuts a list of variables given to a discovered
    // test at its ';', and a binary started by hand has none.
    qputenv("LX751_SIM_LOCK", QFile::encodeName(settings.filePath(QStringLiteral("sim-dimmer.lock"))));
    TLX751Application app(argc, argv);
    InitLX751Application();
    // Dutch whatever the system's language: the tests that want English switch to it.
    ApplyLanguage(english ? TLanguage::English : TLanguage::Dutch);
    LX751Dialogs::SetTestMode(true);
    return RUN_ALL_TESTS();
}
