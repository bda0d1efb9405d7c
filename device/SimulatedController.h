// A HID controller whose bus holds a simulated LX751 dimmer (and, on demand, more devices).
//
// How to reach it from a module created with CreateHidController(true, faults):
//   auto* sim = dynamic_cast<TSimulatedController*>(&module.HidCtl());
//   sim->Dimmer()                 the firmware model: Modes(), Clock(), ManualLevels(),
//                                 Requests(), LevelsAt(minute), SetFaults(...)
//   sim->SetDimmerPlugged(false)  the dimmer is pulled out (true: plugged in again); the
//                                 module hears of it through the event loop, as of a real one
//   sim->Plug(info) / Unplug(path)  another HID device comes or goes (tests of discovery)
//   sim->InjectAnswer(path, bytes)  an input report nobody asked for
//   sim->InjectReadError(path, dead)  reading the claimed device fails (dead: and it can no
//                                 longer be opened, though it stays listed)
//
// A claimed simulated device runs on the same I/O thread as a real one (THidIoThread), over a
// handle whose writes reach the firmware model and whose reads return its answers once their
// latency has passed; so answers arrive on the controller's thread through its event loop.
// The model itself is only touched on the controller's thread.
#pragma once

#include "HidController.h"
#include "SimulatedDimmer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TWakeup;

// How the simulated dimmer waits until an answer is due: asleep until a millisecond before, then
// spinning, because waking from a sleep takes tens of microseconds on a busy or virtual machine,
// which a 1 ms latency would show. Wake must be armed; false when it is signalled first.
bool SimulatedLatencyWait(std::chrono::steady_clock::time_point Due, TWakeup& Wake);

class TSimulatedController : public THidController {
    Q_OBJECT
  public:
    // The default dimmer sits at DIMMERPATH; it is plugged in unless told otherwise.
    explicit TSimulatedController(TDimmerFaults Faults = {}, bool DimmerPlugged = true,
                                  QObject* Owner = nullptr);
    ~TSimulatedController() override;

    static constexpr const char* DIMMERPATH = "sim:dimmer";

    TSimulatedDimmer& Dimmer() { return *fDimmer; }
    bool DimmerPlugged() const;
    void SetDimmerPlugged(bool Plugged);

    // Another device on the bus, appended to the list order; with a dimmer model it answers
    // like one, without it stays silent. An OpenError makes it a device that cannot be opened.
    void Plug(const THidDeviceInfo& Info, std::shared_ptr<TSimulatedDimmer> Model = nullptr);
    void Unplug(const std::string& Path);

    // An input report nobody asked for, from the claimed device at Path (if claimed).
    void InjectAnswer(const std::string& Path, std::vector<uint8_t> Bytes);
    // The next read of the claimed device at Path fails. With Dead it cannot be claimed again
    // until it is plugged in anew.
    void InjectReadError(const std::string& Path, bool Dead = false);

    // Devices claimed so far (a device claimed again counts again).
    int32_t ClaimCount() const { return fClaims; }

    std::unique_ptr<THidDevice> CheckOutByIndex(int32_t Idx) override;
    std::vector<THidDeviceInfo> AllDevices() const override;

  private:
    struct TSimWire;
    class TSimHandle;
    class TSimDevice;
    struct TEntry {
        THidDeviceInfo Info;
        std::shared_ptr<TSimulatedDimmer> Model;
        bool Claimed = false;
        TSimDevice* Device = nullptr;
        bool Dead = false;
    };
    void Changed();
    TEntry* Find(const std::string& Path);

    std::shared_ptr<TSimulatedDimmer> fDimmer;
    std::vector<TEntry> fBus;
    int32_t fClaims = 0;
};
