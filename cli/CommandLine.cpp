#include "CommandLine.h"

#include "Cli.h"

#include "DimmerIdentity.h"
#include "ModeTypes.h"
#include "PlayedProgram.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

enum class TValue {
    None,     // a flag
    Required, // "--opt VALUE" or "--opt=VALUE"
    Optional, // "--opt" or "--opt=VALUE" only
    Number,   // "--opt", "--opt=VALUE", or "--opt VALUE" when VALUE is all digits
};

// One option of one or more commands. A name may have several rows for different commands when
// its help differs; a command takes the first row that lists it.
struct TOptionRow {
    const char* Name;
    const char* ValueName; // nullptr for a flag
    TValue Value;
    const char* Commands; // the command names, separated by spaces
    const char* Help;     // lines after the first are indented under it
};

constexpr const char* DeviceCommandNames = "list upload sync-clock manual play nightly";

// In the order --help shows them.
const TOptionRow OptionRows[] = {
    {"--force", nullptr, TValue::None, "new", "write over an existing file"},
    {"--slot", "N", TValue::Required, "steps", "only slot N (0..9)"},
    {"--slot", "N", TValue::Required, "pattern play", "the slot (0..9)"},
    {"--slot", "N", TValue::Required, "calendar", "the slot (0..9) to show or change"},
    {"--csv", nullptr, TValue::None, "steps pattern check day dose", "print comma-separated values"},
    {"--played", nullptr, TValue::None, "pattern", "print what the dimmer plays from the steps"},
    {"--fit", nullptr, TValue::None, "steps pattern check dose upload play nightly",
     "the best-fit steps for a slot whose standard steps do not play as drawn"},
    {"--date", "YYYY-MM-DD", TValue::Required, "steps pattern check dose upload play",
     "the date the calendar settings are applied for (default: today)"},
    {"--year", "YYYY", TValue::Number, "check dose",
     "every day of the year YYYY (default: this year) instead of one date"},
    {"--date", "YYYY-MM-DD", TValue::Required, "day", "the date (default: today)"},
    {"--date", "YYYY-MM-DD", TValue::Required, "nightly",
     "the day whose program is sent (default: the date of --at, else today)"},
    {"--sun", "LAT,LON", TValue::Required, "calendar",
     "the day follows the sun at that place (degrees, north and east positive);\n"
     "the night keeps the schema's own length, the evening shrinking first"},
    {"--shift", "MIN", TValue::Required, "calendar",
     "minutes added to the day start and the evening start, -1439..1439\n"
     "(default 0)"},
    {"--clock", "place|own", TValue::Required, "calendar",
     "place (default): day start := sunrise + shift, evening start := sunset +\n"
     "shift, in the computer's time; own: the place's day length, scaled by\n"
     "--strength, around the schema's own midday"},
    {"--strength", "PERCENT", TValue::Required, "calendar",
     "with --clock own: how much of the place's seasons the day follows,\n"
     "0..100 (default 100): day length := own + PERCENT/100 x (place's - 12 h)"},
    {"--moon", "LAMP:MAX", TValue::Required, "calendar",
     "lamp 1..5's night level follows the moon: MAX (0..100) at full moon"},
    {"--acclimate", "YYYY-MM-DD:DAYS:PERCENT", TValue::Required, "calendar",
     "day and evening levels start at PERCENT (0..100) on that date and grow\n"
     "evenly to the full levels over DAYS (at least 1) days"},
    {"--no-sun", nullptr, TValue::None, "calendar", "remove the sun setting"},
    {"--no-moon", nullptr, TValue::None, "calendar", "remove the moon setting"},
    {"--no-acclimate", nullptr, TValue::None, "calendar", "remove the acclimation setting"},
    {"--lamp", "N", TValue::Required, "lamps", "the lamp (1..5) whose settings change"},
    {"--watts", "W", TValue::Required, "lamps", "lamp N's power at 100 % in watts, 0..100000"},
    {"--no-watts", nullptr, TValue::None, "lamps", "remove lamp N's watts"},
    {"--ppfd", "P", TValue::Required, "lamps",
     "the light lamp N gives at 100 % where the animals or plants are\n"
     "(PPFD, µmol/m²/s), 0..10000"},
    {"--no-ppfd", nullptr, TValue::None, "lamps", "remove lamp N's PPFD"},
    {"--price", "P", TValue::Required, "lamps", "the price of a kWh, 0..100000"},
    {"--no-price", nullptr, TValue::None, "lamps", "remove the price"},
    {"--all", nullptr, TValue::None, "list", "list every HID device"},
    {"--at", "YYYY-MM-DDTHH:MM:SS", TValue::Required, "sync-clock nightly",
     "the local time to set (default: now)"},
    {"--hold", "SECONDS", TValue::Required, "manual", "how long to keep the levels (default 0)"},
    {"--minutes", "M", TValue::Required, "play", "minutes of wall time for the day (default 2)"},
    {"--from", "HH:MM", TValue::Required, "play", "the time of day to start at (default 00:00)"},
    {"--to", "HH:MM", TValue::Required, "play", "the time of day to end at (default 23:59)"},
    {"--simulate", "FAULTS", TValue::Optional, DeviceCommandNames,
     "talk to a simulated dimmer; FAULTS is a comma list of refuse@N,\n"
     "drop@N, short@N, garble@N, unplug@N (N counts requests from 1)\n"
     "and latency=MS"},
    {"--timeout-ms", "MS", TValue::Required, DeviceCommandNames,
     "how long to wait for each answer (default 5000)"},
    {"--transcript", "PATH", TValue::Required, DeviceCommandNames,
     "append every report written to the dimmer (65 bytes each) to PATH"},
    {"--wait", "SECONDS", TValue::Required, DeviceCommandNames,
     "wait this long for a dimmer another program is using (default 0)"},
    {"--verbose", nullptr, TValue::None, DeviceCommandNames,
     "log the connection, the claim, each dialogue and every report to stderr"},
};

