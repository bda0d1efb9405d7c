/*
 * Parses one command's words against a table of option rows and builds that command's --help text
 * from the same table. ParseCommandArgs works in passes: it first gathers the last raw text of
 * each option, finding each option's row through FindOption (the first row that lists the
 * command). It then turns the texts into values in table order, matches positional words to the
 * command's Arguments, and finally checks the Required, Excludes and Needs rules. CommandHelp
 * reads the same rows for the usage line and the option list, and groups ExitRows into the exit
 * status paragraph. Every wrong input is thrown as EUsage.
 */
#include "CommandLine.h"

#include "Cli.h"

#include "DimmerIdentity.h"
#include "LampSettings.h"
#include "ModeTypes.h"
#include "PlayedProgram.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// One option of one or more commands. A name may have several rows for different commands when
// its help (or what it goes with) differs; a command takes the first row that lists it.
struct TOptionRow {
    // The option as typed, dashes included; compared whole against the text before any '='.
    const char* Name;
    // Shown in --help and in the "needs VALUE" error; for Faults and Year --help puts it in
    // brackets.
    const char* ValueName; // nullptr for a flag
    // Chooses the parser in ParseValue, and whether the option may stand without a following word:
    // Flag, Faults and Year may.
    TValueKind Kind;
    // Matched word by word by Lists.
    const char* Commands;           // the command names, separated by spaces
    const char* Help;               // lines after the first are indented under it
    // Integer limits are cast to whole numbers; Decimal uses only High; Slot, Path and the other
    // kinds ignore both.
    double Low = 0, High = 0;       // Integer, Decimal, Seconds, Minutes
    // Checked after all values are parsed; the error prints Name and ValueName, so a required row
    // needs a ValueName.
    bool Required = false;          // the command does not run without it
    // Checked against the raw texts given, not the parsed values.
    const char* Needs = nullptr;    // the options it goes with, separated by spaces: any one of them;
                                    // "--opt=WORD": that option given as WORD
    const char* Excludes = nullptr; // an option it cannot be given with
};

// Shared by the rows of the options every device command takes; each word must equal a command
// name exactly.
constexpr const char* DeviceCommandNames = "list upload sync-clock manual play nightly serve";
// serve waits for no one: its night's work tries again while another program holds the dimmer.
constexpr const char* WaitingCommandNames = "list upload sync-clock manual play nightly";
// Shared by both --fit rows so the two help texts stay the same.
constexpr const char* FitHelp = "the best-fit steps for a slot whose standard steps do not play as drawn";
// One day: the upper limit of --wait and --hold.
constexpr double SECONDSPERDAY = 86400;

