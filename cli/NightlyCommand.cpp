// lx751ctl nightly: the nightly timers' job. The dimmer plays a program without dates, so a
// living program (sun, moon, acclimation) reaches it one day at a time: every night the clock is
// set and the day's schemas are sent, under one claim so that no other program comes between.
#include "Cli.h"
#include "DeviceSession.h"
#include "Output.h"

#include "DimmerIdentity.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "PlayedProgram.h"
#include "UploadPlan.h"

#include <QDate>
#include <QDateTime>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const char* const NightlyHelp =
    "Usage: lx751ctl nightly [FILE] [--date YYYY-MM-DD] [--at YYYY-MM-DDTHH:MM:SS] [--fit] [options]\n\n"
    "The nightly job. Under one claim of the dimmer (waiting for it as --wait says) it sets the\n"
    "dimmer's clock to --at or to the computer's time now, then writes the light program FILE into\n"
    "the dimmer as it plays on the date (--date, else the date of --at, else today): each slot's\n"
    "sun, moon and acclimation settings applied, as 'lx751ctl day FILE --date D OUT' writes it; a\n"
    "program without such settings is sent as it is. --fit as for upload. Without FILE, or when\n"
    "FILE does not exist, it sets the clock only and says so; a FILE that cannot be read or built\n"
    "is reported, the clock is set all the same, and the exit status is 2.\n"
    "It prints the date, the slots sent and the outcome. The systemd timers lx751-nightly.timer\n"
    "(system and user) run it every night at 03:30 and after a start.\n\nOptions:\n";

