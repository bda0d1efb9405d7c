// lx751ctl nightly: the nightly timers' job. The dimmer plays a program without dates, so a
// living program (sun, moon, acclimation) reaches it one day at a time: every night the clock is
// set and the day's schemas are sent, under one claim so that no other program comes between.
#include "NightlyCommand.h"
#include "Cli.h"
#include "CommandLine.h"
#include "DeviceSession.h"
#include "FactsText.h"
#include "Output.h"

#include "DimmerIdentity.h"
#include "LightSchemas.h"
#include "ModeTypes.h"
#include "Nature.h"
#include "PlayedProgram.h"
#include "UploadPlan.h"

#include <QDate>
#include <QDateTime>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

bool ProgramFileMissing(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

namespace {

// What the day made of each sent slot, for the journal: its times and what the calendar did.
void PrintDay(const TDaySchemas& Day, const TUploadPlan& Plan) {
    for (int32_t i = 0; i < Plan.SentCount; ++i) {
        const TLightSettingsClass& s = *Day.Schemas.LightSchema(i);
        const auto at = static_cast<std::size_t>(i);
        Out().Write(SlotText(i, s.Name()) + ": " + DayTimesText(s) + ", " +
                    std::to_string(Plan.Slots[at].Mode.StepCount) + " steps" + DayFactsText(Day.Facts[at]) +
                    "\n");
    }
}

} // namespace

std::optional<TUploadPlan> PlanNight(const TLightSchemasClass& Program, const TDate& Date,
                                     const std::string& Path, bool Fit, bool Say, std::string& Why) {
    TDaySchemas day = SchemasForDate(Program, Date);
    TUploadPlan plan;
    try {
        plan = PrepareUpload(day.Schemas, Fit);
    } catch (const std::exception& e) {
        Why = TerminalText(Path) + ", " + DateText(Date) + ", " + TerminalText(e.what());
        return std::nullopt;
    }
    if (plan.SentCount == 0) {
        Why = TerminalText(Path) + ": slot 0 has no schedule, so there is nothing to send";
        return std::nullopt;
    }
    if (!Say) return plan;
    Out().Printf("program %s for %s%s\n", TerminalText(Path).c_str(), DateText(Date).c_str(),
                 HasCalendarSettings(Program) ? "" : " (no calendar settings: sent as it is)");
    PrintDay(day, plan);
    WarnAboutPlan(plan, false, false);
    return plan;
}

int RunNightly(const TCommandArgs& Args) {
    const std::optional<TLocalTime> atTime = Args.Get<TLocalTime>("--at");
    const std::optional<QDateTime> at = atTime ? std::optional(ClockTime(*atTime)) : std::nullopt;
    const std::optional<TDate> date = Args.Get<TDate>("--date");
    const bool fit = Args.Has("--fit");
    const std::vector<std::string>& positional = Args.Positional;

    // The file is read before the dimmer is looked for, so a broken one is said even on a night
    // without the dimmer.
    const std::string path = positional.empty() ? std::string() : positional[0];
    std::optional<TLightSchemasClass> program;
    bool broken = false;
    if (path.empty()) {
        Out().Write("no program file given: setting the clock only\n");
    } else if (ProgramFileMissing(path)) {
        Out().Write("no program file " + TerminalText(path) + ": setting the clock only\n");
    } else {
        try {
            program = OpenProgram("nightly", path);
        } catch (const std::exception& e) {
            Err().Write("lx751ctl nightly: " + TerminalText(e.what()) + "; setting the clock only\n");
            broken = true;
        }
    }

    TDeviceSession session(DeviceOptions(Args));
    TDimmerSession& dimmer = session.Session();
    if (!session.FindDimmer("nightly")) return exNoDimmer;
    dimmer.SetHoldClaim(true);
    if (const int claimed = session.ClaimDimmer("nightly"); claimed != exDone) return claimed;

    // The day is the one of the moment the dimmer is ours: the wait for it may be long.
    const QDate today = (at ? *at : QDateTime::currentDateTime()).date();
    const TDate day = date ? *date : TDate{today.year(), today.month(), today.day()};
    std::optional<TUploadPlan> plan;
    if (program) {
        std::string why;
        plan = PlanNight(*program, day, path, fit, true, why);
        if (!plan) Err().Write("lx751ctl nightly: " + why + "; setting the clock only\n");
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
    Out().Write(UploadedText(*plan));
    return result;
}