// In the order --help shows them, and the order their values are checked in.
const TOptionRow OptionRows[] = {
    {"--force", nullptr, TValueKind::Flag, "new", "write over an existing file"},
    {"--slot", "N", TValueKind::Slot, "steps", "only slot N (0..9)"},
    {"--slot", "N", TValueKind::Slot, "pattern play", "the slot (0..9)", 0, 0, true},
    {"--slot", "N", TValueKind::Slot, "calendar", "the slot (0..9) to show or change"},
    {"--csv", nullptr, TValueKind::Flag, "steps pattern check day dose", "print comma-separated values"},
    {"--played", nullptr, TValueKind::Flag, "pattern", "print what the dimmer plays from the steps"},
    {"--fit", nullptr, TValueKind::Flag, "pattern", FitHelp, 0, 0, false, "--played"},
    {"--fit", nullptr, TValueKind::Flag, "steps check dose upload play nightly", FitHelp},
    {"--date", "YYYY-MM-DD", TValueKind::Date, "steps pattern check dose upload play",
     "the date the calendar settings are applied for (default: today)"},
    {"--year", "YYYY", TValueKind::Year, "check dose",
     "every day of the year YYYY (default: this year) instead of one date", 0, 0, false, nullptr, "--date"},
    {"--date", "YYYY-MM-DD", TValueKind::Date, "day", "the date (default: today)"},
    {"--date", "YYYY-MM-DD", TValueKind::Date, "nightly",
     "the day whose program is sent (default: the date of --at, else today)"},
    {"--sun", "LAT,LON", TValueKind::Place, "calendar",
     "the day follows the sun at that place (degrees, north and east positive);\n"
     "the night keeps the schedule's own length, the evening shrinking first",
     0, 0, false, nullptr, "--no-sun"},
    {"--shift", "MIN", TValueKind::Integer, "calendar",
     "minutes added to the day start and the evening start, -1439..1439\n"
     "(default 0)",
     -(MINUTESPERDAY - 1), MINUTESPERDAY - 1, false, "--sun"},
    {"--clock", "place|own", TValueKind::SunClock, "calendar",
     "place (default): day start := sunrise + shift, evening start := sunset +\n"
     "shift, in the computer's time; own: the place's day length, scaled by\n"
     "--strength, around the schedule's own midday",
     0, 0, false, "--sun"},
    {"--strength", "PERCENT", TValueKind::Integer, "calendar",
     "with --clock own: how much of the place's seasons the day follows,\n"
     "0..100 (default 100): day length := own + PERCENT/100 x (place's - 12 h)",
     0, 100, false, "--clock=own"},
    {"--moon", "LAMP:MAX", TValueKind::MoonLight, "calendar",
     "lamp 1..5's night level follows the moon: MAX (0..100) at full moon", 0, 0, false, nullptr,
     "--no-moon"},
    {"--acclimate", "YYYY-MM-DD:DAYS:PERCENT", TValueKind::Acclimation, "calendar",
     "day and evening levels start at PERCENT (0..100) on that date and grow\n"
     "evenly to the full levels over DAYS (at least 1) days",
     0, 0, false, nullptr, "--no-acclimate"},
    {"--no-sun", nullptr, TValueKind::Flag, "calendar", "remove the sun setting"},
    {"--no-moon", nullptr, TValueKind::Flag, "calendar", "remove the moon setting"},
    {"--no-acclimate", nullptr, TValueKind::Flag, "calendar", "remove the acclimation setting"},
    {"--lamp", "N", TValueKind::Integer, "lamps", "the lamp (1..5) whose settings change", 1, LAMPCOUNT,
     false, "--watts --no-watts --ppfd --no-ppfd"},
    {"--watts", "W", TValueKind::Decimal, "lamps", "lamp N's power at 100 % in watts, 0..100000", 0,
     MaxLampWatts, false, "--lamp", "--no-watts"},
    {"--no-watts", nullptr, TValueKind::Flag, "lamps", "remove lamp N's watts", 0, 0, false, "--lamp"},
    {"--ppfd", "P", TValueKind::Decimal, "lamps",
     "the light lamp N gives at 100 % where the animals or plants are\n"
     "(PPFD, µmol/m²/s), 0..10000",
     0, MaxLampPpfd, false, "--lamp", "--no-ppfd"},
    {"--no-ppfd", nullptr, TValueKind::Flag, "lamps", "remove lamp N's PPFD", 0, 0, false, "--lamp"},
    {"--price", "P", TValueKind::Decimal, "lamps", "the price of a kWh, 0..100000", 0, MaxPricePerKwh, false,
     nullptr, "--no-price"},
    {"--no-price", nullptr, TValueKind::Flag, "lamps", "remove the price"},
    {"--wait", "SECONDS", TValueKind::Seconds, "calendar lamps",
     "wait this long for the file while another program changes it (default 0)", 0, SECONDSPERDAY},
    {"--all", nullptr, TValueKind::Flag, "list", "list every HID device"},
    {"--at", "YYYY-MM-DDTHH:MM:SS", TValueKind::LocalTime, "sync-clock nightly",
     "the local time to set (default: now)"},
    {"--hold", "SECONDS", TValueKind::Seconds, "manual", "how long to keep the levels (default 0)", 0,
     SECONDSPERDAY},
    {"--minutes", "M", TValueKind::Minutes, "play", "minutes of wall time for the day (default 2)", 0.01,
     10080},
    {"--from", "HH:MM", TValueKind::TimeOfDay, "play", "the time of day to start at (default 00:00)"},
    {"--to", "HH:MM", TValueKind::TimeOfDay, "play", "the time of day to end at (default 23:59)"},
    {"--mqtt", "URL", TValueKind::Text, "serve",
     "the broker: mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883, TLS)", 0, 0, true},
    {"--mqtt-user", "USER", TValueKind::Text, "serve", "log in to the broker as USER"},
    {"--mqtt-password-file", "PATH", TValueKind::Path, "serve",
     "the password: the first line of PATH (never on the command line)", 0, 0, false, "--mqtt-user"},
    {"--mqtt-ca", "PATH", TValueKind::Path, "serve",
     "the CA certificates that sign the broker's (mqtts://; default: the system's)"},
    {"--discovery-prefix", "PREFIX", TValueKind::Text, "serve",
     "Home Assistant's discovery topic prefix (default homeassistant)"},
    {"--node-id", "ID", TValueKind::Text, "serve",
     "this dimmer's id in the topics and entity ids (default lx751)"},
    {"--slot", "N", TValueKind::Slot, "serve", "the slot the dimmer runs (default 0, the first named one)"},
    {"--simulate", "FAULTS", TValueKind::Faults, DeviceCommandNames,
     "talk to a simulated dimmer; FAULTS is a comma list of refuse@N,\n"
     "drop@N, short@N, garble@N, unplug@N (N counts requests from 1)\n"
     "and latency=MS"},
    {"--timeout-ms", "MS", TValueKind::Integer, DeviceCommandNames,
     "how long to wait for each answer (default 5000)", 1, 3600000},
    {"--transcript", "PATH", TValueKind::Path, DeviceCommandNames,
     "append every report written to the dimmer (65 bytes each) to PATH"},
    {"--wait", "SECONDS", TValueKind::Seconds, WaitingCommandNames,
     "wait this long for a dimmer another program is using (default 0)", 0, SECONDSPERDAY},
    {"--verbose", nullptr, TValueKind::Flag, DeviceCommandNames,
     "log the connection, the claim, each dialogue and every report to stderr"},
};

