// lx751ctl's commands over the lamps and the year: lamps (show or change the program's lamp
// settings), dose (the light and energy of a day or a year) and check --year (every day of a year
// judged as check judges one).
#include "YearCommands.h"

#include "Cli.h"
#include "FactsText.h"
#include "Output.h"

#include "LightDose.h"
#include "Nature.h"
#include "ProgramFile.h"
#include "UploadPlan.h"
#include "YearPlay.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>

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
