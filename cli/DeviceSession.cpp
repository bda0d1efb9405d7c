#include "DeviceSession.h"

#include "Cli.h"
#include "DimmerIdentity.h"
#include "Output.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

TDeviceSession::TDeviceSession(const TDeviceOptions& Options) : fWaitSeconds(Options.WaitSeconds) {
    // The log is for the journal and for a user who asks: quiet unless --verbose (every report)
    // or QT_LOGGING_RULES (which the nightly service sets for the outcome lines) asks for it.
    QLoggingCategory::setFilterRules(Options.Verbose ? QStringLiteral("lx751.*=true")
                                                     : QStringLiteral("lx751.*.info=false"));
    fApp = std::make_unique<QCoreApplication>(fArgc, fArgv);
    // QCoreApplication takes the C library's locale from the environment: under a decimal-comma
    // locale printf would then write "0,517". Scripts read these numbers; they stay as in C.
    std::setlocale(LC_NUMERIC, "C");
    std::unique_ptr<THidController> controller;
    try {
        controller = CreateHidController(Options.Simulate, Options.Faults);
    } catch (const std::invalid_argument& e) {
        throw EUsage{std::string("--simulate: ") + e.what()};
    }
    fSession = std::make_unique<TDimmerSession>(std::move(controller));
    fSession->SetClaimWatchMs(0);
    LX751Module = &fSession->Module();
    Module().SetResponseTimeoutMs(Options.TimeoutMs);
    if (!Options.Transcript.empty()) {
        fTranscript = std::fopen(Options.Transcript.c_str(), "ab");
        if (!fTranscript)
            throw std::runtime_error("cannot open transcript " + Options.Transcript + ": " +
                                     std::strerror(errno));
        // Whole reports only: a failed write is cut back to the last whole report, nothing more is
        // written, and the command ends with the cause once the dialogue is over.
        const std::string where = "transcript " + Options.Transcript;
        Module().HidCtl().SetWriteObserver([this, where](const uint8_t* Data, int32_t Count) {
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
    // From here on Ctrl-C and SIGTERM are the command's to handle: counted before a dialogue,
    // acted on during one.
    fStopSignals = std::make_unique<TStopSignals>([this](int) {
        ++fSignals;
        if (fOnSignal) fOnSignal();
    });
}

TDeviceSession::~TDeviceSession() {
    fStopSignals.reset();
    LX751Module = nullptr;
    fSession.reset();
    if (fTranscript) std::fclose(fTranscript);
}

bool TDeviceSession::FindDimmer(const char* Command) {
    // The controller's first notification is already queued; this call comes after it.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    if (fSession->Connected()) return true;
    const std::string problem = Module().AccessProblem();
    if (!problem.empty())
        Err().Printf("lx751ctl %s: %s\n", Command, TerminalText(problem).c_str());
    else
        Err().Printf("lx751ctl %s: no dimmer found (\"%s\", %04x:%04x); is it plugged in?\n", Command,
                     DIMMERPRODUCT, DIMMERVENDORID, DIMMERPRODUCTID);
    return false;
}

int TDeviceSession::ClaimDimmer(const char* Command) {
    const QDeadlineTimer deadline(static_cast<qint64>(std::llround(fWaitSeconds * 1000)));
    while (!fSession->TryClaim()) {
        const TDimmerClaim& claim = fSession->Claim();
        if (!claim.Error().empty()) {
            Err().Printf("lx751ctl %s: %s\n", Command, TerminalText(claim.Error()).c_str());
            return exBadInput;
        }
        const std::string holder = TerminalText(ClaimHolderText(claim.Holder()));
        if (fSignals > 0) {
            Err().Printf("lx751ctl %s: stopped while waiting for the dimmer, in use by %s\n", Command,
                         holder.c_str());
            return exInterrupted;
        }
        if (deadline.hasExpired()) {
            Err().Printf("lx751ctl %s: dimmer in use by %s%s\n", Command, holder.c_str(),
                         fWaitSeconds > 0 ? "; waited in vain" : "; --wait SECONDS waits for it");
            return exInUse;
        }
        // A stop signal ends the pause at once, not at the next look.
        QEventLoop loop;
        fOnSignal = [&loop] { loop.quit(); };
        QTimer::singleShot(static_cast<int>(std::min<qint64>(100, deadline.remainingTime())), &loop,
                           &QEventLoop::quit);
        loop.exec();
        fOnSignal = {};
    }
    return exDone;
}

void TDeviceSession::EndProgressLine() {
    if (!ProgressLineOpen) return;
    Err().Write("\n");
    ProgressLineOpen = false;
}

int TDeviceSession::RunDialogue(const char* Command, const std::function<void()>& Start,
                                const std::function<void()>& OnStop) {
    QEventLoop loop;
    bool ended = false;
    TDialogueKind kind = TDialogueKind::Upload;
    const auto done = QObject::connect(fSession.get(), &TDimmerSession::dialogueFinished, &loop,
                                       [&](TDialogueKind Kind, const TDialogueOutcome&) {
                                           ended = true;
                                           kind = Kind;
                                           loop.quit();
                                       });
    fOnSignal = [&] {
        if (fSignals == 1 && OnStop) OnStop();
        if (fSignals >= 2) fSession->Abandon(); // the user insists: at once
    };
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
        if (ended) {
            loop.quit(); // ended without a request (in use, nothing to send)
            return;
        }
        if (fSignals > 0) fOnSignal(); // a signal came before the dialogue began
    });
    loop.exec();
    fOnSignal = {};
    QObject::disconnect(done);
    EndProgressLine();
    if (thrown) std::rethrow_exception(thrown);
    if (!fTranscriptError.empty())
        Err().Printf("lx751ctl %s: %s\n", Command, TerminalText(fTranscriptError).c_str());

    const TDialogueOutcome& o = Outcome();
    const int timeout = Module().ResponseTimeoutMs();
    switch (o.Kind) {
    case TDialogueOutcome::Done:
        break;
    case TDialogueOutcome::InUse:
        Err().Printf("lx751ctl %s: %s\n", Command, TerminalText(OutcomeText(o, timeout)).c_str());
        return exInUse;
    case TDialogueOutcome::Stopped:
        if (kind == TDialogueKind::Play) break; // the play says where it stopped
        Err().Printf("lx751ctl %s: %s%s\n", Command, OutcomeText(o, timeout).c_str(),
                     o.Incomplete ? ": the dimmer holds an incomplete program; upload again" : "");
        break;
    case TDialogueOutcome::Disconnected: {
        Err().Printf("lx751ctl %s: the dimmer was disconnected\n", Command);
        TDialogueOutcome unanswered = o;
        unanswered.Kind = TDialogueOutcome::NoAnswer;
        Err().Printf("lx751ctl %s: failed: %s\n", Command, OutcomeText(unanswered, timeout).c_str());
        break;
    }
    default:
        Err().Printf("lx751ctl %s: failed: %s\n", Command, OutcomeText(o, timeout).c_str());
        break;
    }
    if (o.Incomplete && o.Kind != TDialogueOutcome::Stopped)
        Err().Printf("lx751ctl %s: the dimmer now holds an incomplete program; upload again to repair it\n",
                     Command);
    if (fSignals > 0) return exInterrupted;
    if (o.Kind == TDialogueOutcome::Stopped) return exInterrupted;
    if (!o.Ok()) return exFailed;
    return fTranscriptError.empty() ? exDone : exBadInput;
}
