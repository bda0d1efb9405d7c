// lx751ctl's commands over the lamps and the year: lamps (show or change the program's lamp
// settings), dose (the light and energy of a day or a year) and check --year (every day of a year
// judged as check judges one).
#include "YearCommands.h"

#include "Cli.h"
#include "CommandLine.h"
#include "FactsText.h"
#include "Output.h"

#include "LightDose.h"
#include "Nature.h"
#include "ProgramFile.h"
#include "UploadPlan.h"
#include "YearPlay.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string LampText(int32_t lamp, const TLampSetting& l) {
    std::string text = "Lamp " + std::to_string(lamp) + ": ";
    if (l.Empty()) return text + "not set";
    if (l.Watts) text += MillionthsText(*l.Watts) + " W";
    if (l.Watts && l.Ppfd) text += ", ";
    if (l.Ppfd) text += "PPFD " + MillionthsText(*l.Ppfd) + " µmol/m²/s";
    return text;
}

void Apply(std::optional<int64_t>& target, const std::optional<std::optional<int64_t>>& change) {
    if (change) target = *change;
}

bool HasWatts(const TLampSettings& lamps) {
    for (const TLampSetting& l : lamps.Lamps)
        if (l.Watts) return true;
    return false;
}

// A slot's dose as a CSV row after slot and name (and days): lit minutes, level-minutes, kWh, DLI, cost.
std::string DoseCsv(const TLightDose& dose, const TLampSettings& lamps) {
    std::string row = std::to_string(dose.LitMinutes);
    char text[64];
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        std::snprintf(text, sizeof text, ",%.3f", dose.LevelMinutes(n));
        row += text;
    }
    std::snprintf(text, sizeof text, ",%.4f,", DoseKwh(dose, lamps));
    row += text;
    if (const auto mol = DoseMolesPerSquareMetre(dose, lamps)) {
        std::snprintf(text, sizeof text, "%.3f", *mol);
        row += text;
    }
    row += ',';
    if (const auto cost = DoseCost(dose, lamps)) {
        std::snprintf(text, sizeof text, "%.4f", *cost);
        row += text;
    }
    return row;
}

// "lit 845 min, 0.451 kWh, DLI 12.34 mol/m², cost 0.13": only what the lamp settings allow.
std::string DoseText(const TLightDose& dose, const TLampSettings& lamps, bool year) {
    std::string text = "lit " + std::to_string(dose.LitMinutes) + " min";
    if (!year) text += " (" + DurationText(dose.LitMinutes) + ")";
    char part[96];
    std::snprintf(part, sizeof part, ", %.3f kWh", DoseKwh(dose, lamps));
    text += HasWatts(lamps) ? part : ", no watts set";
    if (const auto mol = DoseMolesPerSquareMetre(dose, lamps)) {
        std::snprintf(part, sizeof part, year ? ", %.1f mol/m²" : ", DLI %.2f mol/m²", *mol);
        text += part;
    }
    if (const auto cost = DoseCost(dose, lamps)) {
        std::snprintf(part, sizeof part, ", cost %.2f", *cost);
        text += part;
    }
    return text;
}

std::string SlotName(int32_t slot, const std::string& name) {
    return "Slot " + std::to_string(slot) + " \"" + TerminalText(name) + "\"";
}

// The year of Program, its build errors named with the file.
TYearPlay PlayYearOf(const TLightSchemasClass& program, int32_t year, bool fit, const std::string& path) {
    try {
        return PlayYear(program, year, fit);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ", " + e.what());
    }
}

const char* const LinearDimming =
    "Linear dimming assumed: a lamp at 40 % draws 40 % of its watts and gives 40 % of its light.\n";

} // namespace

int CurrentYear() {
    return LocalDate(std::time(nullptr)).Year;
}

int RunLampsCommand(const std::string& Path, const TLampsChange& Change) {
    TLightSchemasClass program = OpenProgram("lamps", Path);
    if (Change.Any()) {
        TLampSettings lamps = program.Lamps();
        if (Change.Lamp) {
            TLampSetting& lamp = lamps.Lamps[static_cast<size_t>(*Change.Lamp - 1)];
            Apply(lamp.Watts, Change.Watts);
            Apply(lamp.Ppfd, Change.Ppfd);
        }
        Apply(lamps.Price, Change.Price);
        program.SetLamps(lamps);
        SaveLightProgramFile(program, Path);
    }
    const TLampSettings& lamps = program.Lamps();
    for (int32_t n = 1; n <= LAMPCOUNT; ++n)
        Out().Write(LampText(n, lamps.Lamps[static_cast<size_t>(n - 1)]) + "\n");
    Out().Write("Price per kWh: " + (lamps.Price ? MillionthsText(*lamps.Price) : std::string("not set")) +
                "\n");
    return exDone;
}

