// The bodies of lx751ctl lamps, dose and check --year over values already parsed, so that the
// command table only has to hand them over.
#pragma once

#include "NatureSettings.h"

#include <cstdint>
#include <optional>
#include <string>

// A change of the program's lamp settings: each member, when given, sets (a value) or removes
// (nullopt inside) that setting; Watts and Ppfd belong to Lamp (1..5).
struct TLampsChange {
    std::optional<int32_t> Lamp;
    std::optional<std::optional<int64_t>> Watts; // millionths of a watt
    std::optional<std::optional<int64_t>> Ppfd;  // millionths of a µmol/m²/s
    std::optional<std::optional<int64_t>> Price; // millionths of the price of a kWh
    bool Any() const { return Watts || Ppfd || Price; }
};
// Changes the file's lamp settings (when Change has any) and saves it, then prints them.
int RunLampsCommand(const std::string& Path, const TLampsChange& Change);

// One date (default today, local) or a whole year.
struct TDoseWhen {
    std::optional<TDate> Date;
    std::optional<int32_t> Year;
};
// Per named slot the lit minutes, the level-minutes, kWh, the light integral and the cost of what
// the dimmer plays (with Fit: the steps upload --fit sends).
int RunDoseCommand(const std::string& Path, const TDoseWhen& When, bool Fit, bool Csv);

// Per named slot over every day of Year: the days too complex and not as drawn, the first of
// them, the shortest night and its date. exTooComplex when any day of any slot does not play as drawn.
int RunYearCheckCommand(const std::string& Path, int32_t Year, bool Fit, bool Csv);

// The local date's year, the default of --year.
int CurrentYear();

class TCommandArgs;
// --year [YYYY]: the year (this year when no value is given), nothing without --year; EUsage for
// a value that is no year 1000..9999.
std::optional<int32_t> YearOption(const TCommandArgs& Args);
