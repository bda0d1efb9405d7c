// lx751ctl's calendar commands: calendar (show or change a slot's sun, moon and acclimation
// settings) and day (what the program plays on one date).
#include "Cli.h"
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

std::string TimeOfDay(int32_t minute) {
    minute = ((minute % MINUTESPERDAY) + MINUTESPERDAY) % MINUTESPERDAY;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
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
            std::to_string(n.Sun->Shift) + " min");
    if (n.Moon)
        add("moon lamp " + std::to_string(n.Moon->Lamp) + " up to " + std::to_string(n.Moon->Maximum));
    if (n.Acclimation)
        add("acclimation from " + DateText(n.Acclimation->Start) + ", " +
            std::to_string(n.Acclimation->Days) + " days from " + std::to_string(n.Acclimation->Percent) +
            " %");
    return text;
}

const char* const CalendarHelp =
    "Usage: lx751ctl calendar FILE [--slot N [--sun LAT,LON [--shift MIN] | --no-sun]\n"
    "                              [--moon LAMP:MAX | --no-moon]\n"
    "                              [--acclimate YYYY-MM-DD:DAYS:PERCENT | --no-acclimate]]\n\n"
    "Without changes, prints the calendar settings of every named slot (or of slot N).\n"
    "With them, changes slot N's settings and saves the file:\n"
    "  --sun LAT,LON    the day follows the sun at that place (degrees, north and east positive):\n"
    "                   day start := sunrise + shift, evening start := sunset + shift, the night\n"
    "                   keeps its distance from the evening\n"
    "  --shift MIN      minutes added to sunrise and sunset, -1439..1439 (default 0)\n"
    "  --moon LAMP:MAX  lamp 1..5's night level follows the moon: MAX (0..100) at full moon\n"
    "  --acclimate YYYY-MM-DD:DAYS:PERCENT  day and evening levels start at PERCENT (0..100) on that\n"
    "                   date and grow evenly to the full levels over DAYS (at least 1) days\n"
    "  --no-sun, --no-moon, --no-acclimate  remove that setting\n";

