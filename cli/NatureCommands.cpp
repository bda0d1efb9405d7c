// lx751ctl's calendar commands: calendar (show or change a slot's sun, moon and acclimation
// settings) and day (what the program plays on one date).
#include "Cli.h"
#include "CommandLine.h"
#include "FactsText.h"
#include "Output.h"

#include "LightSchemas.h"
#include "Nature.h"
#include "ProgramFile.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

int32_t ParseInteger(const std::string& text, int32_t low, int32_t high, const std::string& what) {
    const bool digits = !text.empty() &&
                        text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string::npos &&
                        text != "-";
    if (!digits || text.size() > 11 || std::stoll(text) < low || std::stoll(text) > high)
        throw EUsage{what + " takes a whole number " + std::to_string(low) + ".." + std::to_string(high) +
                     ", not '" + text + "'"};
    return static_cast<int32_t>(std::stoll(text));
}

// The parts of TEXT between `separator`s; exactly `count` of them, or a usage error.
std::vector<std::string> Split(const std::string& text, char separator, size_t count,
                               const std::string& usage) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != count) throw EUsage{usage + ", not '" + text + "'"};
    return parts;
}

TDate ParseDateArgument(const std::string& option, const std::string& text) {
    const auto date = ParseDate(text);
    if (!date) throw EUsage{option + " takes a date YYYY-MM-DD, not '" + text + "'"};
    return *date;
}

TLightSchemasClass ReadProgramFile(const std::string& path) {
    TLightSchemasClass schemas;
    LoadLightProgramFile(schemas, path);
    return schemas;
}

std::string SettingsText(const TNatureSettings& n) {
    if (n.Empty()) return "no settings";
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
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

int RunCalendar(const TCommandArgs& args) {
    const std::vector<std::string>& positional = args.Positional;
    std::optional<int32_t> slot;
    std::optional<TSunSetting> sun;
    std::optional<int32_t> shift;
    std::optional<TSunClock> clock;
    std::optional<int32_t> strength;
    std::optional<TMoonSetting> moon;
    std::optional<TAcclimationSetting> acclimation;
    const bool noSun = args.Has("--no-sun"), noMoon = args.Has("--no-moon"),
               noAcclimation = args.Has("--no-acclimate");
    if (const auto v = args.Value("--slot")) slot = ParseSlot(*v);
    if (const auto v = args.Value("--sun")) {
        const auto parts = Split(*v, ',', 2, "--sun takes LAT,LON in degrees");
        const auto lat = ParseDegrees(parts[0], 90);
        const auto lon = ParseDegrees(parts[1], 180);
        if (!lat) throw EUsage{"--sun: the latitude must be a number -90..90, not '" + parts[0] + "'"};
        if (!lon) throw EUsage{"--sun: the longitude must be a number -180..180, not '" + parts[1] + "'"};
        sun = TSunSetting{*lat, *lon, 0};
    }
    if (const auto v = args.Value("--shift"))
        shift = ParseInteger(*v, -(MINUTESPERDAY - 1), MINUTESPERDAY - 1, "--shift");
    if (const auto v = args.Value("--clock")) {
        if (*v != "place" && *v != "own") throw EUsage{"--clock takes place or own, not '" + *v + "'"};
        clock = *v == "own" ? TSunClock::Own : TSunClock::Place;
    }
    if (const auto v = args.Value("--strength")) strength = ParseInteger(*v, 0, 100, "--strength");
    if (const auto v = args.Value("--moon")) {
        const auto parts = Split(*v, ':', 2, "--moon takes LAMP:MAX");
        moon = TMoonSetting{ParseInteger(parts[0], 1, LAMPCOUNT, "--moon's lamp"),
                            ParseInteger(parts[1], 0, 100, "--moon's maximum")};
    }
    if (const auto v = args.Value("--acclimate")) {
        const auto parts = Split(*v, ':', 3, "--acclimate takes YYYY-MM-DD:DAYS:PERCENT");
        acclimation = TAcclimationSetting{ParseDateArgument("--acclimate", parts[0]),
                                          ParseInteger(parts[1], 1, INT32_MAX, "--acclimate's days"),
                                          ParseInteger(parts[2], 0, 100, "--acclimate's percentage")};
    }
    if (positional.size() != 1) throw EUsage{"expects one FILE"};
    if (sun && noSun) throw EUsage{"--sun and --no-sun exclude each other"};
    if (moon && noMoon) throw EUsage{"--moon and --no-moon exclude each other"};
    if (acclimation && noAcclimation) throw EUsage{"--acclimate and --no-acclimate exclude each other"};
    if (shift && !sun) throw EUsage{"--shift goes with --sun"};
    if (clock && !sun) throw EUsage{"--clock goes with --sun"};
    if (strength && clock != TSunClock::Own) throw EUsage{"--strength goes with --clock own"};
    const bool change = sun || moon || acclimation || noSun || noMoon || noAcclimation;
    if (change && !slot) throw EUsage{"changing settings needs --slot N"};

    const std::string& path = positional[0];
    TLightSchemasClass schemas = ReadProgramFile(path);
    if (change) {
        TLightSettingsClass& s = *schemas.LightSchema(*slot);
        TNatureSettings n = s.Nature();
        if (sun) {
            n.Sun = *sun;
            n.Sun->Shift = shift.value_or(0);
            n.Sun->Clock = clock.value_or(TSunClock::Place);
            n.Sun->Strength = strength.value_or(100);
        }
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
    const std::vector<std::string>& positional = args.Positional;
    const std::optional<TDate> date = DateOption(args);
    const bool csv = args.Has("--csv");
    if (positional.empty() || positional.size() > 2) throw EUsage{"expects FILE and optionally OUT"};
    const TLightSchemasClass program = ReadProgramFile(positional[0]);
    const TDaySchemas day = SchemasForDate(program, date ? *date : LocalDate(std::time(nullptr)));

    if (csv)
        Out().Write(
            "slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation,clock,strength,day_length,"
            "short_night\n");
    else
        Out().Printf("Date %s\n", DateText(day.Date).c_str());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass& s = *day.Schemas.LightSchema(i);
        if (!s.IsValid()) continue;
        const TSlotDayFacts& f = day.Facts[static_cast<size_t>(i)];
        const std::string rise = f.Sunrise >= 0 ? MinuteText(f.Sunrise) : "";
        const std::string set = f.Sunset >= 0 ? MinuteText(f.Sunset) : "";
        char moon[16] = "", percent[16] = "", length[16] = "";
        if (f.HasMoon) std::snprintf(moon, sizeof moon, "%.3f", f.MoonFraction);
        if (f.HasAcclimation) std::snprintf(percent, sizeof percent, "%.1f", f.AcclimationPercent);
        if (f.HasSun && f.Clock == TSunClock::Own)
            std::snprintf(length, sizeof length, "%.1f", f.PlaceDayLength);
        if (csv) {
            const std::string strength = f.HasSun ? std::to_string(f.Strength) : "";
            const std::string shortNight = f.ShortNight ? std::to_string(f.NightLength) : "";
            Out().Printf("%d,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", i, CsvField(s.Name()).c_str(),
                         MinuteText(s.DayStart()).c_str(), MinuteText(s.EveningStart()).c_str(),
                         MinuteText(s.NightStart()).c_str(), rise.c_str(), set.c_str(),
                         f.HasSun ? SunDayKey(f.SunDay) : "", moon, percent,
                         f.HasSun ? ClockWord(f.Clock) : "", strength.c_str(), length, shortNight.c_str());
            continue;
        }
        std::string line = "Slot " + std::to_string(i) + " \"" + TerminalText(s.Name()) + "\": day " +
                           MinuteText(s.DayStart()) + ", evening " + MinuteText(s.EveningStart()) +
                           ", night " + MinuteText(s.NightStart());
        line += SunFactsText(f);
        if (f.HasMoon) line += std::string("; moon ") + moon;
        if (f.HasAcclimation) line += std::string("; acclimation ") + percent + " %";
        Out().Write(line + "\n");
    }
    if (positional.size() == 2) SaveLightProgramFile(day.Schemas, positional[1]);
    return exDone;
}

} // namespace

