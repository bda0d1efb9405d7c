// lx751ctl serve: the dimmer in Home Assistant over MQTT, for a box beside the tank. The bridge
// (bridge/) does the work; this file reads the command line and the password file, says what the
// program FILE sends as the nightly job says it, and turns the ways serve ends into exit statuses.
#include "Cli.h"
#include "CommandLine.h"
#include "DeviceSession.h"
#include "NightlyCommand.h"
#include "Output.h"

#include "DimmerBridge.h"
#include "Discovery.h"
#include "LightSchemas.h"
#include "MqttClient.h"
#include "ProgramFile.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

namespace {

// A password is at most this long in MQTT.
constexpr std::uintmax_t MAXPASSWORDBYTES = 65535;

// The password file's first line, without its line end. Said when others may read it.
std::string ReadPassword(const std::string& Path) {
    std::string text = ReadFileBytes(Path, MAXPASSWORDBYTES + 2);
    if (const auto end = text.find('\n'); end != std::string::npos) text.erase(end);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > MAXPASSWORDBYTES)
        throw std::runtime_error(Path + ": the password is longer than 65535 bytes");
    struct stat st {};
    if (::stat(Path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0)
        Err().Write("lx751ctl serve: warning: " + TerminalText(Path) +
                    " may be read by other users; chmod 600 it\n");
    return text;
}

void FlushOut() {
    try {
        Out().Flush();
    } catch (const EWriteError&) {
        Out().Discard(); // the journal went away: the bridge goes on
    }
}

// FILE as the nightly job reads it, each time it is asked (it may change while serve runs).
std::optional<TUploadPlan> PlanFor(const std::string& Path, const TDate& Date, bool Say, std::string& Why) {
    if (Path.empty()) {
        Why = "no program file given";
        return std::nullopt;
    }
    if (ProgramFileMissing(Path)) {
        Why = "no program file " + TerminalText(Path);
        return std::nullopt;
    }
    std::optional<TUploadPlan> plan;
    try {
        plan = PlanNight(OpenProgram("serve", Path), Date, Path, false, Say, Why);
    } catch (const std::exception& e) {
        Why = TerminalText(e.what());
    }
    if (Say) FlushOut();
    return plan;
}

} // namespace

int RunServe(const TCommandArgs& Args) {
    const std::string path = Args.Positional.empty() ? std::string() : Args.Positional[0];
    TMqttSettings settings;
    try {
        settings.Endpoint = ParseMqttUrl(Args.Get<std::string>("--mqtt").value_or(""));
    } catch (const std::invalid_argument& e) {
        throw EUsage{std::string("--mqtt: ") + e.what()};
    }
    TBridgeOptions options;
    options.Version = LX751_VERSION;
    options.WatchPath = path;
    options.DiscoveryPrefix = Args.Get<std::string>("--discovery-prefix").value_or("homeassistant");
    options.NodeId = Args.Get<std::string>("--node-id").value_or("lx751");
    try {
        CheckDiscoveryNames(options.DiscoveryPrefix, options.NodeId);
    } catch (const std::invalid_argument& e) {
        throw EUsage{e.what()};
    }
    options.Slot = Args.Get<int32_t>("--slot").value_or(0);
    settings.User = Args.Get<std::string>("--mqtt-user").value_or("");
    const std::optional<std::string> passwordFile = Args.Get<std::string>("--mqtt-password-file");
    if (passwordFile && settings.User.empty())
        throw EUsage{"--mqtt-password-file needs a user (--mqtt-user)"};
    settings.CaFile = Args.Get<std::string>("--mqtt-ca").value_or("");
    if (Args.Has("--mqtt-ca") && !settings.Endpoint.Tls) throw EUsage{"--mqtt-ca needs an mqtts:// address"};
    settings.ClientId = "lx751-" + options.NodeId;
    const TDeviceOptions deviceOptions = DeviceOptions(Args);

    // What cannot work is said before anything starts (exit status 2).
    if (passwordFile) settings.Password = ReadPassword(*passwordFile);
    if (!settings.CaFile.empty()) (void)ReadFileBytes(settings.CaFile, 1 << 20);
    if (!path.empty() && !ProgramFileMissing(path))
        RequireNamedSlot(OpenProgram("serve", path), options.Slot, path);
    else if (!path.empty())
        Err().Write("lx751ctl serve: no program file " + TerminalText(path) +
                    " (yet): the levels are not known and the night's work sets the clock only\n");

    TDeviceSession session(deviceOptions);
    // A daemon's log is its report: what it connects to and what it does, unless QT_LOGGING_RULES
    // says otherwise; every report with --verbose.
    QLoggingCategory::setFilterRules(deviceOptions.Verbose
                                         ? QStringLiteral("lx751.*=true")
                                         : QStringLiteral("lx751.*.debug=false\nlx751.*.info=true"));
    std::signal(SIGPIPE, SIG_IGN); // a broker that goes away is an error of the write, not the end
    session.FindDimmer("serve");   // without a dimmer it waits for one

    TMqttClient client(settings);
    TDimmerBridge bridge(
        session.Session(), client, options,
        [path](const TDate& Date, bool Say, std::string& Why) { return PlanFor(path, Date, Say, Why); });
    int status = exDone;
    bool everConnected = false;
    QObject::connect(&client, &TMqttClient::connected, [&] { everConnected = true; });
    // A broker that turns the login down, or a TLS handshake that fails, will not change its mind:
    // at start that is a setting to correct, said once, not a reason to knock for ever.
    QObject::connect(&client, &TMqttClient::attemptFailed, [&](const TMqttFailure& Why, int) {
        if (everConnected || (Why.Kind != TMqttFailure::Login && Why.Kind != TMqttFailure::Tls)) return;
        Err().Write("lx751ctl serve: " + EndpointText(settings.Endpoint) + ": " + TerminalText(Why.Text) +
                    "\n");
        status = exBadInput;
        bridge.Shutdown();
    });
    QObject::connect(&bridge, &TDimmerBridge::stopped, [&] { QCoreApplication::exit(status); });
    // The first stop signal ends cleanly (an upload under way is finished); a second at once.
    session.SetOnStopSignal([&](int Count) {
        if (Count >= 2) return bridge.ShutdownNow();
        bridge.Shutdown();
    });
    try {
        bridge.Start();
    } catch (const std::runtime_error& e) {
        Err().Write("lx751ctl serve: " + EndpointText(settings.Endpoint) + ": " + TerminalText(e.what()) +
                    "\n");
        return exBadInput;
    }
    QCoreApplication::exec();
    session.SetOnStopSignal(nullptr);
    return status;
}
