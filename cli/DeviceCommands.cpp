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
#include "Nature.h"
#include "PlayedProgram.h"
#include "ProgramFile.h"
#include "UploadPlan.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

// The options every device command takes.
TDeviceOptions DeviceOptions(const TCommandArgs& Args) {
    // Starts from the defaults of TDeviceOptions; each value_or below keeps that default when its
    // option was not given.
    TDeviceOptions options;
    // --simulate takes a Faults value, written "--simulate" alone or "--simulate=TEXT". Either
    // form turns simulation on, and its text becomes the fault list.
    if (const auto faults = Args.Get<std::string>("--simulate")) {
        options.Simulate = true;
        options.Faults = *faults;
    }
    // The timeout and wait values were already range-checked by the parser, so they are used as
    // they come.
    options.TimeoutMs = Args.Get<int32_t>("--timeout-ms").value_or(options.TimeoutMs);
    options.WaitSeconds = Args.Get<double>("--wait").value_or(options.WaitSeconds);
    // A flag has no value, so Has is all that can be asked of it.
    options.Verbose = Args.Has("--verbose");
    // An empty string stands for no transcript when the option is absent.
    options.Transcript = Args.Get<std::string>("--transcript").value_or("");
    return options;
}

// Takes the date and time fields as written and tags them UTC, so no time zone or daylight-saving
// rule of the computer shifts them. The parser has already checked that the date exists, so QDate
// gets a valid day.
QDateTime ClockTime(const TLocalTime& Time) {
    return QDateTime(QDate(Time.Date.Year, Time.Date.Month, Time.Date.Day),
                     QTime(Time.Hour, Time.Minute, Time.Second), Qt::UTC);
}

// CountText picks the singular or plural word. For example, SentCount 3 and RequestCount 7 give
// "uploaded 3 schedules in 7 requests".
std::string UploadedText(const TUploadPlan& Plan) {
    return "uploaded " + CountText(Plan.SentCount, "schedule", "schedules") + " in " +
           CountText(Plan.RequestCount, "request", "requests") + "\n";
}

// Writes to stderr, first one warning for each too-complex slot and then one for each deviating
// slot. Where adds the minute and lamp of the largest deviation. FitHint adds the --fit hint, and
// RunUpload passes it only when --fit was not given.
void WarnAboutPlan(const TUploadPlan& Plan, bool Where, bool FitHint) {
    for (const int32_t i : Plan.TooComplex)
        Err().Write("warning: " + SlotText(i, Plan.Modes[static_cast<std::size_t>(i)].Name) + ": " +
                    TooComplexText + "\n");
    // Deviating holds indexes into Slots. A slot that is both too complex and deviating gets only
    // the warning from the first loop.
    for (const int32_t i : Plan.Deviating) {
        const TSlotPlay& slot = Plan.Slots[static_cast<std::size_t>(i)];
        if (ModeTooComplex(slot.Mode)) continue; // said above
        // Lamp counts from 0, so the text adds one to show lamps 1..5: Lamp 0 prints as "lamp 1".
        const TDeviation& d = slot.SentDeviation;
        Err().Printf("warning: %s: plays up to %.1f from the drawn pattern",
                     SlotText(i, slot.Mode.Name).c_str(), d.Max);
        if (Where) Err().Printf(" (%s, lamp %d)", MinuteText(d.Minute).c_str(), d.Lamp + 1);
        Err().Write(FitHint ? "; --fit sends steps that play closer\n" : "\n");
    }
}

