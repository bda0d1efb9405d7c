// lx751ctl's commands over the lamps and the year: lamps (show or change the program's lamp
// settings), dose (the light and energy of a day or a year) and check --year (every day of a year
// judged as check judges one).
#include "Cli.h"
#include "CommandLine.h"
#include "FactsText.h"
#include "Output.h"

#include "FileLock.h"

#include "LightDose.h"
#include "Nature.h"
#include "ProgramFile.h"
#include "UploadPlan.h"
#include "YearPlay.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds one line of the lamps listing. Watts and PPFD are each shown only when set and are joined
// by ", " only when both are, so a lamp with only PPFD reads "Lamp 3: PPFD … µmol/m²/s". An empty
// setting reads "Lamp N: not set".
std::string LampText(int32_t lamp, const TLampSetting& l) {
    std::string text = "Lamp " + std::to_string(lamp) + ": ";
    if (l.Empty()) return text + "not set";
    if (l.Watts) text += MillionthsText(*l.Watts) + " W";
    if (l.Watts && l.Ppfd) text += ", ";
    if (l.Ppfd) text += "PPFD " + MillionthsText(*l.Ppfd) + " µmol/m²/s";
    return text;
}

// --NAME VALUE sets TARGET, --no-NAME removes it.
void Apply(const TCommandArgs& args, const std::string& name, std::optional<int64_t>& target) {
    // The value is applied first and the removal second, so given both --NAME and --no-NAME the
    // setting ends up removed. Given neither, TARGET keeps what it had.
    if (const auto value = args.Get<int64_t>("--" + name)) target = *value;
    if (args.Has("--no-" + name)) target.reset();
}

// True as soon as any lamp has watts set; DoseText prints "no watts set" in place of the kWh
// figure when none has.
bool HasWatts(const TLampSettings& lamps) {
    for (const TLampSetting& l : lamps.Lamps)
        if (l.Watts) return true;
    return false;
}

// A slot's dose as a CSV row after slot and name (and days): lit minutes, level-minutes, kWh, DLI, cost.
std::string DoseCsv(const TLightDose& dose, const TLampSettings& lamps) {
    // Columns in order: lit minutes, then one level-minutes column per lamp (LAMPCOUNT of them,
    // three decimals), then kWh with four decimals.
    std::string row = std::to_string(dose.LitMinutes);
    char text[64];
    for (size_t n = 0; n < LAMPCOUNT; ++n) {
        std::snprintf(text, sizeof text, ",%.3f", dose.LevelMinutes(n));
        row += text;
    }
    // The format ends in a comma so the DLI column follows. DLI and cost are left empty when the
    // lamp settings do not yield them, keeping the column count fixed, e.g. "…,0.4510,,0.1300"
    // when PPFD is missing.
    std::snprintf(text, sizeof text, ",%.4f,", DoseKwh(dose, lamps));
    row += text;
    if (const auto mol = DoseMolesPerSquareMetre(dose, lamps)) {
        std::snprintf(text, sizeof text, "%.3f", *mol);
        row += text;
    }
    // This separator is written whether or not DLI was, so cost always stays the last column.
    row += ',';
    if (const auto cost = DoseCost(dose, lamps)) {
        std::snprintf(text, sizeof text, "%.4f", *cost);
        row += text;
    }
    return row;
}

// "lit 845 min, 0.451 kWh, DLI 12.34 mol/m², cost 0.13": only what the lamp settings allow.
std::string DoseText(const TLightDose& dose, const TLampSettings& lamps, bool year) {
    // For a single day the lit minutes also get a readable duration; a year's total is printed in
    // minutes only.
    std::string text = "lit " + std::to_string(dose.LitMinutes) + " min";
    if (!year) text += " (" + DurationText(dose.LitMinutes) + ")";
    char part[96];
    // The kWh part is formatted before HasWatts decides. When no lamp has watts, that part is
    // dropped and the note takes its place.
    std::snprintf(part, sizeof part, ", %.3f kWh", DoseKwh(dose, lamps));
    text += HasWatts(lamps) ? part : ", no watts set";
    if (const auto mol = DoseMolesPerSquareMetre(dose, lamps)) {
        // A day's light is labelled DLI with two decimals; a year's sum is printed with one
        // decimal and no DLI label.
        std::snprintf(part, sizeof part, year ? ", %.1f mol/m²" : ", DLI %.2f mol/m²", *mol);
        text += part;
    }
    if (const auto cost = DoseCost(dose, lamps)) {
        std::snprintf(part, sizeof part, ", cost %.2f", *cost);
        text += part;
    }
    return text;
}

