// lx751ctl: the light program generator without a window.
#include "Cli.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

static void PrintOverview(std::FILE* out) {
    std::fputs("Usage: lx751ctl COMMAND [ARGS...]\n\n"
               "Composes and checks LX751 light programs (.lx751 files) and talks to the LX751 dimmer.\n\n"
               "Commands:\n",
               out);
    for (const auto* list : {&FileCommands(), &DeviceCommands()})
        for (const auto& c : *list)
            std::fprintf(out, "  %-12s %s\n", c.Name, c.Summary);
    std::fputs(
        "\nRun 'lx751ctl COMMAND --help' for the options of a command.\n"
        "Exit status: 0 done, 1 the dimmer failed, 2 bad file or build error, 3 a slot is too complex,\n"
        "4 no dimmer found, 64 wrong usage.\n",
        out);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintOverview(stderr);
        return exUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintOverview(stdout);
        return exDone;
    }
    if (name == "--version") {
        std::puts("lx751ctl " LX751_VERSION);
        return exDone;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto* list : {&FileCommands(), &DeviceCommands()}) {
        for (const auto& c : *list) {
            if (name != c.Name) continue;
            try {
                return c.Run(args);
            } catch (const EUsage& e) {
                std::fprintf(stderr, "lx751ctl %s: %s\nRun 'lx751ctl %s --help' for its usage.\n", c.Name,
                             e.Text.c_str(), c.Name);
                return exUsage;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "lx751ctl %s: %s\n", c.Name, e.what());
                return exBadInput;
            }
        }
    }
    std::fprintf(stderr, "lx751ctl: unknown command '%s'\n\n", name.c_str());
    PrintOverview(stderr);
    return exUsage;
}
