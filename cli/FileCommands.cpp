// lx751ctl's file commands: new, rewrite, steps, pattern, check.
#include "Cli.h"
#include "CommandLine.h"
#include "Output.h"

#include "DimmerIdentity.h"
#include "Errors.h"
#include "FileLock.h"
#include "LightSchemas.h"
#include "Nature.h"
#include "PlayedProgram.h"
#include "ProgramFile.h"
#include "UploadPlan.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// On standard error, after the table printed so far; the name is the file's, so it is escaped.
void WarnTooComplex(const std::string& path, int32_t slot, const std::string& name) {
    // Both the path and the slot name pass through TerminalText, so a name with control bytes
    // cannot steer the terminal.
    Warn(TerminalText(path) + ", " + SlotText(slot, name) + ": " + TooComplexText + "\n");
}

// BUILD's result; a build error names the file and the slot (exit status 2).
template <class TBuild> auto BuildSlotOf(const std::string& path, int32_t slot, TBuild build) {
    // Any std::exception is turned into a runtime_error that leads with the file and slot: path
    // "a.lx", slot 3 and "bad step" give "a.lx, slot 3: bad step". The return type is deduced from
    // build, so a lambda that returns nothing, as pattern's build does, fits the same wrapper.
    try {
        return build();
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ", slot " + std::to_string(slot) + ": " + e.what());
    }
}

int RunNew(const TCommandArgs& args) {
    const std::string& path = args.Positional[0];
    // Without --force, a save that would replace an existing file is refused before anything is
    // written.
    if (!args.Has("--force") && SaveReplacesAFile(path))
        throw std::runtime_error(path + ": exists; use --force");
    TLightSchemasClass schemas;
    // The new program gets one named slot from AddNewSchema, and the rest stay free.
    schemas.AddNewSchema();
    SaveLightProgramFile(schemas, path);
    return exDone;
}

// Copies the file as it is: nothing is built or repaired, gaps between named slots included.
int RunRewrite(const TCommandArgs& args) {
    TLightSchemasClass schemas;
    LoadLightProgramFile(schemas, args.Positional[0]);
    SaveLightProgramFile(schemas, args.Positional[1]);
    return exDone;
}

int RunSteps(const TCommandArgs& args) {
    const std::optional<int32_t> only = args.Get<int32_t>("--slot");
    const bool csv = args.Has("--csv"), fit = args.Has("--fit");
    const std::string& path = args.Positional[0];
    // OpenProgram warns about any closed gaps, and ProgramForDate fixes the calendar settings for
    // --date or today, before any table is printed.
    TLightSchemasClass schemas = ProgramForDate(OpenProgram("steps", path), DateOrToday(args));
    if (only) RequireNamedSlot(schemas, *only, path);

    std::vector<int32_t> slots;
    // With --slot, only that slot is listed (RequireNamedSlot has already thrown if it is free);
    // otherwise every named slot is listed, in slot order.
    for (int32_t i = 0; i < SCHEMACOUNT; ++i)
        if (only ? *only == i : schemas.LightSchema(i)->IsValid()) slots.push_back(i);

    // The CSV header is written once, before all slots, even when no slot is named.
    if (csv) Out().Write("slot,step,hour,minute,L1,L2,L3,L4,L5\n");
    int result = exDone;
    for (const int32_t slot : slots) {
        const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, fit);
        const TModeInfo& mode = play.Mode;
        if (!csv) {
            // A blank line separates one slot's block from the next, but not before the first.
            Out().Printf("%s%s: %d steps%s\n", slot == slots.front() ? "" : "\n",
                         SlotHead(slot, mode.Name).c_str(), mode.StepCount,
                         play.FitUsed ? " (best fit)" : "");
            Out().Write("step  time   L1   L2   L3   L4   L5\n");
        }
        for (int32_t k = 0; k < mode.StepCount; ++k) {
            const TModeStep& s = mode.Steps[static_cast<size_t>(k)];
            if (csv)
                Out().Printf("%d,%d,%d,%d,%d,%d,%d,%d,%d\n", slot, k + 1, s.Hour, s.Minute, s.L1, s.L2, s.L3,
                             s.L4, s.L5);
            else
                Out().Printf("%4d  %s %4d %4d %4d %4d %4d\n", k + 1,
                             MinuteText(s.Hour * 60 + s.Minute).c_str(), s.L1, s.L2, s.L3, s.L4, s.L5);
        }
        // A too-complex slot still prints its steps; its warning follows its table, and the
        // remaining slots are still listed, with the exit status kept at exTooComplex.
        if (ModeTooComplex(mode)) {
            WarnTooComplex(path, slot, mode.Name);
            result = exTooComplex;
        }
    }
    return result;
}

