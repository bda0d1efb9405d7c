// The program's entry sequence: options, application object, style, main window, event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TMainForm;

struct TLX751Options {
    bool Simulate = false;
    std::string Faults; // the simulated dimmer's fault list
    bool Help = false;
    // The program file to open at start ("lx751 FILE", as a file manager starts it).
    std::string File;
    // Arguments the program does not know: each is reported in one line on stderr and ignored.
    std::vector<std::string> Ignored;
};

// Parses the arguments after the program name that Qt has left: the application object takes
// its own standard options (-platform, -style, -geometry ...) out of the list first.
TLX751Options ParseLX751Options(const std::vector<std::string>& Args);

// The application's set-up after the application object exists, shared by the program and the
// GUI tests: names for the settings, an empty display name (Qt would append it to every window
// caption), the window's language (ApplyLanguage(StartLanguage())) and the program's style
// (unless the user chose one with -style). Returns whether Qt's own catalogue for the language was
// found (without it Qt's texts stay English; nothing else changes).
bool InitLX751Application(bool UserChoseStyle = false);

// Runs the program. `OnMainFormCreated`, when set, sees the main window before the event loop
// runs (the start-up benchmark uses it).
int RunLX751(int argc, char** argv, const std::function<void(TMainForm&)>& OnMainFormCreated = {});
