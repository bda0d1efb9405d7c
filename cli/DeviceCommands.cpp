// lx751ctl's device commands: list, upload, sync-clock, manual, play.
#include "Cli.h"
#include "DeviceSession.h"
#include "DimmerIdentity.h"
#include "Output.h"
#include "StopSignals.h"

#include "DayPlayer.h"
#include "HidController.h"
#include "LightSchemas.h"
#include "PlayedProgram.h"
#include "ProgramFile.h"
#include "UploadPlan.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

const char* const CommonOptionsHelp =
    "  --simulate[=FAULTS]  talk to a simulated dimmer; FAULTS is a comma list of refuse@N,\n"
    "                       drop@N, short@N, garble@N, unplug@N (N counts requests from 1)\n"
    "                       and latency=MS\n"
    "  --timeout-ms MS      how long to wait for each answer (default 5000)\n"
    "  --transcript PATH    append every report written to the dimmer (65 bytes each) to PATH\n"
    "  --wait SECONDS       wait this long for a dimmer another program is using (default 0)\n"
    "  --verbose            log the connection, the claim, each dialogue and every report to stderr\n";

const char* const ExitHelp =
    "Exit status: 0 done, 1 the dimmer refused a request or did not answer in time, 2 the file\n"
    "cannot be read or built, slot 0 is empty or a write failed (output, transcript), 4 no dimmer\n"
    "found, 5 another program is using the dimmer, 64 wrong usage, 130 stopped by SIGINT or SIGTERM.\n"
    "A first SIGINT or SIGTERM lets the running dialogue finish; a second stops it at once.\n";

struct TDeviceArgs {
    TDeviceOptions Options;
    std::vector<std::string> Positional;
    bool Help = false;
    bool All = false;
    bool Fit = false;
    std::optional<std::string> At;
    std::optional<std::string> Hold;
    std::optional<std::string> Slot;
    std::optional<std::string> Minutes;
    std::optional<std::string> From;
    std::optional<std::string> To;
};

int32_t ParseInt(const std::string& Text, int32_t Low, int32_t High, const std::string& What) {
    if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos ||
        std::stol(Text) < Low || std::stol(Text) > High)
        throw EUsage{What + " takes a whole number " + std::to_string(Low) + ".." + std::to_string(High) +
                     ", not '" + Text + "'"};
    return static_cast<int32_t>(std::stol(Text));
}

// Options take their value as "--opt VALUE" or "--opt=VALUE".
TDeviceArgs ParseDeviceArgs(const std::vector<std::string>& Args, const std::vector<std::string>& Extra) {
    TDeviceArgs parsed;
    const auto allowed = [&](const std::string& o) {
        return std::find(Extra.begin(), Extra.end(), o) != Extra.end();
    };
    for (std::size_t k = 0; k < Args.size(); ++k) {
        const std::string& a = Args[k];
        const auto eq = a.find('=');
        const std::string name = a.rfind("--", 0) == 0 ? a.substr(0, eq) : a;
        const auto value = [&]() -> std::string {
            if (eq != std::string::npos) return a.substr(eq + 1);
            if (k + 1 >= Args.size()) throw EUsage{name + " needs a value"};
            return Args[++k];
        };
        if (a == "--help" || a == "-h") {
            parsed.Help = true;
        } else if (name == "--simulate") {
            parsed.Options.Simulate = true;
            if (eq != std::string::npos) parsed.Options.Faults = a.substr(eq + 1);
        } else if (name == "--timeout-ms") {
            parsed.Options.TimeoutMs = ParseInt(value(), 1, 3600000, "--timeout-ms");
        } else if (name == "--wait") {
            const std::string text = value();
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
                throw EUsage{"--wait takes seconds 0..86400, not '" + text + "'"};
            parsed.Options.WaitSeconds = seconds;
        } else if (a == "--verbose") {
            parsed.Options.Verbose = true;
        } else if (name == "--transcript") {
            parsed.Options.Transcript = value();
            if (parsed.Options.Transcript.empty()) throw EUsage{"--transcript needs a path"};
        } else if (a == "--all" && allowed("--all")) {
            parsed.All = true;
        } else if (name == "--at" && allowed("--at")) {
            parsed.At = value();
        } else if (name == "--hold" && allowed("--hold")) {
            parsed.Hold = value();
        } else if (a == "--fit" && allowed("--fit")) {
            parsed.Fit = true;
        } else if (name == "--slot" && allowed("--slot")) {
            parsed.Slot = value();
        } else if (name == "--minutes" && allowed("--minutes")) {
            parsed.Minutes = value();
        } else if (name == "--from" && allowed("--from")) {
            parsed.From = value();
        } else if (name == "--to" && allowed("--to")) {
            parsed.To = value();
        } else if (a.size() > 1 && a[0] == '-' &&
                   !(a.size() > 1 && std::isdigit(static_cast<unsigned char>(a[1])))) {
            throw EUsage{"unknown option '" + a + "'"};
        } else {
            parsed.Positional.push_back(a);
        }
    }
    return parsed;
}

