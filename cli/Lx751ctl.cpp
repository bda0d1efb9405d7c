// lx751ctl's dispatch: the command by its name, its errors as messages and exit statuses, and a
// final check that everything printed reached standard output.
#include "Cli.h"
#include "CommandLine.h"
#include "Output.h"

#include <cerrno>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

void PrintOverview(TOutput& out) {
    out.Write("Usage: lx751ctl COMMAND [ARGS...]\n\n"
              "Composes and checks LX751 light programs (.lx751 files) and talks to the LX751 dimmer.\n\n"
              "Commands:\n");
    for (const auto* list : {&FileCommands(), &NatureCommands(), &YearCommands(), &DeviceCommands()})
        for (const auto& c : *list)
            out.Printf("  %-12s %s\n", c.Name, c.Summary);
    out.Write("\nRun 'lx751ctl COMMAND --help' for the options of a command.\n"
              "Exit status: 0 done, 1 the dimmer failed, 2 bad file, build error or failed write,\n"
              "3 a slot is too complex (check: does not play as drawn), 4 no dimmer found, 5 the dimmer is\n"
              "in use by another program, 64 wrong usage, 130 stopped by a signal, 141 the output was\n"
              "closed early.\n");
}

int WriteFailed(const EWriteError& e, const std::string& who) {
    Out().Discard();
    // A reader that went away ("| head") wants nothing more, not even a message.
    if (e.Errno() == EPIPE) return exOutputClosed;
    Err().Write(who + ": " + TerminalText(e.what()) + "\n");
    return exBadInput;
}

// Ends a run: what is still buffered must reach standard output, or the run failed. A message
// lost on a closed standard error fails a run that would otherwise say it is done.
int Finish(int status, const std::string& who) {
    try {
        Out().Flush();
    } catch (const EWriteError& e) {
        return WriteFailed(e, who);
    }
    if (Err().Failed() && (status == exDone || status == exTooComplex)) return exBadInput;
    return status;
}

// Before an error message: the output printed so far comes first, if it still can.
void FlushBeforeMessage() {
    try {
        Out().Flush();
    } catch (const EWriteError&) {
        Out().Discard();
    }
}

} // namespace

int RunLx751ctl(const std::vector<std::string>& Args) {
    if (Args.empty()) {
        PrintOverview(Err());
        return exUsage;
    }
    // "help COMMAND" is "COMMAND --help".
    if (Args.size() == 2 && Args[0] == "help") return RunLx751ctl({Args[1], "--help"});
    const std::string& name = Args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintOverview(Out());
        return Finish(exDone, "lx751ctl");
    }
    if (name == "--version") {
        Out().Write("lx751ctl " LX751_VERSION "\n");
        return Finish(exDone, "lx751ctl");
    }
    const std::vector<std::string> rest(Args.begin() + 1, Args.end());
    for (const auto* list : {&FileCommands(), &NatureCommands(), &YearCommands(), &DeviceCommands()}) {
        for (const auto& c : *list) {
            if (name != c.Name) continue;
            const std::string who = std::string("lx751ctl ") + c.Name;
            int status;
            try {
                const TCommandArgs args = ParseCommandArgs(c, rest);
                if (args.Help) {
                    Out().Write(CommandHelp(c));
                    return Finish(exDone, who);
                }
                status = c.Run(args);
            } catch (const EExitStatus& e) {
                FlushBeforeMessage();
                Err().Write(who + ": " + TerminalText(e.Text) + "\n");
                return e.Status;
            } catch (const EUsage& e) {
                FlushBeforeMessage();
                Err().Write(who + ": " + TerminalText(e.Text) + "\nRun '" + who +
                            " --help' for its usage.\n");
                return exUsage;
            } catch (const EWriteError& e) {
                return WriteFailed(e, who);
            } catch (const std::exception& e) {
                FlushBeforeMessage();
                Err().Write(who + ": " + TerminalText(e.what()) + "\n");
                return exBadInput;
            }
            return Finish(status, who);
        }
    }
    Err().Write("lx751ctl: unknown command '" + TerminalText(name) + "'\n\n");
    PrintOverview(Err());
    return exUsage;
}