// The year of Program, its build errors named with the file.
TYearPlay PlayYearOf(const TLightSchemasClass& program, int32_t year, bool fit, const std::string& path) {
    // Any std::exception raised while building the year is rethrown as std::runtime_error with the
    // program's path in front, e.g. "plan.lx, <message>". Other exceptions pass through unchanged.
    try {
        return PlayYear(program, year, fit);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ", " + e.what());
    }
}

const char* const LinearDimming =
    "Linear dimming assumed: a lamp at 40 % draws 40 % of its watts and gives 40 % of its light.\n";

int RunLamps(const TCommandArgs& args) {
    const std::string& path = args.Positional[0];
    const std::optional<int32_t> lamp = args.Get<int32_t>("--lamp");
    // Only --lamp, --price or --no-price make this a change. --watts or --ppfd without --lamp
    // change nothing, and the settings are only printed.
    const bool change = lamp || args.Has("--price") || args.Has("--no-price");
    // Held from before the read until after the save, as calendar holds it.
    const std::unique_ptr<TFileEditLock> lock = change ? LockForEdit(args, path) : nullptr;
    TLightSchemasClass program = OpenProgram("lamps", path);
    if (change) {
        TLampSettings lamps = program.Lamps();
        if (lamp) {
            // --lamp counts from 1, so lamp N is element N-1.
            TLampSetting& l = lamps.Lamps[static_cast<size_t>(*lamp - 1)];
            Apply(args, "watts", l.Watts);
            Apply(args, "ppfd", l.Ppfd);
        }
        Apply(args, "price", lamps.Price);
        // The settings are copied out, edited and written back as a whole, and the file is saved
        // before anything is printed.
        program.SetLamps(lamps);
        SaveLightProgramFile(program, path);
    }
    // Read back from the program after SetLamps, so the listing shows the settings as they were
    // saved.
    const TLampSettings& lamps = program.Lamps();
    for (int32_t n = 1; n <= LAMPCOUNT; ++n)
        Out().Write(LampText(n, lamps.Lamps[static_cast<size_t>(n - 1)]) + "\n");
    Out().Write("Price per kWh: " + (lamps.Price ? MillionthsText(*lamps.Price) : std::string("not set")) +
                "\n");
    return exDone;
}

int RunDose(const TCommandArgs& args) {
    const std::string& path = args.Positional[0];
    const bool fit = args.Has("--fit"), csv = args.Has("--csv");
    const TLightSchemasClass program = OpenProgram("dose", path);
    const TLampSettings& lamps = program.Lamps();
    bool any = false;
    // With --year the dose is summed over the played year per named slot. Otherwise one date
    // (--date or today) is taken with the program as it plays that day.
    if (const std::optional<int32_t> when = args.Get<int32_t>("--year")) {
        const TYearPlay year = PlayYearOf(program, *when, fit, path);
        if (csv)
            Out().Write("slot,name,days,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost\n");
        else
            Out().Printf("Year %d (%zu days)\n", year.Year, year.Dates.size());
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            // Only the slots marked in year.Named get a row.
            if (!year.Named[static_cast<size_t>(i)]) continue;
            any = true;
            const TLightDose dose = YearDose(year, i);
            const std::string& name = program.LightSchema(i)->Name();
            if (csv)
                Out().Write(std::to_string(i) + "," + CsvField(name) + "," + std::to_string(dose.Days) + "," +
                            DoseCsv(dose, lamps) + "\n");
            else
                Out().Write(SlotHead(i, name) + ": " + DoseText(dose, lamps, true) + "\n");
        }
    } else {
        const TDate date = DateOrToday(args);
        // The program as it plays on that date, so each slot is measured with that day's settings.
        TLightSchemasClass day = ProgramForDate(program, date);
        if (csv)
            Out().Write("slot,name,lit_minutes,lm1,lm2,lm3,lm4,lm5,kwh,dli,cost\n");
        else
            Out().Printf("Date %s\n", DateText(date).c_str());
        for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
            const TLightSettingsClass& s = *day.LightSchema(i);
            // A slot whose settings are not valid is skipped, as unnamed slots are in the year
            // branch.
            if (!s.IsValid()) continue;
            any = true;
            // The dose is taken from the played levels of the slot's analysed mode; fit and the
            // path are passed on to the analysis.
            const TLightDose dose = PlayedDose(AnalyseSlotOf(day, i, path, fit).Mode);
            if (csv)
                Out().Write(std::to_string(i) + "," + CsvField(s.Name()) + "," + DoseCsv(dose, lamps) + "\n");
            else
                Out().Write(SlotHead(i, s.Name()) + ": " + DoseText(dose, lamps, false) + "\n");
        }
    }
    // CSV output gets no trailer. Text output ends with the linear-dimming note when any slot was
    // printed, else with "no named slot".
    if (!csv) Out().Write(any ? LinearDimming : "no named slot\n");
    return exDone;
}

} // namespace

