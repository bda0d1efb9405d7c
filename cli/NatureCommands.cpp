// lx751ctl's calendar commands: calendar (show or change a slot's sun, moon and acclimation
// settings) and day (what the program plays on one date).
#include "Cli.h"
#include "CommandLine.h"
#include "FactsText.h"
#include "Output.h"

#include "FileLock.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "ProgramFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Joins whichever of the three settings the slot has with "; ". The add lambda puts the separator
// only before the second and later parts, so a slot with just a moon setting reads "moon lamp 2 up
// to 80" with nothing in front.
std::string SettingsText(const TNatureSettings& n) {
    // With no settings, the joined text would be empty, so a fixed phrase stands in for it.
    if (n.Empty()) return "no settings";
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    // The strength is appended as " at N %" only when Clock is TSunClock::Own; on any other clock
    // it is left out of the line.
    if (n.Sun)
        add("sun " + DegreesText(n.Sun->Latitude) + "," + DegreesText(n.Sun->Longitude) + " shift " +
            std::to_string(n.Sun->Shift) + " min, clock " + ClockWord(n.Sun->Clock) +
            (n.Sun->Clock == TSunClock::Own ? " at " + std::to_string(n.Sun->Strength) + " %" : ""));
    if (n.Moon)
        add("moon lamp " + std::to_string(n.Moon->Lamp) + " up to " + std::to_string(n.Moon->Maximum));
    if (n.Acclimation)
        add("acclimation from " + DateText(n.Acclimation->Start) + ", " +
            std::to_string(n.Acclimation->Days) + " days from " + std::to_string(n.Acclimation->Percent) +
            " %");
    return text;
}

// Reads every option first. If any of them changes a setting, it locks the file, edits the one
// slot and saves before printing, so the listing shows the settings as saved.
int RunCalendar(const TCommandArgs& args) {
    const std::optional<int32_t> slot = args.Get<int32_t>("--slot");
    std::optional<TSunSetting> sun = args.Get<TSunSetting>("--sun");
    const std::optional<TMoonSetting> moon = args.Get<TMoonSetting>("--moon");
    const std::optional<TAcclimationSetting> acclimation = args.Get<TAcclimationSetting>("--acclimate");
    const bool noSun = args.Has("--no-sun"), noMoon = args.Has("--no-moon"),
               noAcclimation = args.Has("--no-acclimate");
    // --shift, --clock and --strength only take effect together with --sun, and default to 0
    // minutes, TSunClock::Place and 100 %. Without --sun they are not read here.
    if (sun) {
        sun->Shift = args.Get<int32_t>("--shift").value_or(0);
        sun->Clock = args.Get<TSunClock>("--clock").value_or(TSunClock::Place);
        sun->Strength = args.Get<int32_t>("--strength").value_or(100);
    }
    const bool change = sun || moon || acclimation || noSun || noMoon || noAcclimation;
    // A change without a slot has no slot to change, so it ends as a usage error before the file
    // is opened or locked.
    if (change && !slot) throw EUsage{"changing settings needs --slot N"};

    const std::string& path = args.Positional[0];
    // Held from before the read until after the save: an edit made meanwhile by another program
    // is either read here or waits for this one.
    const std::unique_ptr<TFileEditLock> lock = change ? LockForEdit(args, path) : nullptr;
    TLightSchemasClass schemas = OpenProgram("calendar", path);
    if (slot) RequireNamedSlot(schemas, *slot, path);
    if (change) {
        // With change true, slot was checked above, so *slot is set here.
        TLightSettingsClass& s = *schemas.LightSchema(*slot);
        // The settings are copied, changed and handed back whole. Each reset runs after its
        // assignment, so --sun with --no-sun leaves the sun unset.
        TNatureSettings n = s.Nature();
        if (sun) n.Sun = *sun;
        if (noSun) n.Sun.reset();
        if (moon) n.Moon = *moon;
        if (noMoon) n.Moon.reset();
        if (acclimation) n.Acclimation = *acclimation;
        if (noAcclimation) n.Acclimation.reset();
        s.SetNature(n);
        SaveLightProgramFile(schemas, path);
    }
    bool any = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass& s = *schemas.LightSchema(i);
        // The conditional binds looser than &&, so this reads slot ? (*slot != i) : (!IsValid &&
        // Empty). With --slot only that slot is listed; otherwise a slot is skipped only when it
        // is both unnamed and without settings, so an unnamed slot that still holds settings is
        // shown.
        if (slot ? *slot != i : !s.IsValid() && s.Nature().Empty()) continue;
        any = true;
        Out().Write(SlotHead(i, s.Name()) + ": " + SettingsText(s.Nature()) + "\n");
    }
    // With --slot the loop always prints that slot, so this line can only appear in the full
    // listing.
    if (!any) Out().Write("no named slot\n");
    return exDone;
}

// The sun field of the --csv output. Every value not named here, TSunDay's normal day among them,
// gives "normal".
const char* SunDayKey(TSunDay day) {
    switch (day) {
    case TSunDay::AlwaysUp:
        return "always-up";
    case TSunDay::AlwaysDown:
        return "always-down";
    case TSunDay::NoSunrise:
        return "no-sunrise";
    case TSunDay::NoSunset:
        return "no-sunset";
    default:
        return "normal";
    }
}