std::string TimeOfDay(int32_t Minute) {
    Minute = ((Minute % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", Minute / 60, Minute % 60);
    return text;
}

// Only a file that is not there means "no program yet"; any other failure to reach it is an error.
bool Missing(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// "--name VALUE" or "--name=VALUE" at Args[k]; nothing when Args[k] is another argument.
std::optional<std::string> OptionValue(const std::vector<std::string>& Args, std::size_t& k,
                                       const char* Name) {
    const std::string& a = Args[k];
    const std::size_t n = std::strlen(Name);
    if (a.compare(0, n, Name) != 0) return std::nullopt;
    if (a.size() > n && a[n] == '=') return a.substr(n + 1);
    if (a.size() != n) return std::nullopt;
    if (k + 1 >= Args.size()) throw EUsage{std::string(Name) + " needs a value"};
    return Args[++k];
}

// What the day made of each sent slot, for the journal: its times and what the calendar did.
void PrintDay(const TDaySchemas& Day, const TUploadPlan& Plan) {
    for (int32_t i = 0; i < Plan.SentCount; ++i) {
        const TLightSettingsClass& s = *Day.Schemas.LightSchema(i);
        const TSlotDayFacts& f = Day.Facts[static_cast<std::size_t>(i)];
        std::string line = "slot " + std::to_string(i) + " \"" + TerminalText(s.Name()) + "\": day " +
                           TimeOfDay(s.DayStart()) + ", evening " + TimeOfDay(s.EveningStart()) + ", night " +
                           TimeOfDay(s.NightStart()) + ", " +
                           std::to_string(Plan.Slots[static_cast<std::size_t>(i)].Mode.StepCount) + " steps";
        if (f.HasSun)
            line += f.SunDay == TSunDay::Normal
                        ? "; sunrise " + TimeOfDay(f.Sunrise) + ", sunset " + TimeOfDay(f.Sunset)
                        : "; no sunrise or sunset: the schema's own times";
        char text[48];
        if (f.HasMoon) {
            std::snprintf(text, sizeof text, "; moon %.3f", f.MoonFraction);
            line += text;
        }
        if (f.HasAcclimation) {
            std::snprintf(text, sizeof text, "; acclimation %.1f %%", f.AcclimationPercent);
            line += text;
        }
        Out().Write(line + "\n");
    }
}

// The day's schemas of Program as an upload, said slot by slot; nothing (and the cause on stderr)
// when they cannot be built or slot 0 is free.
std::optional<TUploadPlan> PlanDay(const TLightSchemasClass& Program, const TDate& Date,
                                   const std::string& Path, bool Fit) {
    TDaySchemas day = SchemasForDate(Program, Date);
    TUploadPlan plan;
    try {
        plan = PrepareUpload(day.Schemas, Fit);
    } catch (const std::exception& e) {
        Err().Write("lx751ctl nightly: " + TerminalText(Path) + ", " + DateText(Date) + ", " +
                    TerminalText(e.what()) + "; setting the clock only\n");
        return std::nullopt;
    }
    if (plan.SentCount == 0) {
        Err().Write("lx751ctl nightly: " + TerminalText(Path) +
                    ": slot 0 has no schema, so there is nothing to send; setting the clock only\n");
        return std::nullopt;
    }
    bool living = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        living = living || !Program.LightSchema(i)->Nature().Empty();
    Out().Printf("program %s for %s%s\n", TerminalText(Path).c_str(), DateText(Date).c_str(),
                 living ? "" : " (no calendar settings: sent as it is)");
    PrintDay(day, plan);
    for (const int32_t i : plan.TooComplex)
        Err().Printf("warning: slot %d \"%s\": %s\n", i,
                     TerminalText(plan.Modes[static_cast<std::size_t>(i)].Name).c_str(), TOOCOMPLEXTEXT);
    for (const int32_t i : plan.Deviating) {
        const TSlotPlay& slot = plan.Slots[static_cast<std::size_t>(i)];
        if (ModeTooComplex(slot.Mode)) continue;
        Err().Printf("warning: slot %d \"%s\": plays up to %.1f from the drawn pattern\n", i,
                     TerminalText(slot.Mode.Name).c_str(), slot.SentDeviation.Max);
    }
    return plan;
}

} // namespace

int RunNightly(const std::vector<std::string>& Argv) {
    std::optional<std::string> atText, dateText;
    bool fit = false;
    std::vector<std::string> rest;
    for (std::size_t k = 0; k < Argv.size(); ++k) {
        if (auto v = OptionValue(Argv, k, "--at"))
            atText = *v;
        else if (auto d = OptionValue(Argv, k, "--date"))
            dateText = *d;
        else if (Argv[k] == "--fit")
            fit = true;
        else
            rest.push_back(Argv[k]);
    }
    std::vector<std::string> positional;
    bool help = false;
    const TDeviceOptions options = ParseDeviceOptions(rest, positional, help);
    if (help) {
        Out().Write(NightlyHelp + DeviceOptionsHelp());
        return exDone;
    }
    if (positional.size() > 1) throw EUsage{"expects at most one FILE"};
    std::optional<QDateTime> at;
    if (atText && !(at = ParseAtTime(*atText)))
        throw EUsage{
            "--at takes a local time as YYYY-MM-DDTHH:MM:SS, a real date in the years 0001..9999, not '" +
            *atText + "'"};
    std::optional<TDate> date;
    if (dateText && !(date = ParseDate(*dateText)))
        throw EUsage{"--date takes a date YYYY-MM-DD, not '" + *dateText + "'"};

    // The file is read before the dimmer is looked for, so a broken one is said even on a night
    // without the dimmer.
    const std::string path = positional.empty() ? std::string() : positional[0];
    std::optional<TLightSchemasClass> program;
    bool broken = false;
    if (path.empty()) {
        Out().Write("no program file given: setting the clock only\n");
    } else if (Missing(path)) {
        Out().Write("no program file " + TerminalText(path) + ": setting the clock only\n");
    } else {
        try {
            program = OpenProgram("nightly", path);
        } catch (const std::exception& e) {
            Err().Write("lx751ctl nightly: " + TerminalText(e.what()) + "; setting the clock only\n");
            broken = true;
        }
    }

    TDeviceSession session(options);
    TDimmerSession& dimmer = session.Session();
    if (!session.FindDimmer("nightly")) return exNoDimmer;
    dimmer.SetHoldClaim(true);
    if (!session.ClaimDimmer("nightly")) return exInUse;

    // The day is the one of the moment the dimmer is ours: the wait for it may be long.
    const QDate today = (at ? *at : QDateTime::currentDateTime()).date();
    const TDate day = date ? *date : TDate{today.year(), today.month(), today.day()};
    std::optional<TUploadPlan> plan;
    if (program) {
        plan = PlanDay(*program, day, path, fit);
        broken = !plan;
    }

    QDateTime sent;
    const int clock = session.RunDialogue("nightly", [&] {
        sent = at ? *at : QDateTime::currentDateTime();
        dimmer.SyncClock(sent);
    });
    if (!session.Outcome().Ok()) return clock;
    Out().Printf("clock set to %s\n", sent.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str());
    // A stop signal, or a transcript that failed: nothing more is sent.
    if (clock != exDone) return clock;
    if (!plan) return broken ? exBadInput : exDone;

    const int result = session.RunDialogue("nightly", [&] { dimmer.Upload(plan->Modes); });
    if (!session.Outcome().Ok()) return result;
    Out().Printf("uploaded %d mode(s) in %d requests\n", plan->SentCount, plan->RequestCount);
    return result;
}
