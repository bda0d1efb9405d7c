// lx751ctl's file commands: new, rewrite, steps, pattern, check.
#include "Cli.h"
#include "Output.h"

#include "DimmerIdentity.h"
#include "Errors.h"
#include "LightSchemas.h"
#include "PlayedProgram.h"
#include "ProgramFile.h"
#include "UploadPlan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const TooComplexText = TOOCOMPLEXTEXT;

// Positional arguments plus the few options the file commands know.
struct TFileArgs {
    std::vector<std::string> Positional;
    std::optional<int32_t> Slot;
    bool Csv = false;
    bool Fit = false;
    bool Played = false;
    bool Force = false;
    bool Help = false;
};

int32_t ParseSlot(const std::string& text) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(text) >= SCHEMACOUNT)
        throw EUsage{"--slot takes a slot number 0..9, not '" + text + "'"};
    return std::stoi(text);
}

// Allowed: the options of the command, from "--slot", "--csv", "--fit", "--played", "--force".
TFileArgs ParseFileArgs(const std::vector<std::string>& args,
                        std::initializer_list<std::string_view> allowed) {
    const auto knows = [&](std::string_view option) {
        return std::find(allowed.begin(), allowed.end(), option) != allowed.end();
    };
    TFileArgs parsed;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--help" || a == "-h") {
            parsed.Help = true;
        } else if (knows("--csv") && a == "--csv") {
            parsed.Csv = true;
        } else if (knows("--fit") && a == "--fit") {
            parsed.Fit = true;
        } else if (knows("--force") && a == "--force") {
            parsed.Force = true;
        } else if (knows("--played") && a == "--played") {
            parsed.Played = true;
        } else if (knows("--slot") && a == "--slot") {
            if (k + 1 >= args.size()) throw EUsage{"--slot needs a slot number 0..9"};
            parsed.Slot = ParseSlot(args[++k]);
        } else if (knows("--slot") && a.rfind("--slot=", 0) == 0) {
            parsed.Slot = ParseSlot(a.substr(7));
        } else if (a.size() > 1 && a[0] == '-') {
            throw EUsage{"unknown option '" + a + "'"};
        } else {
            parsed.Positional.push_back(a);
        }
    }
    return parsed;
}

void ExpectPositional(const TFileArgs& args, size_t count, const char* names) {
    if (args.Positional.size() != count) throw EUsage{std::string("expects ") + names};
}

std::string TimeText(int32_t minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

// Reads FILE into a new collection as written, for rewrite: nothing is repaired.
TLightSchemasClass ReadProgram(const std::string& path) {
    TLightSchemasClass schemas;
    LoadLightProgramFile(schemas, path);
    return schemas;
}

std::string NamedSlot(int32_t slot, const std::string& name) {
    return "slot " + std::to_string(slot) + " \"" + TerminalText(name) + "\"";
}

// On standard error, after the table printed so far; the name is the file's, so it is escaped.
void WarnTooComplex(const std::string& path, int32_t slot, const std::string& name) {
    Warn(TerminalText(path) + ", slot " + std::to_string(slot) + " \"" + TerminalText(name) +
         "\": " + TooComplexText + "\n");
}

void BuildSlot(TLightSchemasClass& schemas, int32_t slot, const std::string& path) {
    try {
        schemas.LightSchema(slot)->BuildModeInfo();
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ", slot " + std::to_string(slot) + ": " + e.what());
    }
}

// The slot's mode as the dimmer gets it: its standard steps, or with `fit` the best-fit steps
// where the standard ones do not play as drawn (as the window's "best passend" and upload --fit).
TSlotPlay AnalyseSlotOf(TLightSchemasClass& schemas, int32_t slot, const std::string& path, bool fit) {
    try {
        return AnalyseSlot(*schemas.LightSchema(slot), fit);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ", slot " + std::to_string(slot) + ": " + e.what());
    }
}