std::optional<TDate> DateOption(const TCommandArgs& Args) {
    if (const auto text = Args.Value("--date")) return ParseDateArgument("--date", *text);
    return std::nullopt;
}

TLightSchemasClass ProgramForDate(TLightSchemasClass Program, const std::optional<TDate>& Date) {
    bool settings = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        settings = settings || !Program.LightSchema(i)->Nature().Empty();
    if (!settings) return Program;
    return SchemasForDate(Program, Date ? *Date : LocalDate(std::time(nullptr))).Schemas;
}

const std::vector<TCliCommand>& NatureCommands() {
    static const std::vector<TCliCommand> commands{
        {.Name = "calendar",
         .Summary = "show or change a slot's sun, moon and acclimation settings",
         .RunParsed = RunCalendar,
         .Synopsis = "FILE [--slot N [--sun LAT,LON [--shift MIN] [--clock place|own] [--strength PERCENT] | "
                     "--no-sun] [--moon LAMP:MAX | --no-moon] [--acclimate YYYY-MM-DD:DAYS:PERCENT | "
                     "--no-acclimate]]",
         .Description = "Without changes, prints the calendar settings of every named slot (or of slot N).\n"
                        "With them, changes slot N's settings and saves the file.\n"},
        {.Name = "day",
         .Summary = "what the program plays on one date (--date), optionally as a program file",
         .RunParsed = RunDay,
         .Synopsis = "FILE [--date YYYY-MM-DD] [--csv] [OUT]",
         .Description =
             "Prints, for every named slot, what the program plays on the date (default: today):\n"
             "the day, evening and night start, and what the slot's calendar settings made of\n"
             "the date: on the place's clock sunrise and sunset (a date without either keeps the\n"
             "schema's own times and says so), on the own clock the strength and the place's day\n"
             "length; the moon's illuminated fraction and the acclimation percentage. The night\n"
             "keeps the schema's own length, the evening shrinking first; a day that leaves less\n"
             "even without an evening says 'short night' with the night's length.\n"
             "--csv prints 'slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation,clock,\n"
             "strength,day_length,short_night' (times HH:MM, sun normal/always-up/always-down/\n"
             "no-sunrise/no-sunset, clock place/own, day_length the place's day in minutes on the own\n"
             "clock, short_night the night's minutes where it is short; fields of a setting the slot\n"
             "does not have are empty).\n"
             "OUT: writes that day's ten schemas as an ordinary program file, without settings.\n"},
    };
    return commands;
}
