// lx751ctl's device commands: list, upload, sync-clock, manual.
#include "Cli.h"
#include "DeviceSession.h"
#include "DimmerIdentity.h"
#include "Output.h"

#include "HidController.h"
#include "LightSchemas.h"
#include "ProgramFile.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char* const CommonOptionsHelp =
    "  --simulate[=FAULTS]  talk to a simulated dimmer; FAULTS is a comma list of refuse@N,\n"
    "                       drop@N, short@N, garble@N, unplug@N (N counts requests from 1)\n"
    "                       and latency=MS\n"
    "  --timeout-ms MS      how long to wait for each answer (default 5000)\n"
    "  --transcript PATH    append every report written to the dimmer (65 bytes each) to PATH\n";

const char* const ExitHelp =
    "Exit status: 0 done, 1 the dimmer refused a request or did not answer in time, 2 the file\n"
    "cannot be read or built, slot 0 is empty or a write failed (output, transcript), 4 no dimmer\n"
    "found, 64 wrong usage.\n";

struct TDeviceArgs {
    TDeviceOptions Options;
    std::vector<std::string> Positional;
    bool Help = false;
    bool All = false;
    std::optional<std::string> At;
    std::optional<std::string> Hold;
};

int32_t ParseInt(const std::string& Text, int32_t Low, int32_t High, const std::string& What) {
    if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos ||
        std::stol(Text) < Low || std::stol(Text) > High)
        throw EUsage{What + " takes a whole number " + std::to_string(Low) + ".." + std::to_string(High) +
                     ", not '" + Text + "'"};
    return static_cast<int32_t>(std::stol(Text));
}

// Options take their value as "--opt VALUE" or "--opt=VALUE".
TDeviceArgs ParseDeviceArgs(const std::vector<std::string>& Args, const std::vector<std::string>& Extra) {
    TDeviceArgs parsed;
    const auto allowed = [&](const std::string& o) {
        return std::find(Extra.begin(), Extra.end(), o) != Extra.end();
    };
    for (std::size_t k = 0; k < Args.size(); ++k) {
        const std::string& a = Args[k];
        const auto eq = a.find('=');
        const std::string name = a.rfind("--", 0) == 0 ? a.substr(0, eq) : a;
        const auto value = [&]() -> std::string {
            if (eq != std::string::npos) return a.substr(eq + 1);
            if (k + 1 >= Args.size()) throw EUsage{name + " needs a value"};
            return Args[++k];
        };
        if (a == "--help" || a == "-h") {
            parsed.Help = true;
        } else if (name == "--simulate") {
            parsed.Options.Simulate = true;
            if (eq != std::string::npos) parsed.Options.Faults = a.substr(eq + 1);
        } else if (name == "--timeout-ms") {
            parsed.Options.TimeoutMs = ParseInt(value(), 1, 3600000, "--timeout-ms");
        } else if (name == "--transcript") {
            parsed.Options.Transcript = value();
            if (parsed.Options.Transcript.empty()) throw EUsage{"--transcript needs a path"};
        } else if (a == "--all" && allowed("--all")) {
            parsed.All = true;
        } else if (name == "--at" && allowed("--at")) {
            parsed.At = value();
        } else if (name == "--hold" && allowed("--hold")) {
            parsed.Hold = value();
        } else if (a.size() > 1 && a[0] == '-' &&
                   !(a.size() > 1 && std::isdigit(static_cast<unsigned char>(a[1])))) {
            throw EUsage{"unknown option '" + a + "'"};
        } else {
            parsed.Positional.push_back(a);
        }
    }
    return parsed;
}

bool IsDimmer(const THidDeviceInfo& d) {
    return d.ProductName == DIMMERPRODUCT && d.VendorID == DIMMERVENDORID && d.ProductID == DIMMERPRODUCTID;
}

// --- list -------------------------------------------------------------------------------------