int RunNew(const std::vector<std::string>& argv) {
    const TFileArgs args = ParseFileArgs(argv, {"--force"});
    if (args.Help) {
        Out().Write("Usage: lx751ctl new FILE [--force]\n\n"
                    "Writes the file of a new program: slot 0 \"nieuw\" and nine free slots, all at the\n"
                    "default values. An existing file is left alone (exit status 2) unless --force is\n"
                    "given. A symbolic link is followed; /dev/stdout, a pipe or a device is written to.\n");
        return exDone;
    }
    ExpectPositional(args, 1, "one FILE");
    const std::string& path = args.Positional[0];
    if (!args.Force && SaveReplacesAFile(path)) throw std::runtime_error(path + ": exists; use --force");
    TLightSchemasClass schemas;
    schemas.AddNewSchema();
    SaveLightProgramFile(schemas, path);
    return exDone;
}

int RunRewrite(const std::vector<std::string>& argv) {
    const TFileArgs args = ParseFileArgs(argv, {});
    if (args.Help) {
        Out().Write("Usage: lx751ctl rewrite IN OUT\n\n"
                    "Reads IN into a new program and writes it to OUT in the program's own layout.\n"
                    "Nothing is built or repaired. OUT is replaced only when IN was read completely.\n");
        return exDone;
    }
    ExpectPositional(args, 2, "IN and OUT");
    const TLightSchemasClass schemas = ReadProgram(args.Positional[0]);
    SaveLightProgramFile(schemas, args.Positional[1]);
    return exDone;
}

int RunSteps(const std::vector<std::string>& argv) {
    const TFileArgs args = ParseFileArgs(argv, {"--slot", "--csv", "--fit"});
    if (args.Help) {
        Out().Write(
            "Usage: lx751ctl steps FILE [--slot N] [--csv] [--fit]\n\n"
            "Builds slot N (0..9), or every named slot, and prints its dimmer steps.\n"
            "--csv prints 'slot,step,hour,minute,L1,L2,L3,L4,L5' with steps counted from 1.\n"
            "--fit prints the steps that \"best passend\" sends: the best-fit steps for a slot whose\n"
            "standard steps do not play as drawn (see 'lx751ctl check'), else the standard ones.\n"
            "Exit status 3 when a printed slot is too complex for the dimmer.\n");
        return exDone;
    }
    ExpectPositional(args, 1, "one FILE");
    const std::string& path = args.Positional[0];
    TLightSchemasClass schemas = OpenProgram("steps", path);
    if (args.Slot) RequireNamedSlot(schemas, *args.Slot, path);

    std::vector<int32_t> slots;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        if (args.Slot ? *args.Slot == i : schemas.LightSchema(i)->IsValid()) slots.push_back(i);

    if (args.Csv) Out().Write("slot,step,hour,minute,L1,L2,L3,L4,L5\n");
    int result = exDone;
    for (const int32_t slot : slots) {
        const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, args.Fit);
        const TModeInfo& mode = play.Mode;
        if (!args.Csv) {
            Out().Printf("%sSlot %d \"%s\": %d steps%s\n", slot == slots.front() ? "" : "\n", slot,
                         TerminalText(mode.Name).c_str(), mode.StepCount, play.FitUsed ? " (best fit)" : "");
            Out().Write("step  time   L1   L2   L3   L4   L5\n");
        }
        for (int32_t k = 0; k < mode.StepCount; ++k) {
            const TModeStep& s = mode.Steps[static_cast<size_t>(k)];
            if (args.Csv)
                Out().Printf("%d,%d,%d,%d,%d,%d,%d,%d,%d\n", slot, k + 1, s.Hour, s.Minute, s.L1, s.L2, s.L3,
                             s.L4, s.L5);
            else
                Out().Printf("%4d  %s %4d %4d %4d %4d %4d\n", k + 1, TimeText(s.Hour * 60 + s.Minute).c_str(),
                             s.L1, s.L2, s.L3, s.L4, s.L5);
        }
        if (ModeTooComplex(mode)) {
            WarnTooComplex(path, slot, mode.Name);
            result = exTooComplex;
        }
    }
    return result;
}