// One cause of an exit status; "*" for every command. Rows of one status are joined in --help.
struct TExitRow {
    int Status;
    const char* Commands;
    const char* Text;
};

const TExitRow ExitRows[] = {
    {exDone, "*", "done"},
    {exFailed, "upload sync-clock manual play nightly",
     "the dimmer refused a request or did not answer in time"},
    {exBadInput, "rewrite steps pattern check calendar day lamps dose upload play nightly",
     "the file cannot be read"},
    {exBadInput, "steps pattern check dose upload play nightly", "a slot cannot be built"},
    {exBadInput, "steps pattern play", "the slot asked for is free"},
    {exBadInput, "new", "the file exists (without --force)"},
    {exBadInput, "upload", "slot 0 is empty"},
    {exBadInput, "*", "a write failed (the cause is printed)"},
    {exTooComplex, "steps pattern", "a printed slot is too complex for the dimmer"},
    {exTooComplex, "check", "a named slot does not play as drawn (--year: on any day)"},
    {exNoDimmer, DeviceCommandNames, "no dimmer found"},
    {exInUse, "upload sync-clock manual play nightly", "another program is using the dimmer (after --wait)"},
    {exUsage, "*", "wrong usage"},
    {exInterrupted, "upload sync-clock manual play nightly", "stopped by SIGINT or SIGTERM"},
    {exOutputClosed, "*", "the reader of the output went away early"},
};

bool Lists(const char* Commands, std::string_view Name) {
    const std::string_view list(Commands);
    if (list == "*") return true;
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t end = list.find(' ', from);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(from, end - from) == Name) return true;
        from = end + 1;
    }
    return false;
}

const TOptionRow* FindOption(std::string_view Command, std::string_view Option) {
    for (const TOptionRow& row : OptionRows)
        if (Option == row.Name && Lists(row.Commands, Command)) return &row;
    return nullptr;
}

// Whether TEXT names OPTION as a whole word ("--to" is not in "--timeout-ms").
bool Mentions(std::string_view Text, std::string_view Option) {
    for (std::size_t at = Text.find(Option); at != std::string_view::npos; at = Text.find(Option, at + 1)) {
        const std::size_t end = at + Option.size();
        if (end == Text.size() || !(std::isalnum(static_cast<unsigned char>(Text[end])) || Text[end] == '-'))
            return true;
    }
    return false;
}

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
    std::string text, line;
    for (const std::string& w : Words) {
        if (!line.empty() && line.size() + 1 + w.size() > Width) {
            text += line + "\n";
            line = Indent;
        }
        line += (line.empty() || line == Indent ? "" : " ") + w;
    }
    return text + line + "\n";
}

