// lx751ctl's device commands: list, upload, sync-clock, manual, play.
#include "Cli.h"
#include "CommandLine.h"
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

int32_t ParseInt(const std::string& Text, int32_t Low, int32_t High, const std::string& What) {
    if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos ||
        std::stol(Text) < Low || std::stol(Text) > High)
        throw EUsage{What + " takes a whole number " + std::to_string(Low) + ".." + std::to_string(High) +
                     ", not '" + Text + "'"};
    return static_cast<int32_t>(std::stol(Text));
}

} // namespace

// The options every device command takes.
TDeviceOptions DeviceOptions(const TCommandArgs& Args) {
    TDeviceOptions options;
    if (const auto faults = Args.Value("--simulate")) {
        options.Simulate = true;
        options.Faults = *faults;
    }
    if (const auto ms = Args.Value("--timeout-ms"))
        options.TimeoutMs = ParseInt(*ms, 1, 3600000, "--timeout-ms");
    if (const auto text = Args.Value("--wait")) {
        char* end = nullptr;
        const double seconds = std::strtod(text->c_str(), &end);
        if (text->empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
            throw EUsage{"--wait takes seconds 0..86400, not '" + *text + "'"};
        options.WaitSeconds = seconds;
    }
    options.Verbose = Args.Has("--verbose");
    if (const auto path = Args.Value("--transcript")) {
        if (path->empty()) throw EUsage{"--transcript needs a path"};
        options.Transcript = *path;
    }
    return options;
}

namespace {

// --- list -------------------------------------------------------------------------------------

int RunList(const TCommandArgs& args) {
    const TDeviceOptions options = DeviceOptions(args);
    if (!args.Positional.empty()) throw EUsage{"takes no arguments"};
    TDeviceSession session(options);
    const std::vector<THidDeviceInfo> devices = session.Module().HidCtl().AllDevices();
    int32_t dimmers = 0;
    for (const auto& d : devices) {
        if (!args.Has("--all") && !IsDimmer(d)) continue;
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
        Out().Printf("%s\n", IsDimmer(d) && args.Has("--all") ? "  <- dimmer" : "");
    }
    if (dimmers > 0) return exDone;
    Out().Flush();
    Err().Printf("no dimmer found (\"%s\", %04x:%04x) among %zu HID device(s)\n", DIMMERPRODUCT,
                 DIMMERVENDORID, DIMMERPRODUCTID, devices.size());
    return args.Has("--all") ? exDone : exNoDimmer;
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

// Opens FILE for a device command as the file commands do, as it plays on DATE; an error is printed and gives
// exit status 2.
std::optional<TLightSchemasClass> ReadProgramFor(const char* Command, const std::string& Path,
                                                 const std::optional<TDate>& Date) {
    try {
        return ProgramForDate(OpenProgram(Command, Path), Date);
    } catch (const std::exception& e) {
        Err().Write(std::string("lx751ctl ") + Command + ": " + TerminalText(e.what()) + "\n");
        return std::nullopt;
    }
}

std::string SlotText(int32_t Slot, const std::string& Name) {
    return "slot " + std::to_string(Slot) + " \"" + TerminalText(Name) + "\"";
}

std::string TimeText(double Minute) {
    return MinuteText(static_cast<int32_t>(Minute));
}

int RunUpload(const TCommandArgs& args) {
    const TDeviceOptions options = DeviceOptions(args);
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    const std::optional<TDate> date = DateOption(args);
    const std::string& path = args.Positional[0];

    std::optional<TLightSchemasClass> schemas = ReadProgramFor("upload", path, date);
    if (!schemas) return exBadInput;
    TUploadPlan plan;
    try {
        plan = PrepareUpload(*schemas, args.Has("--fit"));
    } catch (const std::exception& e) {
        Err().Write("lx751ctl upload: " + TerminalText(path) + ", " + TerminalText(e.what()) + "\n");
        return exBadInput;
    }
    for (const int32_t i : plan.TooComplex)
        Err().Write("warning: " + SlotText(i, plan.Modes[static_cast<std::size_t>(i)].Name) + ": " +
                    TooComplexText + "\n");
    for (const int32_t i : plan.Deviating) {
        const TSlotPlay& slot = plan.Slots[static_cast<std::size_t>(i)];
        if (ModeTooComplex(slot.Mode)) continue; // said above
        Err().Printf("warning: %s: plays up to %.1f from the drawn pattern (%s, lamp %d)%s\n",
                     SlotText(i, slot.Mode.Name).c_str(), slot.SentDeviation.Max,
                     TimeText(slot.SentDeviation.Minute).c_str(), slot.SentDeviation.Lamp + 1,
                     args.Has("--fit") ? "" : "; --fit sends steps that play closer");
    }
    if (plan.SentCount == 0) {
        Err().Write("lx751ctl upload: " + TerminalText(path) +
                    ": slot 0 has no schema, so there is nothing to send\n");
        return exBadInput;
    }

    TDeviceSession session(options);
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
} // namespace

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

namespace {

int RunSyncClock(const TCommandArgs& args) {
    const TDeviceOptions options = DeviceOptions(args);
    if (!args.Positional.empty()) throw EUsage{"takes no arguments besides its options"};
    // Checked here, before any event loop runs: the dialogue must not be the one to find it wrong.
    std::optional<QDateTime> at;
    if (const auto text = args.Value("--at")) {
        at = ParseClockTime(*text);
        if (!at)
            throw EUsage{
                "--at takes a local time as YYYY-MM-DDTHH:MM:SS, a real date in the years 0001..9999, "
                "not '" +
                *text + "'"};
    }
    TDeviceSession session(options);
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

int RunManual(const TCommandArgs& args) {
    const TDeviceOptions options = DeviceOptions(args);
    if (args.Positional.size() != LAMPCOUNT) throw EUsage{"expects five levels L1 L2 L3 L4 L5"};
    static const char* const levelNames[LAMPCOUNT] = {"L1", "L2", "L3", "L4", "L5"};
    std::array<int32_t, LAMPCOUNT> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = ParseInt(args.Positional[i], 0, 100, levelNames[i]);
    double holdSeconds = 0;
    if (const auto hold = args.Value("--hold")) {
        char* end = nullptr;
        holdSeconds = std::strtod(hold->c_str(), &end);
        if (hold->empty() || *end != '\0' || !std::isfinite(holdSeconds) || holdSeconds < 0 ||
            holdSeconds > 86400)
            throw EUsage{"--hold takes seconds 0..86400, not '" + *hold + "'"};
    }

    TDeviceSession session(options);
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

int RunPlay(const TCommandArgs& args) {
    const TDeviceOptions options = DeviceOptions(args);
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    const auto slotText = args.Value("--slot");
    if (!slotText) throw EUsage{"--slot N is required"};
    const int32_t slot = ParseSlot(*slotText);
    double minutes = 2.0;
    if (const auto text = args.Value("--minutes")) {
        char* end = nullptr;
        minutes = std::strtod(text->c_str(), &end);
        if (text->empty() || *end != '\0' || !std::isfinite(minutes) || minutes < 0.01 || minutes > 10080)
            throw EUsage{"--minutes takes minutes of wall time 0.01..10080, not '" + *text + "'"};
    }
    const auto fromText = args.Value("--from"), toText = args.Value("--to");
    const int32_t from = fromText ? ParseClockMinute(*fromText, "--from") : 0;
    const int32_t to = toText ? ParseClockMinute(*toText, "--to") : MINUTESPERDAY - 1;
    const std::optional<TDate> date = DateOption(args);
    const std::string& path = args.Positional[0];

    std::optional<TLightSchemasClass> schemas = ReadProgramFor("play", path, date);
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
        play = AnalyseSlot(schema, args.Has("--fit"));
    } catch (const std::exception& e) {
        Err().Write("lx751ctl play: " + TerminalText(path) + ", slot " + std::to_string(slot) + ": " +
                    TerminalText(e.what()) + "\n");
        return exBadInput;
    }
    if (ModeTooComplex(play.Mode))
        Err().Write("warning: " + SlotText(slot, play.Mode.Name) + ": " + TooComplexText +
                    " It plays as the dimmer would play it, cut off after its 50th step.\n");

    TDeviceSession session(options);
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
        {.Name = "list",
         .Summary = "list the dimmers on the USB bus (--all: every HID device)",
         .RunParsed = RunList,
         .Description =
             "Lists the dimmers on the USB HID bus (\"{product}\", {ids}): path, product\n"
             "string and IDs, and \"no permission\" for one that cannot be opened. --all lists every\n"
             "HID device.\n"},
        {.Name = "upload",
         .Summary = "write a light program file into the dimmer",
         .RunParsed = RunUpload,
         .Synopsis = "FILE",
         .Description =
             "Reads the light program FILE, builds all ten slots (warning about each one too complex\n"
             "for the dimmer or not played as drawn) and writes the named ones into the dimmer,\n"
             "replacing all its modes. --fit sends the best-fit steps for a slot whose standard steps\n"
             "do not play as drawn (see 'lx751ctl check' and 'steps --fit'). A program with calendar\n"
             "settings is sent as it plays on --date (see 'lx751ctl day').\n"
             "A progress bar shows on stderr when it is a terminal. A first SIGINT or SIGTERM lets\n"
             "the upload finish; a second stops it at once.\n"},
        {.Name = "sync-clock",
         .Summary = "set the dimmer's clock to now (or --at a given time)",
         .RunParsed = RunSyncClock,
         .Description =
             "Sets the dimmer's clock to the given local time, or to the computer's time now, and\n"
             "prints the time it set.\n"},
        {.Name = "manual",
         .Summary = "drive the five lamps at fixed levels for a while",
         .RunParsed = RunManual,
         .Synopsis = "L1 L2 L3 L4 L5",
         .Description = "Takes the five lamps under manual control at the given levels (percent, 0..100),\n"
                        "keeps sending them for SECONDS (default 0; at least one step is sent), then ends\n"
                        "manual control.\n"},
        {.Name = "play",
         .Summary = "play a slot's day on the dimmer in a few minutes",
         .RunParsed = RunPlay,
         .Synopsis = "FILE --slot N",
         .Description =
             "Plays slot N (0..9) of the light program FILE on the dimmer, fast: the lamps go through\n"
             "the day from --from (default 00:00) to --to (default 23:59) as the dimmer would play\n"
             "the slot's steps, in M minutes of wall time (default 2, at least 0.01, fractions\n"
             "allowed). --to before --from plays across midnight; the same time for both plays a\n"
             "whole day. --fit plays the steps 'steps --fit' prints. A program with calendar\n"
             "settings plays as on --date (see 'lx751ctl day'). The lamps run under manual\n"
             "control meanwhile; at the end the dimmer plays its own program again. Nothing is\n"
             "written into the dimmer's modes.\n"
             "On a terminal a progress line on stderr shows the time played. Ctrl-C (SIGINT) or\n"
             "SIGTERM stops playing: the dialogue with the dimmer ends cleanly first (within\n"
             "--timeout-ms), then the exit status is 130.\n"},
        {.Name = "nightly",
         .Summary = "set the clock and send the program FILE as it plays today",
         .RunParsed = RunNightly,
         .Synopsis = "[FILE]",
         .Description =
             "The nightly job: claims the dimmer (waiting as --wait says), sets its clock (to --at or\n"
             "now) and, when FILE exists, sends that program as it plays on the day (--date, else\n"
             "the date of --at, else today; see 'lx751ctl day'). Without FILE, or when it does not\n"
             "exist, only the clock is set. A file that cannot be read or built is said, the clock\n"
             "is set all the same, and the exit status is 2.\n"},
        {.Name = "serve",
         .Summary = "the dimmer in Home Assistant over MQTT, and the night's work",
         .RunParsed = RunServe,
         .Synopsis = "[FILE] --mqtt URL",
         .Description =
             "Runs until stopped: publishes the dimmer to Home Assistant over MQTT (discovery under\n"
             "PREFIX/<component>/ID/...): whether it is connected, the level each lamp plays now in\n"
             "slot N of FILE as it plays today, when the clock was set and a program sent and how that\n"
             "went, buttons that set the clock and send today's program of FILE, lights that take a\n"
             "lamp under manual control for the override length, and that length. It also does the\n"
             "night's work of 'lx751ctl nightly FILE' after it starts, every night at 03:30 and when\n"
             "the dimmer is plugged in. A broker that is away is tried again after 1 s, 2 s ... up\n"
             "to 60 s. The dimmer is claimed only for a dialogue or an override. SIGINT or SIGTERM\n"
             "ends it cleanly (exit status 0); a second one at once.\n"},
    };
    return commands;
}