int RunPattern(const std::vector<std::string>& argv) {
    const TFileArgs args = ParseFileArgs(argv, {"--slot", "--csv", "--played", "--fit"});
    if (args.Help) {
        Out().Write("Usage: lx751ctl pattern FILE --slot N [--csv] [--played [--fit]]\n\n"
                    "Builds slot N (0..9) and prints the levels of its five lamps for minutes 0 to 1439.\n"
                    "--csv prints 'minute,L1,L2,L3,L4,L5'.\n"
                    "--played prints what the dimmer plays from the slot's steps instead of the drawn\n"
                    "pattern: straight ramps from step to step, from the last step across midnight to the\n"
                    "first, with one decimal. With --fit it plays the steps 'steps --fit' prints.\n"
                    "Exit status 3 when the slot (or the steps played) is too complex for the dimmer.\n");
        return exDone;
    }
    ExpectPositional(args, 1, "one FILE");
    if (!args.Slot) throw EUsage{"--slot N is required"};
    if (args.Fit && !args.Played) throw EUsage{"--fit goes with --played"};
    const std::string& path = args.Positional[0];
    TLightSchemasClass schemas = OpenProgram("pattern", path);
    const int32_t slot = *args.Slot;
    RequireNamedSlot(schemas, slot, path);
    if (args.Played) {
        const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, args.Fit);
        const TPlayedLevels p = PlayedLevels(play.Mode);
        Out().Write(args.Csv ? "minute,L1,L2,L3,L4,L5\n"
                             : "minute  time       L1     L2     L3     L4     L5\n");
        for (size_t t = 0; t < MINUTESPERDAY; ++t) {
            if (args.Csv)
                Out().Printf("%zu,%.1f,%.1f,%.1f,%.1f,%.1f\n", t, p[0][t], p[1][t], p[2][t], p[3][t],
                             p[4][t]);
            else
                Out().Printf("%6zu  %s %6.1f %6.1f %6.1f %6.1f %6.1f\n", t,
                             TimeText(static_cast<int32_t>(t)).c_str(), p[0][t], p[1][t], p[2][t], p[3][t],
                             p[4][t]);
        }
        if (ModeTooComplex(play.Mode)) {
            WarnTooComplex(path, slot, play.Mode.Name);
            return exTooComplex;
        }
        return exDone;
    }
    BuildSlot(schemas, slot, path);
    const TLightPattern& p = schemas.LightSchema(slot)->LightPattern();
    Out().Write(args.Csv ? "minute,L1,L2,L3,L4,L5\n" : "minute  time   L1   L2   L3   L4   L5\n");
    for (size_t t = 0; t < MINUTESPERDAY; ++t) {
        if (args.Csv)
            Out().Printf("%zu,%d,%d,%d,%d,%d\n", t, p[0][t], p[1][t], p[2][t], p[3][t], p[4][t]);
        else
            Out().Printf("%6zu  %s %4d %4d %4d %4d %4d\n", t, TimeText(static_cast<int32_t>(t)).c_str(),
                         p[0][t], p[1][t], p[2][t], p[3][t], p[4][t]);
    }
    if (schemas.TooComplex(slot)) {
        WarnTooComplex(path, slot, schemas.LightSchema(slot)->Name());
        return exTooComplex;
    }
    return exDone;
}

