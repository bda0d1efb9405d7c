// The command-line tool's commands, shared exit codes and small helpers.
#pragma once

#include "NatureSettings.h"

#include <optional>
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
inline constexpr char TooComplexText[] = "this schema is too complex and does not fit in the LX751.";

class TCommandArgs;

// A command: its name, one line for the overview, and its runner. A command whose options are in
// the option table (CommandLine.cpp) has RunParsed: the dispatch parses its arguments and answers
// --help from its Synopsis (positional arguments and required options; the other options are
// added from the table) and Description. A command that parses its own arguments has Run (the
// arguments after the command name), so one line registers it.
struct TCliCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const std::vector<std::string>& Args) = nullptr;
    int (*RunParsed)(const TCommandArgs& Args) = nullptr;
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

// The whole tool: ARGS without the program name; returns the exit status. Everything printed has
// reached its output (or the failure is reported) when it returns.
int RunLx751ctl(const std::vector<std::string>& Args);

class TLightSchemasClass;

// Opens FILE for COMMAND the one way the window opens it too (OpenLightProgramFile): gaps between
// named slots are closed, and said on standard error. Throws the model's error (exit status 2).
TLightSchemasClass OpenProgram(const char* Command, const std::string& Path);
// Refuses a slot asked for by number that is free in the opened program: std::runtime_error
// naming the file and the named slots (exit status 2).
void RequireNamedSlot(const TLightSchemasClass& Schemas, int Slot, const std::string& Path);

// --date YYYY-MM-DD when given (EUsage when it is no date).
std::optional<TDate> DateOption(const TCommandArgs& Args);
// The program as it plays on DATE (default today, local) when any slot has calendar settings;
// a program without settings as it is.
TLightSchemasClass ProgramForDate(TLightSchemasClass Program, const std::optional<TDate>& Date);

// Thrown by the argument parsers: becomes "lx751ctl: <text>" and exit code 64.
struct EUsage {
    std::string Text;
};