bool IsDimmer(const THidDeviceInfo& d) {
    return d.ProductName == DIMMERPRODUCT && d.VendorID == DIMMERVENDORID && d.ProductID == DIMMERPRODUCTID;
}

// --- list -------------------------------------------------------------------------------------

int RunList(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--all"});
    if (args.Help) {
        Out().Printf(
            "Usage: lx751ctl list [--all] [--simulate[=FAULTS]]\n\n"
            "Lists the dimmers on the USB HID bus (\"%s\", %04x:%04x): path, product\n"
            "string and IDs, and \"no permission\" for one that cannot be opened. --all lists every\n"
            "HID device.\n\nOptions:\n%s\n%s",
            DIMMERPRODUCT, DIMMERVENDORID, DIMMERPRODUCTID, CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (!args.Positional.empty()) throw EUsage{"takes no arguments"};
    TDeviceSession session(args.Options);
    const std::vector<THidDeviceInfo> devices = session.Module().HidCtl().AllDevices();
    int32_t dimmers = 0;
    for (const auto& d : devices) {
        if (!args.All && !IsDimmer(d)) continue;
        dimmers += IsDimmer(d) ? 1 : 0;
        // Paths, product strings and errors come from the devices: escaped for the terminal.
        Out().Printf("%s  \"%s\"  %04x:%04x", TerminalText(d.Path).c_str(),
                     TerminalText(d.ProductName).c_str(), d.VendorID, d.ProductID);
        if (!d.OpenError.empty()) {
            if (IsDimmer(d))
                Out().Printf("  no permission (%s): install the udev rule 70-lx751.rules",
                             TerminalText(d.OpenError).c_str());
            else
                Out().Printf("  cannot be opened (%s)", TerminalText(d.OpenError).c_str());
        }
        Out().Printf("%s\n", IsDimmer(d) && args.All ? "  <- dimmer" : "");
    }
    if (dimmers > 0) return exDone;
    Out().Flush();
    Err().Printf("no dimmer found (\"%s\", %04x:%04x) among %zu HID device(s)\n", DIMMERPRODUCT,
                 DIMMERVENDORID, DIMMERPRODUCTID, devices.size());
    return args.All ? exDone : exNoDimmer;
}

// --- upload -----------------------------------------------------------------------------------

void DrawProgress(TDeviceSession& Session, int32_t Done, int32_t Total) {
    constexpr int32_t width = 40;
    const int32_t filled = Total > 0 ? Done * width / Total : width;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(width, '.');
    Err().Printf("\r[%s] %d/%d requests", bar.c_str(), Done, Total);
    Session.ProgressLineOpen = true;
}

// Opens FILE for a device command as the file commands do; an error is printed and gives exit
// status 2.
std::optional<TLightSchemasClass> ReadProgramFor(const char* Command, const std::string& Path) {
    try {
        return OpenProgram(Command, Path);
    } catch (const std::exception& e) {
        Err().Write(std::string("lx751ctl ") + Command + ": " + TerminalText(e.what()) + "\n");
        return std::nullopt;
    }
}

std::string SlotText(int32_t Slot, const std::string& Name) {
    return "slot " + std::to_string(Slot) + " \"" + TerminalText(Name) + "\"";
}

std::string TimeText(double Minute) {
    const auto whole = static_cast<int32_t>(Minute);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60 % 24, whole % 60);
    return text;
}

int RunUpload(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--fit"});
    if (args.Help) {
        Out().Printf(
            "Usage: lx751ctl upload FILE [--fit] [options]\n\n"
            "Reads the light program FILE, builds all ten slots (warning about each one too complex\n"
            "for the dimmer or not played as drawn) and writes the named ones into the dimmer,\n"
            "replacing all its modes. --fit sends the best-fit steps for a slot whose standard steps\n"
            "do not play as drawn (see 'lx751ctl check' and 'steps --fit').\n"
            "A progress bar shows on stderr when it is a terminal.\n\nOptions:\n%s\n%s",
            CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    const std::string& path = args.Positional[0];

    std::optional<TLightSchemasClass> schemas = ReadProgramFor("upload", path);
    if (!schemas) return exBadInput;
    TUploadPlan plan;
    try {
        plan = PrepareUpload(*schemas, args.Fit);
    } catch (const std::exception& e) {
        Err().Write("lx751ctl upload: " + TerminalText(path) + ", " + TerminalText(e.what()) + "\n");
        return exBadInput;
    }
    for (const int32_t i : plan.TooComplex)
        Err().Write("warning: " + SlotText(i, plan.Modes[static_cast<std::size_t>(i)].Name) + ": " +
                    TOOCOMPLEXTEXT + "\n");
    for (const int32_t i : plan.Deviating) {
        const TSlotPlay& slot = plan.Slots[static_cast<std::size_t>(i)];
        if (ModeTooComplex(slot.Mode)) continue; // said above
        Err().Printf("warning: %s: plays up to %.1f from the drawn pattern (%s, lamp %d)%s\n",
                     SlotText(i, slot.Mode.Name).c_str(), slot.SentDeviation.Max,
                     TimeText(slot.SentDeviation.Minute).c_str(), slot.SentDeviation.Lamp + 1,
                     args.Fit ? "" : "; --fit sends steps that play closer");
    }
    if (plan.SentCount == 0) {
        Err().Write("lx751ctl upload: " + TerminalText(path) +
                    ": slot 0 has no schema, so there is nothing to send\n");
        return exBadInput;
    }

    TDeviceSession session(args.Options);
    if (!session.FindDimmer("upload")) return exNoDimmer;
    if (!session.ClaimDimmer("upload")) return exInUse;
    if (isatty(STDERR_FILENO))
        QObject::connect(&session.Session(), &TDimmerSession::uploadProgress,
                         [&session](int32_t Done, int32_t Total) { DrawProgress(session, Done, Total); });
    const int result = session.RunDialogue("upload", [&] { session.Session().Upload(plan.Modes); });
    // A signal lets the upload finish: what it did is said, and the status says it was stopped.
    if (!session.Outcome().Ok() || (result != exDone && result != exInterrupted)) return result;
    for (int32_t i = 0; i < plan.SentCount; ++i) {
        const TSlotPlay& slot = plan.Slots[static_cast<std::size_t>(i)];
        if (slot.FitUsed)
            Out().Printf("%s: sent its best-fit steps (%d), within %.1f of the drawn pattern\n",
                         SlotText(i, slot.Mode.Name).c_str(), slot.Mode.StepCount, slot.SentDeviation.Max);
    }
    Out().Printf("uploaded %d mode(s) in %d requests\n", plan.SentCount, plan.RequestCount);
    return result;
}

// --- sync-clock -------------------------------------------------------------------------------

// "YYYY-MM-DDTHH:MM:SS": a date that exists and a time to the second, or nothing. The fields are
// sent as they are written (the dimmer knows no time zone), so no zone may shift them.
std::optional<QDateTime> ParseClockTime(const std::string& Text) {
    static constexpr char shape[] = "0000-00-00T00:00:00";
    if (Text.size() != sizeof shape - 1) return std::nullopt;
    for (std::size_t k = 0; k < Text.size(); ++k) {
        const bool digit = std::isdigit(static_cast<unsigned char>(Text[k])) != 0;
        if (shape[k] == '0' ? !digit : Text[k] != shape[k]) return std::nullopt;
    }
    const auto field = [&](std::size_t from, std::size_t length) {
        return std::stoi(Text.substr(from, length));
    };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

int RunSyncClock(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--at"});
    if (args.Help) {
        Out().Printf("Usage: lx751ctl sync-clock [--at YYYY-MM-DDTHH:MM:SS] [options]\n\n"
                     "Sets the dimmer's clock to the given local time, or to the computer's time now, and\n"
                     "prints the time it set.\n\n"
                     "Options:\n%s\n%s",
                     CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (!args.Positional.empty()) throw EUsage{"takes no arguments besides its options"};
    // Checked here, before any event loop runs: the dialogue must not be the one to find it wrong.
    std::optional<QDateTime> at;
    if (args.At) {
        at = ParseClockTime(*args.At);
        if (!at)
            throw EUsage{
                "--at takes a local time as YYYY-MM-DDTHH:MM:SS, a real date in the years 0001..9999, "
                "not '" +
                *args.At + "'"};
    }
    TDeviceSession session(args.Options);
    if (!session.FindDimmer("sync-clock")) return exNoDimmer;
    if (!session.ClaimDimmer("sync-clock")) return exInUse;
    QDateTime sent;
    const int result = session.RunDialogue("sync-clock", [&] {
        sent = at ? *at : QDateTime::currentDateTime();
        session.Session().SyncClock(sent);
    });
    if (session.Outcome().Ok() && (result == exDone || result == exInterrupted))
        Out().Printf("clock set to %s\n", sent.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str());
    return result;
}

// --- manual -----------------------------------------------------------------------------------

int RunManual(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--hold"});
    if (args.Help) {
        Out().Printf("Usage: lx751ctl manual L1 L2 L3 L4 L5 [--hold SECONDS] [options]\n\n"
                     "Takes the five lamps under manual control at the given levels (percent, 0..100),\n"
                     "keeps sending them for SECONDS (default 0; at least one step is sent), then ends\n"
                     "manual control.\n\nOptions:\n%s\n%s",
                     CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (args.Positional.size() != LAMPCOUNT) throw EUsage{"expects five levels L1 L2 L3 L4 L5"};
    static const char* const levelNames[LAMPCOUNT] = {"L1", "L2", "L3", "L4", "L5"};
    std::array<int32_t, LAMPCOUNT> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = ParseInt(args.Positional[i], 0, 100, levelNames[i]);
    double holdSeconds = 0;
    if (args.Hold) {
        char* end = nullptr;
        holdSeconds = std::strtod(args.Hold->c_str(), &end);
        if (args.Hold->empty() || *end != '\0' || !std::isfinite(holdSeconds) || holdSeconds < 0 ||
            holdSeconds > 86400)
            throw EUsage{"--hold takes seconds 0..86400, not '" + *args.Hold + "'"};
    }

    TDeviceSession session(args.Options);
    if (!session.FindDimmer("manual")) return exNoDimmer;
    if (!session.ClaimDimmer("manual")) return exInUse;
    TDimmerSession& dimmer = session.Session();
    int32_t succes = 0;
    bool holding = false;
    // Accepted answer 1: the start; 2: the first step with our levels is in.
    QObject::connect(&dimmer, &TDimmerSession::manualStepAccepted, [&] {
        if (++succes == 2 && !holding) {
            holding = true;
            QTimer::singleShot(static_cast<int>(std::lround(holdSeconds * 1000)), &dimmer,
                               [&dimmer] { dimmer.ManualStop(); });
        }
    });
    const int result = session.RunDialogue(
        "manual",
        [&] {
            dimmer.ManualChanged(levels[0], levels[1], levels[2], levels[3], levels[4]);
            dimmer.ManualStart();
        },
        [&dimmer] { dimmer.ManualStop(); });
    if (result == exDone) Out().Printf("manual control ended after %d step(s)\n", std::max(0, succes - 2));
    return result;
}

// --- play -------------------------------------------------------------------------------------

// "HH:MM" (or "H:MM"), 00:00..23:59, as a minute of the day.
int32_t ParseClockMinute(const std::string& Text, const std::string& What) {
    const auto colon = Text.find(':');
    const bool shaped = colon != std::string::npos && (colon == 1 || colon == 2) &&
                        Text.size() == colon + 3 &&
                        Text.find_first_not_of("0123456789:") == std::string::npos &&
                        Text.find(':', colon + 1) == std::string::npos;
    const int32_t hour = shaped ? std::stoi(Text.substr(0, colon)) : -1;
    const int32_t minute = shaped ? std::stoi(Text.substr(colon + 1)) : -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw EUsage{What + " takes a time of day HH:MM, 00:00..23:59, not '" + Text + "'"};
    return hour * 60 + minute;
}

int RunPlay(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--slot", "--minutes", "--from", "--to", "--fit"});
    if (args.Help) {
        Out().Printf(
            "Usage: lx751ctl play FILE --slot N [--minutes M] [--from HH:MM] [--to HH:MM] [--fit] "
            "[options]\n\n"
            "Plays slot N (0..9) of the light program FILE on the dimmer, fast: the lamps go through\n"
            "the day from --from (default 00:00) to --to (default 23:59) as the dimmer would play\n"
            "the slot's steps, in M minutes of wall time (default 2, at least 0.01, fractions\n"
            "allowed). --to before --from plays across midnight; the same time for both plays a\n"
            "whole day. --fit plays the steps 'steps --fit' prints. The lamps run under manual\n"
            "control meanwhile; at the end the dimmer plays its own program again. Nothing is\n"
            "written into the dimmer's modes.\n"
            "On a terminal a progress line on stderr shows the time played. Ctrl-C (SIGINT) or\n"
            "SIGTERM stops playing: the dialogue with the dimmer ends cleanly first (within\n"
            "--timeout-ms), then the exit status is 130.\n\nOptions:\n%s\n"
            "Exit status: 0 played to the end, 1 the dimmer refused a request or did not answer in\n"
            "time, 2 the file cannot be read, the slot is free or cannot be built, or a write failed\n"
            "(output, transcript), 4 no dimmer found, 64 wrong usage, 130 stopped by a signal.\n",
            CommonOptionsHelp);
        return exDone;
    }
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    if (!args.Slot) throw EUsage{"--slot N is required"};
    if (args.Slot->empty() || args.Slot->size() > 2 ||
        args.Slot->find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(*args.Slot) >= SCHEMACOUNT)
        throw EUsage{"--slot takes a slot number 0..9, not '" + *args.Slot + "'"};
    const int32_t slot = std::stoi(*args.Slot);
    double minutes = 2.0;
    if (args.Minutes) {
        char* end = nullptr;
        minutes = std::strtod(args.Minutes->c_str(), &end);
        if (args.Minutes->empty() || *end != '\0' || !std::isfinite(minutes) || minutes < 0.01 ||
            minutes > 10080)
            throw EUsage{"--minutes takes minutes of wall time 0.01..10080, not '" + *args.Minutes + "'"};
    }
    const int32_t from = args.From ? ParseClockMinute(*args.From, "--from") : 0;
    const int32_t to = args.To ? ParseClockMinute(*args.To, "--to") : MINUTESPERDAY - 1;
    const std::string& path = args.Positional[0];

    std::optional<TLightSchemasClass> schemas = ReadProgramFor("play", path);
    if (!schemas) return exBadInput;
    try {
        RequireNamedSlot(*schemas, slot, path);
    } catch (const std::exception& e) {
        Err().Write("lx751ctl play: " + TerminalText(e.what()) + "\n");
        return exBadInput;
    }
    TLightSettingsClass& schema = *schemas->LightSchema(slot);
    TSlotPlay play;
    try {
        play = AnalyseSlot(schema, args.Fit);
    } catch (const std::exception& e) {
        Err().Write("lx751ctl play: " + TerminalText(path) + ", slot " + std::to_string(slot) + ": " +
                    TerminalText(e.what()) + "\n");
        return exBadInput;
    }
    if (ModeTooComplex(play.Mode))
        Err().Write("warning: " + SlotText(slot, play.Mode.Name) + ": " + TOOCOMPLEXTEXT +
                    " It plays as the dimmer would play it, cut off after its 50th step.\n");

    TDeviceSession session(args.Options);
    TDimmerSession& dimmer = session.Session();
    TDayPlayer& player = dimmer.Player();
    if (!session.FindDimmer("play")) return exNoDimmer;
    if (!session.ClaimDimmer("play")) return exInUse;

    const bool progress = isatty(STDERR_FILENO);
    player.SetTickIntervalMs(100);
    QObject::connect(&player, &TDayPlayer::PositionChanged, &player, [&](double Minute) {
        if (!progress) return;
        const auto& l = player.Levels();
        Err().Printf("\rplaying %s  %s  L1..L5 %3d %3d %3d %3d %3d ", SlotText(slot, play.Mode.Name).c_str(),
                     TimeText(Minute).c_str(), l[0], l[1], l[2], l[3], l[4]);
        session.ProgressLineOpen = true;
    });
    // A stop ends the play at the dimmer's next answer; one that does not come is not waited for
    // longer than a dimmer takes to answer (the play sends nothing that would be left half done).
    const int grace = std::min(session.Module().ResponseTimeoutMs(), 1000);
    const int result = session.RunDialogue(
        "play", [&] { dimmer.Play(play.Mode, from, to, minutes * 60.0); },
        [&] {
            dimmer.StopPlay();
            QTimer::singleShot(grace, &dimmer, [&dimmer] { dimmer.Abandon(); });
        });
    const int32_t steps = std::max(0, session.Module().DialogueRequests() - 1); // all but the manual start
    if (session.Signalled() || session.Outcome().Kind == TDialogueOutcome::Stopped) {
        Err().Printf(
            "lx751ctl play: stopped at %s after %d step(s); the dimmer plays its own program again\n",
            TimeText(player.Minute()).c_str(), steps);
        return exInterrupted;
    }
    if (result != exDone) return result;
    if (!player.ReachedEnd()) {
        Err().Printf(
            "lx751ctl play: stopped at %s after %d step(s); the dimmer plays its own program again\n",
            TimeText(player.Minute()).c_str(), steps);
        return exInterrupted;
    }
    Out().Printf("played %s from %s to %s in %g minute(s): %d step(s)\n",
                 SlotText(slot, play.Mode.Name).c_str(), TimeText(from).c_str(), TimeText(to).c_str(),
                 minutes, steps);
    return exDone;
}

} // namespace

const std::vector<TCliCommand>& DeviceCommands() {
    static const std::vector<TCliCommand> commands = {
        {"list", "list the dimmers on the USB bus (--all: every HID device)", RunList},
        {"upload", "write a light program file into the dimmer", RunUpload},
        {"sync-clock", "set the dimmer's clock to now (or --at a given time)", RunSyncClock},
        {"manual", "drive the five lamps at fixed levels for a while", RunManual},
        {"play", "play a slot's day on the dimmer in a few minutes", RunPlay},
        {"nightly", "set the clock and send the program FILE as it plays today", RunNightly},
    };
    return commands;
}

TDeviceOptions ParseDeviceOptions(const std::vector<std::string>& Args, std::vector<std::string>& Positional,
                                  bool& Help) {
    TDeviceArgs parsed = ParseDeviceArgs(Args, {});
    Positional = std::move(parsed.Positional);
    Help = parsed.Help;
    return parsed.Options;
}

std::string DeviceOptionsHelp() {
    return std::string(CommonOptionsHelp) + "\n" + ExitHelp;
}

std::optional<QDateTime> ParseAtTime(const std::string& Text) {
    return ParseClockTime(Text);
}
