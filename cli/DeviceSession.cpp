#include "DeviceSession.h"

#include "Cli.h"
#include "DimmerIdentity.h"
#include "Output.h"

#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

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
        // Whole reports only: a failed write is cut back to the last whole report, nothing more is
        // written, and the command ends with the cause once the dialogue is over.
        const std::string where = "transcript " + Options.Transcript;
        fModule->HidCtl().SetWriteObserver([this, where](const uint8_t* Data, int32_t Count) {
            if (!fTranscriptError.empty()) return;
            const int fd = fileno(fTranscript);
            const off_t end = ::lseek(fd, 0, SEEK_END);
            try {
                TFdSink(fd, where).Write(
                    std::string_view(reinterpret_cast<const char*>(Data), static_cast<std::size_t>(Count)));
            } catch (const EWriteError& e) {
                fTranscriptError = e.what();
                if (end >= 0) (void)!::ftruncate(fd, end);
            }
        });
    }
    fModule->SetOnLX751Succes([this](QObject*) { ++fSucces; });
    fModule->SetOnLX751Failed([this](QObject*) { fFailed = true; });
    fModule->SetOnLX751Disconnect([this](QObject*) { fDisconnected = true; });
    fModule->SetOnLX751Connect([this](QObject*) { fJustConnected = true; });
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
        std::fprintf(stderr, "lx751ctl %s: %s\n", Command, TerminalText(problem).c_str());
    else
        std::fprintf(stderr, "lx751ctl %s: no dimmer found (\"%s\", %04x:%04x); is it plugged in?\n", Command,
                     DIMMERPRODUCT, DIMMERVENDORID, DIMMERPRODUCTID);
    return false;
}

int TDeviceSession::RunDialogue(const char* Command, const std::function<void()>& Start) {
    QEventLoop loop;
    fFailed = false;
    fEnded = false;
    fDisconnected = false;
    fJustConnected = false;
    fModule->SetOnLX751Idle([&](QObject*) {
        // Idle also follows a Connect (a dimmer plugged in again while manual control runs, with
        // Succes already counted); only the end of the dialogue counts.
        if (fJustConnected) {
            fJustConnected = false;
            return;
        }
        if (fFailed || fSucces > 0) {
            fEnded = true;
            loop.quit();
        }
    });
    fSucces = 0;
    std::exception_ptr thrown;
    QTimer::singleShot(0, &loop, [&] {
        // No exception may cross the event loop: it ends the loop and is raised again after it.
        try {
            Start();
        } catch (...) {
            thrown = std::current_exception();
            loop.quit();
            return;
        }
        if (fEnded) loop.quit(); // ended without a request (nothing to send)
    });
    loop.exec();
    fModule->SetOnLX751Idle({});
    if (ProgressLineOpen) {
        std::fputc('\n', stderr);
        ProgressLineOpen = false;
    }
    if (thrown) std::rethrow_exception(thrown);
    if (!fTranscriptError.empty())
        std::fprintf(stderr, "lx751ctl %s: %s\n", Command, TerminalText(fTranscriptError).c_str());
    if (!fFailed) return fTranscriptError.empty() ? exDone : exBadInput;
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
