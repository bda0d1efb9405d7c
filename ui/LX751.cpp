#include "LX751.h"

#include "ErrorReport.h"
#include "HidController.h"
#include "Language.h"
#include "dmLX751.h"
#include "frmAbout.h"
#include "frmLX751Main.h"

#include <QIcon>
#include <QLoggingCategory>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

const char* const kUsage =
    "Usage: lx751 [--simulate[=FAULTS]] [Qt options] [FILE]\n"
    "  FILE                 a light program (.lx751) to open at start\n"
    "  --simulate           work with a simulated LX751 instead of the real dimmer\n"
    "  --simulate=FAULTS    the same, with faults: refuse@N,drop@N,short@N,garble@N,unplug@N,latency=MS\n"
    "  --help               this text\n"
    "  --version            the program's version\n"
    "Qt's standard options work as in every Qt program, for example -platform xcb, -style NAME,\n"
    "-reverse, -qwindowgeometry WxH+X+Y.\n";

bool HasArgument(int argc, char** argv, std::initializer_list<const char*> Names) {
    for (int i = 1; i < argc; ++i)
        for (const char* name : Names)
            if (std::string(argv[i]) == name) return true;
    return false;
}

// Qt's -style option or its environment variable: the user's style wins over the program's.
bool ChoosesStyle(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-style" || a == "--style" || a.rfind("-style=", 0) == 0 || a.rfind("--style=", 0) == 0)
            return true;
    }
    const char* env = std::getenv("QT_STYLE_OVERRIDE");
    return env != nullptr && *env != '\0';
}

bool HasDisplay(int argc, char** argv) {
    // "-platform NAME" lets Qt decide (offscreen, vnc ... need no display).
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-platform" || a == "--platform") return true;
    }
#if defined(Q_OS_LINUX) || defined(__linux__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

TLX751Options ParseLX751Options(const std::vector<std::string>& Args) {
    TLX751Options o;
    for (const std::string& a : Args) {
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--simulate") {
            o.Simulate = true;
        } else if (a.rfind("--simulate=", 0) == 0) {
            o.Simulate = true;
            o.Faults = a.substr(11);
        } else if (!a.empty() && a[0] != '-' && o.File.empty()) {
            o.File = a;
        } else {
            o.Ignored.push_back(a);
        }
    }
    return o;
}

bool InitLX751Application(bool UserChoseStyle) {
    // The window logs nothing of its own unless QT_LOGGING_RULES asks for it (which wins).
    QLoggingCategory::setFilterRules(QStringLiteral("lx751.*.info=false"));
    QApplication::setOrganizationName(QStringLiteral("lx751"));
    QApplication::setApplicationName(QStringLiteral("lx751"));
    // Set, and empty: an unset display name falls back to the application name, and the window
    // system would show "Handmatig — lx751".
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(LX751_VERSION_MAJOR)
                                            .arg(LX751_VERSION_MINOR)
                                            .arg(LX751_VERSION_PATCH)
                                            .arg(LX751_VERSION_TWEAK));
    QApplication::setDesktopFileName(QStringLiteral("lx751"));
    QApplication::setWindowIcon(LX751Icon());
    // One look on every desktop; a missing style leaves the default look.
    if (!UserChoseStyle)
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);

    // The window speaks the remembered or the system's language, Qt's own buttons, dialogs and
    // menus too.
    return ApplyLanguage(StartLanguage());
}

int RunLX751(int argc, char** argv, const std::function<void(TMainForm&)>& OnMainFormCreated) {
    // Help and version need no display, so they are answered before Qt starts.
    if (HasArgument(argc, argv, {"--help", "-h"})) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (HasArgument(argc, argv, {"--version"})) {
        std::printf("lx751 %d.%d.%d.%d\n", LX751_VERSION_MAJOR, LX751_VERSION_MINOR, LX751_VERSION_PATCH,
                    LX751_VERSION_TWEAK);
        return 0;
    }
    if (!HasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "lx751: no display found; start the program under Xvfb: xvfb-run -a %s [--simulate]\n",
                     argv[0]);
        return 1;
    }

    const bool userStyle = ChoosesStyle(argc, argv);
    // The application object takes Qt's own options out of argc/argv; the rest is ours.
    TLX751Application app(argc, argv);
    const TLX751Options options = ParseLX751Options(std::vector<std::string>(argv + 1, argv + argc));
    for (const std::string& a : options.Ignored)
        std::fprintf(stderr, "lx751: ignoring unknown argument: %s\n", a.c_str());
    // The controllers use timers and socket notifiers, so they come after the application object.
    std::unique_ptr<THidController> hidCtl;
    try {
        hidCtl = CreateHidController(options.Simulate, options.Faults);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "lx751: %s\n", e.what());
        return 64;
    }
    InitLX751Application(userStyle);

    int rc = 0;
    {
        TMainForm form(std::move(hidCtl));
        form.PlaceOnScreen();
        form.show();
        // Once the window shows, so an error box (an unreadable file) stands over it.
        if (!options.File.empty()) {
            const QString file = QString::fromLocal8Bit(options.File.c_str());
            QTimer::singleShot(0, &form, [&form, file] { form.OpenFileAtStart(file); });
        }
        if (OnMainFormCreated) OnMainFormCreated(form);
        rc = QApplication::exec();
    }
    return rc;
}