namespace {

// --- list -------------------------------------------------------------------------------------

int RunList(const TCommandArgs& args) {
    // list only enumerates the HID devices. It neither looks for nor claims a dimmer, so a dimmer
    // in use by another program still shows.
    TDeviceSession session(DeviceOptions(args));
    const std::vector<THidDeviceInfo> devices = session.Module().HidCtl().AllDevices();
    int32_t dimmers = 0;
    for (const auto& d : devices) {
        // Without --all, every device that is not a dimmer is skipped. Dimmers are counted in both
        // modes, because the exit status depends only on them.
        if (!args.Has("--all") && !IsDimmer(d)) continue;
        dimmers += IsDimmer(d) ? 1 : 0;
        // Paths, product strings and errors come from the devices: escaped for the terminal.
        Out().Printf("%s  \"%s\"  %04x:%04x", TerminalText(d.Path).c_str(),
                     TerminalText(d.ProductName).c_str(), d.VendorID, d.ProductID);
        // A non-empty OpenError means the device could not be opened. Only a dimmer gets the udev
        // hint.
        if (!d.OpenError.empty()) {
            if (IsDimmer(d))
                Out().Printf("  no permission (%s): install the udev rule 70-lx751.rules",
                             TerminalText(d.OpenError).c_str());
            else
                Out().Printf("  cannot be opened (%s)", TerminalText(d.OpenError).c_str());
        }
        // The marker appears only with --all, since otherwise every listed line is a dimmer. The
        // newline always ends the device's line.
        Out().Printf("%s\n", IsDimmer(d) && args.Has("--all") ? "  <- dimmer" : "");
    }
    // Any dimmer found means success, and the no-dimmer message is skipped.
    if (dimmers > 0) return exDone;
    // stdout is flushed before stderr is written, so the listed lines come before the message when
    // both go to one terminal.
    Out().Flush();
    Err().Printf("no dimmer found (\"%s\", %04x:%04x) among %s\n", DIMMERPRODUCT, DIMMERVENDORID,
                 DIMMERPRODUCTID,
                 CountText(static_cast<int64_t>(devices.size()), "HID device", "HID devices").c_str());
    // With --all, finding no dimmer still succeeds, because the listing of all devices is what was
    // asked for.
    return args.Has("--all") ? exDone : exNoDimmer;
}

// --- upload -----------------------------------------------------------------------------------

void DrawProgress(TDeviceSession& Session, int32_t Done, int32_t Total) {
    // The bar is always 40 characters: filled '#' first, then '.' for the rest.
    constexpr int32_t width = 40;
    // For example, Done 3 of Total 12 gives 3*40/12 = 10 '#' and 30 '.'. A Total of 0 draws a full
    // bar instead of dividing by zero.
    const int32_t filled = Total > 0 ? Done * width / Total : width;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(width, '.');
    // The leading \r redraws the bar in place on the same line. ProgressLineOpen records that
    // stderr now ends in a line without a newline.
    Err().Printf("\r[%s] %d/%d requests", bar.c_str(), Done, Total);
    Session.ProgressLineOpen = true;
}

// A fractional minute is cut toward zero before formatting, so 90.7 is shown as minute 90.
std::string TimeText(double Minute) {
    return MinuteText(static_cast<int32_t>(Minute));
}

int RunUpload(const TCommandArgs& args) {
    // Index 0 exists because the row declares exactly one FILE and the parser checks how many
    // positional arguments were given.
    const std::string& path = args.Positional[0];
    // As the row's description says, a program with calendar settings is built as it plays on
    // --date, else today.
    TLightSchemasClass schemas = ProgramForDate(OpenProgram("upload", path), DateOrToday(args));
    TUploadPlan plan;
    // Failures while building the plan are rethrown with the file's path in front, so the message
    // names the file.
    try {
        plan = PrepareUpload(schemas, args.Has("--fit"));
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ", " + e.what());
    }
    // Warnings are written before any USB work, so they show even when no dimmer is found.
    WarnAboutPlan(plan, true, !args.Has("--fit"));
    // Nothing is sent without a schedule in slot 0, and this fails before a session is opened.
    if (plan.SentCount == 0)
        throw std::runtime_error(path + ": slot 0 has no schedule, so there is nothing to send");

