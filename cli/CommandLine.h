// lx751ctl's command line: every option of every command in one table, each with the kind of
// value it takes, and each command's positional arguments in its own row (Cli.h). One parser
// checks both and hands the values over parsed; each command's --help is made from the same
// tables.
#pragma once

#include "NatureSettings.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct TCliCommand;

// What an option or a positional argument takes, and so how its text is checked.
enum class TValueKind {
    Flag,       // no value
    Faults,     // "--opt" or "--opt=TEXT" only, any text
    Text,       // any text (a file name: the file functions report a bad one)
    Path,       // a text that is not empty
    Slot,       // a slot number 0..9
    Integer,    // a whole number in the row's range
    Decimal,    // a decimal number 0..High, kept exactly as millionths
    Seconds,    // a real number of seconds in the row's range
    Minutes,    // a real number of minutes of wall time in the row's range
    TimeOfDay,  // HH:MM (or H:MM), 00:00..23:59: a minute of the day
    Date,       // YYYY-MM-DD, a day that exists
    Year,       // YYYY, 1000..9999; optional: "--opt" alone is this year (local), and the next
                // word is its value only when it is all digits
    LocalTime,  // YYYY-MM-DDTHH:MM:SS, a real date in the years 0001..9999
    Place,      // LAT,LON in degrees: a sun setting without shift
    SunClock,   // place or own
    MoonLight,  // LAMP:MAX
    Acclimation // YYYY-MM-DD:DAYS:PERCENT
};

// A local date and time to the second, as written: the dimmer knows no time zone.
struct TLocalTime {
    TDate Date;
    int32_t Hour = 0, Minute = 0, Second = 0;
};

// One positional argument of a command.
struct TArgument {
    const char* Name;
    TValueKind Kind = TValueKind::Text;
    bool Optional = false;
    double Low = 0, High = 0; // Integer
};

// A parsed value: int32_t (Slot, Integer, TimeOfDay, Year), int64_t (Decimal), double (Seconds,
// Minutes), std::string (Faults, Text, Path), TDate, TLocalTime, TSunSetting, TSunClock,
// TMoonSetting, TAcclimationSetting; nothing for a flag.
using TArgValue = std::variant<std::monostate, int32_t, int64_t, double, std::string, TDate, TLocalTime,
                               TSunSetting, TSunClock, TMoonSetting, TAcclimationSetting>;

// What one command line held after the command's name, checked against the tables.
class TCommandArgs {
  public:
    std::vector<std::string> Positional; // as given
    bool Help = false;

    // A flag, or an option with a value, was given.
    bool Has(std::string_view Option) const { return fValues.find(Option) != fValues.end(); }
    // The parsed value of an option (the last one given), or nothing when it was not given.
    template <class T> std::optional<T> Get(std::string_view Option) const {
        const auto found = fValues.find(Option);
        if (found == fValues.end()) return std::nullopt;
        return As<T>(found->second);
    }
    // The parsed value of positional argument Index (which the command's row declares).
    template <class T> T Argument(std::size_t Index) const { return As<T>(fArguments.at(Index)); }

  private:
    friend TCommandArgs ParseCommandArgs(const TCliCommand& Command, const std::vector<std::string>& Args);
    template <class T> static T As(const TArgValue& Value) {
        if (const T* v = std::get_if<T>(&Value)) return *v;
        throw std::logic_error("lx751ctl: a value asked for as another kind than its table says");
    }

    std::map<std::string, TArgValue, std::less<>> fValues;
    std::vector<TArgValue> fArguments;
};

// Parses ARGS for COMMAND: "--opt VALUE", "--opt=VALUE", "--simulate[=FAULTS]", "--year [YYYY]",
// "--help"/"-h"; an argument "-" or one starting with "-" and a digit is positional. Then, unless
// help is asked for, checks the values of the options given (in the table's order), the number of positional
// arguments and their values, the options the command requires, and those that go together or
// exclude each other. Throws EUsage for the first fault.
TCommandArgs ParseCommandArgs(const TCliCommand& Command, const std::vector<std::string>& Args);

// The command's help, from its row and the option and exit-status tables.
std::string CommandHelp(const TCliCommand& Command);