int RunPattern(const TCommandArgs& args) {
    // The dereference relies on --slot having been given on this command line.
    const int32_t slot = *args.Get<int32_t>("--slot");
    const bool csv = args.Has("--csv"), fit = args.Has("--fit"), played = args.Has("--played");
    const std::string& path = args.Positional[0];
    TLightSchemasClass schemas = ProgramForDate(OpenProgram("pattern", path), DateOrToday(args));
    RequireNamedSlot(schemas, slot, path);
    // --played shows what the dimmer makes of the steps, with one decimal; without it, the drawn
    // pattern is printed, and --fit has no effect there.
    if (played) {
        const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, fit);
        // Levels are indexed by lamp first and minute second, as p[lamp][minute].
        const TPlayedLevels p = PlayedLevels(play.Mode);
        Out().Write(csv ? "minute,L1,L2,L3,L4,L5\n" : "minute  time       L1     L2     L3     L4     L5\n");
        // One row per minute of the day, from minute 0 to MINUTESPERDAY - 1.
        for (size_t t = 0; t < MINUTESPERDAY; ++t) {
            if (csv)
                Out().Printf("%zu,%.1f,%.1f,%.1f,%.1f,%.1f\n", t, p[0][t], p[1][t], p[2][t], p[3][t],
                             p[4][t]);
            else
                Out().Printf("%6zu  %s %6.1f %6.1f %6.1f %6.1f %6.1f\n", t,
                             MinuteText(static_cast<int32_t>(t)).c_str(), p[0][t], p[1][t], p[2][t], p[3][t],
                             p[4][t]);
        }
        if (ModeTooComplex(play.Mode)) {
            WarnTooComplex(path, slot, play.Mode.Name);
            return exTooComplex;
        }
        return exDone;
    }
    // The slot's mode info is built before its pattern is read, and a build failure names the file
    // and the slot.
    BuildSlotOf(path, slot, [&] { schemas.LightSchema(slot)->BuildModeInfo(); });
    const TLightPattern& p = schemas.LightSchema(slot)->LightPattern();
    Out().Write(csv ? "minute,L1,L2,L3,L4,L5\n" : "minute  time   L1   L2   L3   L4   L5\n");
    for (size_t t = 0; t < MINUTESPERDAY; ++t) {
        if (csv)
            Out().Printf("%zu,%d,%d,%d,%d,%d\n", t, p[0][t], p[1][t], p[2][t], p[3][t], p[4][t]);
        else
            Out().Printf("%6zu  %s %4d %4d %4d %4d %4d\n", t, MinuteText(static_cast<int32_t>(t)).c_str(),
                         p[0][t], p[1][t], p[2][t], p[3][t], p[4][t]);
    }
    // The drawn branch asks the program whether the slot is too complex, while the played branch
    // asks the mode it analysed.
    if (schemas.TooComplex(slot)) {
        WarnTooComplex(path, slot, schemas.LightSchema(slot)->Name());
        return exTooComplex;
    }
    return exDone;
}

int RunCheck(const TCommandArgs& args) {
    // --year hands the whole command over before the file is opened here.
    if (args.Has("--year")) return RunYearCheck(args);
    const bool csv = args.Has("--csv"), fit = args.Has("--fit");
    const std::string& path = args.Positional[0];
    TLightSchemasClass schemas = ProgramForDate(OpenProgram("check", path), DateOrToday(args));

    if (csv) Out().Write("slot,name,steps,too_complex,max_deviation,at,lamp\n");
    int result = exDone;
    bool any = false;
    for (int32_t slot = 0; slot < SCHEMACOUNT; ++slot) {
        if (!schemas.LightSchema(slot)->IsValid()) continue;
        any = true;
        const TSlotPlay play = AnalyseSlotOf(schemas, slot, path, fit);
        const TDeviation& d = play.SentDeviation;
        const bool tooComplex = ModeTooComplex(play.Mode);
        // The exit status follows the plays-as-drawn verdict, while too_complex is only reported
        // beside it.
        if (!play.SentPlaysAsDrawn) result = exTooComplex;
        if (csv) {
            // The name as bytes, NUL included: not through a C string.
            Out().Printf("%d,", slot);
            Out().Write(CsvField(play.Mode.Name));
            // Lamps are printed counting from 1, so lamp index 0 is lamp 1.
            Out().Printf(",%d,%d,%.1f,%s,%d\n", play.Mode.StepCount, tooComplex ? 1 : 0, d.Max,
                         MinuteText(d.Minute).c_str(), d.Lamp + 1);
        } else {
            // Night light is named only where there is some: most schemas keep their nights dark.
            const TDeviation& night = play.SentNightLight;
            char nightText[64] = "";
            // With no night light, nightText stays empty and the line carries no night part.
            if (night.Max > 0.0)
                std::snprintf(nightText, sizeof nightText, ", night light %.1f at %s lamp %d", night.Max,
                              MinuteText(night.Minute).c_str(), night.Lamp + 1);
            Out().Printf("%s: %d steps%s%s, deviation %.1f at %s lamp %d%s: %s\n",
                         SlotHead(slot, play.Mode.Name).c_str(), play.Mode.StepCount,
                         play.FitUsed ? " (best fit)" : "", tooComplex ? ", too complex" : "", d.Max,
                         MinuteText(d.Minute).c_str(), d.Lamp + 1, nightText,
                         play.SentPlaysAsDrawn ? "plays as drawn" : "does not play as drawn");
        }
    }
    // In CSV mode a program with no named slot yields only the header; both forms return exDone.
    if (!any && !csv) Out().Write("no named slot\n");
    return result;
}

} // namespace

