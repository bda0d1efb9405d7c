// The command-line tool's commands, shared exit codes and small helpers.
#pragma once

#include "CommandLine.h"
#include "NatureSettings.h"

#include <memory>
#include <string>
#include <vector>

enum TExitCode : int {
    exDone = 0,
    exFailed = 1,     // a dialogue with the dimmer ended in Failed
    exBadInput = 2,   // a file cannot be read or parsed, or a build fails
    exTooComplex = 3, // done, but a printed slot is too complex
    exNoDimmer = 4,   // no dimmer found
    exInUse = 5,      // another program holds the dimmer
    exUsage = 64,     // wrong usage
    // Stopped by SIGINT or SIGTERM (the dialogue ended cleanly first): the status a shell shows
    // for a program ended by Ctrl-C.
    exInterrupted = 130,
    // The reader of standard output went away (a pipe closed early, "| head"): quietly, with the
    // status a shell shows for a program ended by SIGPIPE.
    exOutputClosed = 141,
};

// The warning for a slot with more steps than the dimmer holds (the window says it in its own words).
inline constexpr char TooComplexText[] = "this schedule is too complex to fit in the LX751.";

// A command: its name, one line for the overview, its runner, its positional arguments and the
// usage error for a wrong number of them. The dispatch parses the command line against these and
// the option table (CommandLine.cpp), answers --help from Synopsis (positional arguments and
// required options; the other options are added from the table) and Description, and runs the
// command with the parsed values.
struct TCliCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const TCommandArgs& Args);
    std::vector<TArgument> Arguments;
    const char* Expects;
    const char* Synopsis = nullptr;
    const char* Description = nullptr;
};

const std::vector<TCliCommand>& FileCommands();
const std::vector<TCliCommand>& NatureCommands();
// lamps and dose (YearCommands.cpp).
const std::vector<TCliCommand>& YearCommands();
const std::vector<TCliCommand>& DeviceCommands();
// lx751ctl nightly (NightlyCommand.cpp), listed with the device commands.
int RunNightly(const TCommandArgs& Args);
// lx751ctl serve (ServeCommand.cpp), listed with the device commands.
int RunServe(const TCommandArgs& Args);
// lx751ctl check --year (YearCommands.cpp): every day of a year judged as check judges one.
int RunYearCheck(const TCommandArgs& Args);

// The whole tool: ARGS without the program name; returns the exit status. Everything printed has
// reached its output (or the failure is reported) when it returns.
int RunLx751ctl(const std::vector<std::string>& Args);

class TFileEditLock;
class TLightSchemasClass;
struct TSlotPlay;

// Opens FILE for COMMAND the one way the window opens it too (OpenLightProgramFile): gaps between
// named slots are closed, and said on standard error. Throws the model's error (exit status 2).
TLightSchemasClass OpenProgram(const char* Command, const std::string& Path);
// The edit lock on the program file at PATH, for a command that reads, changes and saves it
// (TFileEditLock): waits up to --wait SECONDS for another program that is changing it, then
// throws EExitStatus (exInUse) naming the holder. Take it before the file is opened.
std::unique_ptr<TFileEditLock> LockForEdit(const TCommandArgs& Args, const std::string& Path);
// Refuses a slot asked for by number that is free in the opened program: std::runtime_error
// naming the file and the named slots (exit status 2).
void RequireNamedSlot(const TLightSchemasClass& Schemas, int Slot, const std::string& Path);
// AnalyseSlot for slot SLOT of the program opened from PATH; a build error names both (exit status 2).
TSlotPlay AnalyseSlotOf(TLightSchemasClass& Schemas, int32_t Slot, const std::string& Path, bool Fit);
// --date when given, else today (local).
TDate DateOrToday(const TCommandArgs& Args);

// "slot 2 \"avond\"", the name escaped for the terminal; SlotHead starts a line with it:
// "Slot 2 \"avond\"".
std::string SlotText(int32_t Slot, const std::string& Name);
std::string SlotHead(int32_t Slot, const std::string& Name);

// Thrown by the argument parsers: becomes "lx751ctl: <text>" and exit code 64.
struct EUsage {
    std::string Text;
};
// Ends a command with its own exit status: becomes "lx751ctl COMMAND: <text>" and Status.
struct EExitStatus {
    int Status;
    std::string Text;
};