    // The session is opened only after the file has been read and built, so a bad file fails
    // without touching the bus.
    TDeviceSession session(DeviceOptions(args));
    // A status other than exDone from ClaimDimmer is passed through as the command's exit status.
    if (!session.FindDimmer("upload")) return exNoDimmer;
    if (const int claimed = session.ClaimDimmer("upload"); claimed != exDone) return claimed;
    // The progress bar is connected only when stderr is a terminal, so redirected output never
    // gets \r lines.
    if (isatty(STDERR_FILENO))
        QObject::connect(&session.Session(), &TDimmerSession::uploadProgress,
                         [&session](int32_t Done, int32_t Total) { DrawProgress(session, Done, Total); });
    // RunDialogue runs the lambda, which starts the upload, and returns the exit status of the
    // whole dialogue.
    const int result = session.RunDialogue("upload", [&] { session.Session().Upload(plan.Modes); });
    // A signal lets the upload finish: what it did is said, and the status says it was stopped.
    if (!session.Outcome().Ok() || (result != exDone && result != exInterrupted)) return result;
    // Reports each slot among 0..SentCount-1 whose best-fit steps were sent, with its step count
    // and largest deviation.
    for (int32_t i = 0; i < plan.SentCount; ++i) {
        const TSlotPlay& slot = plan.Slots[static_cast<std::size_t>(i)];
        if (slot.FitUsed)
            Out().Printf("%s: sent its best-fit steps (%d), within %.1f of the drawn pattern\n",
                         SlotText(i, slot.Mode.Name).c_str(), slot.Mode.StepCount, slot.SentDeviation.Max);
    }
    // This is also reached after a first signal, and result then keeps the interrupted status.
    Out().Write(UploadedText(plan));
    return result;
}

// --- sync-clock -------------------------------------------------------------------------------

int RunSyncClock(const TCommandArgs& args) {
    // --at was checked with the arguments, before any event loop runs: the dialogue must not be
    // the one to find it wrong.
    const std::optional<TLocalTime> at = args.Get<TLocalTime>("--at");
    // Note that --at was read before the session opened, so a bad value never reaches the device
    // code.
    TDeviceSession session(DeviceOptions(args));
    if (!session.FindDimmer("sync-clock")) return exNoDimmer;
    if (const int claimed = session.ClaimDimmer("sync-clock"); claimed != exDone) return claimed;
    // sent is filled inside the dialogue, so "now" is taken when the clock is actually set, not
    // before a claim that may wait as --wait says.
    QDateTime sent;
    const int result = session.RunDialogue("sync-clock", [&] {
        // An --at value goes through ClockTime unchanged. Otherwise the computer's current local
        // time is sent.
        sent = at ? ClockTime(*at) : QDateTime::currentDateTime();
        session.Session().SyncClock(sent);
    });
    // The time is printed even after a signal, since the clock was still set.
    if (session.Outcome().Ok() && (result == exDone || result == exInterrupted))
        Out().Printf("clock set to %s\n", sent.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str());
    return result;
}

// --- manual -----------------------------------------------------------------------------------

int RunManual(const TCommandArgs& args) {
    // Argument uses at(), so an index beyond the parsed arguments throws std::out_of_range. The
    // row declares five Integer arguments in the range 0..100.
    TLevels levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = args.Argument<int32_t>(i);
    // With the default hold of 0, the stop timer fires right after the second accepted answer, so
    // at least one step with the levels is sent.
    const double holdSeconds = args.Get<double>("--hold").value_or(0.0);

    TDeviceSession session(DeviceOptions(args));
    if (!session.FindDimmer("manual")) return exNoDimmer;
    if (const int claimed = session.ClaimDimmer("manual"); claimed != exDone) return claimed;
    TDimmerSession& dimmer = session.Session();
    // Counts the manual answers the dimmer accepted. The final step count is taken from it.
    int32_t succes = 0;
    bool holding = false;
    // Accepted answer 1: the start; 2: the first step with our levels is in.
    QObject::connect(&dimmer, &TDimmerSession::manualStepAccepted, [&] {
        // holding keeps the timer from being armed twice. For example, --hold 2.5 arms a 2500 ms
        // timer.
        if (++succes == 2 && !holding) {
            holding = true;
            // The dimmer is the timer's context object, so Qt drops the call if the dimmer is
            // destroyed first.
            QTimer::singleShot(static_cast<int>(std::lround(holdSeconds * 1000)), &dimmer,
                               [&dimmer] { dimmer.ManualStop(); });
        }
    });
    // As with play, the third argument is what ends the dialogue on a stop: here it ends manual
    // control, the same way the timer does.
    const int result = session.RunDialogue(
        "manual",
        [&] {
            // The levels are set before the start, so the first step sent after it carries them.
            dimmer.ManualChanged(levels);
            dimmer.ManualStart();
        },
        [&dimmer] { dimmer.ManualStop(); });
    // The two answers before any step are not counted. For example, succes 7 reports 5 steps, and
    // max keeps fewer than two answers at 0.
    if (result == exDone)
        Out().Printf("manual control ended after %s\n",
                     CountText(std::max(0, succes - 2), "step", "steps").c_str());
    return result;
}

