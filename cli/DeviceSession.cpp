#include "DeviceSession.h"

#include "Cli.h"

#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <stdexcept>

std::string RequestName(uint8_t Command) {
    const char* name = "unknown request";
    switch (Command) {
    case 0x01:
        name = "end of steps";
        break;
    case 0x02:
        name = "end of upload";
        break;
    case 0x03:
        name = "clear all modes";
        break;
    case 0x11:
        name = "set clock";
        break;
    case 0x12:
        name = "mode start";
        break;
    case 0x13:
        name = "mode step";
        break;
    case 0x15:
        name = "manual start";
        break;
    case 0x16:
        name = "manual step";
        break;
    default:
        break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", Command);
    return std::string(name) + " (" + code + ")";
}

TDeviceSession::TDeviceSession(const TDeviceOptions& Options) {
    fApp = std::make_unique<QCoreApplication>(fArgc, fArgv);
    std::unique_ptr<THidController> controller;
    try {
        controller = CreateHidController(Options.Simulate, Options.Faults);
    } catch (const std::invalid_argument& e) {
        throw EUsage{std::string("--simulate: ") + e.what()};
    }
    fModule = std::make_unique<TLX751Module>(std::move(controller));
    LX751Module = fModule.get();
    fModule->SetResponseTimeoutMs(Options.TimeoutMs);
    if (!Options.Transcript.empty()) {
        fTranscript = std::fopen(Options.Transcript.c_str(), "ab");
        if (!fTranscript)
            throw std::runtime_error("cannot open transcript " + Options.Transcript + ": " +
                                     std::strerror(errno));
        fModule->HidCtl().SetWriteObserver([this](const uint8_t* Data, int32_t Count) {
            std::fwrite(Data, 1, static_cast<std::size_t>(Count), fTranscript);
            std::fflush(fTranscript);
        });
    }
    fModule->SetOnLX751Succes([this](QObject*) { ++fSucces; });
    fModule->SetOnLX751Failed([this](QObject*) { fFailed = true; });
    fModule->SetOnLX751Disconnect([this](QObject*) { fDisconnected = true; });
}

TDeviceSession::~TDeviceSession() {
    LX751Module = nullptr;
    fModule.reset();
    if (fTranscript) std::fclose(fTranscript);
}

bool TDeviceSession::FindDimmer(const char* Command) {
    // The controller's first notification is already queued; this call comes after it.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    if (fModule->Connected()) return true;
    const std::string problem = fModule->AccessProblem();
    if (!problem.empty())
        std::fprintf(stderr, "lx751ctl %s: %s\n", Command, problem.c_str());
    else
        std::fprintf(stderr,
                     "lx751ctl %s: no dimmer found (\"Time Controller\", 0888:4000); is it plugged in?\n",
                     Command);
    return false;
}

int TDeviceSession::RunDialogue(const char* Command, const std::function<void()>& Start) {
    QEventLoop loop;
    fFailed = false;
    fEnded = false;
    fDisconnected = false;
    fModule->SetOnLX751Idle([&](QObject*) {
        // Idle also follows a Connect; only the end of the dialogue counts.
        if (fFailed || fSucces > 0) {
            fEnded = true;
            loop.quit();
        }
    });
    fSucces = 0;
    QTimer::singleShot(0, &loop, [&] {
        Start();
        if (fEnded) loop.quit(); // ended without a request (nothing to send)
    });
    loop.exec();
    fModule->SetOnLX751Idle({});
    if (ProgressLineOpen) {
        std::fputc('\n', stderr);
        ProgressLineOpen = false;
    }
    if (!fFailed) return exDone;
    if (fDisconnected) std::fprintf(stderr, "lx751ctl %s: the dimmer was disconnected\n", Command);

    const int32_t n = fModule->DialogueRequests();
    const std::string request = RequestName(fModule->LatestCommand());
    if (fModule->LastAnswer() == laRefused)
        std::fprintf(stderr, "lx751ctl %s: failed: request %d, %s, was refused by the dimmer\n", Command, n,
                     request.c_str());
    else
        std::fprintf(stderr, "lx751ctl %s: failed: request %d, %s, got no answer within %d ms\n", Command, n,
                     request.c_str(), fModule->ResponseTimeoutMs());
    return exFailed;
}