int RunDoseCommand(const std::string& Path, const TDoseWhen& When, bool Fit, bool Csv) {
    const TLightSchemasClass program = OpenProgram("dose", Path);
    const TLampSettings& lamps = program.Lamps();
    bool any = false;
    if (When.Year) {
        const TYearPlay year = PlayYearOf(program, *When.Year, Fit, Path);
        if (Csv)
            Out().Write("slot,name,days,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost\n");
        else
            Out().Printf("Year %d (%zu days)\n", year.Year, year.Dates.size());
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            if (!year.Named[static_cast<size_t>(i)]) continue;
            any = true;
            const TLightDose dose = YearDose(year, i);
            const std::string& name = program.LightSchema(i)->Name();
            if (Csv)
                Out().Write(std::to_string(i) + "," + CsvField(name) + "," + std::to_string(dose.Days) + "," +
                            DoseCsv(dose, lamps) + "\n");
            else
                Out().Write(SlotName(i, name) + ": " + DoseText(dose, lamps, true) + "\n");
        }
    } else {
        const TDate date = When.Date ? *When.Date : LocalDate(std::time(nullptr));
        TLightSchemasClass day = ProgramForDate(program, date);
        if (Csv)
            Out().Write("slot,name,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost\n");
        else
            Out().Printf("Date %s\n", DateText(date).c_str());
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            TLightSettingsClass& s = *day.LightSchema(i);
            if (!s.IsValid()) continue;
            any = true;
            TSlotPlay play;
            try {
                play = AnalyseSlot(s, Fit);
            } catch (const std::exception& e) {
                throw std::runtime_error(Path + ", slot " + std::to_string(i) + ": " + e.what());
            }
            const TLightDose dose = PlayedDose(play.Mode);
            if (Csv)
                Out().Write(std::to_string(i) + "," + CsvField(s.Name()) + "," + DoseCsv(dose, lamps) + "\n");
            else
                Out().Write(SlotName(i, s.Name()) + ": " + DoseText(dose, lamps, false) + "\n");
        }
    }
    if (!Csv) Out().Write(any ? LinearDimming : "no named slot\n");
    return exDone;
}

int RunYearCheckCommand(const std::string& Path, int32_t Year, bool Fit, bool Csv) {
    const TLightSchemasClass program = OpenProgram("check", Path);
    const TYearPlay year = PlayYearOf(program, Year, Fit, Path);
    if (Csv)
        Out().Write("slot,name,days,too_complex_days,not_as_drawn_days,first_not_as_drawn,shortest_night,"
                    "shortest_night_date\n");
    else
        Out().Printf("Year %d (%zu days)%s\n", year.Year, year.Dates.size(),
                     Fit ? ", the best fit where the standard steps do not play as drawn" : "");
    int result = exDone;
    bool any = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        if (!year.Named[static_cast<size_t>(i)]) continue;
        any = true;
        const TSlotYearCheck c = CheckYear(year, i);
        const std::string& name = program.LightSchema(i)->Name();
        const std::string first = c.FirstNotAsDrawn ? DateText(*c.FirstNotAsDrawn) : "";
        if (c.NotAsDrawnDays > 0) result = exTooComplex;
        if (Csv) {
            Out().Write(std::to_string(i) + "," + CsvField(name) + "," + std::to_string(c.Days) + "," +
                        std::to_string(c.TooComplexDays) + "," + std::to_string(c.NotAsDrawnDays) + "," +
                        first + "," + std::to_string(c.ShortestNight) + "," + DateText(c.ShortestNightDate) +
                        "\n");
            continue;
        }
        std::string line = SlotName(i, name) + ": ";
        if (c.NotAsDrawnDays == 0)
            line += "plays as drawn every day";
        else
            line += std::to_string(c.TooComplexDays) + " days too complex, " +
                    std::to_string(c.NotAsDrawnDays) + " days not as drawn, the first " + first;
        line += "; shortest night " + DurationText(c.ShortestNight) + " on " + DateText(c.ShortestNightDate);
        Out().Write(line + "\n");
    }
    if (!any && !Csv) Out().Write("no named slot\n");
    return result;
}

// ---------------------------------------------------------------- the command table's side