TLightSchemasClass OpenProgram(const char* Command, const std::string& Path) {
    TLightSchemasClass schemas;
    const TClosedGaps gaps = OpenLightProgramFile(schemas, Path);
    if (!gaps.Any()) return schemas;
    // "free slot 1 between named slots removed; slot 2 "third" is now slot 1"
    std::string text = std::string("lx751ctl ") + Command + ": " + TerminalText(Path) + ": free slot";
    // Free slots {1, 3, 4} read " 1", ", 3" and " and 4": "free slots 1, 3 and 4".
    if (gaps.FreeSlots.size() > 1) text += 's';
    for (size_t k = 0; k < gaps.FreeSlots.size(); ++k)
        text += (k == 0                           ? " "
                 : k + 1 == gaps.FreeSlots.size() ? " and "
                                                  : ", ") +
                std::to_string(gaps.FreeSlots[k]);
    text += " between named slots removed";
    for (size_t k = 0; k < gaps.Moves.size(); ++k) {
        const TClosedGaps::TMove& m = gaps.Moves[k];
        // The name is looked up at m.To because the schema already sits in its new slot after the
        // gaps were closed.
        text += (k == 0 ? "; " : ", ") + SlotText(m.From, schemas.LightSchema(m.To)->Name()) +
                " is now slot " + std::to_string(m.To);
    }
    // Closed gaps are only a warning: the renumbered program is returned and the command goes on.
    Warn(text + "\n");
    return schemas;
}

std::unique_ptr<TFileEditLock> LockForEdit(const TCommandArgs& Args, const std::string& Path) {
    // --wait is in seconds and rounded to milliseconds: 1.5 becomes 1500.
    const double wait = Args.Get<double>("--wait").value_or(0);
    try {
        return std::make_unique<TFileEditLock>(
            Path, TLockWait{std::chrono::milliseconds(std::llround(wait * 1000))});
    } catch (const EFileError& e) {
        // Only a lock held by someone else becomes exInUse; every other file error propagates
        // unchanged.
        if (e.Value().Kind != TErrorKind::FileInUse) throw;
        throw EExitStatus{
            exInUse, e.what() + std::string(wait > 0 ? "; waited in vain" : "; --wait SECONDS waits for it")};
    }
}

TSlotPlay AnalyseSlotOf(TLightSchemasClass& Schemas, int32_t Slot, const std::string& Path, bool Fit) {
    // Wrapping AnalyseSlot in BuildSlotOf makes any analysis error name the file and the slot.
    return BuildSlotOf(Path, Slot, [&] { return AnalyseSlot(*Schemas.LightSchema(Slot), Fit); });
}

std::string SlotText(int32_t Slot, const std::string& Name) {
    // Slot 2 named third reads as slot 2 "third", with the name escaped for the terminal.
    return "slot " + std::to_string(Slot) + " \"" + TerminalText(Name) + "\"";
}

std::string SlotHead(int32_t Slot, const std::string& Name) {
    std::string head = SlotText(Slot, Name);
    // SlotText always starts with "slot", so capitalising its first byte gives "Slot" for the head
    // of a table.
    head[0] = 'S';
    return head;
}

TDate DateOrToday(const TCommandArgs& Args) {
    // Without --date, the local date of the current time is used.
    return Args.Get<TDate>("--date").value_or(LocalDate(std::time(nullptr)));
}

