// A module on a simulated bus, with every event it raises written down in order.
#pragma once

#include "../EventLoopWait.h"
#include "SimulatedController.h"
#include "dmLX751.h"

#include <QCoreApplication>

#include <string>
#include <vector>

// The module's events as they were raised, in order ("Connect", "Busy" ...).
struct TEventLog {
    std::vector<std::string> Events;

    bool WaitForEvent(const std::string& E, int Count = 1, int Ms = 2000) {
        return WaitUntil(
            [&] { return static_cast<int>(std::count(Events.begin(), Events.end(), E)) >= Count; }, Ms);
    }

    // Runs the first device-change notification (the event loop's first turn) and, with a
    // dimmer plugged in, waits until it has connected ("Connect", "Idle"): on a loaded machine
    // that can take longer than a turn, and a late connect would land among the events a test
    // looks at. Then forgets what was written down.
    void StartWith(bool Plugged) {
        if (Plugged)
            WaitForEvent("Idle");
        else
            Settle(10);
        Events.clear();
    }
};

// The response time-out is long enough that no answer misses it on a loaded machine; tests that
// wait for a time-out give a short one.
struct TModuleRig : TEventLog {
    TSimulatedController* Sim;
    TLX751Module Module;

    explicit TModuleRig(TDimmerFaults Faults = {}, bool Plugged = true, int TimeoutMs = 1000)
        : Sim(new TSimulatedController(std::move(Faults), Plugged)),
          Module(std::unique_ptr<THidController>(Sim)) {
        Module.SetResponseTimeoutMs(TimeoutMs);
        const auto log = [this](const char* e) { return [this, e](QObject*) { Events.push_back(e); }; };
        Module.SetOnLX751Connect(log("Connect"));
        Module.SetOnLX751Disconnect(log("Disconnect"));
        Module.SetOnLX751Busy(log("Busy"));
        Module.SetOnLX751Idle(log("Idle"));
        Module.SetOnLX751Succes(log("Succes"));
        Module.SetOnLX751Failed(log("Failed"));
    }

    TSimulatedDimmer& Dimmer() { return Sim->Dimmer(); }

    void Start() { StartWith(Sim->DimmerPlugged()); }
};

inline std::vector<std::string> Ev(std::initializer_list<const char*> L) {
    return {L.begin(), L.end()};
}