// One cause of an exit status; "*" for every command. Rows of one status are joined in --help.
struct TExitRow {
    // Printed as a number at the head of its group.
    int Status;
    // Command names separated by spaces, or "*".
    const char* Commands;
    const char* Text;
};

// Rows of one status must stand next to each other: CommandHelp only joins a row to the group just
// before it. The order here is also the order printed.
const TExitRow ExitRows[] = {
    {exDone, "*", "done"},
    {exFailed, "upload sync-clock manual play nightly",
     "the dimmer refused a request or did not answer in time"},
    {exBadInput, "rewrite steps pattern check calendar day lamps dose upload play nightly serve",
     "the file cannot be read"},
    {exBadInput, "steps pattern check dose upload play nightly", "a slot cannot be built"},
    {exBadInput, "steps pattern play calendar", "the slot asked for is free"},
    {exBadInput, "new", "the file exists (without --force)"},
    {exBadInput, "upload", "slot 0 is empty"},
    {exBadInput, "serve",
     "the slot asked for is free, the password file cannot be read, or the broker refuses the login or TLS"},
    {exBadInput, "*", "a write failed (the cause is printed)"},
    {exTooComplex, "steps pattern", "a printed slot is too complex for the dimmer"},
    {exTooComplex, "check", "a named slot does not play as drawn (--year: on any day)"},
    {exNoDimmer, WaitingCommandNames, "no dimmer found"},
    {exInUse, "upload sync-clock manual play nightly", "another program is using the dimmer (after --wait)"},
    {exInUse, "calendar lamps", "another program is changing the file (after --wait)"},
    {exUsage, "*", "wrong usage"},
    {exInterrupted, "upload sync-clock manual play nightly", "stopped by SIGINT or SIGTERM"},
    {exOutputClosed, "*", "the reader of the output went away early"},
};

// Splits COMMANDS on single spaces and compares each word whole. Example: "steps pattern" with
// "pattern" fails on "steps" (0..5), then matches "pattern" (6..13).
bool Lists(const char* Commands, std::string_view Name) {
    const std::string_view list(Commands);
    if (list == "*") return true;
    // The <= lets the last word, which ends at the text's end, be compared; from then jumps past
    // the size and the loop stops.
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t end = list.find(' ', from);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(from, end - from) == Name) return true;
        from = end + 1;
    }
    return false;
}

// Table order decides: when two rows with one name both list a command, the later row is never
// used for it.
const TOptionRow* FindOption(std::string_view Command, std::string_view Option) {
    for (const TOptionRow& row : OptionRows)
        if (Option == row.Name && Lists(row.Commands, Command)) return &row;
    return nullptr;
}

// Whether TEXT names OPTION as a whole word ("--to" is not in "--timeout-ms").
bool Mentions(std::string_view Text, std::string_view Option) {
    // Looks at every place OPTION occurs; only the character after a match decides.
    for (std::size_t at = Text.find(Option); at != std::string_view::npos; at = Text.find(Option, at + 1)) {
        const std::size_t end = at + Option.size();
        // At the end of the text, or followed by a character that cannot continue an option name
        // (not a letter, digit or '-').
        if (end == Text.size() || !(std::isalnum(static_cast<unsigned char>(Text[end])) || Text[end] == '-'))
            return true;
    }
    return false;
}

