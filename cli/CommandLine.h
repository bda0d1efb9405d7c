// lx751ctl's command line: every option of every command in one table, one parser for all
// commands, and each command's --help made from the same table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct TCliCommand;

// What one command line held after the command's name, checked against the option table.
class TCommandArgs {
  public:
    std::vector<std::string> Positional;
    bool Help = false;

    // A flag, or an option with a value, was given.
    bool Has(const std::string& Option) const { return fGiven.count(Option) != 0; }
    // The value of an option (the last one given); for --simulate without "=FAULTS", "".
    std::optional<std::string> Value(const std::string& Option) const;

    void Set(const std::string& Option, std::string Value) { fGiven[Option] = std::move(Value); }

  private:
    std::map<std::string, std::string> fGiven;
};

// Parses ARGS for COMMAND: "--opt VALUE", "--opt=VALUE", "--simulate[=FAULTS]", "--help"/"-h";
// an argument "-" or one starting with "-" and a digit is positional. Throws EUsage for an option
// the command does not take or a value that is missing.
TCommandArgs ParseCommandArgs(const TCliCommand& Command, const std::vector<std::string>& Args);

// The command's help, from its row and the option and exit-status tables.
std::string CommandHelp(const TCliCommand& Command);

// "--slot N": 0..9, or EUsage naming the option and the text.
int ParseSlot(const std::string& Text, const std::string& Option = "--slot");
