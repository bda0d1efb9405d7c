// The program's entry sequence: options, application object, style, main window, event loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TMainForm;

struct TLX751Options {
    bool Simulate = false;
    std::string Faults; // the simulated dimmer's fault list
    bool Help = false;
};

// Parses the arguments after the program name. std::nullopt with `Error` set for a wrong one.
std::optional<TLX751Options> ParseLX751Options(const std::vector<std::string>& Args, std::string& Error);

// Runs the program. `OnMainFormCreated`, when set, sees the main window before the event loop
// runs (the start-up benchmark uses it).
int RunLX751(int argc, char** argv, const std::function<void(TMainForm&)>& OnMainFormCreated = {});