int RunList(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--all"});
    if (args.Help) {
        Out().Printf(
            "Usage: lx751ctl list [--all] [--simulate[=FAULTS]]\n\n"
            "Lists the dimmers on the USB HID bus (\"%s\", %04x:%04x): path, product\n"
            "string and IDs, and \"no permission\" for one that cannot be opened. --all lists every\n"
            "HID device.\n\nOptions:\n%s\n%s",
            DIMMERPRODUCT, DIMMERVENDORID, DIMMERPRODUCTID, CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (!args.Positional.empty()) throw EUsage{"takes no arguments"};
    TDeviceSession session(args.Options);
    const std::vector<THidDeviceInfo> devices = session.Module().HidCtl().AllDevices();
    int32_t dimmers = 0;
    for (const auto& d : devices) {
        if (!args.All && !IsDimmer(d)) continue;
        dimmers += IsDimmer(d) ? 1 : 0;
        // Paths, product strings and errors come from the devices: escaped for the terminal.
        Out().Printf("%s  \"%s\"  %04x:%04x", TerminalText(d.Path).c_str(),
                     TerminalText(d.ProductName).c_str(), d.VendorID, d.ProductID);
        if (!d.OpenError.empty()) {
            if (IsDimmer(d))
                Out().Printf("  no permission (%s): install the udev rule 70-lx751.rules",
                             TerminalText(d.OpenError).c_str());
            else
                Out().Printf("  cannot be opened (%s)", TerminalText(d.OpenError).c_str());
        }
        Out().Printf("%s\n", IsDimmer(d) && args.All ? "  <- dimmer" : "");
    }
    if (dimmers > 0) return exDone;
    Out().Flush();
    Err().Printf("no dimmer found (\"%s\", %04x:%04x) among %zu HID device(s)\n", DIMMERPRODUCT,
                 DIMMERVENDORID, DIMMERPRODUCTID, devices.size());
    return args.All ? exDone : exNoDimmer;
}

// --- upload -----------------------------------------------------------------------------------

void DrawProgress(TDeviceSession& Session, int32_t Done, int32_t Total) {
    constexpr int32_t width = 40;
    const int32_t filled = Total > 0 ? Done * width / Total : width;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(width, '.');
    Err().Printf("\r[%s] %d/%d requests", bar.c_str(), Done, Total);
    Session.ProgressLineOpen = true;
}

int RunUpload(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {});
    if (args.Help) {
        Out().Printf(
            "Usage: lx751ctl upload FILE [options]\n\n"
            "Reads the light program FILE, builds all ten slots (warning about each one too complex\n"
            "for the dimmer) and writes the named ones into the dimmer, replacing all its modes.\n"
            "A progress bar shows on stderr when it is a terminal.\n\nOptions:\n%s\n%s",
            CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (args.Positional.size() != 1) throw EUsage{"expects one FILE"};
    const std::string& path = args.Positional[0];

    TLightSchemasClass schemas;
    try {
        LoadLightProgramFile(schemas, path);
    } catch (const std::exception& e) {
        Err().Write("lx751ctl upload: " + TerminalText(e.what()) + "\n");
        return exBadInput;
    }
    TAllModes modes;
    int32_t named = 0;
    int32_t total = 2;
    for (int32_t i = 0; i < SCHEMACOUNT; ++i) {
        try {
            schemas.LightSchema(i)->BuildModeInfo();
        } catch (const std::exception& e) {
            Err().Write("lx751ctl upload: " + TerminalText(path) + ", slot " + std::to_string(i) + ": " +
                        TerminalText(e.what()) + "\n");
            return exBadInput;
        }
        if (schemas.TooComplex(i))
            Err().Write("warning: slot " + std::to_string(i) + " \"" +
                        TerminalText(schemas.LightSchema(i)->Name()) + "\": " + TOOCOMPLEXTEXT + "\n");
        modes[static_cast<std::size_t>(i)] = schemas.LightSchema(i)->ModeInfo();
    }
    for (const auto& m : modes) {
        if (m.Name.empty()) break;
        ++named;
        total += 2 + m.StepCount;
    }
    if (named == 0) {
        Err().Write("lx751ctl upload: " + TerminalText(path) +
                    ": slot 0 has no schema, so there is nothing to send\n");
        return exBadInput;
    }

    TDeviceSession session(args.Options);
    if (!session.FindDimmer("upload")) return exNoDimmer;
    if (isatty(STDERR_FILENO))
        session.Module().SetOnLX751Progress(
            [&session](QObject*, int32_t Done, int32_t Total) { DrawProgress(session, Done, Total); });
    const int result = session.RunDialogue("upload", [&] { session.Module().SendAllModes(modes); });
    if (result == exDone) Out().Printf("uploaded %d mode(s) in %d requests\n", named, total);
    return result;
}

// --- sync-clock -------------------------------------------------------------------------------

// "YYYY-MM-DDTHH:MM:SS": a date that exists and a time to the second, or nothing. The fields are
// sent as they are written (the dimmer knows no time zone), so no zone may shift them.
std::optional<QDateTime> ParseClockTime(const std::string& Text) {
    static constexpr char shape[] = "0000-00-00T00:00:00";
    if (Text.size() != sizeof shape - 1) return std::nullopt;
    for (std::size_t k = 0; k < Text.size(); ++k) {
        const bool digit = std::isdigit(static_cast<unsigned char>(Text[k])) != 0;
        if (shape[k] == '0' ? !digit : Text[k] != shape[k]) return std::nullopt;
    }
    const auto field = [&](std::size_t from, std::size_t length) {
        return std::stoi(Text.substr(from, length));
    };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

int RunSyncClock(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--at"});
    if (args.Help) {
        Out().Printf("Usage: lx751ctl sync-clock [--at YYYY-MM-DDTHH:MM:SS] [options]\n\n"
                     "Sets the dimmer's clock to the given local time, or to the computer's time now, and\n"
                     "prints the time it set.\n\n"
                     "Options:\n%s\n%s",
                     CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (!args.Positional.empty()) throw EUsage{"takes no arguments besides its options"};
    // Checked here, before any event loop runs: the dialogue must not be the one to find it wrong.
    std::optional<QDateTime> at;
    if (args.At) {
        at = ParseClockTime(*args.At);
        if (!at)
            throw EUsage{
                "--at takes a local time as YYYY-MM-DDTHH:MM:SS, a real date in the years 0001..9999, "
                "not '" +
                *args.At + "'"};
    }
    TDeviceSession session(args.Options);
    if (!session.FindDimmer("sync-clock")) return exNoDimmer;
    QDateTime sent;
    const int result = session.RunDialogue("sync-clock", [&] {
        sent = at ? *at : QDateTime::currentDateTime();
        session.Module().SyncDateTime(sent);
    });
    if (result == exDone)
        Out().Printf("clock set to %s\n", sent.toString("yyyy-MM-dd HH:mm:ss").toStdString().c_str());
    return result;
}

// --- manual -----------------------------------------------------------------------------------

int RunManual(const std::vector<std::string>& Argv) {
    const TDeviceArgs args = ParseDeviceArgs(Argv, {"--hold"});
    if (args.Help) {
        Out().Printf("Usage: lx751ctl manual L1 L2 L3 L4 L5 [--hold SECONDS] [options]\n\n"
                     "Takes the five lamps under manual control at the given levels (percent, 0..100),\n"
                     "keeps sending them for SECONDS (default 0; at least one step is sent), then ends\n"
                     "manual control.\n\nOptions:\n%s\n%s",
                     CommonOptionsHelp, ExitHelp);
        return exDone;
    }
    if (args.Positional.size() != LAMPCOUNT) throw EUsage{"expects five levels L1 L2 L3 L4 L5"};
    static const char* const levelNames[LAMPCOUNT] = {"L1", "L2", "L3", "L4", "L5"};
    std::array<int32_t, LAMPCOUNT> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = ParseInt(args.Positional[i], 0, 100, levelNames[i]);
    double holdSeconds = 0;
    if (args.Hold) {
        char* end = nullptr;
        holdSeconds = std::strtod(args.Hold->c_str(), &end);
        if (args.Hold->empty() || *end != '\0' || !std::isfinite(holdSeconds) || holdSeconds < 0 ||
            holdSeconds > 86400)
            throw EUsage{"--hold takes seconds 0..86400, not '" + *args.Hold + "'"};
    }

    TDeviceSession session(args.Options);
    if (!session.FindDimmer("manual")) return exNoDimmer;
    TLX751Module& module = session.Module();
    int32_t succes = 0;
    bool holding = false;
    const int result = session.RunDialogue("manual", [&] {
        module.ManualChanged(nullptr, levels[0], levels[1], levels[2], levels[3], levels[4]);
        // Succes 1: the start is accepted; Succes 2: the first step with our levels is in.
        const auto counting = module.OnLX751Succes();
        module.SetOnLX751Succes([&, counting](QObject* Sender) {
            counting(Sender);
            if (++succes == 2 && !holding) {
                holding = true;
                QTimer::singleShot(static_cast<int>(std::lround(holdSeconds * 1000)), &module,
                                   [&module] { module.ManualStop(); });
            }
        });
        module.ManualStart();
    });
    if (result == exDone) Out().Printf("manual control ended after %d step(s)\n", std::max(0, succes - 2));
    return result;
}

} // namespace

const std::vector<TCliCommand>& DeviceCommands() {
    static const std::vector<TCliCommand> commands = {
        {"list", "list the dimmers on the USB bus (--all: every HID device)", RunList},
        {"upload", "write a light program file into the dimmer", RunUpload},
        {"sync-clock", "set the dimmer's clock to now (or --at a given time)", RunSyncClock},
        {"manual", "drive the five lamps at fixed levels for a while", RunManual},
    };
    return commands;
}