// --- play -------------------------------------------------------------------------------------

int RunPlay(const TCommandArgs& args) {
    // Dereferenced without a check: --slot is required, as the play synopsis shows.
    const int32_t slot = *args.Get<int32_t>("--slot");
    // The defaults are 2 minutes of wall time over the whole day, from minute 0 to
    // MINUTESPERDAY-1.
    const double minutes = args.Get<double>("--minutes").value_or(2.0);
    const int32_t from = args.Get<int32_t>("--from").value_or(0);
    const int32_t to = args.Get<int32_t>("--to").value_or(MINUTESPERDAY - 1);
    const std::string& path = args.Positional[0];

    TLightSchemasClass schemas = ProgramForDate(OpenProgram("play", path), DateOrToday(args));
    RequireNamedSlot(schemas, slot, path);
    // With --fit, the analysis gives the best-fit steps that 'steps --fit' prints, and these are
    // played instead of the standard ones.
    const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, args.Has("--fit"));
    // A too-complex slot is still played. The warning says it is cut off as the dimmer would cut
    // it.
    if (ModeTooComplex(play.Mode))
        Err().Write("warning: " + SlotText(slot, play.Mode.Name) + ": " + TooComplexText +
                    " It plays as the dimmer would play it, cut off after its 50th step.\n");

    TDeviceSession session(DeviceOptions(args));
    TDimmerSession& dimmer = session.Session();
    TDayPlayer& player = dimmer.Player();
    if (!session.FindDimmer("play")) return exNoDimmer;
    if (const int claimed = session.ClaimDimmer("play"); claimed != exDone) return claimed;

    const bool progress = isatty(STDERR_FILENO);
    // Sets the player's tick to 100 ms; each PositionChanged may redraw the progress line.
    player.SetTickIntervalMs(100);
    // The slot is connected with the player as context. Off a terminal it returns at once, so
    // nothing is printed.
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
    // The grace period before Abandon is the smaller of the response timeout and 1000 ms: a 3000
    // ms timeout gives 1000 ms, and a 500 ms timeout gives 500 ms.
    const int result = session.RunDialogue(
        "play", [&] { dimmer.Play(play.Mode, from, to, minutes * 60.0); },
        [&] {
            // StopPlay asks for the end at the next answer. If no answer comes within the grace
            // period, Abandon gives the dialogue up.
            dimmer.StopPlay();
            QTimer::singleShot(grace, &dimmer, [&dimmer] { dimmer.Abandon(); });
        });
    // One request is the manual start and is not a step. For example, 31 requests give 30 steps,
    // and max keeps zero requests at 0.
    const int32_t steps = std::max(0, session.Module().DialogueRequests() - 1); // all but the manual start
    // A play counts as stopped after a signal or when the dialogue itself ended as Stopped.
    const bool stopped = session.Signalled() || session.Outcome().Kind == TDialogueOutcome::Stopped;
    // Any other failure returns its own status before anything about the play is printed.
    if (!stopped && result != exDone) return result;
    // A play that ends before the end of its range is reported just like a stop, at the player's
    // last minute, with the interrupted status.
    if (stopped || !player.ReachedEnd()) {
        Err().Printf("lx751ctl play: stopped at %s after %s; the dimmer plays its own program again\n",
                     TimeText(player.Minute()).c_str(), CountText(steps, "step", "steps").c_str());
        return exInterrupted;
    }
    // %g prints the minutes compactly, 2 as "2" and 0.5 as "0.5". Only exactly 1.0 takes the
    // singular word.
    Out().Printf("played %s from %s to %s in %g %s: %s\n", SlotText(slot, play.Mode.Name).c_str(),
                 TimeText(from).c_str(), TimeText(to).c_str(), minutes, minutes == 1.0 ? "minute" : "minutes",
                 CountText(steps, "step", "steps").c_str());
    return exDone;
}

} // namespace