// SchemasForDate gives both the schedules as they play on the date and one facts record per slot.
// The slot is printed as text or as one CSV row, and OUT, when given, receives those dated
// schedules.
int RunDay(const TCommandArgs& args) {
    const bool csv = args.Has("--csv");
    const TDaySchemas day = SchemasForDate(OpenProgram("day", args.Positional[0]), DateOrToday(args));

    if (csv)
        Out().Write(
            "slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation,clock,strength,day_length,"
            "short_night\n");
    else
        Out().Printf("Date %s\n", DateText(day.Date).c_str());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass& s = *day.Schemas.LightSchema(i);
        // Unlike calendar, only valid slots appear here, even when an invalid one has calendar
        // settings.
        if (!s.IsValid()) continue;
        // Facts is indexed by the same slot number as the schemas.
        const TSlotDayFacts& f = day.Facts[static_cast<size_t>(i)];
        if (!csv) {
            Out().Write(SlotHead(i, s.Name()) + ": " + DayTimesText(s) + DayFactsText(f) + "\n");
            continue;
        }
        // Each buffer stays empty when the slot lacks that setting, so every row keeps all
        // fourteen columns.
        char moon[16] = "", percent[16] = "", length[16] = "";
        if (f.HasMoon) std::snprintf(moon, sizeof moon, "%.3f", f.MoonFraction);
        if (f.HasAcclimation) std::snprintf(percent, sizeof percent, "%.1f", f.AcclimationPercent);
        // day_length is filled only on the own clock, e.g. a place-clock slot leaves it empty
        // while strength still shows.
        if (f.HasSun && f.Clock == TSunClock::Own)
            std::snprintf(length, sizeof length, "%.1f", f.PlaceDayLength);
        const std::string strength = f.HasSun ? std::to_string(f.Strength) : "";
        const std::string shortNight = f.ShortNight ? std::to_string(f.NightLength) : "";
        // A negative Sunrise or Sunset means the date has none, and the field is left empty rather
        // than printed as a time.
        Out().Printf("%d,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", i, CsvField(s.Name()).c_str(),
                     MinuteText(s.DayStart()).c_str(), MinuteText(s.EveningStart()).c_str(),
                     MinuteText(s.NightStart()).c_str(), f.Sunrise >= 0 ? MinuteText(f.Sunrise).c_str() : "",
                     f.Sunset >= 0 ? MinuteText(f.Sunset).c_str() : "", f.HasSun ? SunDayKey(f.SunDay) : "",
                     moon, percent, f.HasSun ? ClockWord(f.Clock) : "", strength.c_str(), length,
                     shortNight.c_str());
    }
    // The file is written after everything is printed, from day.Schemas, so OUT holds that date's
    // schedules, not the original program.
    if (args.Positional.size() == 2) SaveLightProgramFile(day.Schemas, args.Positional[1]);
    return exDone;
}

} // namespace

// Built once on first call; the returned reference stays valid for the rest of the run, which the
// dispatcher's loops over the lists rely on.
const std::vector<TCliCommand>& NatureCommands() {
    static const std::vector<TCliCommand> commands{
        {.Name = "calendar",
         .Summary = "show or change a slot's sun, moon and acclimation settings",
         .Run = RunCalendar,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE [--slot N [--sun LAT,LON [--shift MIN] [--clock place|own] [--strength PERCENT] | "
                     "--no-sun] [--moon LAMP:MAX | --no-moon] [--acclimate YYYY-MM-DD:DAYS:PERCENT | "
                     "--no-acclimate] [--wait SECONDS]]",
         .Description = "Without changes, prints the calendar settings of every named slot (or of slot N).\n"
                        "With them, changes slot N's settings and saves the file. The file is locked from\n"
                        "the read to the save, so two programs changing it never lose an edit: while\n"
                        "another one changes it, calendar waits up to --wait SECONDS, else exits with 5.\n"},
        {.Name = "day",
         .Summary = "what the program plays on one date (--date), optionally as a program file",
         .Run = RunDay,
         .Arguments = {{"FILE"}, {"OUT", TValueKind::Text, true}},
         .Expects = "expects FILE and optionally OUT",
         .Synopsis = "FILE [--date YYYY-MM-DD] [--csv] [OUT]",
         .Description =
             "Prints, for every named slot, what the program plays on the date (default: today):\n"
             "the day, evening and night start, and what the slot's calendar settings made of\n"
             "the date: on the place's clock sunrise and sunset (a date without either keeps the\n"
             "schedule's own times and says so), on the own clock the strength and the place's day\n"
             "length; the moon's illuminated fraction and the acclimation percentage. The night\n"
             "keeps the schedule's own length, the evening shrinking first; a day that leaves less\n"
             "even without an evening says 'short night' with the night's length.\n"
             "--csv prints 'slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation,clock,\n"
             "strength,day_length,short_night' (times HH:MM, sun normal/always-up/always-down/\n"
             "no-sunrise/no-sunset, clock place/own, day_length the place's day in minutes on the own\n"
             "clock, short_night the night's minutes where it is short; fields of a setting the slot\n"
             "does not have are empty).\n"
             "OUT: writes that day's ten schedules as an ordinary program file, without settings.\n"},
    };
    return commands;
}
