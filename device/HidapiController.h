// The real HID controller: hidapi (hidraw backend) for the devices, a libudev monitor for
// arrivals and removals, or, where no udev daemon runs, a look at sysfs once a second for the
// dimmer's nodes (vendor 0888, product 4000). One I/O thread per claimed device makes every
// hidapi call on it.
#pragma once

#include "HidController.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct THidapiOptions {
    // Where sysfs is mounted (tests point this at a tree of their own).
    std::string SysfsRoot = "/sys";
    // Tries to open a device node for reading and writing: empty when that works, otherwise why
    // not. Only the dimmer's nodes are tried, except for AllDevices(). Empty: open(2).
    std::function<std::string(const std::string& Path)> Probe;
    // False: poll even where a udev daemon runs.
    bool UseUdev = true;
    int PollIntervalMs = 1000;
};

class THidapiController : public THidController {
    Q_OBJECT
  public:
    explicit THidapiController(QObject* Owner = nullptr);
    explicit THidapiController(THidapiOptions Options, QObject* Owner = nullptr);
    ~THidapiController() override;

    std::unique_ptr<THidDevice> CheckOutByIndex(int32_t Idx) override;
    // Every HID device, each one tried for access.
    std::vector<THidDeviceInfo> AllDevices() const override;
    // How changes are noticed: "udev" or "polling".
    const char* ChangeSource() const { return fUdevMonitor ? "udev" : "polling"; }

  private:
    class TDevice;
    struct TCandidate {
        std::string Path;
        std::string OpenError;
        friend bool operator==(const TCandidate&, const TCandidate&) = default;
    };
    std::string Probe(const std::string& Path) const;
    std::vector<THidDeviceInfo> ListBus(bool ProbeAll) const;
    std::vector<TCandidate> Candidates() const;
    void Changed();
    void Poll();
    bool StartUdevMonitor();

    THidapiOptions fOptions;
    struct udev* fUdev = nullptr;
    struct udev_monitor* fUdevMonitor = nullptr;
    std::unique_ptr<QSocketNotifier> fUdevNotifier;
    QTimer fPollTimer;
    std::vector<TCandidate> fLastCandidates;
};
