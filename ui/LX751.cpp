#include "LX751.h"

#include "ErrorReport.h"
#include "HidController.h"
#include "dmLX751.h"
#include "frmLX751Main.h"

#include <QIcon>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

const char* const kUsage =
    "Usage: lx751 [--simulate[=FAULTS]]\n"
    "  --simulate           work with a simulated LX751 instead of the real dimmer\n"
    "  --simulate=FAULTS    the same, with faults: refuse@N,drop@N,short@N,garble@N,unplug@N,latency=MS\n"
    "  --help               this text\n";

bool HasDisplay() {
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

std::optional<TLX751Options> ParseLX751Options(const std::vector<std::string>& Args, std::string& Error) {
    TLX751Options o;
    for (const std::string& a : Args) {
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--simulate") {
            o.Simulate = true;
        } else if (a.rfind("--simulate=", 0) == 0) {
            o.Simulate = true;
            o.Faults = a.substr(11);
        } else {
            Error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return o;
}

int RunLX751(int argc, char** argv, const std::function<void(TMainForm&)>& OnMainFormCreated) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<TLX751Options> options = ParseLX751Options(args, error);
    if (!options) {
        std::fprintf(stderr, "lx751: %s\n%s", error.c_str(), kUsage);
        return 64;
    }
    if (options->Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "lx751: no display found; start the program under Xvfb: xvfb-run -a %s [--simulate]\n",
                     argv[0]);
        return 1;
    }

    TLX751Application app(argc, argv);
    // The controllers use timers and socket notifiers, so they come after the application object.
    std::unique_ptr<THidController> hidCtl;
    try {
        hidCtl = CreateHidController(options->Simulate, options->Faults);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "lx751: %s\n", e.what());
        return 64;
    }
    QApplication::setApplicationName(QStringLiteral("lx751"));
    QApplication::setApplicationDisplayName(QStringLiteral("LX751 Lichtprogramma generator"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(LX751_VERSION_MAJOR)
                                            .arg(LX751_VERSION_MINOR)
                                            .arg(LX751_VERSION_PATCH)
                                            .arg(LX751_VERSION_TWEAK));
    QApplication::setDesktopFileName(QStringLiteral("lx751"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lx751/icon.png")));
    // One look on every desktop; a missing style leaves the default look.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);

    int rc = 0;
    {
        TMainForm form(std::move(hidCtl));
        form.show();
        if (OnMainFormCreated) OnMainFormCreated(form);
        rc = QApplication::exec();
    }
    return rc;
}
