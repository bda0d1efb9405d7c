// The real HID controller: hidapi (hidraw backend) for the devices, a libudev monitor for
// arrivals and removals, or, where udev does not run, a comparison of the device list once
// a second. One reader thread per claimed device.
#pragma once

#include "HidController.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class THidapiController : public THidController {
    Q_OBJECT
  public:
    explicit THidapiController(QObject* Owner = nullptr);
    ~THidapiController() override;

    std::unique_ptr<THidDevice> CheckOutByIndex(int32_t Idx) override;
    std::vector<THidDeviceInfo> AllDevices() const override;
    // How changes are noticed: "udev" or "polling".
    const char* ChangeSource() const { return fUdevMonitor ? "udev" : "polling"; }

  private:
    class TDevice;
    void Changed();
    void Poll();
    bool StartUdevMonitor();

    struct udev* fUdev = nullptr;
    struct udev_monitor* fUdevMonitor = nullptr;
    std::unique_ptr<QSocketNotifier> fUdevNotifier;
    QTimer fPollTimer;
    std::vector<THidDeviceInfo> fLastListing;
};