int RunCheck(const std::vector<std::string>& argv) {
    const TFileArgs args = ParseFileArgs(argv, {"--csv", "--fit"});
    if (args.Help) {
        Out().Printf(
            "Usage: lx751ctl check FILE [--csv] [--fit]\n\n"
            "Builds every named slot and says whether the dimmer plays it as drawn: its step count,\n"
            "whether it is too complex (more than 50 steps), and the largest difference between what\n"
            "the dimmer plays from the steps and the drawn pattern, with the time and lamp (1..5)\n"
            "where it first occurs, and the most light it plays in a night (an hour or more with every\n"
            "lamp at 0 in the drawing), where there is any. A slot plays as drawn when it is not too\n"
            "complex, plays within %.0f of its pattern everywhere and at most %.1f in a night.\n"
            "--csv prints 'slot,name,steps,too_complex,max_deviation,at,lamp' (too_complex 0 or 1,\n"
            "the deviation with one decimal, at as HH:MM).\n"
            "--fit judges the steps that 'upload --fit' sends (see 'steps --fit') instead of the\n"
            "standard steps.\n"
            "Exit status 0 when every named slot plays as drawn, 3 when one does not, 2 when the file\n"
            "cannot be read or a slot cannot be built, 64 for wrong usage.\n",
            PLAYSASDRAWNLIMIT, NIGHTLIGHTLIMIT);
        return exDone;
    }
    ExpectPositional(args, 1, "one FILE");
    const std::string& path = args.Positional[0];
    TLightSchemasClass schemas = OpenProgram("check", path);

    if (args.Csv) Out().Write("slot,name,steps,too_complex,max_deviation,at,lamp\n");
    int result = exDone;
    bool any = false;
    for (int32_t slot = 0; slot < SCHEMACOUNT; ++slot) {
        if (!schemas.LightSchema(slot)->IsValid()) continue;
        any = true;
        const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, args.Fit);
        const TDeviation& d = play.SentDeviation;
        const bool tooComplex = ModeTooComplex(play.Mode);
        if (!play.SentPlaysAsDrawn) result = exTooComplex;
        if (args.Csv) {
            // The name as bytes, NUL included: not through a C string.
            Out().Printf("%d,", slot);
            Out().Write(CsvField(play.Mode.Name));
            Out().Printf(",%d,%d,%.1f,%s,%d\n", play.Mode.StepCount, tooComplex ? 1 : 0, d.Max,
                         TimeText(d.Minute).c_str(), d.Lamp + 1);
        } else {
            // Night light is named only where there is some: most schemas keep their nights dark.
            const TDeviation& night = play.SentNightLight;
            char nightText[64] = "";
            if (night.Max > 0.0)
                std::snprintf(nightText, sizeof nightText, ", night light %.1f at %s lamp %d", night.Max,
                              TimeText(night.Minute).c_str(), night.Lamp + 1);
            Out().Printf("Slot %d \"%s\": %d steps%s%s, deviation %.1f at %s lamp %d%s: %s\n", slot,
                         TerminalText(play.Mode.Name).c_str(), play.Mode.StepCount,
                         play.FitUsed ? " (best fit)" : "", tooComplex ? ", too complex" : "", d.Max,
                         TimeText(d.Minute).c_str(), d.Lamp + 1, nightText,
                         play.SentPlaysAsDrawn ? "plays as drawn" : "does not play as drawn");
        }
    }
    if (!any && !args.Csv) Out().Write("no named slot\n");
    return result;
}

} // namespace

TLightSchemasClass OpenProgram(const char* Command, const std::string& Path) {
    TLightSchemasClass schemas;
    const TClosedGaps gaps = OpenLightProgramFile(schemas, Path);
    if (!gaps.Any()) return schemas;
    // "free slot 1 between named slots removed; slot 2 "third" is now slot 1"
    std::string text = std::string("lx751ctl ") + Command + ": " + TerminalText(Path) + ": free slot";
    if (gaps.FreeSlots.size() > 1) text += 's';
    for (size_t k = 0; k < gaps.FreeSlots.size(); ++k)
        text += (k == 0                           ? " "
                 : k + 1 == gaps.FreeSlots.size() ? " and "
                                                  : ", ") +
                std::to_string(gaps.FreeSlots[k]);
    text += " between named slots removed";
    for (size_t k = 0; k < gaps.Moves.size(); ++k) {
        const TClosedGaps::TMove& m = gaps.Moves[k];
        text += (k == 0 ? "; " : ", ") + NamedSlot(m.From, schemas.LightSchema(m.To)->Name()) +
                " is now slot " + std::to_string(m.To);
    }
    Warn(text + "\n");
    return schemas;
}

void RequireNamedSlot(const TLightSchemasClass& Schemas, int Slot, const std::string& Path) {
    if (Schemas.LightSchema(Slot) && Schemas.LightSchema(Slot)->IsValid()) return;
    int32_t named = 0;
    while (named < SCHEMACOUNT && Schemas.LightSchema(named)->IsValid())
        ++named;
    std::string text = Path + ": slot " + std::to_string(Slot) + " is free; ";
    if (named == 0)
        text += "the program names no slot";
    else if (named == 1)
        text += "the program names slot 0 only";
    else
        text += "the program names slots 0.." + std::to_string(named - 1);
    throw std::runtime_error(text);
}

const std::vector<TCliCommand>& FileCommands() {
    static const std::vector<TCliCommand> commands{
        {"new", "write the file of a new program", RunNew},
        {"rewrite", "read a program file and write it again", RunRewrite},
        {"steps", "print the dimmer steps of one or every named slot", RunSteps},
        {"pattern", "print the 1440 minutes of one slot (--played: as the dimmer plays them)", RunPattern},
        {"check", "say whether the dimmer plays every named slot as drawn", RunCheck},
    };
    return commands;
}