void RequireNamedSlot(const TLightSchemasClass& Schemas, int Slot, const std::string& Path) {
    if (Schemas.LightSchema(Slot) && Schemas.LightSchema(Slot)->IsValid()) return;
    int32_t named = 0;
    // This counts the consecutive named slots from slot 0 and stops at the first free one; with
    // slots 0, 1 and 2 named, named becomes 3 and the message says "slots 0..2".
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
    // The table is built once, on the first call, and returned by reference for the rest of the
    // run; each entry ties a command name to its handler, its positional arguments and its help
    // text.
    static const std::vector<TCliCommand> commands{
        {.Name = "new",
         .Summary = "write the file of a new program",
         .Run = RunNew,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE",
         .Description =
             "Writes the file of a new program: slot 0 \"nieuw\" and nine free slots, all at the\n"
             "default values. An existing file is left alone (exit status 2) unless --force is\n"
             "given. A symbolic link is followed; /dev/stdout, a pipe or a device is written to.\n"},
        {.Name = "rewrite",
         .Summary = "read a program file and write it again",
         .Run = RunRewrite,
         .Arguments = {{"IN"}, {"OUT"}},
         .Expects = "expects IN and OUT",
         .Synopsis = "IN OUT",
         .Description = "Reads IN into a new program and writes it to OUT in the program's own layout.\n"
                        "Nothing is built or repaired. OUT is replaced only when IN was read completely.\n"},
        {.Name = "steps",
         .Summary = "print the dimmer steps of one or every named slot",
         .Run = RunSteps,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE",
         .Description =
             "Builds slot N (0..9), or every named slot, and prints its dimmer steps.\n"
             "--csv prints 'slot,step,hour,minute,L1,L2,L3,L4,L5' with steps counted from 1.\n"
             "--fit prints the steps that \"best passend\" sends: the best-fit steps for a slot whose\n"
             "standard steps do not play as drawn (see 'lx751ctl check'), else the standard ones.\n"
             "A program with calendar settings is taken as it plays on --date (see 'lx751ctl day').\n"},
        {.Name = "pattern",
         .Summary = "print the 1440 minutes of one slot (--played: as the dimmer plays them)",
         .Run = RunPattern,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE --slot N [--csv] [--played [--fit]]",
         .Description =
             "Builds slot N (0..9) and prints the levels of its five lamps for minutes 0 to 1439.\n"
             "--csv prints 'minute,L1,L2,L3,L4,L5'.\n"
             "--played prints what the dimmer plays from the slot's steps instead of the drawn\n"
             "pattern: straight ramps from step to step, from the last step across midnight to the\n"
             "first, with one decimal. With --fit it plays the steps 'steps --fit' prints.\n"
             "A program with calendar settings is taken as it plays on --date (see 'lx751ctl day').\n"},
        {.Name = "check",
         .Summary = "say whether the dimmer plays every named slot as drawn",
         .Run = RunCheck,
         .Arguments = {{"FILE"}},
         .Expects = "expects one FILE",
         .Synopsis = "FILE [--date YYYY-MM-DD | --year [YYYY]]",
         .Description =
             "Builds every named slot and says whether the dimmer plays it as drawn: its step count,\n"
             "whether it is too complex (more than 50 steps), and the largest difference between what\n"
             "the dimmer plays from the steps and the drawn pattern, with the time and lamp (1..5)\n"
             "where it first occurs, and the most light it plays in a night (an hour or more with every\n"
             "lamp at 0 in the drawing), where there is any. A slot plays as drawn when it is not too\n"
             "complex, plays within {limit} of its pattern everywhere and at most {night} in a night.\n"
             "--csv prints 'slot,name,steps,too_complex,max_deviation,at,lamp' (too_complex 0 or 1,\n"
             "the deviation with one decimal, at as HH:MM).\n"
             "--fit judges the steps that 'upload --fit' sends (see 'steps --fit') instead of the\n"
             "standard steps.\n"
             "A program with calendar settings is taken as it plays on --date (see 'lx751ctl day').\n"
             "--year judges every day of the year (default: this year), each as that day's program has\n"
             "it, and prints per named slot the days too complex, the days not as drawn, the first of\n"
             "them, and the shortest night (night start to the next day's start) with its date; --csv\n"
             "prints 'slot,name,days,too_complex_days,not_as_drawn_days,first_not_as_drawn,\n"
             "shortest_night,shortest_night_date' (the night in minutes). Exit status 3 when any day of\n"
             "any slot does not play as drawn.\n"},
    };
    return commands;
}