namespace {

// A decimal number 0..limit in millionths, or EUsage naming the option.
int64_t ParseAmount(const std::string& option, const std::string& text, int64_t limit) {
    const auto value = ParseMillionths(text, limit);
    if (!value) throw EUsage{option + " takes a number 0.." + std::to_string(limit) + ", not '" + text + "'"};
    return *value;
}

// --NAME VALUE or --no-NAME: set, removed, or not given.
std::optional<std::optional<int64_t>> AmountChange(const TCommandArgs& args, const std::string& name,
                                                   int64_t limit) {
    const std::string option = "--" + name, no = "--no-" + name;
    const auto value = args.Value(option);
    if (value && args.Has(no)) throw EUsage{option + " and " + no + " exclude each other"};
    if (value) return std::optional<int64_t>(ParseAmount(option, *value, limit));
    if (args.Has(no)) return std::optional<int64_t>();
    return std::nullopt;
}

int RunLamps(const TCommandArgs& args) {
    TLampsChange change;
    if (const auto v = args.Value("--lamp")) {
        if (v->size() != 1 || (*v)[0] < '1' || (*v)[0] > '0' + LAMPCOUNT)
            throw EUsage{"--lamp takes a lamp number 1..5, not '" + *v + "'"};
        change.Lamp = (*v)[0] - '0';
    }
    change.Watts = AmountChange(args, "watts", MaxLampWatts);
    change.Ppfd = AmountChange(args, "ppfd", MaxLampPpfd);
    change.Price = AmountChange(args, "price", MaxPricePerKwh);
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    if ((change.Watts || change.Ppfd) && !change.Lamp)
        throw EUsage{std::string(change.Watts ? "--watts" : "--ppfd") + " goes with --lamp N"};
    if (change.Lamp && !change.Watts && !change.Ppfd)
        throw EUsage{"--lamp N needs --watts, --no-watts, --ppfd or --no-ppfd"};
    return RunLampsCommand(args.Positional[0], change);
}

} // namespace

std::optional<int32_t> YearOption(const TCommandArgs& Args) {
    const auto text = Args.Value("--year");
    if (!text) return std::nullopt;
    if (text->empty()) return CurrentYear();
    const auto date = ParseDate(*text + "-01-01");
    if (text->size() != 4 || !date)
        throw EUsage{"--year takes a year YYYY (1000..9999), not '" + *text + "'"};
    return date->Year;
}

namespace {

int RunDose(const TCommandArgs& args) {
    TDoseWhen when;
    when.Year = YearOption(args);
    when.Date = DateOption(args);
    if (when.Year && when.Date) throw EUsage{"--year and --date exclude each other"};
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    return RunDoseCommand(args.Positional[0], when, args.Has("--fit"), args.Has("--csv"));
}

} // namespace

const std::vector<TCliCommand>& YearCommands() {
    static const std::vector<TCliCommand> commands{
        {.Name = "lamps",
         .Summary = "show or change the program's lamps: watts, PPFD, the price of a kWh",
         .RunParsed = RunLamps,
         .Synopsis =
             "FILE [--lamp N [--watts W | --no-watts] [--ppfd P | --no-ppfd]] [--price P | --no-price]",
         .Description =
             "Without changes, prints the program's lamp settings. With them, changes them and saves\n"
             "the file: per lamp its power at 100 % in watts and, optionally, the light it gives at\n"
             "100 % where the animals or plants are (PPFD, µmol/m²/s); and the price of a kWh.\n"
             "Numbers may have decimals. 'lx751ctl dose' computes the light and energy from them.\n"},
        {.Name = "dose",
         .Summary = "the light, energy and cost of a day (--date) or a year (--year)",
         .RunParsed = RunDose,
         .Synopsis = "FILE [--date YYYY-MM-DD | --year [YYYY]] [--fit] [--csv]",
         .Description =
             "Prints per named slot what the lamps give and cost, from what the dimmer plays (the\n"
             "played levels of the steps, with --fit of the steps 'upload --fit' sends), minute by\n"
             "minute over the 1440 minutes of the day: the lit minutes (any lamp above 0), per lamp\n"
             "the level-minutes (the sum of played / 100), energy = the sum of watts x level-minutes\n"
             "/ 60 (Wh, printed as kWh), DLI = the sum of PPFD x level-minutes x 60 / 10^6 (mol/m²/day)\n"
             "and cost = kWh x price, each only where 'lx751ctl lamps' set it up. Dimming is taken as\n"
             "linear. A program with calendar settings is taken as it plays on --date (default:\n"
             "today); --year sums every day of the year (default: this year), each with its calendar.\n"
             "--csv prints 'slot,name,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost' (lmN the level-\n"
             "minutes of lamp N; dli and cost empty when not set up); --year adds 'days' after name.\n"},
    };
    return commands;
}
