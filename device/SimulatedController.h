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
//
// Answers travel from a worker thread of the claimed device through the same hand-off as a
// real device's input reports, so they arrive on the controller's thread through its event loop.
#pragma once

#include "HidController.h"
#include "SimulatedDimmer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    std::unique_ptr<THidDevice> CheckOutByIndex(int32_t Idx) override;
    std::vector<THidDeviceInfo> AllDevices() const override;

  private:
    class TSimDevice;
    struct TEntry {
        THidDeviceInfo Info;
        std::shared_ptr<TSimulatedDimmer> Model;
        bool Claimed = false;
        TSimDevice* Device = nullptr;
    };
    void Changed();
    TEntry* Find(const std::string& Path);

    std::shared_ptr<TSimulatedDimmer> fDimmer;
    std::vector<TEntry> fBus;
};