// The table is built once, on the first call, and the returned reference stays valid until exit.
// Its seven rows give each command's arguments (the manual row gives the parser the 0..100 range
// of each level) and the help text.
const std::vector<TCliCommand>& DeviceCommands() {
    static const std::vector<TCliCommand> commands = {
        {.Name = "list",
         .Summary = "list the dimmers on the USB bus (--all: every HID device)",
         .Run = RunList,
         .Arguments = {},
         .Expects = "takes no arguments",
         .Description =
             "Lists the dimmers on the USB HID bus (\"{product}\", {ids}): path, product\n"
             "string and IDs, and \"no permission\" for one that cannot be opened. --all lists every\n"
             "HID device.\n"},
        {.Name = "upload",
         .Summary = "write a light program file into the dimmer",
         .Run = RunUpload,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE",
         .Description =
             "Reads the light program FILE, builds all ten slots (warning about each one too complex\n"
             "for the dimmer or not played as drawn) and writes the named ones into the dimmer,\n"
             "replacing all its schedules. --fit sends the best-fit steps for a slot whose standard steps\n"
             "do not play as drawn (see 'lx751ctl check' and 'steps --fit'). A program with calendar\n"
             "settings is sent as it plays on --date (see 'lx751ctl day').\n"
             "A progress bar shows on stderr when it is a terminal. A first SIGINT or SIGTERM lets\n"
             "the upload finish; a second stops it at once.\n"},
        {.Name = "sync-clock",
         .Summary = "set the dimmer's clock to now (or --at a given time)",
         .Run = RunSyncClock,
         .Arguments = {},
         .Expects = "takes no arguments besides its options",
         .Description =
             "Sets the dimmer's clock to the given local time, or to the computer's time now, and\n"
             "prints the time it set.\n"},
        {.Name = "manual",
         .Summary = "drive the five lamps at fixed levels for a while",
         .Run = RunManual,
         .Arguments = {{"L1", TValueKind::Integer, false, 0, 100},
                       {"L2", TValueKind::Integer, false, 0, 100},
                       {"L3", TValueKind::Integer, false, 0, 100},
                       {"L4", TValueKind::Integer, false, 0, 100},
                       {"L5", TValueKind::Integer, false, 0, 100}},
         .Expects = "expects five levels L1 L2 L3 L4 L5",
         .Synopsis = "L1 L2 L3 L4 L5",
         .Description = "Takes the five lamps under manual control at the given levels (percent, 0..100),\n"
                        "keeps sending them for SECONDS (default 0; at least one step is sent), then ends\n"
                        "manual control.\n"},
        {.Name = "play",
         .Summary = "play a slot's day on the dimmer in a few minutes",
         .Run = RunPlay,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE --slot N",
         .Description =
             "Plays slot N (0..9) of the light program FILE on the dimmer, fast: the lamps go through\n"
             "the day from --from (default 00:00) to --to (default 23:59) as the dimmer would play\n"
             "the slot's steps, in M minutes of wall time (default 2, from 0.01 to 10080, a week;\n"
             "fractions allowed). --to before --from plays across midnight; the same time for\n"
             "both plays a whole day. --fit plays the steps 'steps --fit' prints. A program\n"
             "with calendar settings plays as on --date (see 'lx751ctl day'). The lamps run\n"
             "under manual control meanwhile; at the end the dimmer plays its own program again.\n"
             "Nothing is written into the dimmer's schedules.\n"
             "On a terminal a progress line on stderr shows the time played. Ctrl-C (SIGINT) or\n"
             "SIGTERM stops playing: the dialogue with the dimmer ends cleanly first (within\n"
             "--timeout-ms), then the exit status is 130.\n"},
        {.Name = "nightly",
         .Summary = "set the clock and send the program FILE as it plays today",
         .Run = RunNightly,
         .Arguments = {{"FILE", TValueKind::Text, true}},
         .Expects = "expects at most one FILE",
         .Synopsis = "[FILE]",
         .Description =
             "The nightly job: claims the dimmer (waiting as --wait says), sets its clock (to --at or\n"
             "now) and, when FILE exists, sends that program as it plays on the day (--date, else\n"
             "the date of --at, else today; see 'lx751ctl day'). Without FILE, or when it does not\n"
             "exist, only the clock is set. A file that cannot be read or built is said, the clock\n"
             "is set all the same, and the exit status is 2.\n"},
        {.Name = "serve",
         .Summary = "the dimmer in Home Assistant over MQTT, and the night's work",
         .Run = RunServe,
         .Arguments = {{"FILE", TValueKind::Text, true}},
         .Expects = "expects at most one FILE",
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