// Placeholders the descriptions share with the code's constants.
std::string Expand(std::string Text) {
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x:%04x", DIMMERVENDORID, DIMMERPRODUCTID);
    char limit[16], night[16];
    std::snprintf(limit, sizeof limit, "%.0f", PLAYSASDRAWNLIMIT);
    std::snprintf(night, sizeof night, "%.1f", NIGHTLIGHTLIMIT);
    const std::pair<std::string, std::string> values[] = {
        {"{product}", DIMMERPRODUCT}, {"{ids}", ids}, {"{limit}", limit}, {"{night}", night}};
    for (const auto& [key, value] : values)
        for (std::size_t at = Text.find(key); at != std::string::npos; at = Text.find(key, at + value.size()))
            Text.replace(at, key.size(), value);
    return Text;
}

} // namespace

std::optional<std::string> TCommandArgs::Value(const std::string& Option) const {
    const auto found = fGiven.find(Option);
    if (found == fGiven.end()) return std::nullopt;
    return found->second;
}

TCommandArgs ParseCommandArgs(const TCliCommand& Command, const std::vector<std::string>& Args) {
    TCommandArgs parsed;
    for (std::size_t k = 0; k < Args.size(); ++k) {
        const std::string& a = Args[k];
        if (a == "--help" || a == "-h") {
            parsed.Help = true;
            continue;
        }
        if (a.size() < 2 || a[0] != '-' || std::isdigit(static_cast<unsigned char>(a[1]))) {
            parsed.Positional.push_back(a);
            continue;
        }
        const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, eq);
        const TOptionRow* row = FindOption(Command.Name, name);
        // A flag given a value is not that flag.
        if (!row || (row->Value == TValue::None && eq != std::string::npos))
            throw EUsage{"unknown option '" + a + "'"};
        const bool digitsNext = k + 1 < Args.size() && !Args[k + 1].empty() &&
                                Args[k + 1].find_first_not_of("0123456789") == std::string::npos;
        if (eq != std::string::npos)
            parsed.Set(name, a.substr(eq + 1));
        else if (row->Value == TValue::Number && digitsNext)
            parsed.Set(name, Args[++k]);
        else if (row->Value != TValue::Required)
            parsed.Set(name, "");
        else if (k + 1 < Args.size())
            parsed.Set(name, Args[++k]);
        else
            throw EUsage{name + " needs " + row->ValueName};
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
        if (!Lists(row.Commands, Command.Name) || FindOption(Command.Name, row.Name) != &row) continue;
        std::string left = row.Name;
        if (row.Value == TValue::Required) left += std::string(" ") + row.ValueName;
        if (row.Value == TValue::Optional) left += std::string("[=") + row.ValueName + "]";
        if (row.Value == TValue::Number) left += std::string(" [") + row.ValueName + "]";
        if (!Mentions(synopsis, row.Name)) usage.push_back("[" + left + "]");
        std::string line = "  " + left;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "literal" + temporary.
        if (line.size() < 24) {
            line.append(24 - line.size(), ' ');
        } else {
            line += '\n';
            line.append(24, ' ');
        }
        for (const char c : std::string_view(row.Help)) {
            line += c;
            if (c == '\n') line += std::string(24, ' ');
        }
        options += line + "\n";
    }
    options += "  -h, --help            show this help\n";

    std::string text = Wrap(usage, 100, "        ");
    if (Command.Description && *Command.Description) {
        text += '\n';
        text += Expand(Command.Description);
    }
    text += "\nOptions:\n" + options;

    // "Exit status: 0 done; 2 the file cannot be read or a write failed; 64 wrong usage."
    std::vector<std::pair<int, std::vector<std::string>>> statuses;
    for (const TExitRow& row : ExitRows) {
        if (!Lists(row.Commands, Command.Name)) continue;
        if (statuses.empty() || statuses.back().first != row.Status) statuses.push_back({row.Status, {}});
        statuses.back().second.emplace_back(row.Text);
    }
    std::string causes;
    for (std::size_t s = 0; s < statuses.size(); ++s) {
        const auto& [status, texts] = statuses[s];
        causes += std::to_string(status) + " ";
        for (std::size_t k = 0; k < texts.size(); ++k)
            causes += (k == 0 ? "" : k + 1 == texts.size() ? " or " : ", ") + texts[k];
        causes += s + 1 == statuses.size() ? "." : "; ";
    }
    text += '\n';
    text += Wrap(Words("Exit status: " + causes), 96, "");
    return text;
}

int ParseSlot(const std::string& Text, const std::string& Option) {
    if (Text.empty() || Text.size() > 2 || Text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(Text) >= SCHEMACOUNT)
        throw EUsage{Option + " takes a slot number 0..9, not '" + Text + "'"};
    return std::stoi(Text);
}