int RunCalendar(const std::vector<std::string>& argv) {
    std::vector<std::string> positional;
    std::optional<int32_t> slot;
    std::optional<TSunSetting> sun;
    std::optional<int32_t> shift;
    std::optional<TMoonSetting> moon;
    std::optional<TAcclimationSetting> acclimation;
    bool noSun = false, noMoon = false, noAcclimation = false;
    for (size_t k = 0; k < argv.size(); ++k) {
        const std::string& a = argv[k];
        const auto value = [&]() -> const std::string& {
            if (k + 1 >= argv.size()) throw EUsage{a + " needs a value"};
            return argv[++k];
        };
        if (a == "--help" || a == "-h") {
            Out().Write(CalendarHelp);
            return exDone;
        } else if (a == "--slot") {
            slot = ParseInteger(value(), 0, SCHEMACOUNT - 1, "--slot");
        } else if (a == "--sun") {
            const std::string& v = value();
            const auto parts = Split(v, ',', 2, "--sun takes LAT,LON in degrees");
            const auto lat = ParseDegrees(parts[0], 90);
            const auto lon = ParseDegrees(parts[1], 180);
            if (!lat) throw EUsage{"--sun: the latitude must be a number -90..90, not '" + parts[0] + "'"};
            if (!lon) throw EUsage{"--sun: the longitude must be a number -180..180, not '" + parts[1] + "'"};
            sun = TSunSetting{*lat, *lon, 0};
        } else if (a == "--shift") {
            shift = ParseInteger(value(), -(MINUTESPERDAY - 1), MINUTESPERDAY - 1, "--shift");
        } else if (a == "--moon") {
            const auto parts = Split(value(), ':', 2, "--moon takes LAMP:MAX");
            moon = TMoonSetting{ParseInteger(parts[0], 1, LAMPCOUNT, "--moon's lamp"),
                                ParseInteger(parts[1], 0, 100, "--moon's maximum")};
        } else if (a == "--acclimate") {
            const auto parts = Split(value(), ':', 3, "--acclimate takes YYYY-MM-DD:DAYS:PERCENT");
            acclimation = TAcclimationSetting{ParseDateArgument("--acclimate", parts[0]),
                                              ParseInteger(parts[1], 1, INT32_MAX, "--acclimate's days"),
                                              ParseInteger(parts[2], 0, 100, "--acclimate's percentage")};
        } else if (a == "--no-sun") {
            noSun = true;
        } else if (a == "--no-moon") {
            noMoon = true;
        } else if (a == "--no-acclimate") {
            noAcclimation = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw EUsage{"unknown option '" + a + "'"};
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 1) throw EUsage{"expects one FILE"};
    if (sun && noSun) throw EUsage{"--sun and --no-sun exclude each other"};
    if (moon && noMoon) throw EUsage{"--moon and --no-moon exclude each other"};
    if (acclimation && noAcclimation) throw EUsage{"--acclimate and --no-acclimate exclude each other"};
    if (shift && !sun) throw EUsage{"--shift goes with --sun"};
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

int RunDay(const std::vector<std::string>& argv) {
    std::vector<std::string> positional;
    std::optional<TDate> date;
    bool csv = false;
    for (size_t k = 0; k < argv.size(); ++k) {
        const std::string& a = argv[k];
        if (a == "--help" || a == "-h") {
            Out().Write(
                "Usage: lx751ctl day FILE [--date YYYY-MM-DD] [--csv] [OUT]\n\n"
                "Prints, for every named slot, what the program plays on the date (default: today):\n"
                "the day, evening and night start, and what the slot's calendar settings made of\n"
                "the date: sunrise and sunset, the moon's illuminated fraction and the acclimation\n"
                "percentage. A date without sunrise or sunset keeps the schema's own times and\n"
                "says so.\n"
                "--csv prints 'slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation'\n"
                "(times HH:MM, sun normal/always-up/always-down/no-sunrise/no-sunset; fields of a\n"
                "setting the slot does not have are empty).\n"
                "OUT: writes that day's ten schemas as an ordinary program file, without settings.\n");
            return exDone;
        } else if (a == "--date") {
            if (k + 1 >= argv.size()) throw EUsage{"--date needs a date YYYY-MM-DD"};
            date = ParseDateArgument("--date", argv[++k]);
        } else if (a.rfind("--date=", 0) == 0) {
            date = ParseDateArgument("--date", a.substr(7));
        } else if (a == "--csv") {
            csv = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw EUsage{"unknown option '" + a + "'"};
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty() || positional.size() > 2) throw EUsage{"expects FILE and optionally OUT"};
    const TLightSchemasClass program = ReadProgramFile(positional[0]);
    const TDaySchemas day = SchemasForDate(program, date ? *date : LocalDate(std::time(nullptr)));

    if (csv)
        Out().Write("slot,name,day,evening,night,sunrise,sunset,sun,moon,acclimation\n");
    else
        Out().Printf("Date %s\n", DateText(day.Date).c_str());
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        const TLightSettingsClass& s = *day.Schemas.LightSchema(i);
        if (!s.IsValid()) continue;
        const TSlotDayFacts& f = day.Facts[static_cast<size_t>(i)];
        const std::string rise = f.Sunrise >= 0 ? TimeOfDay(f.Sunrise) : "";
        const std::string set = f.Sunset >= 0 ? TimeOfDay(f.Sunset) : "";
        char moon[16] = "", percent[16] = "";
        if (f.HasMoon) std::snprintf(moon, sizeof moon, "%.3f", f.MoonFraction);
        if (f.HasAcclimation) std::snprintf(percent, sizeof percent, "%.1f", f.AcclimationPercent);
        if (csv) {
            Out().Printf("%d,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", i, CsvField(s.Name()).c_str(),
                         TimeOfDay(s.DayStart()).c_str(), TimeOfDay(s.EveningStart()).c_str(),
                         TimeOfDay(s.NightStart()).c_str(), rise.c_str(), set.c_str(),
                         f.HasSun ? SunDayKey(f.SunDay) : "", moon, percent);
            continue;
        }
        std::string line = "Slot " + std::to_string(i) + " \"" + TerminalText(s.Name()) + "\": day " +
                           TimeOfDay(s.DayStart()) + ", evening " + TimeOfDay(s.EveningStart()) + ", night " +
                           TimeOfDay(s.NightStart());
        if (f.HasSun)
            line += f.SunDay == TSunDay::Normal
                        ? "; sunrise " + rise + ", sunset " + set
                        : std::string("; ") + SunDayText(f.SunDay) + ": the schema's own times";
        if (f.HasMoon) line += std::string("; moon ") + moon;
        if (f.HasAcclimation) line += std::string("; acclimation ") + percent + " %";
        Out().Write(line + "\n");
    }
    if (positional.size() == 2) SaveLightProgramFile(day.Schemas, positional[1]);
    return exDone;
}

} // namespace

const std::vector<TCliCommand>& NatureCommands() {
    static const std::vector<TCliCommand> commands{
        {"calendar", "show or change a slot's sun, moon and acclimation settings", RunCalendar},
        {"day", "what the program plays on one date (--date), optionally as a program file", RunDay},
    };
    return commands;
}