// The caller must ensure that --year carries a value, since the option is dereferenced directly
// below.
int RunYearCheck(const TCommandArgs& Args) {
    const std::string& path = Args.Positional[0];
    const bool fit = Args.Has("--fit"), csv = Args.Has("--csv");
    const TLightSchemasClass program = OpenProgram("check", path);
    const TYearPlay year = PlayYearOf(program, *Args.Get<int32_t>("--year"), fit, path);
    if (csv)
        Out().Write("slot,name,days,too_complex_days,not_as_drawn_days,first_not_as_drawn,shortest_night,"
                    "shortest_night_date\n");
    else
        Out().Printf("Year %d (%zu days)%s\n", year.Year, year.Dates.size(),
                     fit ? ", the best fit where the standard steps do not play as drawn" : "");
    // The exit code depends only on NotAsDrawnDays: any named slot with such a day turns it into
    // exTooComplex.
    int result = exDone;
    bool any = false;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        if (!year.Named[static_cast<size_t>(i)]) continue;
        any = true;
        const TSlotYearCheck c = CheckYear(year, i);
        const std::string& name = program.LightSchema(i)->Name();
        // Empty when every day plays as drawn, which leaves that CSV field empty.
        const std::string first = c.FirstNotAsDrawn ? DateText(*c.FirstNotAsDrawn) : "";
        if (c.NotAsDrawnDays > 0) result = exTooComplex;
        if (csv) {
            Out().Write(std::to_string(i) + "," + CsvField(name) + "," + std::to_string(c.Days) + "," +
                        std::to_string(c.TooComplexDays) + "," + std::to_string(c.NotAsDrawnDays) + "," +
                        first + "," + std::to_string(c.ShortestNight) + "," + DateText(c.ShortestNightDate) +
                        "\n");
            // A CSV row replaces the text line below.
            continue;
        }
        std::string line = SlotHead(i, name) + ": ";
        if (c.NotAsDrawnDays == 0)
            line += "plays as drawn every day";
        else
            line += std::to_string(c.TooComplexDays) + " days too complex, " +
                    std::to_string(c.NotAsDrawnDays) + " days not as drawn, the first " + first;
        // The shortest night is reported whether or not any day was off.
        line += "; shortest night " + DurationText(c.ShortestNight) + " on " + DateText(c.ShortestNightDate);
        Out().Write(line + "\n");
    }
    // With CSV, a year with no named slot prints only the header.
    if (!any && !csv) Out().Write("no named slot\n");
    return result;
}

// The table is built on the first call as a function-local static, and the same vector is returned
// every time after. It holds two commands, lamps and dose.
const std::vector<TCliCommand>& YearCommands() {
    static const std::vector<TCliCommand> commands{
        {.Name = "lamps",
         .Summary = "show or change the program's lamps: watts, PPFD, the price of a kWh",
         .Run = RunLamps,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis =
             "FILE [--lamp N [--watts W | --no-watts] [--ppfd P | --no-ppfd]] [--price P | --no-price] "
             "[--wait SECONDS]",
         .Description =
             "Without changes, prints the program's lamp settings. With them, changes them and saves\n"
             "the file: per lamp its power at 100 % in watts and, optionally, the light it gives at\n"
             "100 % where the animals or plants are (PPFD, µmol/m²/s); and the price of a kWh.\n"
             "Numbers may have decimals. 'lx751ctl dose' computes the light and energy from them.\n"
             "The file is locked from the read to the save, as calendar locks it (--wait SECONDS).\n"},
        {.Name = "dose",
         .Summary = "the light, energy and cost of a day (--date) or a year (--year)",
         .Run = RunDose,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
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
