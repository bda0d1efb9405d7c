// lx751ctl's calendar commands: calendar (show or change a slot's sun, moon and acclimation
// settings) and day (what the program plays on one date).
#include "Cli.h"
#include "CommandLine.h"
#include "Output.h"

#include "LightSchemas.h"
#include "Nature.h"
#include "ProgramFile.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string SettingsText(const TNatureSettings& n) {
    if (n.Empty()) return "no settings";
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    if (n.Sun)
        add("sun " + DegreesText(n.Sun->Latitude) + "," + DegreesText(n.Sun->Longitude) + " shift " +
            std::to_string(n.Sun->Shift) + " min");
    if (n.Moon)
        add("moon lamp " + std::to_string(n.Moon->Lamp) + " up to " + std::to_string(n.Moon->Maximum));
    if (n.Acclimation)
        add("acclimation from " + DateText(n.Acclimation->Start) + ", " +
            std::to_string(n.Acclimation->Days) + " days from " + std::to_string(n.Acclimation->Percent) +
            " %");
    return text;
}

int RunCalendar(const TCommandArgs& args) {
    const std::optional<int32_t> slot = args.Get<int32_t>("--slot");
    std::optional<TSunSetting> sun = args.Get<TSunSetting>("--sun");
    const std::optional<TMoonSetting> moon = args.Get<TMoonSetting>("--moon");
    const std::optional<TAcclimationSetting> acclimation = args.Get<TAcclimationSetting>("--acclimate");
    const bool noSun = args.Has("--no-sun"), noMoon = args.Has("--no-moon"),
               noAcclimation = args.Has("--no-acclimate");
    if (sun) sun->Shift = args.Get<int32_t>("--shift").value_or(0);
    const bool change = sun || moon || acclimation || noSun || noMoon || noAcclimation;
    if (change && !slot) throw EUsage{"changing settings needs --slot N"};

    const std::string& path = args.Positional[0];
    TLightSchemasClass schemas = OpenProgram("calendar", path);
    if (slot) RequireNamedSlot(schemas, *slot, path);
    if (change) {
        TLightSettingsClass& s = *schemas.LightSchema(*slot);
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
        if (slot ? *slot != i : !s.IsValid() && s.Nature().Empty()) continue;
        any = true;
        Out().Printf("Slot %d \"%s\": %s\n", i, TerminalText(s.Name()).c_str(),
                     SettingsText(s.Nature()).c_str());
    }
    if (!any) Out().Write("no named slot\n");
    return exDone;
}

const char* SunDayText(TSunDay day) {
    switch (day) {
    case TSunDay::AlwaysUp:
        return "the sun does not set";
    case TSunDay::AlwaysDown:
        return "the sun does not rise";
    case TSunDay::NoSunrise:
        return "no sunrise on this date";
    case TSunDay::NoSunset:
        return "no sunset on this date";
    default:
        return "";
    }
}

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

int RunDay(const TCommandArgs& args) {
    const bool csv = args.Has("--csv");
    const TDaySchemas day = SchemasForDate(OpenProgram("day", args.Positional[0]), DateOrToday(args));

    if (csv)
        Out().Write("slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation\n");
    else
        Out().Printf("Date %s\n", DateText(day.Date).c_str());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass& s = *day.Schemas.LightSchema(i);
        if (!s.IsValid()) continue;
        const TSlotDayFacts& f = day.Facts[static_cast<size_t>(i)];
        if (!csv) {
            Out().Write("Slot " + std::to_string(i) + " \"" + TerminalText(s.Name()) +
                        "\": " + DayTimesText(s) + DayFactsText(f, true) + "\n");
            continue;
        }
        char moon[16] = "", percent[16] = "";
        if (f.HasMoon) std::snprintf(moon, sizeof moon, "%.3f", f.MoonFraction);
        if (f.HasAcclimation) std::snprintf(percent, sizeof percent, "%.1f", f.AcclimationPercent);
        Out().Printf("%d,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", i, CsvField(s.Name()).c_str(),
                     MinuteText(s.DayStart()).c_str(), MinuteText(s.EveningStart()).c_str(),
                     MinuteText(s.NightStart()).c_str(), f.Sunrise >= 0 ? MinuteText(f.Sunrise).c_str() : "",
                     f.Sunset >= 0 ? MinuteText(f.Sunset).c_str() : "", f.HasSun ? SunDayKey(f.SunDay) : "",
                     moon, percent);
    }
    if (args.Positional.size() == 2) SaveLightProgramFile(day.Schemas, args.Positional[1]);
    return exDone;
}

} // namespace

std::string DayTimesText(const TLightSettingsClass& Schema) {
    return "day " + MinuteText(Schema.DayStart()) + ", evening " + MinuteText(Schema.EveningStart()) +
           ", night " + MinuteText(Schema.NightStart());
}

std::string DayFactsText(const TSlotDayFacts& Facts, bool NameTheSunDay) {
    std::string text;
    if (Facts.HasSun)
        text += Facts.SunDay == TSunDay::Normal
                    ? "; sunrise " + MinuteText(Facts.Sunrise) + ", sunset " + MinuteText(Facts.Sunset)
                    : std::string("; ") +
                          (NameTheSunDay ? SunDayText(Facts.SunDay) : "no sunrise or sunset") +
                          ": the schema's own times";
    char number[32];
    if (Facts.HasMoon) {
        std::snprintf(number, sizeof number, "%.3f", Facts.MoonFraction);
        text += std::string("; moon ") + number;
    }
    if (Facts.HasAcclimation) {
        std::snprintf(number, sizeof number, "%.1f", Facts.AcclimationPercent);
        text += std::string("; acclimation ") + number + " %";
    }
    return text;
}

const std::vector<TCliCommand>& NatureCommands() {
    static const std::vector<TCliCommand> commands{
        {.Name = "calendar",
         .Summary = "show or change a slot's sun, moon and acclimation settings",
         .Run = RunCalendar,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE [--slot N [--sun LAT,LON [--shift MIN] | --no-sun] [--moon LAMP:MAX | --no-moon] "
                     "[--acclimate YYYY-MM-DD:DAYS:PERCENT | --no-acclimate]]",
         .Description = "Without changes, prints the calendar settings of every named slot (or of slot N).\n"
                        "With them, changes slot N's settings and saves the file.\n"},
        {.Name = "day",
         .Summary = "what the program plays on one date (--date), optionally as a program file",
         .Run = RunDay,
         .Arguments = {{"FILE"}, {"OUT", TValueKind::Text, true}},
         .Expects = "expects FILE and optionally OUT",
         .Synopsis = "FILE [--date YYYY-MM-DD] [--csv] [OUT]",
         .Description =
             "Prints, for every named slot, what the program plays on the date (default: today):\n"
             "the day, evening and night start, and what the slot's calendar settings made of\n"
             "the date: sunrise and sunset, the moon's illuminated fraction and the acclimation\n"
             "percentage. A date without sunrise or sunset keeps the schema's own times and\n"
             "says so.\n"
             "--csv prints 'slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation'\n"
             "(times HH:MM, sun normal/always-up/always-down/no-sunrise/no-sunset; fields of a\n"
             "setting the slot does not have are empty).\n"
             "OUT: writes that day's ten schemas as an ordinary program file, without settings.\n"},
    };
    return commands;
}