// Runs of spaces give no empty words; a newline does not separate words.
std::vector<std::string> Words(const std::string& Text) {
    std::vector<std::string> words;
    for (std::size_t from = 0; from < Text.size();) {
        std::size_t end = Text.find(' ', from);
        if (end == std::string::npos) end = Text.size();
        if (end > from) words.push_back(Text.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

// Words joined into lines of at most WIDTH, continued lines starting with INDENT.
std::string Wrap(const std::vector<std::string>& Words, std::size_t Width, const std::string& Indent) {
    // A word is never split, so a word longer than WIDTH gets a line of its own. Example, width
    // 10: "ab", "cd", "efghij" give "ab cd" (5 characters; adding 7 more would make 12), then a
    // line of INDENT plus "efghij".
    std::string text, line;
    for (const std::string& w : Words) {
        // The test for an empty line keeps the first word on the first line however long it is.
        if (!line.empty() && line.size() + 1 + w.size() > Width) {
            text += line + "\n";
            line = Indent;
        }
        // No space after an empty line or a line holding only the indent.
        line += (line.empty() || line == Indent ? "" : " ") + w;
    }
    // The result always ends in a newline; no words at all give "\n".
    return text + line + "\n";
}

// Placeholders the descriptions share with the code's constants.
std::string Expand(std::string Text) {
    // Each buffer holds its formatted number with room to spare.
    char ids[16];
    // The vendor and product ids as four hexadecimal digits each, joined by a colon.
    std::snprintf(ids, sizeof ids, "%04x:%04x", DIMMERVENDORID, DIMMERPRODUCTID);
    char limit[16], night[16];
    // The limit has no decimals, the night value one.
    std::snprintf(limit, sizeof limit, "%.0f", PLAYSASDRAWNLIMIT);
    std::snprintf(night, sizeof night, "%.1f", NIGHTLIGHTLIMIT);
    const std::pair<std::string, std::string> values[] = {
        {"{product}", DIMMERPRODUCT}, {"{ids}", ids}, {"{limit}", limit}, {"{night}", night}};
    // The search goes on after the inserted value, so a value that contains its own key is not
    // expanded again.
    for (const auto& [key, value] : values)
        for (std::size_t at = Text.find(key); at != std::string::npos; at = Text.find(key, at + value.size()))
            Text.replace(at, key.size(), value);
    return Text;
}

// A whole number: an optional minus sign and digits, within Low..High.
int32_t ParseInteger(const std::string& Text, int64_t Low, int64_t High, const std::string& What) {
    // The offset of the first digit: 1 when the text starts with '-', else 0. A '+' sign makes the
    // text unshaped.
    const std::size_t digits = Text.rfind('-', 0) == 0 ? 1 : 0;
    const bool shaped =
        Text.size() > digits && Text.find_first_not_of("0123456789", digits) == std::string::npos;
    // More digits than any range here holds are out of it, and stay clear of overflow.
    const bool fits = shaped && Text.size() - digits <= 18;
    // stoll runs only on a shaped text of at most 18 digits, which is below the range of long
    // long, so it cannot throw. Example: "-5" against 1..5 parses to -5 and is refused below;
    // "007" gives 7.
    const long long value = fits ? std::stoll(Text) : 0;
    if (!fits || value < Low || value > High)
        throw EUsage{What + " takes a whole number " + std::to_string(Low) + ".." + std::to_string(High) +
                     ", not '" + Text + "'"};
    return static_cast<int32_t>(value);
}

// A real number (as strtod reads it, the whole text) within Low..High; UNIT says what it counts.
double ParseReal(const std::string& Text, double Low, double High, const char* Unit,
                 const std::string& What) {
    // strtod skips leading white space and reads exponents and "inf"/"nan"; isfinite refuses the
    // last two. *end must be the terminator, so text after the number is refused. The empty check
    // is needed because strtod leaves end at the terminator for "".
    char* end = nullptr;
    const double value = std::strtod(Text.c_str(), &end);
    if (Text.empty() || *end != '\0' || !std::isfinite(value) || value < Low || value > High) {
        char range[64];
        // %g prints the limits without trailing zeros, e.g. "0.01..10080".
        std::snprintf(range, sizeof range, "%g..%g", Low, High);
        throw EUsage{What + " takes " + Unit + " " + range + ", not '" + Text + "'"};
    }
    return value;
}

// A decimal number 0..High as a file writes it, in millionths: kept exactly, as the file keeps it.
int64_t ParseAmount(const std::string& Text, double High, const std::string& What) {
    // The limit drops any fraction of HIGH; it appears in the message as that whole number.
    const auto limit = static_cast<int64_t>(High);
    // An empty result means the text is not a number within the limit.
    const auto value = ParseMillionths(Text, limit);
    if (!value) throw EUsage{What + " takes a number 0.." + std::to_string(limit) + ", not '" + Text + "'"};
    return *value;
}

// YYYY, 1000..9999; none given: this year.
int32_t ParseYear(const std::string& Text, const std::string& What) {
    // The empty text comes from a --year given without a year word after it: the current local
    // year.
    if (Text.empty()) return LocalDate(std::time(nullptr)).Year;
    // Exactly four digits with no leading zero, so only 1000..9999.
    const bool shaped =
        Text.size() == 4 && Text.find_first_not_of("0123456789") == std::string::npos && Text[0] != '0';
    if (!shaped) throw EUsage{What + " takes a year YYYY (1000..9999), not '" + Text + "'"};
    return std::stoi(Text);
}

// Only the exact lowercase words are accepted.
TSunClock ParseSunClock(const std::string& Text, const std::string& What) {
    if (Text == "place") return TSunClock::Place;
    if (Text == "own") return TSunClock::Own;
    throw EUsage{What + " takes place or own, not '" + Text + "'"};
}

// At most two digits, so stoi cannot throw, and the value must stay below SCHEMACOUNT. "05" is
// accepted as 5.
int32_t ParseSlot(const std::string& Text, const std::string& What) {
    if (Text.empty() || Text.size() > 2 || Text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(Text) >= SCHEMACOUNT)
        throw EUsage{What + " takes a slot number 0..9, not '" + Text + "'"};
    return std::stoi(Text);
}

// "HH:MM" (or "H:MM"), 00:00..23:59, as a minute of the day.
int32_t ParseTimeOfDay(const std::string& Text, const std::string& What) {
    // One or two hour digits, one colon, exactly two minute digits. Unshaped text leaves -1 in
    // both fields, which the range check refuses.
    const auto colon = Text.find(':');
    const bool shaped = colon != std::string::npos && (colon == 1 || colon == 2) &&
                        Text.size() == colon + 3 &&
                        Text.find_first_not_of("0123456789:") == std::string::npos &&
                        Text.find(':', colon + 1) == std::string::npos;
    const int32_t hour = shaped ? std::stoi(Text.substr(0, colon)) : -1;
    const int32_t minute = shaped ? std::stoi(Text.substr(colon + 1)) : -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw EUsage{What + " takes a time of day HH:MM, 00:00..23:59, not '" + Text + "'"};
    // Example: "7:05" gives 7 * 60 + 5 = 425. "24:00" is shaped but refused for its hour.
    return hour * 60 + minute;
}

TDate ParseDateValue(const std::string& Text, const std::string& What) {
    const auto date = ParseDate(Text);
    if (!date) throw EUsage{What + " takes a date YYYY-MM-DD, not '" + Text + "'"};
    return *date;
}

// "YYYY-MM-DDTHH:MM:SS": a date that exists and a time to the second. The fields are sent as they
// are written (the dimmer knows no time zone), so no zone may shift them.
TLocalTime ParseLocalTime(const std::string& Text, const std::string& What) {
    // Each '0' in the shape needs a digit; every other character must match exactly. The length is
    // checked first, so the index stays inside both.
    static constexpr char shape[] = "0000-00-00T00:00:00";
    bool shaped = Text.size() == sizeof shape - 1;
    for (std::size_t k = 0; shaped && k < Text.size(); ++k) {
        const bool digit = std::isdigit(static_cast<unsigned char>(Text[k])) != 0;
        // The loop stops at the first mismatch because shaped is in its condition.
        shaped = shape[k] == '0' ? digit : Text[k] == shape[k];
    }
    const auto field = [&](std::size_t from, std::size_t length) {
        // Called only on a shaped text, where every field is all digits.
        return std::stoi(Text.substr(from, length));
    };
    // The empty TLocalTime only carries an unshaped text on to the error.
    const TLocalTime t =
        shaped ? TLocalTime{{field(0, 4), field(5, 2), field(8, 2)}, field(11, 2), field(14, 2), field(17, 2)}
               : TLocalTime{};
    // QDate refuses dates that do not exist (February 30, year 0000); QTime keeps hour, minute and
    // second in range.
    if (!shaped || !QDate(t.Date.Year, t.Date.Month, t.Date.Day).isValid() ||
        !QTime(t.Hour, t.Minute, t.Second).isValid())
        throw EUsage{
            What + " takes a local time as YYYY-MM-DDTHH:MM:SS, a real date in the years 0001..9999, not '" +
            Text + "'"};
    return t;
}

// The parts of TEXT between SEPARATORs; exactly COUNT of them, or a usage error.
std::vector<std::string> Split(const std::string& Text, char Separator, std::size_t Count,
                               const std::string& Usage) {
    // Starts with one empty part, so text without a separator is one part and "" is one empty
    // part. Two separators in a row give an empty part, which the value parsers then refuse.
    // Example: "2:40" becomes "2" and "40".
    std::vector<std::string> parts(1);
    for (const char c : Text) {
        if (c == Separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // Too few or too many parts are refused before any part is read.
    if (parts.size() != Count) throw EUsage{Usage + ", not '" + Text + "'"};
    return parts;
}

// The latitude is limited to 90 degrees, the longitude to 180; each has its own error.
TSunSetting ParsePlace(const std::string& Text, const std::string& What) {
    const auto parts = Split(Text, ',', 2, What + " takes LAT,LON in degrees");
    const auto lat = ParseDegrees(parts[0], 90);
    const auto lon = ParseDegrees(parts[1], 180);
    if (!lat) throw EUsage{What + ": the latitude must be a number -90..90, not '" + parts[0] + "'"};
    if (!lon) throw EUsage{What + ": the longitude must be a number -180..180, not '" + parts[1] + "'"};
    return TSunSetting{*lat, *lon, 0};
}

// Example: "2:40" is lamp 2 with 40 at full moon. Each part's error says which part is wrong.
TMoonSetting ParseMoonLight(const std::string& Text, const std::string& What) {
    const auto parts = Split(Text, ':', 2, What + " takes LAMP:MAX");
    return TMoonSetting{ParseInteger(parts[0], 1, LAMPCOUNT, What + "'s lamp"),
                        ParseInteger(parts[1], 0, 100, What + "'s maximum")};
}

// DAYS must be at least 1 and has no upper limit but int32; the date goes through the --date
// parser.
TAcclimationSetting ParseAcclimation(const std::string& Text, const std::string& What) {
    const auto parts = Split(Text, ':', 3, What + " takes YYYY-MM-DD:DAYS:PERCENT");
    // The date part's error names the option itself.
    return TAcclimationSetting{ParseDateValue(parts[0], What),
                               ParseInteger(parts[1], 1, INT32_MAX, What + "'s days"),
                               ParseInteger(parts[2], 0, 100, What + "'s percentage")};
}

// TEXT as a value of KIND for the option or argument WHAT; EUsage naming WHAT when it is not one.
TArgValue ParseValue(TValueKind Kind, const std::string& Text, const std::string& What, double Low,
                     double High) {
    // Every kind returns from its own case.
    switch (Kind) {
    case TValueKind::Flag:
        return {};
    // Faults and Text come back as written, even empty; --simulate given alone has the empty text.
    case TValueKind::Faults:
    case TValueKind::Text:
        return Text;
    case TValueKind::Path:
        if (Text.empty()) throw EUsage{What + " needs a path"};
        return Text;
    case TValueKind::Slot:
        return ParseSlot(Text, What);
    case TValueKind::Integer:
        // The row's limits are whole numbers, so the casts lose nothing.
        return ParseInteger(Text, static_cast<int64_t>(Low), static_cast<int64_t>(High), What);
    case TValueKind::Decimal:
        // Only High is passed; the low end is always 0.
        return ParseAmount(Text, High, What);
    case TValueKind::Seconds:
        return ParseReal(Text, Low, High, "seconds", What);
    case TValueKind::Minutes:
        return ParseReal(Text, Low, High, "minutes of wall time", What);
    case TValueKind::TimeOfDay:
        return ParseTimeOfDay(Text, What);
    case TValueKind::Date:
        return ParseDateValue(Text, What);
    case TValueKind::Year:
        return ParseYear(Text, What);
    case TValueKind::LocalTime:
        return ParseLocalTime(Text, What);
    case TValueKind::Place:
        return ParsePlace(Text, What);
    case TValueKind::SunClock:
        return ParseSunClock(Text, What);
    case TValueKind::MoonLight:
        return ParseMoonLight(Text, What);
    case TValueKind::Acclimation:
        return ParseAcclimation(Text, What);
    }
    // Reached only by a Kind value outside the named enumerators.
    throw std::logic_error("lx751ctl: an option of no known kind");
}

// Whether the options a row needs are given (GIVEN: the text of each option given): any one of
// them, and "--opt=WORD" only when --opt was given as WORD.
bool NeedMet(const char* Needs, const std::map<std::string, std::string, std::less<>>& Given) {
    // Each word is either a bare option name or "--opt=WORD". Example: "--clock=own" holds only
    // when --clock was given with the text "own". With "--watts --no-watts --ppfd --no-ppfd", any
    // one given is enough.
    for (const std::string& need : Words(Needs)) {
        const std::size_t eq = need.find('=');
        // Without '=', eq is npos and the whole word is the name.
        const auto text = Given.find(std::string_view(need).substr(0, eq));
        if (text != Given.end() && (eq == std::string::npos || text->second == need.substr(eq + 1)))
            return true;
    }
    return false;
}

// "--lamp", "--clock own", "--watts, --no-watts or --ppfd".
std::string NeedsText(const char* Needs) {
    // "--clock=own" is shown as "--clock own"; three needs give "a, b or c".
    const std::vector<std::string> needs = Words(Needs);
    std::string text;
    for (std::size_t k = 0; k < needs.size(); ++k) {
        std::string need = needs[k];
        std::replace(need.begin(), need.end(), '=', ' ');
        // No separator before the first word, " or " before the last, ", " between the others.
        text += (k == 0 ? "" : k + 1 == needs.size() ? " or " : ", ") + need;
    }
    return text;
}

} // namespace

// Collects the words first and only then parses and checks them, so the order of the options on
// the line does not matter.
TCommandArgs ParseCommandArgs(const TCliCommand& Command, const std::vector<std::string>& Args) {
    TCommandArgs parsed;
    // An option given twice keeps its last text. std::less<> lets NeedMet look names up by
    // string_view.
    std::map<std::string, std::string, std::less<>> given; // the last text of each option
    for (std::size_t k = 0; k < Args.size(); ++k) {
        const std::string& a = Args[k];
        // --help anywhere wins; the other words are still collected, but nothing is checked.
        if (a == "--help" || a == "-h") {
            parsed.Help = true;
            continue;
        }
        // A word that does not start with '-', a lone "-", and a negative number such as "-5" are
        // positional.
        if (a.size() < 2 || a[0] != '-' || std::isdigit(static_cast<unsigned char>(a[1]))) {
            parsed.Positional.push_back(a);
            continue;
        }
        // Only a "--" option can carry "=VALUE"; a single-dash word other than -h is looked up
        // whole and is unknown.
        const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, eq);
        // Options that belong only to other commands are unknown here.
        const TOptionRow* row = FindOption(Command.Name, name);
        // A flag given a value is not that flag.
        if (!row || (row->Kind == TValueKind::Flag && eq != std::string::npos))
            throw EUsage{"unknown option '" + a + "'"};
        // A year may follow as the next word; a word that is not all digits is no year.
        const bool digitsNext = k + 1 < Args.size() && !Args[k + 1].empty() &&
                                Args[k + 1].find_first_not_of("0123456789") == std::string::npos;
        // Where the text comes from, in order: after '=', a following all-digit word for a Year,
        // nothing for Flag, Faults and a lone Year, else the next word even when it starts with
        // '-'. "--simulate drop@3" therefore leaves "drop@3" as a positional word, and "--year
        // 2025" takes 2025.
        if (eq != std::string::npos)
            given[name] = a.substr(eq + 1);
        else if (row->Kind == TValueKind::Year && digitsNext)
            given[name] = Args[++k];
        else if (row->Kind == TValueKind::Flag || row->Kind == TValueKind::Faults ||
                 row->Kind == TValueKind::Year)
            given[name] = "";
        else if (k + 1 < Args.size())
            given[name] = Args[++k];
        else
            throw EUsage{name + " needs " + row->ValueName};
    }
    // Help is given whatever the values say.
    if (parsed.Help) return parsed;

    // Values are parsed in table order, so the first bad option in the table is the one reported.
    for (const TOptionRow& row : OptionRows) {
        const auto text = given.find(row.Name);
        // Only the row FindOption picks for this command is parsed; other rows with the same name
        // are skipped.
        if (text != given.end() && FindOption(Command.Name, row.Name) == &row)
            parsed.fValues[row.Name] = ParseValue(row.Kind, text->second, row.Name, row.Low, row.High);
    }
    // Positional words are matched to Arguments by position, so only trailing optional arguments
    // can be left out.
    const auto& arguments = Command.Arguments;
    // The arguments without the Optional mark set the minimum.
    const auto required =
        std::count_if(arguments.begin(), arguments.end(), [](const TArgument& a) { return !a.Optional; });
    // Too few or too many words give the command's own usage text.
    if (parsed.Positional.size() < static_cast<std::size_t>(required) ||
        parsed.Positional.size() > arguments.size())
        throw EUsage{Command.Expects};
    // Each word is parsed with its argument's kind and limits, its errors naming the argument.
    for (std::size_t k = 0; k < parsed.Positional.size(); ++k)
        parsed.fArguments.push_back(ParseValue(arguments[k].Kind, parsed.Positional[k], arguments[k].Name,
                                               arguments[k].Low, arguments[k].High));
    // Checked after parsing, so a bad value is reported before a missing required option.
    for (const TOptionRow& row : OptionRows) {
        // Skips rows of other commands and rows shadowed by an earlier row with the same name.
        if (FindOption(Command.Name, row.Name) != &row) continue;
        // Presence is tested on the parsed values through Has.
        if (row.Required && !parsed.Has(row.Name))
            throw EUsage{std::string(row.Name) + " " + row.ValueName + " is required"};
    }
    // Excludes and Needs are checked only for options that were given.
    for (const TOptionRow& row : OptionRows) {
        // The same row choice as in parsing, so each given option is checked by its own row.
        if (FindOption(Command.Name, row.Name) != &row || !parsed.Has(row.Name)) continue;
        // Excludes names a single option.
        if (row.Excludes && parsed.Has(row.Excludes))
            throw EUsage{std::string(row.Name) + " and " + row.Excludes + " exclude each other"};
        // Example: "--strength 50 --clock place" fails here with "--strength goes with --clock
        // own".
        if (row.Needs && !NeedMet(row.Needs, given))
            throw EUsage{std::string(row.Name) + " goes with " + NeedsText(row.Needs)};
    }
    return parsed;
}

std::string CommandHelp(const TCliCommand& Command) {
    const std::string synopsis = Command.Synopsis ? Command.Synopsis : "";
    std::vector<std::string> usage{"Usage:", "lx751ctl", Command.Name};
    for (std::string& word : Words(synopsis))
        usage.push_back(std::move(word));
    std::string options;
    for (const TOptionRow& row : OptionRows) {
        // Lists the option only when this row is the one FindOption picks for the command.
        if (!Lists(row.Commands, Command.Name) || FindOption(Command.Name, row.Name) != &row) continue;
        std::string left = row.Name;
        // Faults shows "[=FAULTS]" because its value only comes after '='; Year shows " [YYYY]"
        // because the year word may be left out.
        if (row.Kind == TValueKind::Faults)
            left += std::string("[=") + row.ValueName + "]";
        else if (row.Kind == TValueKind::Year)
            left += std::string(" [") + row.ValueName + "]";
        else if (row.Kind != TValueKind::Flag)
            left += std::string(" ") + row.ValueName;
        // Options the synopsis already names, such as required ones, get no bracketed copy.
        if (!Mentions(synopsis, row.Name)) usage.push_back("[" + left + "]");
        // Help text starts at column 24.
        std::string line = "  " + left;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "literal" + temporary.
        if (line.size() < 24) {
            // Example: "  --slot N" is 10 characters, so 14 spaces follow it.
            line.append(24 - line.size(), ' ');
        } else {
            // A name 24 characters or longer puts its help on the next line, indented to column
            // 24.
            line += '\n';
            line.append(24, ' ');
        }
        // Each newline inside Help is followed by 24 spaces, so its later lines line up under the
        // first.
        for (const char c : std::string_view(row.Help)) {
            line += c;
            if (c == '\n') line += std::string(24, ' ');
        }
        // One entry per listed option, each ending in a newline.
        options += line + "\n";
    }
    // --help is added by hand because no row describes it.
    options += "  -h, --help            show this help\n";

    // The usage words wrap at 100 characters; continued lines are indented by 8 spaces.
    std::string text = Wrap(usage, 100, "        ");
    // A missing or empty Description adds nothing.
    if (Command.Description && *Command.Description) {
        text += '\n';
        // Placeholders such as {product} and {limit} are filled in from the constants.
        text += Expand(Command.Description);
    }
    // A blank line separates the options from the text before them.
    text += "\nOptions:\n" + options;

    // "Exit status: 0 done; 2 the file cannot be read or a write failed; 64 wrong usage."
    std::vector<std::pair<int, std::vector<std::string>>> statuses;
    // A status gets a new group only when it differs from the group just before; a "*" row applies
    // to every command.
    for (const TExitRow& row : ExitRows) {
        // Rows that do not list the command are skipped and do not split a group.
        if (!Lists(row.Commands, Command.Name)) continue;
        // A status that changes starts a new group with no texts yet.
        if (statuses.empty() || statuses.back().first != row.Status) statuses.push_back({row.Status, {}});
        // The cause is added to the current status's group.
        statuses.back().second.emplace_back(row.Text);
    }
    // Filled with "STATUS cause, cause or cause" for each group.
    std::string causes;
    // One pass per group, in the order the statuses first appear.
    for (std::size_t s = 0; s < statuses.size(); ++s) {
        const auto& [status, texts] = statuses[s];
        // The number comes first, then its causes.
        causes += std::to_string(status) + " ";
        // Causes are joined like NeedsText: ", " between, " or " before the last.
        for (std::size_t k = 0; k < texts.size(); ++k)
            causes += (k == 0 ? "" : k + 1 == texts.size() ? " or " : ", ") + texts[k];
        // "; " between groups and "." after the last.
        causes += s + 1 == statuses.size() ? "." : "; ";
    }
    // A blank line before the exit status paragraph.
    text += '\n';
    // The paragraph wraps at 96 characters with no indent.
    text += Wrap(Words("Exit status: " + causes), 96, "");
    return text;
}
